// A seeded random walk over the automation protocol: thousands of commands, a third of them
// anything the protocol has, the rest playing the screen in front (the menus' buttons, puts that
// fit, boards crowded until the game is blocked, the continue offer, the game-over and reward
// popups answered with each of their buttons), now and then a restart on the same data folder.
// Every command must be answered by exactly one line of JSON with "ok", within a time limit;
// the driver must not crash, hang or print anything else, and ends cleanly at every "quit". The
// game must never hold its input with nothing on the screen, nor end without its popup, and a
// walk must go through every screen and every step of the end of a game.
//
//   TENFOLD_WALK_COMMANDS  commands of the walk (default 3000)
//   TENFOLD_WALK_SEED      the walk's seed (default 20261225); a failure names the seed and the
//                          command it was at, and the commands so far are in the scratch folder
//   TENFOLD_WALK_ERRORS    set: print the error answers by kind at the end
//   TENFOLD_WALK_TRACE     TEXT: print the commands before each error answer containing TEXT
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/ScratchDir.h"

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// Longest wait for one answer: the slowest commands step a few seconds of game time or wait
// for an ad, far below this even in the sanitizer build.
constexpr std::chrono::seconds kAnswerLimit{30};

uint64_t EnvOr(const char* name, uint64_t fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtoull(text, nullptr, 10) : fallback;
}

// `tenfold drive` on pipes.
class Driver {
public:
    explicit Driver(const std::string& dataDir) {
        int in[2];
        int out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], STDIN_FILENO);
            dup2(out[1], STDOUT_FILENO);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDERR_FILENO);
            close(in[1]);
            close(out[0]);
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            execl(TENFOLD_BINARY, TENFOLD_BINARY, "drive", "--data-dir", dataDir.c_str(), "--seed", "7",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        toDriver_ = in[1];
        fromDriver_ = out[0];
        signal(SIGPIPE, SIG_IGN);
    }
    ~Driver() {
        if (toDriver_ >= 0) close(toDriver_);
        if (fromDriver_ >= 0) close(fromDriver_);
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool started() const { return pid_ > 0 && toDriver_ >= 0; }

    bool Send(const std::string& line) {
        const std::string text = line + "\n";
        size_t sent = 0;
        while (sent < text.size()) {
            const ssize_t n = write(toDriver_, text.data() + sent, text.size() - sent);
            if (n <= 0) return false;
            sent += static_cast<size_t>(n);
        }
        return true;
    }
    // The next line of standard output, or nothing when none came in time or the output ended.
    std::optional<std::string> ReadLine(std::chrono::seconds limit) {
        const auto deadline = Clock::now() + limit;
        for (;;) {
            if (const size_t end = buffer_.find('\n'); end != std::string::npos) {
                std::string line = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) return std::nullopt;
            pollfd fd{fromDriver_, POLLIN, 0};
            if (poll(&fd, 1, static_cast<int>(left.count())) <= 0) continue;
            char chunk[65536];
            const ssize_t n = read(fromDriver_, chunk, sizeof chunk);
            if (n <= 0) return std::nullopt;
            buffer_.append(chunk, static_cast<size_t>(n));
        }
    }
    // Waits for the process; its status as "exit N" or "signal N".
    std::string Wait(std::chrono::seconds limit) {
        const auto deadline = Clock::now() + limit;
        int status = 0;
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (Clock::now() > deadline) return "hung at exit";
            poll(nullptr, 0, 10);
        }
        reaped_ = true;
        if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
        return "exit " + std::to_string(WEXITSTATUS(status));
    }
    const std::string& rest() const { return buffer_; }

private:
    pid_t pid_ = -1;
    int toDriver_ = -1;
    int fromDriver_ = -1;
    bool reaped_ = false;
    std::string buffer_;
};

// What one `state` answer showed, as far as the walk steers by it.
struct Seen {
    bool valid = false;
    std::string scene;
    std::vector<std::string> views;  // front-most last
    bool playing = false;
    bool over = false;
    bool locked = false;
    bool ad = false;  // a rewarded ad covers the screen
    std::array<bool, 4> present{};
    std::array<bool, 4> fits{};
    int keySlot = -1;  // the piece held by keys, and the cell under its pivot
    int keyCol = 0;
    int keyRow = 0;
    bool keyFits = false;
    int continueCount = -1;  // -1: no game
    double time = 0.0;
    // The profile's progress, which only grows (-1: no profile).
    int64_t best = -1;
    int64_t cumulative = -1;
    int64_t level = -1;
    std::set<int> collected;
    int64_t score = -1;  // the running game's

    bool Has(const std::string& view) const { return std::find(views.begin(), views.end(), view) != views.end(); }
    std::string Front() const { return views.empty() ? std::string() : views.back(); }
    // The game screen with nothing in front of it.
    bool Bare() const { return valid && scene == "game" && views.empty() && !ad; }

    static Seen Of(const json& state) {
        Seen s;
        s.valid = true;
        s.scene = state.value("scene", std::string());
        for (const json& v : state["views"]) {
            if (v.is_string()) s.views.push_back(v.get<std::string>());
        }
        const auto flag = [&state](const char* name) { return state[name].is_boolean() && state[name].get<bool>(); };
        s.playing = flag("playing");
        s.over = flag("gameOver");
        s.locked = flag("inputLocked");
        s.ad = !state["rewardedAd"].is_null();
        if (state["tray"].is_array()) {
            for (size_t i = 0; i < s.present.size() && i < state["tray"].size(); ++i) {
                const json& piece = state["tray"][i];
                s.present[i] = piece.is_object();
                s.fits[i] = piece.is_object() && piece.value("fits", false);
            }
        }
        if (const json& key = state["keyPiece"]; key.is_object()) {
            s.keySlot = key.value("slot", -1);
            s.keyCol = key.value("col", 0);
            s.keyRow = key.value("row", 0);
            s.keyFits = key.value("fits", false);
        }
        if (state["continueCount"].is_number_integer()) s.continueCount = state["continueCount"].get<int>();
        if (state["time"].is_number()) s.time = state["time"].get<double>();
        const auto number = [&state](const char* name) -> int64_t {
            return state[name].is_number_integer() ? state[name].get<int64_t>() : -1;
        };
        s.best = number("bestScore");
        s.cumulative = number("cumulativeScore");
        s.level = number("level");
        s.score = number("score");
        if (state["collected"].is_array()) {
            for (const json& n : state["collected"]) {
                if (n.is_number_integer()) s.collected.insert(n.get<int>());
            }
        }
        return s;
    }
};

// Stands for a restart of the driver on the same data folder (a quit, then a fresh start);
// the walk's loop does it, the driver never sees this line.
const std::string kRestart = "(restart)";

// The walk's next command, from what the last answers showed. About a third of the commands
// are drawn from everything the protocol has, whatever the screen; the rest play the screen
// in front: put pieces that fit, crowd the board until the tray is blocked, set up big line
// clears (whose score brings level-ups and new animals), and answer the continue offer, the
// game-over popup and the reward popup with each of their buttons. Random commands are mixed
// in between the steps of every such plan, so they also land while a blast runs, while a
// popup opens and while a banner plays.
class Walker {
public:
    explicit Walker(uint64_t seed) : rng_(seed) {}

    void Saw(const json& answer) {
        if (answer.contains("buttons") && answer["buttons"].is_array()) {
            buttons_.clear();
            for (const json& b : answer["buttons"]) {
                if (b.is_string()) buttons_.push_back(b.get<std::string>());
            }
            buttonsStale_ = false;
        }
        if (!answer.contains("scene") || !answer.contains("views") || !answer["views"].is_array()) return;
        if (answer["scene"].is_string()) screens.insert(answer["scene"].get<std::string>());
        for (const json& v : answer["views"]) {
            if (v.is_string()) screens.insert(v.get<std::string>());
        }
        const Seen now = Seen::Of(answer);
        Count(seen_, now);
        Watch(now);
        if (now.views != seen_.views || now.scene != seen_.scene) buttonsStale_ = true;
        seen_ = now;
    }

    // The driver started again: nothing of the last run's screens is known.
    void Restarted() {
        // The progress is kept across the restart; the rest of the last state is not.
        Seen kept;
        kept.best = seen_.best;
        kept.cumulative = seen_.cumulative;
        kept.level = seen_.level;
        kept.collected = seen_.collected;
        progress_ = kept;
        seen_ = Seen{};
        buttons_.clear();
        plan_.clear();
        overShown_ = false;
        lockedSince_.reset();
        overSince_.reset();
        ++counts["restart"];
    }

    std::string Next() {
        if (!plan_.empty() && Int(0, 99) < 80) {
            const std::string step = plan_.front();
            plan_.pop_front();
            return Resolve(step);
        }
        if (Int(0, 99) < 35) return Random();
        return Play();
    }

    // A fault the states showed (the input held with nothing on the screen, a game over
    // that never shows its popup), or empty.
    const std::string& fault() const { return fault_; }

    std::set<std::string> screens;
    std::map<std::string, int> counts;  // how often each end-of-game step was seen

private:
    // Input held this long on the bare game screen, or a game over without its popup this
    // long, is a game the player can no longer play or leave. The longest legitimate hold
    // (a line clear with its banners, the game-over sweep) is a few seconds.
    static constexpr double kStuckSeconds = 60.0;

    void Count(const Seen& before, const Seen& now) {
        if (!before.valid) return;
        const auto opened = [&](const char* view) { return now.Has(view) && !before.Has(view); };
        if (opened("gameContinue")) ++counts["continue offer"];
        if (before.continueCount >= 0 && now.continueCount > before.continueCount) ++counts["continue accepted"];
        if (before.Has("gameContinue") && !now.Has("gameContinue") && now.over &&
            now.continueCount == before.continueCount) {
            ++counts["continue declined"];
        }
        if (opened("gameOver")) {
            ++counts["game over popup"];
            overShown_ = true;
        }
        if (overShown_ && now.scene == "lobby") ++counts["lobby after game over"];
        if (overShown_ && now.scene == "lobby") overShown_ = false;
        if (overShown_ && now.scene == "game" && now.playing && !now.over && !now.Has("gameOver")) {
            ++counts["new game after game over"];
            overShown_ = false;
        }
        if (opened("gameReward")) ++counts["reward popup"];
        if (before.Has("gameReward") && !now.Has("gameReward")) ++counts["reward taken"];
    }

    void Watch(const Seen& now) {
        if (!fault_.empty()) return;
        // Progress never goes back, within a run or across a restart.
        const Seen& was = seen_.valid ? seen_ : progress_;
        const auto fell = [&](const char* what, int64_t before, int64_t after) {
            if (before >= 0 && after >= 0 && after < before) {
                fault_ = std::string(what) + " went down from " + std::to_string(before) + " to " + std::to_string(after);
            }
        };
        fell("the best score", was.best, now.best);
        fell("the cumulative score", was.cumulative, now.cumulative);
        fell("the level", was.level, now.level);
        for (int animal : was.collected) {
            if (now.collected.empty() && now.best < 0) break;  // no profile to read
            if (!now.collected.count(animal)) fault_ = "animal " + std::to_string(animal) + " left the collection";
        }
        if (now.score >= 0 && now.best >= 0 && now.score > now.best) {
            fault_ = "the score " + std::to_string(now.score) + " is above the best score " + std::to_string(now.best);
        }
        if (now.valid && now.scene == "game" && now.over && !now.locked) {
            fault_ = "the finished game has its input back";
            return;
        }
        if (now.Has("gameContinue") && (now.Has("gameOver") || now.over)) {
            fault_ = "the continue offer is open while the game is over";
            return;
        }
        const bool held = now.Bare() && now.playing && !now.over && now.locked;
        if (!held) lockedSince_.reset();
        if (held && !lockedSince_) lockedSince_ = now.time;
        if (held && now.time - *lockedSince_ > kStuckSeconds) {
            fault_ = "the game's input stayed locked with no screen in front of it from t=" +
                     std::to_string(*lockedSince_) + " to t=" + std::to_string(now.time);
        }
        const bool overBare = now.Bare() && now.over;
        if (!overBare) overSince_.reset();
        if (overBare && !overSince_) overSince_ = now.time;
        if (overBare && now.time - *overSince_ > kStuckSeconds) {
            fault_ = "the game was over from t=" + std::to_string(*overSince_) + " to t=" + std::to_string(now.time) +
                     " and its popup never opened";
        }
    }

    // A plan's step that depends on the state it is taken in.
    std::string Resolve(const std::string& step) {
        if (step == "@random") return Random();
        if (step.rfind("@put ", 0) == 0) {
            // The piece held by keys goes down where it is (by Enter or by a drag onto that cell).
            const int slot = std::stoi(step.substr(5));
            if (seen_.keySlot == slot && Int(0, 1) == 0) {
                return "drag " + std::to_string(slot) + " " + std::to_string(seen_.keyCol) + " " +
                       std::to_string(seen_.keyRow);
            }
            return Int(0, 3) == 0 ? "pad a" : "key enter";
        }
        return step;
    }

    // A few commands of anything right after the game changed state.
    void Burst() {
        for (int i = Int(1, 4); i > 0; --i) plan_.push_back("@random");
    }

    std::string Play() {
        if (!seen_.valid) return "state";
        if (seen_.ad) return Int(0, 2) == 0 ? "tap HouseAd.Rewarded.close" : "step " + Seconds(3.0);
        const std::string front = seen_.Front();
        if (front == "gameContinue") return AnswerContinue();
        if (front == "gameOver") return AnswerGameOver();
        if (front == "gameReward") return AnswerReward();
        // The menus: their buttons are walked as they are listed.
        if (!front.empty() && buttonsStale_) return "buttons";
        if (front == "gamePause") {
            if (Int(0, 1) == 0 && !buttons_.empty()) return Tap(Pick(buttons_));
            return Tap(Pick(std::vector<std::string>{"pause.close", "pause.x", "pause.retry", "pause.lobby"}));
        }
        if (front == "lobby") {
            const int roll = Int(0, 9);
            if (roll < 1) return "tap lobby.play";
            if (roll < 9 && !buttons_.empty()) return "tap " + Pick(buttons_);
            return Random();
        }
        if (!front.empty() && Int(0, 1) == 0 && !buttons_.empty()) return "tap " + Pick(buttons_);
        if (!front.empty()) {
            // Any other screen (store, options, collection, toast): back out of it mostly.
            for (const std::string& b : buttons_) {
                if (b.size() > 6 && b.compare(b.size() - 6, 6, ".close") == 0 && Int(0, 2) > 0) return Tap(b);
            }
            return Int(0, 1) == 0 ? "key escape" : Random();
        }
        if (seen_.scene != "game") return Random();
        // The bare game screen.
        if (!seen_.playing || seen_.over || seen_.locked) {
            return Int(0, 9) < 7 ? "step " + Seconds(1.5) : Random();
        }
        const int roll = Int(0, 99);
        if (roll < 50) return PutAPiece();
        if (roll < 70) return CrowdTheBoard();
        if (roll < 82) return SetUpABigClear();
        return Random();
    }

    std::string Tap(const std::string& button) {
        Burst();
        return "tap " + button;
    }

    std::string AnswerContinue() {
        const int roll = Int(0, 99);
        if (roll < 40) {
            plan_.push_back("tap continue.ad");
            Burst();
            return "ad reward";
        }
        if (roll < 70) return Tap("continue.close");
        if (roll < 80) {
            // An ad closed early or not there: the offer stays open.
            plan_.push_back("tap continue.ad");
            return Int(0, 1) == 0 ? "ad close" : "ad unavailable";
        }
        if (roll < 85) return Tap("continue.ad");  // an ad left to run its countdown
        return Int(0, 1) == 0 ? "key escape" : Random();
    }

    std::string AnswerGameOver() {
        const int roll = Int(0, 99);
        if (roll < 35) return Tap("gameover.play");
        if (roll < 70) return Tap("gameover.home");
        if (roll < 80) return Tap("gameover.store");
        if (roll < 85) return Int(0, 1) == 0 ? "key enter" : "pad a";
        return Random();
    }

    std::string AnswerReward() {
        const int roll = Int(0, 99);
        if (roll < 45) return Tap("reward.get");
        if (roll < 75) {
            plan_.push_back("tap reward.ad");
            Burst();
            return "ad reward";
        }
        if (roll < 85) return Tap("reward.ad");
        return Random();
    }

    // A piece that fits goes down through the keys: they hold it where it fits nearest the
    // centre.
    std::string PutAPiece() {
        std::vector<int> fitting;
        for (int slot = 0; slot < 3; ++slot) {
            if (seen_.present[static_cast<size_t>(slot)] && seen_.fits[static_cast<size_t>(slot)]) fitting.push_back(slot);
        }
        if (fitting.empty()) return "step " + Seconds(1.0);
        const int slot = Pick(fitting);
        plan_.push_back("@put " + std::to_string(slot));
        return "key " + std::to_string(slot + 1);
    }

    // Every row filled but for holes no two of which touch, then a tray of pieces of two or
    // more blocks: nothing fits and the game is blocked. Now and then the holes are random
    // and the tray may still fit.
    std::string CrowdTheBoard() {
        const bool sure = Int(0, 9) < 7;
        const int parity = Int(0, 1);
        for (int row = 0; row < 10; ++row) {
            std::string line = "fill-row " + std::to_string(row) + " " + std::to_string(Int(1, 9));
            for (int col = 0; col < 10; ++col) {
                const bool hole = sure ? (row + col + parity) % 2 == 0 : Int(0, 9) < 2;
                if (hole) line += " " + std::to_string(col);
            }
            plan_.push_back(line);
        }
        const std::vector<std::string> big{"i2", "i3", "v3", "i4", "o4", "l4", "t4", "s4", "i5", "v5", "o9", "r6"};
        std::string tray = "set-tray";
        for (int i = 0; i < 3; ++i) tray += " " + (sure ? Pick(big) : Piece());
        plan_.push_back(tray);
        plan_.push_back("step " + Seconds(1.5));
        return "state";
    }

    // Every cell filled but five down one column, and a tray of straight fives: the one place
    // the piece fits clears five rows and the column at once.
    std::string SetUpABigClear() {
        const int col = Int(0, 9);
        const int top = Int(0, 5);
        for (int row = 0; row < 10; ++row) {
            std::string line = "fill-row " + std::to_string(row) + " " + std::to_string(Int(1, 9));
            if (row >= top && row < top + 5) line += " " + std::to_string(col);
            plan_.push_back(line);
        }
        plan_.push_back("set-tray i5 i5 i5");
        plan_.push_back("key 1");
        plan_.push_back("@put 0");
        return "state";
    }

    // Anything the protocol has, at any moment.
    std::string Random() {
        const int roll = Int(0, 999);
        if (roll < 3) return kRestart;
        if (roll < 250) return buttons_.empty() ? "buttons" : "tap " + Pick(buttons_);
        if (roll < 320) return "buttons";
        if (roll < 380) return "state";
        if (roll < 460) return "step " + Seconds(3.0);
        if (roll < 530) return "drag " + std::to_string(Int(0, 3)) + " " + DragTarget();
        if (roll < 550) return "tap-piece " + std::to_string(Int(0, 3)) + " " + Seconds(1.0);
        if (roll < 620) return "key " + Pick(kKeys);
        if (roll < 660) return "pad " + Pick(kPads);
        if (roll < 675) return "wheel " + std::to_string(Int(-6, 6));
        if (roll < 700) return "new-game";
        if (roll < 725) return "set-tray " + Piece() + " " + Piece() + " " + Piece();
        if (roll < 750) return "fill-row " + std::to_string(Int(-1, 10)) + " " + std::to_string(Int(0, 10));
        if (roll < 765) return "fill " + std::to_string(Int(0, 9)) + " " + std::to_string(Int(0, 9)) + " " +
                               std::to_string(Int(1, 9));
        if (roll < 780) return "fill-col " + std::to_string(Int(0, 9)) + " " + std::to_string(Int(1, 9)) + " " +
                               std::to_string(Int(0, 9));
        if (roll < 790) return "clear-board";
        if (roll < 805) return "attach " + std::to_string(Int(0, 9)) + " " + std::to_string(Int(0, 9)) + " " +
                               std::to_string(Int(0, 13));
        if (roll < 825) return "grant " + Pick(std::vector<std::string>{"rotate", "regen", "spare", "gems"}) + " " +
                               std::to_string(Int(-1, 1'000'001));
        if (roll < 850) return "ad " + Pick(std::vector<std::string>{"reward", "close", "unavailable", "maybe"});
        if (roll < 865) return "pref " + Pick(std::vector<std::string>{"user.level", "user.exp", "user.cscore", "nothing"});
        if (roll < 880) return Pick(std::vector<std::string>{"clock 2026-12-24 23:59", "clock 2027-01-01 00:01",
                                                             "clock 1969-12-31 00:00", "clock 99999-01-01 00:00",
                                                             "clock 2026-02-30 10:00", "clock system"});
        return Garbage();
    }

    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    std::string Seconds(double most) {
        const double s = std::uniform_real_distribution<double>(0.0, most)(rng_);
        return std::to_string(s);
    }
    template <typename T>
    const T& Pick(const std::vector<T>& from) {
        return from[static_cast<size_t>(Int(0, static_cast<int>(from.size()) - 1))];
    }
    std::string Piece() { return Pick(std::vector<std::string>{"1", "i2", "i3", "i4", "i5", "o4", "v3", "t4", "x"}); }
    std::string DragTarget() {
        const int roll = Int(0, 9);
        if (roll == 0) return "spare";
        if (roll == 1) return "off";
        return std::to_string(Int(-1, 10)) + " " + std::to_string(Int(-1, 10));
    }
    std::string Garbage() {
        switch (Int(0, 6)) {
            case 0: return "jump";
            case 1: return "step";
            case 2: return "drag 0";
            case 3: return "step 1e308";
            case 4: return "key hyper";
            case 5: return "wheel 1e9";
            default: {
                std::string text;
                const int n = Int(1, 40);
                for (int i = 0; i < n; ++i) text += static_cast<char>(Int(0x21, 0x7e));
                // A line that begins with '#' is a comment and gets no answer.
                if (text[0] == '#') text[0] = '!';
                return text;
            }
        }
    }

    inline static const std::vector<std::string> kKeys{
        "enter", "space", "escape", "back", "tab", "shift+tab", "up", "down", "left", "right", "page-up",
        "page-down", "home", "end", "1", "2", "3", "4", "0", "r", "e", "a", "f1", "f11", "backspace", "shift"};
    inline static const std::vector<std::string> kPads{
        "a", "b", "x", "y", "back", "start", "lb", "rb", "lt", "rt", "up", "down", "left", "right",
        "stick-up", "stick-down", "stick-left", "stick-right"};

    std::mt19937_64 rng_;
    std::vector<std::string> buttons_;
    bool buttonsStale_ = true;  // the screen changed since the last `buttons`
    std::deque<std::string> plan_;
    Seen seen_;
    Seen progress_;  // the progress before the last restart
    bool overShown_ = false;  // a game-over popup opened and no game or lobby followed it yet
    std::optional<double> lockedSince_;
    std::optional<double> overSince_;
    std::string fault_;
};

// One command to the driver and its one line of JSON, or a failure saying where.
::testing::AssertionResult Exchange(Driver& driver, const std::string& command, const std::string& where, json* answer) {
    if (!driver.Send(command)) {
        return ::testing::AssertionFailure() << "the driver stopped reading at " << where << " ("
                                             << driver.Wait(kAnswerLimit) << ")";
    }
    const auto line = driver.ReadLine(kAnswerLimit);
    if (!line) {
        return ::testing::AssertionFailure() << "no answer to " << where << " (" << driver.Wait(std::chrono::seconds(1))
                                             << ")";
    }
    *answer = json::parse(*line, nullptr, /*allow_exceptions=*/false);
    if (!answer->is_object() || !answer->contains("ok") || !(*answer)["ok"].is_boolean()) {
        return ::testing::AssertionFailure() << "not one JSON answer for " << where << ": " << *line;
    }
    return ::testing::AssertionSuccess();
}

// `quit`: answered ok, a clean exit and nothing printed after the answer.
void Quit(Driver& driver, const std::string& where) {
    json bye;
    ASSERT_TRUE(Exchange(driver, "quit", where, &bye));
    EXPECT_TRUE(bye.value("ok", false)) << where << ": " << bye.dump();
    EXPECT_EQ(driver.Wait(kAnswerLimit), "exit 0") << where;
    EXPECT_EQ(driver.rest(), "") << "output after the answer to quit, " << where;
}

// The end of a game a walk this long must have gone through, each at least once.
constexpr uint64_t kEndOfGameWalk = 1000;

TEST(DriveWalkTest, EveryCommandOfASeededWalkThroughTheScreensGetsOneJsonAnswer) {
    const uint64_t commands = EnvOr("TENFOLD_WALK_COMMANDS", 3000);
    const uint64_t seed = EnvOr("TENFOLD_WALK_SEED", 20261225);
    tenfold::testing::ScratchDir scratch{"tenfold-walk"};
    std::ofstream record(scratch.path() / "commands.txt");
    const std::string dataDir = (scratch.path() / "data").string();
    auto driver = std::make_unique<Driver>(dataDir);
    ASSERT_TRUE(driver->started());
    Walker walker(seed);
    std::map<std::string, int> failures;  // error text -> count, for the summary
    std::deque<std::string> recent;
    const char* trace = std::getenv("TENFOLD_WALK_TRACE");
    for (uint64_t i = 0; i < commands; ++i) {
        const std::string command = walker.Next();
        record << command << '\n';
        record.flush();
        const std::string where = "seed " + std::to_string(seed) + ", command " + std::to_string(i) + ": " + command;
        if (command == kRestart) {
            Quit(*driver, where);
            if (::testing::Test::HasFailure()) return;
            driver = std::make_unique<Driver>(dataDir);
            ASSERT_TRUE(driver->started());
            walker.Restarted();
            continue;
        }
        json answer;
        ASSERT_TRUE(Exchange(*driver, command, where, &answer));
        recent.push_back(command);
        if (recent.size() > 40) recent.pop_front();
        if (!answer["ok"].get<bool>()) {
            const std::string error = answer.value("error", std::string());
            ++failures[error.substr(0, error.find_first_of("'0123456789"))];
            if (trace && error.find(trace) != std::string::npos) {
                std::cout << "traced at " << where << ": " << error << "\n";
                for (const std::string& c : recent) std::cout << "    " << c << "\n";
            }
        }
        walker.Saw(answer);
        // What the command led to, for the walk's next step.
        if (command != "state") {
            json state;
            ASSERT_TRUE(Exchange(*driver, "state", "state after " + where, &state));
            ASSERT_TRUE(state["ok"].get<bool>()) << "state after " << where << ": " << state.dump();
            walker.Saw(state);
        }
        ASSERT_EQ(walker.fault(), "") << "at " << where;
    }
    Quit(*driver, "at the end of the walk");

    std::string seen;
    for (const std::string& s : walker.screens) seen += s + " ";
    std::cout << "walk of " << commands << " commands (seed " << seed << ") saw: " << seen << "\n";
    for (const auto& [what, count] : walker.counts) std::cout << "  " << what << ": " << count << "\n";
    if (std::getenv("TENFOLD_WALK_ERRORS")) {
        for (const auto& [error, count] : failures) std::cout << "  error x" << count << ": " << error << "\n";
    }
    for (const char* screen : {"lobby", "game", "gamePause", "store", "option", "reward", "collect"}) {
        EXPECT_TRUE(walker.screens.count(screen)) << "the walk never reached " << screen << "; it saw " << seen;
    }
    if (commands < kEndOfGameWalk) return;
    for (const char* step : {"continue offer", "continue accepted", "continue declined", "game over popup",
                             "new game after game over", "reward popup"}) {
        EXPECT_GT(walker.counts[step], 0) << "the walk never saw: " << step;
    }
}

}  // namespace
