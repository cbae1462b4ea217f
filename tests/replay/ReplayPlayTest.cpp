// A recorded game replays to the same end: simulated games of many seeds are recorded and
// played back; a record that no longer matches its game is caught; the command prints the
// final state and refuses what is not a record.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "cli/Bot.h"
#include "cli/Cli.h"
#include "cli/Options.h"
#include "cli/ReplayMain.h"
#include "cli/ReplayPlayer.h"
#include "cli/SimGame.h"
#include "cli/SimHost.h"
#include "cli/SimRunner.h"
#include "data/User.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Particles.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "data/UserCollect.h"
#include "game/GameManager.h"
#include "game/GameSave.h"
#include "support/ScratchDir.h"

namespace tenfold::cli {
namespace {

using testing::ScratchDir;
namespace fs = std::filesystem;

class ReplayPlayTest : public ::testing::Test {
protected:
    // Log quietness is set through a free function and not tied to the fixture object, so TearDown
    // has to switch it back or tests outside this fixture would run silent too.
    void SetUp() override { eng::log::SetQuiet(true); }
    void TearDown() override { eng::log::SetQuiet(false); }
};

// Used where a value must be returned, so it cannot use a fatal assertion. An unreadable file is
// reported and an empty record handed back; that record has no end, which is why RecordAndReplay
// asserts the end before it reads any of it.
ReplayRecord ReadOrFail(const fs::path& file) {
    const ReplayReadResult read = ReadReplayFile(file);
    EXPECT_TRUE(read.ok()) << file << ": " << read.fault;
    return read.ok() ? *read.record : ReplayRecord{};
}

// Records a run of simulated games and replays every one of them.
void RecordAndReplay(const SimRunOptions& options, const fs::path& base) {
    const std::vector<SimRecord> games = SimRunner::Run(options, nullptr);
    // The loop indexes games by options.games, so the counts must agree first. A fatal failure
    // here leaves only this function; the calling test goes on with its next batch.
    ASSERT_EQ(games.size(), options.games);
    for (uint64_t i = 0; i < options.games; ++i) {
        SCOPED_TRACE(options.settings.bot + " game " + std::to_string(i));
        // Files are numbered from 1 while the results are indexed from 0: games[0] is in the base
        // path itself and games[1] in the one with "-2" before its extension.
        const ReplayRecord record = ReadOrFail(NumberedRecordPath(base, i + 1));
        ASSERT_TRUE(record.end) << "the recorder writes how the game ended";
        EXPECT_EQ(record.seed, games[i].seed);
        EXPECT_EQ(record.end->score, games[i].score);
        EXPECT_TRUE(record.end->gameOver);
        // Each put is one command, but turns, spare moves and answers to continue offers are
        // commands too, so the record may hold more commands than the game had puts.
        EXPECT_GE(record.commands.size(), static_cast<size_t>(games[i].puts));

        const ReplayOutcome outcome = ReplayPlayer::Play(record);
        EXPECT_TRUE(outcome.ok()) << outcome.fault;
        EXPECT_EQ(outcome.movesPlayed, record.commands.size());
        EXPECT_EQ(outcome.score, games[i].score);
        EXPECT_TRUE(outcome.gameOver);
        // The score alone could agree by chance between two different games. The digest is taken
        // over the whole final state, so a different board, tray or profile shows here even when
        // the score matches.
        EXPECT_EQ(ReplayStateDigest(outcome.state), *record.end->digest);
    }
}

TEST_F(ReplayPlayTest, RecordedGamesOfManySeedsReplayToTheSameEnd) {
    ScratchDir dir;
    // Greedy games taking no, one and both continue offers; random games declining them.
    for (int continues = 0; continues <= 2; ++continues) {
        SCOPED_TRACE("continues " + std::to_string(continues));
        SimRunOptions options;
        // Eight games run on four jobs, so games are recorded side by side and each must still end
        // up in its own file with its own seed and score.
        options.games = 8;
        // Each round gets its own seed, 20261225 to 20261227, so the three rounds do not simply
        // repeat the same deals with another answer to the offers.
        options.seed = 20261225 + static_cast<uint64_t>(continues);
        options.jobs = 4;
        options.settings.continues = continues;
        // The name carries the continue count. With one shared name the later rounds would write
        // over the records of the earlier ones.
        options.settings.record = dir / ("greedy" + std::to_string(continues) + ".replay");
        RecordAndReplay(options, options.settings.record);
    }
    SimRunOptions random;
    random.games = 12;
    random.seed = 7;
    random.jobs = 4;
    random.settings.bot = "random";
    random.settings.record = dir / "random.replay";
    RecordAndReplay(random, random.settings.record);
}

// A player with items, levels and a collection: turns, spare moves and item boxes are played.
TEST_F(ReplayPlayTest, AGameFromAStoredProfileReplaysWithThatProfile) {
    ScratchDir dir;
    SimSettings settings;
    settings.continues = 1;
    SimGame::PrepareProcess(settings);
    // Handed to the host as its way to fill the preferences before the game starts. It writes nine
    // keys, which is the least number of prefs the record is expected to hold further down.
    const auto profile = [](eng::PreferenceStore& store) {
        store.SetInt(User::KEY_ROTATE, 6);
        store.SetInt(User::KEY_SPARE, 3);
        store.SetInt(User::KEY_REGEN, 2);
        store.SetInt(User::KEY_LEVEL, 7);
        store.SetInt(User::KEY_EXP, 40);
        // Scores are stored as text and the counts as whole numbers. A record keeps the two kinds
        // apart, so this profile sends both through the file.
        store.SetString(User::KEY_BEST_SCORE, "2500");
        store.SetString(User::KEY_CUMULATIVE_SCORE, "91000");
        store.SetInt(UserCollect::Key(CollectFeatureType::Feature2), 1);
        store.SetInt(UserCollect::Key(CollectFeatureType::Feature5), 1);
    };
    for (uint64_t seed : {11u, 12u, 13u, 14u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const fs::path file = dir / ("profile-" + std::to_string(seed) + ".replay");
        std::unique_ptr<Bot> bot = Bot::Create("greedy");
        SimRecord played;
        played.seed = seed;
        // The engine's generator and the bot are seeded separately, and both before the host
        // exists, so that everything dealt or chosen afterwards follows from this seed.
        eng::Random::Seed(seed);
        bot->NewGame(seed);
        uint64_t score = 0;
        {
            // The inner scope ends the host and the writer before the file is read and replayed.
            // The score is therefore copied out at its end, as the game it comes from is gone
            // afterwards.
            SimHost host(settings, *bot, played, profile);
            ReplayWriter writer;
            // The record is opened with the host's starting state and the recorder attached before
            // Start. Done later, the header would describe a game already under way and early
            // events could be missed.
            ASSERT_TRUE(writer.Open(file, host.StartRecord()));
            host.SetRecorder(&writer);
            ASSERT_TRUE(host.Start());
            host.Run();
            writer.End(host.EndOfGame());
            score = host.game().score;
        }
        const ReplayRecord record = ReadOrFail(file);
        EXPECT_GE(record.prefs.size(), 9u);
        const ReplayOutcome outcome = ReplayPlayer::Play(record);
        EXPECT_TRUE(outcome.ok()) << outcome.fault;
        EXPECT_EQ(outcome.score, score);
        // The profile starts at level 7 and play can only add to it, so the check is for at least
        // 7; a replay that ignored the profile would end lower.
        EXPECT_GE(outcome.state["profile"]["level"].get<int>(), 7);
        // One seed is enough to show this, so the extra replay is made for seed 11 only.
        if (seed == 11u) {
            // The profile is part of the game: without it the same moves do not make the same game.
            ReplayRecord bare = record;
            bare.prefs.clear();
            EXPECT_FALSE(ReplayPlayer::Play(bare).ok());
        }
    }
}

// A game continued from a saved one is recorded with that saved game and replays from it.
TEST_F(ReplayPlayTest, AGameContinuedFromASavedOneReplaysFromIt) {
    ScratchDir dir;
    SimSettings settings;
    settings.continues = 1;
    settings.keepGame = true;
    SimGame::PrepareProcess(settings);
    std::unique_ptr<Bot> bot = Bot::Create("greedy");
    // The first part of a game, left waiting.
    std::vector<ReplayPref> prefs;
    std::string saved;
    {
        SimRecord played;
        eng::Random::Seed(21);
        SimHost host(settings, *bot, played);
        ASSERT_TRUE(host.Start());
        // Twelve moves at most; the loop stops sooner if no turn comes. Each move is followed by
        // one frame so that the game takes it up before the next turn is awaited.
        for (int move = 0; move < 12 && host.AwaitTurn(); ++move) {
            ASSERT_TRUE(host.Execute(bot->Choose(host.game())));
            host.Step(settings.frame);
        }
        // The last move has to settle before the game is saved, so the test waits for the next
        // turn and runs one more frame before it looks into the preferences.
        host.AwaitTurn();
        host.Step(settings.frame);
        // The profile and the saved game are taken out separately, because the record also keeps
        // them apart: the one as prefs, the other as startState.
        prefs = ReplayProfilePrefs(host.engine().prefs());
        saved = host.engine().prefs().GetString(GameSave::KEY, "");
        ASSERT_FALSE(saved.empty());
    }
    // The rest of it, continued in a new session and recorded.
    const fs::path file = dir / "continued.replay";
    uint64_t score = 0;
    {
        SimRecord played;
        // Another seed than the first session's 21. The pieces dealt after the save come from this
        // one, so the record has to carry the seed of the session it was made in.
        eng::Random::Seed(22);
        // The lambda refers to prefs and saved, which are declared outside both scopes and so
        // outlive this host.
        SimHost host(settings, *bot, played, [&](eng::PreferenceStore& store) {
            WriteReplayPrefs(prefs, store);
            GameSave::Write(store, saved);
        });
        ReplayWriter writer;
        ASSERT_TRUE(writer.Open(file, host.StartRecord()));
        host.SetRecorder(&writer);
        ASSERT_TRUE(host.Start());
        // A new game starts with no points, so a score right after Start shows that the saved game
        // was really taken up.
        EXPECT_GT(host.game().score, 0u) << "the session went on from the saved game";
        host.Run();
        writer.End(host.EndOfGame());
        score = host.game().score;
    }
    const ReplayRecord record = ReadOrFail(file);
    // The saved text must come through the file unchanged, character for character, not merely as
    // equal JSON.
    EXPECT_EQ(record.startState, saved);
    const ReplayOutcome outcome = ReplayPlayer::Play(record);
    EXPECT_TRUE(outcome.ok()) << outcome.fault;
    EXPECT_EQ(outcome.score, score);

    ReplayRecord damaged = record;
    // This is still a JSON object, so only the game that tries to load it can tell that its
    // version is unknown. The refusal is therefore expected from Play.
    damaged.startState = R"({"version":99})";
    EXPECT_NE(ReplayPlayer::Play(damaged).fault.find("the saved game the record starts from cannot be read"),
              std::string::npos);
}

TEST_F(ReplayPlayTest, ARecordThatNoLongerMatchesItsGameIsCaught) {
    ScratchDir dir;
    SimRunOptions options;
    // A single game has number 1, so its record lies at the given path without a number added and
    // can be read from there directly.
    options.games = 1;
    options.seed = 99;
    options.settings.continues = 1;
    options.settings.record = dir / "game.replay";
    SimRunner::Run(options, nullptr);
    const ReplayRecord record = ReadOrFail(options.settings.record);
    // The cases below remove the command at index 5 and cut the list in half; with more than ten
    // commands both leave a game worth replaying.
    ASSERT_GT(record.commands.size(), 10u);

    // Another seed deals other pieces: a move soon finds its piece does not fit.
    ReplayRecord otherSeed = record;
    otherSeed.seed += 1;
    const ReplayOutcome seedOutcome = ReplayPlayer::Play(otherSeed);
    EXPECT_FALSE(seedOutcome.ok());

    // A move dropped from the middle: the game goes another way.
    ReplayRecord dropped = record;
    // Index 5 is the sixth command. All later ones keep their times and places but now meet a
    // board without that move.
    dropped.commands.erase(dropped.commands.begin() + 5);
    const ReplayOutcome droppedOutcome = ReplayPlayer::Play(dropped);
    EXPECT_FALSE(droppedOutcome.ok());
    EXPECT_FALSE(droppedOutcome.fault.empty());

    // An end that says another score.
    ReplayRecord score = record;
    // The moves are untouched, so the replay itself succeeds and only the comparison at the end
    // fails. The message names the score that was reached, not the altered one: for a game of 1520
    // the record says 1521 and the fault says 1520.
    score.end->score += 1;
    const ReplayOutcome scoreOutcome = ReplayPlayer::Play(score);
    EXPECT_NE(scoreOutcome.fault.find("the replay ends with a score of " + std::to_string(record.end->score)),
              std::string::npos)
        << scoreOutcome.fault;

    // A record cut off before its end plays its moves and stops with the game going on.
    ReplayRecord cut = record;
    // The end has to go as well as the moves. If it stayed, half the moves would be compared with
    // the score of the whole game and the replay would fail.
    cut.end.reset();
    cut.commands.resize(cut.commands.size() / 2);
    const ReplayOutcome cutOutcome = ReplayPlayer::Play(cut);
    EXPECT_TRUE(cutOutcome.ok()) << cutOutcome.fault;
    EXPECT_EQ(cutOutcome.movesPlayed, cut.commands.size());
    EXPECT_FALSE(cutOutcome.gameOver);

    // A difficulty value the rules do not read.
    ReplayRecord remote = record;
    // The value is put into the record directly, past the reader, so this shows that Play itself
    // checks the remote values and names the offending one.
    remote.remote.push_back({"gravity", 3});
    EXPECT_NE(ReplayPlayer::Play(remote).fault.find("remote 'gravity' 3 is not a value the game's rules read"),
              std::string::npos);
}

// Sparks thrown out every frame, as a busy screen of effects would.
class Sparks : public eng::Component {
public:
    // At 0 the component is present but idle, so the quiet cases have the same objects in their
    // scene as the busy ones.
    int burstsPerFrame = 0;
    void Update() override {
        // The burst sits on the same object and is looked up every frame. If there is none, the
        // loop condition ends it at once and nothing is played.
        auto* burst = gameObject()->GetComponent<eng::ParticleBurst>();
        for (int i = 0; i < burstsPerFrame && burst; ++i) burst->Play();
    }
};

// What only shows never changes the game: the same seed and the same moves deal the same
// pieces and end in the same state whether effects ran or not, in frames of any length.
TEST_F(ReplayPlayTest, EffectsAndFrameLengthsNeverChangeTheDeal) {
    struct Case {
        const char* name;
        float frame;
        int burstsPerFrame;
    };
    const Case cases[] = {
        {"60 Hz, no extra effects", 1.f / 60.f, 0},
        {"60 Hz, bursts every frame", 1.f / 60.f, 3},
        {"30 Hz", 1.f / 30.f, 0},
        {"144 Hz, bursts every frame", 1.f / 144.f, 2},
    };
    constexpr int MOVES = 40;
    // Empty until the first case has run. That case becomes the reference and each later one is
    // compared with it.
    std::optional<nlohmann::json> expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimSettings settings;
        settings.frame = c.frame;
        settings.continues = 1;
        SimGame::PrepareProcess(settings);
        std::unique_ptr<Bot> bot = Bot::Create("greedy");
        SimRecord played;
        eng::Random::Seed(41);
        bot->NewGame(41);
        SimHost host(settings, *bot, played);
        // The noise is added after seeding and before Start. If effects drew from the same random
        // numbers as the deal, three bursts a frame would shift the pieces from early on and the
        // trays would differ.
        eng::GameObject* noise = host.engine().scene().CreateObject("sparks");
        noise->AddComponent<eng::ParticleBurst>()->count = 7;
        noise->AddComponent<Sparks>()->burstsPerFrame = c.burstsPerFrame;
        ASSERT_TRUE(host.Start());
        nlohmann::json trays = nlohmann::json::array();
        for (int move = 0; move < MOVES && host.AwaitTurn(); ++move) {
            // The tray is noted before each move, so a differing deal shows at the move where it
            // began and not only in the final state.
            trays.push_back(ReplayGameState(host.game(), host.user())["tray"]);
            ASSERT_TRUE(host.Execute(bot->Choose(host.game())));
            host.Step(settings.frame);
        }
        // Lets the last move settle. At 144 Hz that takes more frames than at 30 Hz, and a state
        // taken in the middle of it would depend on the frame length.
        host.AwaitTurn();
        const nlohmann::json game = {{"trays", trays}, {"end", ReplayGameState(host.game(), host.user())}};
        if (!expected) {
            expected = game;
            // Makes sure the reference game lasted all 40 moves; a game that ended after a few
            // would make the comparison say little.
            EXPECT_EQ(trays.size(), static_cast<size_t>(MOVES));
        } else {
            EXPECT_EQ(game, *expected);
        }
    }
}

// Calls the command as the program would after parsing, with string streams in place of the
// console. Both strings are replaced on each call, so a test has to check them before the next
// one.
int Replay(const std::vector<std::string>& args, std::string* out, std::string* err) {
    Options options;
    options.command = "replay";
    options.commandArgs = args;
    std::ostringstream o;
    std::ostringstream e;
    const int status = RunReplay(options, o, e);
    *out = o.str();
    *err = e.str();
    return status;
}

TEST_F(ReplayPlayTest, TheCommandPrintsTheFinalStateAndRefusesWhatIsNotARecord) {
    ScratchDir dir;
    SimRunOptions options;
    options.games = 1;
    options.seed = 3;
    options.settings.record = dir / "game.replay";
    const std::vector<SimRecord> games = SimRunner::Run(options, nullptr);
    const std::string file = options.settings.record.string();

    std::string out;
    std::string err;
    EXPECT_EQ(Replay({file}, &out, &err), kExitOk) << err;
    EXPECT_NE(out.find("game over at "), std::string::npos) << out;
    EXPECT_NE(out.find("score " + std::to_string(games[0].score) + ","), std::string::npos) << out;
    EXPECT_NE(out.find("ends as recorded"), std::string::npos) << out;
    EXPECT_TRUE(err.empty()) << err;

    EXPECT_EQ(Replay({file, "--json"}, &out, &err), kExitOk) << err;
    const nlohmann::json answer = nlohmann::json::parse(out);
    EXPECT_TRUE(answer["ok"].get<bool>());
    EXPECT_EQ(answer["score"].get<uint64_t>(), games[0].score);
    // The state printed as JSON holds the board as ten entries.
    EXPECT_EQ(answer["state"]["board"].size(), 10u);

    // Damaged: one line of the file changed into something no record holds.
    std::string text = ReadOrFail(file).ToText();
    const size_t third = text.find('\n', text.find('\n', text.find('\n') + 1) + 1);
    text.insert(third + 1, "0.5 jump 1\n");
    const fs::path damaged = dir / "damaged.replay";
    // The temporary stream closes at the end of the statement, so the whole file is on disk before
    // the command opens it.
    std::ofstream(damaged) << text;
    EXPECT_EQ(Replay({damaged.string()}, &out, &err), kExitFailure);
    EXPECT_EQ(err, "tenfold: replay: " + damaged.string() + ": line 4: unknown command 'jump'\n");
    // The fault goes to the error stream alone; a caller that reads the output gets nothing it
    // could take for a state.
    EXPECT_TRUE(out.empty());

    const fs::path foreign = dir / "state.json";
    std::ofstream(foreign) << "{\"version\":1}\n";
    EXPECT_EQ(Replay({foreign.string()}, &out, &err), kExitFailure);
    EXPECT_NE(err.find("not a tenfold replay record"), std::string::npos) << err;

    // No file, an unknown option and two files are mistakes in the call, so they give the usage
    // status and not the failure status of a bad file.
    EXPECT_EQ(Replay({}, &out, &err), kExitUsage);
    EXPECT_EQ(Replay({file, "--fast"}, &out, &err), kExitUsage);
    EXPECT_EQ(Replay({file, file}, &out, &err), kExitUsage);
}

TEST(ReplayOptions, RecordIsAnOptionOfTheCommandsThatPlay) {
    CommandRegistry registry;
    RegisterCommands(registry);
    struct Case {
        std::vector<std::string> args;
        std::string command;
    };
    // The option may stand before or after the command and take its file after a space or an
    // equals sign. Without a command the result stays empty, unless an option such as --fullscreen
    // implies play.
    const Case cases[] = {
        {{"sim", "--record", "a.replay", "--games", "2"}, "sim"},
        {{"--record=a.replay", "sim"}, "sim"},
        {{"--record", "a.replay"}, ""},
        {{"play", "--record", "a.replay"}, "play"},
        {{"--record", "a.replay", "--fullscreen"}, "play"},
        {{"drive", "--record", "a.replay"}, "drive"},
        {{"--seed", "5", "--record=a.replay", "drive"}, "drive"},
    };
    for (const Case& c : cases) {
        const ParseResult parsed = ParseCommandLine(c.args, registry);
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        EXPECT_EQ(parsed.options.record, fs::path("a.replay"));
        EXPECT_EQ(parsed.options.command, c.command);
    }
    const ParseResult sim = ParseCommandLine({"sim", "--record", "a.replay", "--games", "2"}, registry);
    // The record option and its file are taken out of the arguments; what is left reaches the
    // command unchanged and in order.
    EXPECT_EQ(sim.options.commandArgs, (std::vector<std::string>{"--games", "2"}));
    // The other commands refuse it rather than run without writing the record.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"replay", "x", "--record", "a"},
                                                 {"reminders", "--record", "a"}}) {
        EXPECT_NE(ParseCommandLine(args, registry).error.find("--record records the games of play, drive and sim, not of '"),
                  std::string::npos);
    }
    EXPECT_NE(ParseCommandLine({"--record"}, registry).error.find("needs a file"), std::string::npos);
    // The first game keeps the plain name. Later numbers go before the extension, or at the end if
    // there is none.
    EXPECT_EQ(NumberedRecordPath("runs/game.replay", 1), fs::path("runs/game.replay"));
    EXPECT_EQ(NumberedRecordPath("runs/game.replay", 12), fs::path("runs/game-12.replay"));
    EXPECT_EQ(NumberedRecordPath("game", 2), fs::path("game-2"));
}

}  // namespace
}  // namespace tenfold::cli
