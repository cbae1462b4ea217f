// A seeded random walk over the automation protocol: thousands of commands, most of them taps
// on whatever buttons the screen shows (so the walk goes through every screen), the rest
// moves, steps, grants, store reads, clock changes and malformed lines. Every command must be
// answered by exactly one line of JSON with "ok", within a time limit; the driver must not
// crash, hang or print anything else, and ends cleanly at "quit".
//
//   TENFOLD_WALK_COMMANDS  commands of the walk (default 3000)
//   TENFOLD_WALK_SEED      the walk's seed (default 20261225); a failure names the seed and the
//                          command it was at, and the commands so far are in the scratch folder
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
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

// The walk's next command, from what the last answers showed.
class Walker {
public:
    explicit Walker(uint64_t seed) : rng_(seed) {}

    void Saw(const json& answer) {
        if (answer.contains("buttons") && answer["buttons"].is_array()) {
            buttons_.clear();
            for (const json& b : answer["buttons"]) {
                if (b.is_string()) buttons_.push_back(b.get<std::string>());
            }
        }
        if (answer.contains("views") && answer["views"].is_array()) {
            for (const json& v : answer["views"]) {
                if (v.is_string()) screens.insert(v.get<std::string>());
            }
        }
        if (answer.contains("scene") && answer["scene"].is_string()) screens.insert(answer["scene"].get<std::string>());
    }

    std::string Next() {
        const int roll = Int(0, 99);
        if (roll < 30) return buttons_.empty() ? "buttons" : "tap " + Pick(buttons_);
        if (roll < 40) return "buttons";
        if (roll < 48) return "state";
        if (roll < 58) return "step " + Seconds(3.0);
        if (roll < 68) return "drag " + std::to_string(Int(0, 3)) + " " + DragTarget();
        if (roll < 71) return "tap-piece " + std::to_string(Int(0, 3)) + " " + Seconds(1.0);
        if (roll < 74) return "new-game";
        if (roll < 77) return "set-tray " + Piece() + " " + Piece() + " " + Piece();
        if (roll < 80) return "fill-row " + std::to_string(Int(-1, 10)) + " " + std::to_string(Int(0, 10));
        if (roll < 82) return "fill " + std::to_string(Int(0, 9)) + " " + std::to_string(Int(0, 9)) + " " +
                              std::to_string(Int(1, 9));
        if (roll < 84) return "fill-col " + std::to_string(Int(0, 9)) + " " + std::to_string(Int(1, 9)) + " " +
                              std::to_string(Int(0, 9));
        if (roll < 85) return "clear-board";
        if (roll < 87) return "attach " + std::to_string(Int(0, 9)) + " " + std::to_string(Int(0, 9)) + " " +
                              std::to_string(Int(0, 13));
        if (roll < 89) return "grant " + Pick(std::vector<std::string>{"rotate", "regen", "spare", "gems"}) + " " +
                              std::to_string(Int(-1, 1'000'001));
        if (roll < 91) return "ad " + Pick(std::vector<std::string>{"reward", "close", "unavailable", "maybe"});
        if (roll < 93) return "pref " + Pick(std::vector<std::string>{"user.level", "user.exp", "user.cscore", "nothing"});
        if (roll < 95) return Pick(std::vector<std::string>{"clock 2026-12-24 23:59", "clock 2027-01-01 00:01",
                                                            "clock 1969-12-31 00:00", "clock 99999-01-01 00:00",
                                                            "clock 2026-02-30 10:00", "clock system"});
        return Garbage();
    }

    std::set<std::string> screens;

private:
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
        switch (Int(0, 4)) {
            case 0: return "jump";
            case 1: return "step";
            case 2: return "drag 0";
            case 3: return "step 1e308";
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

    std::mt19937_64 rng_;
    std::vector<std::string> buttons_;
};

TEST(DriveWalkTest, EveryCommandOfASeededWalkThroughTheScreensGetsOneJsonAnswer) {
    const uint64_t commands = EnvOr("TENFOLD_WALK_COMMANDS", 3000);
    const uint64_t seed = EnvOr("TENFOLD_WALK_SEED", 20261225);
    tenfold::testing::ScratchDir scratch{"tenfold-walk"};
    std::ofstream record(scratch.path() / "commands.txt");
    Driver driver((scratch.path() / "data").string());
    ASSERT_TRUE(driver.started());
    Walker walker(seed);
    std::map<std::string, int> failures;  // error text -> count, for the summary
    for (uint64_t i = 0; i < commands; ++i) {
        const std::string command = walker.Next();
        record << command << '\n';
        record.flush();
        const std::string where = "seed " + std::to_string(seed) + ", command " + std::to_string(i) + ": " + command;
        ASSERT_TRUE(driver.Send(command)) << "the driver stopped reading at " << where << " (" << driver.Wait(kAnswerLimit)
                                          << ")";
        const auto line = driver.ReadLine(kAnswerLimit);
        ASSERT_TRUE(line.has_value()) << "no answer to " << where << " (" << driver.Wait(std::chrono::seconds(1)) << ")";
        const json answer = json::parse(*line, nullptr, /*allow_exceptions=*/false);
        ASSERT_TRUE(answer.is_object() && answer.contains("ok") && answer["ok"].is_boolean())
            << "not one JSON answer for " << where << ": " << *line;
        if (!answer["ok"].get<bool>()) ++failures[answer.value("error", std::string()).substr(0, 40)];
        walker.Saw(answer);
        if (command.rfind("tap ", 0) == 0 || i % 50 == 49) {  // which screen a tap led to
            driver.Send("state");
            const auto state = driver.ReadLine(kAnswerLimit);
            ASSERT_TRUE(state.has_value()) << "no answer to state after " << where;
            walker.Saw(json::parse(*state, nullptr, false));
        }
    }
    ASSERT_TRUE(driver.Send("quit"));
    const auto bye = driver.ReadLine(kAnswerLimit);
    ASSERT_TRUE(bye.has_value());
    EXPECT_TRUE(json::parse(*bye, nullptr, false).value("ok", false)) << *bye;
    EXPECT_EQ(driver.Wait(kAnswerLimit), "exit 0");
    EXPECT_EQ(driver.rest(), "") << "output after the answer to quit";

    std::string seen;
    for (const std::string& s : walker.screens) seen += s + " ";
    std::cout << "walk of " << commands << " commands (seed " << seed << ") saw: " << seen << "\n";
    for (const char* screen : {"lobby", "game", "gamePause", "store", "option", "reward", "collect"}) {
        EXPECT_TRUE(walker.screens.count(screen)) << "the walk never reached " << screen << "; it saw " << seen;
    }
}

}  // namespace
