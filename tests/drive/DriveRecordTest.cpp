// Games played through the driver (the window's screens, touches, keys and gamepad, headless)
// with --record replay to the same end: seeded games of several kinds, a game cut off by a
// kill (the file as it stands mid-game), and paths a record cannot be written to.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/Analytics.h"
#include "app/AppMain.h"
#include "services/AppRemoteConfig.h"
#include "services/GameServices.h"
#include "services/ads/AdsManager.h"
#include "cli/Bot.h"
#include "cli/DriveMain.h"
#include "cli/DriveSession.h"
#include "cli/EngineSetup.h"
#include "cli/Options.h"
#include "cli/GameRecorder.h"
#include "cli/ReplayPlayer.h"
#include "content/StringTable.h"
#include "drive/DriveScriptTest.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "game/GameManager.h"
#include "data/User.h"
#include "engine/PreferenceStore.h"
#include "pieces/DifficultyConfig.h"
#include "support/ScratchDir.h"

namespace tenfold::cli {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// How the player's moves are made.
enum class Hands { Touch, Keys, Pad, Mixed };

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

ReplayRecord ReadOrFail(const fs::path& file) {
    const ReplayReadResult read = ReadReplayFile(file);
    EXPECT_TRUE(read.ok()) << file << ": " << read.fault;
    return read.ok() ? *read.record : ReplayRecord{};
}

// The verb of each move of `record` (with the first letter of its first argument) into `verbs`.
void CollectVerbs(const ReplayRecord& record, std::set<std::string>& verbs) {
    for (const ReplayCommand& command : record.commands) {
        const std::string line = FormatReplayCommand(command);
        const size_t verb = line.find(' ') + 1;
        const size_t arg = line.find(' ', verb);
        verbs.insert(line.substr(verb, arg == std::string::npos ? std::string::npos : arg + 2 - verb));
    }
}

void ExpectVerbs(const std::set<std::string>& verbs, const std::vector<std::string>& wanted) {
    std::string seen;
    for (const std::string& v : verbs) seen += "[" + v + "]";
    for (const std::string& w : wanted) {
        const auto found = verbs.lower_bound(w);
        EXPECT_TRUE(found != verbs.end() && found->rfind(w, 0) == 0) << w << " in " << seen;
    }
}

// One run of the driver in this process, its games recorded to `file`.
class RecordedDrive {
public:
    // `profile`, when set, writes the stored profile the player starts with.
    RecordedDrive(const fs::path& dataDir, const fs::path& file, uint64_t seed,
                  const std::function<void(eng::PreferenceStore&)>& profile = {})
        : recorder_(std::make_unique<GameRecorder>(file, seed, eng::HeadlessBackend::kFrameSeconds)),
          engine_(std::make_unique<eng::Engine>()) {
        // As the drive command sets its engine up: the store in the data directory.
        Options options;
        options.dataDir = dataDir;
        ConfigureEngine(options, *engine_);
        if (profile) profile(engine_->prefs());
        session_ = std::make_unique<DriveSession>(*engine_);
        session_->SetRecording(true);
        LoadGameScene(*engine_);
        session_->backend().Step();
    }
    ~RecordedDrive() { Quit(); }

    json Run(const std::string& line) {
        const std::optional<json> answer = session_->ExecuteLine(line);
        return answer.value_or(json());
    }

    // Ends the run as `quit` and the end of the process do: the game is left, its end written.
    void Quit() {
        if (!engine_) return;
        session_.reset();
        DriveSession::SaveProgress(engine_->prefs());
        engine_.reset();
        recorder_.reset();
        AdsManager::Reset();
        AppMain::ResetInstance();
        AppRemoteConfig::ResetInstance();
        GameServices::ResetInstance();
        Analytics::Reset();
        StringTable::Reset();
        DifficultyConfig::Reset();
    }

    // Plays up to `moves` moves (fewer when the game ends first) with `hands`, answering the
    // continue offer (accepting `continues` of them) and the reward popups on the way, with
    // shown-but-not-made moves and menu visits between. Returns the moves made.
    // With `items`, the item buttons are used too (Regen, the Rotate switch, an ad for items
    // when none are left) and an offered help bomb is taken.
    int Play(int moves, Hands hands, int continues, std::mt19937& rng, bool items = false) {
        int made = 0;
        for (int guard = 0; made < moves && guard < 20 * moves + 200; ++guard) {
            const json state = Run("state");
            if (state.value("gameOver", false)) break;
            const json views = state["views"];
            const auto open = [&](const char* name) { return std::find(views.begin(), views.end(), name) != views.end(); };
            if (open("gameContinue")) {
                if (continues-- > 0) {
                    Run("ad reward");
                    Run("tap continue.ad");
                } else {
                    Run("tap continue.close");
                }
                Run("step 0.5");
                continue;
            }
            if (open("gameReward")) {
                if (rng() % 2) {
                    Run("ad reward");
                    Run("tap reward.ad");
                } else {
                    Run("tap reward.get");
                }
                Run("step 0.3");
                continue;
            }
            if (!state.value("playing", false) || state.value("inputLocked", true)) {
                Run("step 0.1");
                continue;
            }
            GameManager* game = GameManager::instance();
            if (!game) break;
            if (items) {
                if (const int slot = game->helpOfferSlot(); slot >= 0) {
                    Run("ad reward");
                    Run("tap game.helpbomb" + std::to_string(slot));
                    Run("step 0.5");
                    continue;
                }
                const json& owned = state["items"];
                switch (rng() % 8) {
                    case 0:
                        if (owned["regen"].get<int>() > 0) {
                            Run("tap game.regen");
                            Run("step 0.3");
                            continue;
                        }
                        break;
                    case 1:
                        if (owned["rotate"].get<int>() > 0 && !game->forcedRotateMode) {
                            Run("tap game.rotate");  // on, and off again
                            Run("step 0.1");
                            Run("tap game.rotate");
                            Run("step 0.1");
                            continue;
                        }
                        if (owned["rotate"].get<int>() == 0) {
                            Run("ad reward");
                            Run("tap game.rotate");  // an ad for Rotate items
                            Run("step 1.5");
                            continue;
                        }
                        break;
                    default: break;
                }
            }
            std::vector<PutOption> options;
            std::vector<PutOption> turned;
            for (const PutOption& o : Bot::PutOptions(*game)) (o.turns == 0 ? options : turned).push_back(o);
            if (options.empty() && !turned.empty()) {
                // Only a turned piece fits: the Rotate button (unless the game holds the mode
                // on), a short tap on the piece per quarter turn, then the put.
                const PutOption& put = turned[rng() % turned.size()];
                if (!game->rotateMode) Run("tap game.rotate");
                for (int t = 0; t < put.turns; ++t) Run("tap-piece " + std::to_string(put.slot) + " 0.05");
                Run("drag " + std::to_string(put.slot) + " " + std::to_string(put.x) + " " + std::to_string(put.y));
                ++made;
                Run("step 1");
                continue;
            }
            if (options.empty()) {
                const BotMove park = Bot::SpareMove(*game);
                if (park.kind == BotMove::Kind::Spare) {
                    Run("drag " + std::to_string(park.slot) + " spare");
                    ++made;
                }
                Run("step 0.5");  // blocked: the offer (or the end) comes
                continue;
            }
            // Not moves: a piece dragged and let go off the board, a piece held by keys, moved
            // and let go, the pause popup opened and closed.
            switch (rng() % 6) {
                case 0: Run("drag " + std::to_string(options.front().slot) + " off"); break;
                case 2:
                    Run("key " + std::to_string(options.front().slot + 1));
                    Run("key left");
                    Run("key escape");
                    break;
                case 1:
                    Run("tap game.pause");
                    Run("step 0.2");
                    Run("tap pause.close");
                    Run("step 0.2");
                    continue;  // look again: the popup held the game for a moment
                default: break;
            }
            PutOption put = options[rng() % options.size()];
            if (items) {
                // The parked piece is played as soon as it fits.
                for (const PutOption& o : options) {
                    if (o.slot == 3) put = o;
                }
            }
            Hands by = hands;
            if (hands == Hands::Mixed) by = static_cast<Hands>(made % 3);
            if (!Put(put, by)) Run("drag " + std::to_string(put.slot) + " " + std::to_string(put.x) + " " + std::to_string(put.y));
            ++made;
            static const char* const waits[] = {"step 0.02", "step 0.1", "step 0.35", "step 1", "step 0.6"};
            Run(waits[rng() % 5]);
        }
        return made;
    }

    const fs::path& dataDir() const { return dataDir_; }

private:
    // A put by keys or pad: the piece is held, moved cell by cell to its place and put. False
    // when the held piece did not get there (then it is let go).
    bool Put(const PutOption& put, Hands by) {
        if (by == Hands::Touch) return false;
        const bool pad = by == Hands::Pad;
        json held;
        if (pad) {
            // Right bumper through the pieces until the one wanted is held.
            for (int i = 0; i < 5; ++i) {
                held = Run("pad rb")["keyPiece"];
                if (held.is_object() && held["slot"] == put.slot) break;
            }
        } else {
            held = Run("key " + std::to_string(put.slot + 1))["keyPiece"];
        }
        if (!held.is_object() || held["slot"] != put.slot) {
            Run(pad ? "pad b" : "key escape");
            return false;
        }
        int col = held["col"];
        int row = held["row"];
        const std::string prefix = pad ? "pad " : "key ";
        for (int i = 0; i < 20 && (col != put.x || row != put.y); ++i) {
            const char* way = col < put.x ? "right" : col > put.x ? "left" : row < put.y ? "down" : "up";
            const json now = Run(prefix + way)["keyPiece"];
            if (!now.is_object()) break;
            col = now["col"];
            row = now["row"];
        }
        if (col != put.x || row != put.y) {
            Run(pad ? "pad b" : "key escape");
            return false;
        }
        Run(pad ? "pad a" : "key enter");
        return true;
    }

    fs::path dataDir_;
    // Made before the engine and gone after it: the games tell it their end as the engine goes.
    std::unique_ptr<GameRecorder> recorder_;
    std::unique_ptr<eng::Engine> engine_;
    std::unique_ptr<DriveSession> session_;
};

class DriveRecordTest : public ::testing::Test {
protected:
    DriveRecordTest() { eng::log::SetQuiet(true); }
    ~DriveRecordTest() override { eng::log::SetQuiet(false); }

    testing::ScratchDir dir_{"tenfold-record"};

};

TEST_F(DriveRecordTest, DrivenGamesReplayToTheSameEnd) {
    struct Case {
        const char* name;
        uint64_t seed;
        int moves;
        Hands hands;
        int continues;
        bool toTheEnd;  // played until the game is over; else quit in the middle
    };
    const Case cases[] = {
        {"touch, quit mid-game", 3, 12, Hands::Touch, 0, false},
        {"touch, to game over", 11, 400, Hands::Touch, 0, true},
        {"keys", 12, 12, Hands::Keys, 0, false},
        {"gamepad", 13, 12, Hands::Pad, 0, false},
        {"touch, keys and pad, a continue taken, to game over", 14, 400, Hands::Mixed, 1, true},
        {"touch, two continues, to game over", 15, 400, Hands::Touch, 2, true},
    };
    std::set<std::string> verbs;  // what the games were made of
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir_.path() / (std::to_string(c.seed) + ".replay");
        std::mt19937 rng(static_cast<uint32_t>(c.seed));
        json last;
        {
            RecordedDrive drive(dir_.path() / ("data" + std::to_string(c.seed)), file, c.seed);
            ASSERT_TRUE(drive.Run("new-game")["ok"]);
            drive.Run("step 2");
            const int made = drive.Play(c.moves, c.hands, c.continues, rng);
            EXPECT_GE(made, c.toTheEnd ? 10 : c.moves);
            drive.Run("step 3");
            last = drive.Run("state");
            if (c.toTheEnd) {
                EXPECT_TRUE(last["gameOver"]) << last.dump();
            }
        }
        const bool over = last["gameOver"];
        const ReplayRecord record = ReadOrFail(file);
        ASSERT_TRUE(record.end) << "the end is written at game over and when the game is left";
        EXPECT_EQ(record.end->gameOver, over);
        EXPECT_EQ(record.end->score, last["score"].get<uint64_t>());
        EXPECT_EQ(record.seed, c.seed);
        EXPECT_EQ(record.dealt, 0.0);

        CollectVerbs(record, verbs);

        const ReplayOutcome outcome = ReplayPlayer::Play(record);
        EXPECT_TRUE(outcome.ok()) << outcome.fault;
        EXPECT_EQ(outcome.movesPlayed, record.commands.size());
        EXPECT_EQ(outcome.score, last["score"].get<uint64_t>());
        EXPECT_EQ(outcome.state["board"], last["board"]);
        EXPECT_EQ(outcome.gameOver, over);
    }
    ExpectVerbs(verbs, {"put 0", "put 1", "put 2", "continue a", "continue d"});
}

// A player with items, a level-up near and animals about to be found: turned pieces, the Rotate
// switch, the spare slot, Regen, the help bomb, reward popups; and one with no Rotate item, whose
// button offers an ad for some.
TEST_F(DriveRecordTest, GamesWithItemsRewardsAndAdsReplayToTheSameEnd) {
    std::set<std::string> verbs;
    // A player with items, a level-up near and animals about to be found.
    {
        const fs::path file = dir_.path() / "items.replay";
        std::mt19937 rng(77);
        json last;
        {
            RecordedDrive drive(dir_.path() / "data-items", file, 77, [](eng::PreferenceStore& store) {
                store.SetInt(User::KEY_ROTATE, 4);
                store.SetInt(User::KEY_REGEN, 2);
                store.SetInt(User::KEY_SPARE, 2);
                store.SetInt(User::KEY_EXP, 995);
            });
            ASSERT_TRUE(drive.Run("new-game")["ok"]);
            drive.Run("step 2");
            drive.Play(400, Hands::Mixed, 1, rng, true);
            drive.Run("step 3");
            last = drive.Run("state");
        }
        const ReplayRecord record = ReadOrFail(file);
        CollectVerbs(record, verbs);
        const ReplayOutcome outcome = ReplayPlayer::Play(record);
        EXPECT_TRUE(outcome.ok()) << outcome.fault;
        EXPECT_EQ(outcome.movesPlayed, record.commands.size());
        EXPECT_EQ(outcome.score, last["score"].get<uint64_t>());
        EXPECT_EQ(outcome.state["profile"]["level"], last["level"]);
    }
    // No Rotate item at all: the Rotate button offers an ad for some.
    {
        const fs::path file = dir_.path() / "ad.replay";
        std::mt19937 rng(78);
        {
            RecordedDrive drive(dir_.path() / "data-ad", file, 78);
            ASSERT_TRUE(drive.Run("new-game")["ok"]);
            drive.Run("step 2");
            ASSERT_EQ(drive.Run("state")["items"]["rotate"], 0);
            drive.Run("ad reward");
            drive.Run("tap game.rotate");
            drive.Run("step 2");
            EXPECT_EQ(drive.Run("state")["items"]["rotate"], GameManager::AD_ITEM_COUNT);
            drive.Play(8, Hands::Touch, 0, rng, true);
        }
        const ReplayRecord record = ReadOrFail(file);
        CollectVerbs(record, verbs);
        const ReplayOutcome outcome = ReplayPlayer::Play(record);
        EXPECT_TRUE(outcome.ok()) << outcome.fault;
        EXPECT_EQ(outcome.movesPlayed, record.commands.size());
    }
    ExpectVerbs(verbs, {"put", "turn", "rotate-mode o", "spare", "regen", "help-bomb", "reward", "item-ad r"});
}

// A game killed mid-way (the process gone without a word) leaves its record up to the last
// move taken: it replays to the game as it stood once that move had settled.
TEST_F(DriveRecordTest, AKilledGameLeavesItsRecordUpToItsLastMove) {
    const fs::path file = dir_.path() / "killed.replay";
    std::mt19937 rng(5);
    std::string onDisk;
    json settled;
    {
        RecordedDrive drive(dir_.path() / "data", file, 21);
        ASSERT_TRUE(drive.Run("new-game")["ok"]);
        drive.Run("step 2");
        ASSERT_GE(drive.Play(12, Hands::Mixed, 0, rng), 12);
        // What a kill right now leaves on the disk.
        onDisk = Read(file);
        drive.Run("step 3");
        settled = drive.Run("state");
    }
    const ReplayReadResult read = ReadReplay(onDisk);
    ASSERT_TRUE(read.ok()) << read.fault;
    EXPECT_FALSE(read.record->end) << "no end line: the game never said it ended";
    EXPECT_GE(read.record->commands.size(), 12u);
    const ReplayOutcome outcome = ReplayPlayer::Play(*read.record);
    EXPECT_TRUE(outcome.ok()) << outcome.fault;
    EXPECT_EQ(outcome.movesPlayed, read.record->commands.size());
    EXPECT_FALSE(outcome.gameOver);
    EXPECT_EQ(outcome.score, settled["score"].get<uint64_t>());
    EXPECT_EQ(outcome.state["board"], settled["board"]);
    EXPECT_EQ(outcome.state["tray"].size(), 4u);
}

// A new game after game over (or from the pause popup) is the next file: FILE-2, FILE-3...
TEST_F(DriveRecordTest, EachGameOfARunIsAFileOfItsOwn) {
    const fs::path file = dir_.path() / "run.replay";
    std::mt19937 rng(8);
    {
        RecordedDrive drive(dir_.path() / "data", file, 40);
        ASSERT_TRUE(drive.Run("new-game")["ok"]);
        drive.Run("step 2");
        drive.Play(6, Hands::Touch, 0, rng);
        ASSERT_TRUE(drive.Run("new-game")["ok"]);
        drive.Run("step 2");
        drive.Play(6, Hands::Touch, 0, rng);
    }
    for (const auto& [number, seed] : {std::pair{1, 40u}, std::pair{2, 41u}}) {
        SCOPED_TRACE("game " + std::to_string(number));
        const ReplayRecord record = ReadOrFail(NumberedRecordPath(file, static_cast<uint64_t>(number)));
        EXPECT_EQ(record.seed, seed);
        ASSERT_TRUE(record.end);
        EXPECT_FALSE(record.end->gameOver);
        const ReplayOutcome outcome = ReplayPlayer::Play(record);
        EXPECT_TRUE(outcome.ok()) << outcome.fault;
    }
    EXPECT_FALSE(fs::exists(NumberedRecordPath(file, 3)));
}

// A game left waiting and continued from the lobby's Play (a session built behind the lobby,
// its entrance started by the button) is recorded from the saved game it goes on from.
TEST_F(DriveRecordTest, AGameContinuedFromTheLobbyReplaysFromItsSavedGame) {
    const fs::path data = dir_.path() / "data";
    std::mt19937 rng(31);
    {
        RecordedDrive drive(data, dir_.path() / "first.replay", 31);
        ASSERT_TRUE(drive.Run("new-game")["ok"]);
        drive.Run("step 2");
        ASSERT_GE(drive.Play(6, Hands::Touch, 0, rng), 6);
        drive.Run("step 2");
    }
    const fs::path file = dir_.path() / "continued.replay";
    json last;
    {
        RecordedDrive drive(data, file, 32);
        for (const char* line : {"step 5", "tap reward.close", "step 1", "tap lobby.play", "step 4"}) drive.Run(line);
        ASSERT_GT(drive.Run("state")["score"].get<int>(), 0) << "the waiting game went on";
        drive.Play(6, Hands::Mixed, 0, rng);
        drive.Run("step 2");
        last = drive.Run("state");
    }
    const ReplayRecord record = ReadOrFail(file);
    EXPECT_FALSE(record.startState.empty());
    ASSERT_TRUE(record.end);
    const ReplayOutcome outcome = ReplayPlayer::Play(record);
    EXPECT_TRUE(outcome.ok()) << outcome.fault;
    EXPECT_EQ(outcome.movesPlayed, record.commands.size());
    EXPECT_EQ(outcome.score, last["score"].get<uint64_t>());
    EXPECT_EQ(outcome.state["board"], last["board"]);
}

// The driver refuses what no replay could make while it records.
TEST_F(DriveRecordTest, HandEditsAreRefusedWhileRecording) {
    RecordedDrive drive(dir_.path() / "data", dir_.path() / "edits.replay", 1);
    ASSERT_TRUE(drive.Run("new-game")["ok"]);
    drive.Run("step 2");
    for (const char* line : {"set-tray i2 v3 o4", "fill 0 0 3", "fill-row 9 3", "fill-col 0 2", "clear-board",
                             "attach 5 9 2", "grant rotate 3"}) {
        const json answer = drive.Run(line);
        EXPECT_FALSE(answer.value("ok", true)) << line;
        EXPECT_NE(answer.value("error", std::string()).find("not while the games are recorded (--record)"), std::string::npos)
            << line << ": " << answer.dump();
    }
    EXPECT_TRUE(drive.Run("state")["ok"]);
}

}  // namespace
}  // namespace tenfold::cli

namespace {

using namespace drive_test;

class DriveRecordCommandTest : public DriveScriptTest {};

// The command line end to end: drive --record writes the record, tenfold replay plays it back;
// a record path that cannot be written is an error of the command line (of sim's too).
TEST_F(DriveRecordCommandTest, TheRecordOfADriveReplaysAndBadPathsAreRefused) {
    const fs::path file = dir_ / "cli.replay";
    const DriveRun run = Drive(std::string(kNewGame) + "drag 0 0 0\nstep 1\ndrag 1 5 5\nstep 1\nstate\nquit\n",
                               "--seed 9 --record '" + file.string() + "'");
    ASSERT_EQ(run.status, 0) << run.raw;
    const std::string command = "'" + std::string(TENFOLD_BINARY) + "' replay '" + file.string() + "' --json";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[4096];
    for (size_t n = 0; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    const int status = pclose(pipe);
    EXPECT_EQ(WEXITSTATUS(status), 0) << out;
    const json answer = json::parse(out);
    EXPECT_TRUE(answer["ok"]) << out;
    EXPECT_EQ(answer["score"], run.answers[run.answers.size() - 2]["score"]);

    struct Bad {
        std::string path;
        std::string message;
    };
    const Bad bad[] = {
        {(dir_.path() / "no-such-folder" / "x.replay").string(), "cannot write the record to"},
        {dir_.string(), "is a folder, not a file to write the record to"},
    };
    // The simulator refuses the same paths before it plays a game.
    for (const Bad& b : bad) {
        for (const char* verb : {"drive", "sim --games 1"}) {
            SCOPED_TRACE(b.path + " " + verb);
            const std::string line = "SDL_VIDEODRIVER=dummy '" + std::string(TENFOLD_BINARY) + "' " + verb + " --record '" +
                                     b.path + "' --data-dir '" + (dir_ / "data").string() + "' < /dev/null 2>&1";
            FILE* p = popen(line.c_str(), "r");
            ASSERT_NE(p, nullptr);
            std::string err;
            for (size_t n = 0; (n = fread(buffer, 1, sizeof buffer, p)) > 0;) err.append(buffer, n);
            const int code = pclose(p);
            EXPECT_EQ(WEXITSTATUS(code), 2) << err;
            EXPECT_EQ(err.rfind("tenfold: --record: ", 0), 0u) << err;
            EXPECT_NE(err.find(b.message), std::string::npos) << err;
            EXPECT_FALSE(fs::exists(dir_ / "no-such-folder"));
        }
    }
}

}  // namespace
