// The soak: seeded bot games through the real game session with the session's invariants
// checked after every put and every frame (see SoakGame.h). 200 games by default; set
// TENFOLD_SOAK_GAMES (and TENFOLD_SOAK_SEED, TENFOLD_SOAK_JOBS) for a longer run.
#include <gtest/gtest.h>

#include "game/GameStateEdit.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>

#include "board/Board.h"
#include "board/BoardCell.h"
#include "cli/Bot.h"
#include "content/GameResLoader.h"
#include "data/User.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "game/GameCommands.h"
#include "game/GameManager.h"
#include "game/InGameTemplate.h"
#include "pieces/BlockGenerator.h"
#include "pieces/BlockPattern.h"
#include "pieces/GameInput.h"
#include "pieces/BlockSet.h"
#include "reliability/SoakChecks.h"
#include "reliability/SoakRunner.h"
#include "core/ScreenUtil.h"

namespace tenfold::reliability {
namespace {

uint64_t EnvNumber(const char* name, uint64_t fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    return end && *end == '\0' && value > 0 ? value : fallback;
}

bool Mentions(const std::vector<std::string>& faults, const std::string& words) {
    return std::any_of(faults.begin(), faults.end(), [&](const std::string& f) { return f.find(words) != std::string::npos; });
}

std::string Describe(const std::vector<SoakResult>& results) {
    std::string text;
    int shown = 0;
    for (const SoakResult& r : results) {
        if (r.faultCount == 0 && r.endedByGameOver) continue;
        if (++shown > 10) break;
        text += "game " + std::to_string(r.index) + " (seed " + std::to_string(r.seed) + ", " + std::to_string(r.puts) +
                " puts, " + std::to_string(r.frames) + " frames" + (r.endedByGameOver ? "" : ", no game over") + "): " +
                std::to_string(r.faultCount) + " faults\n";
        for (const std::string& f : r.faults) text += "    " + f + "\n";
    }
    return text;
}

// --- the checks themselves, on a live session with faults planted ------------------------------

class SoakChecksTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Random::Seed(7);
        engine_.prefs().SetInt(GameManager::FIRST_PLAY_KEY, 1);
        ScreenUtil::ResetShared();
        InGameTemplate::Register(engine_);
        eng::GameObject* go = engine_.resources().Instantiate(InGameTemplate::PATH);
        ASSERT_NE(go, nullptr);
        game_ = go->GetComponent<GameManager>();
        ASSERT_NE(game_, nullptr);
        game_->SetUser(&user_);
        game_->AutoPlayEntranceAni();
        for (int i = 0; i < 600 && !game_->IsPlaying(); ++i) engine_.Step(1.f / 60.f);
        ASSERT_TRUE(game_->IsPlaying());
    }
    void TearDown() override {
        engine_.scene().Clear();
        GameResLoader::ClearCaches();
    }

    eng::Engine engine_;
    User user_{engine_.prefs()};
    GameManager* game_ = nullptr;
};

TEST_F(SoakChecksTest, AFreshGameHoldsEveryInvariant) {
    EXPECT_TRUE(SoakChecks::Board(*game_->board).empty());
    EXPECT_TRUE(SoakChecks::Pieces(*game_).empty());
}

TEST_F(SoakChecksTest, AnEmptyCellWithAFeatureIsReported) {
    BoardCell* cell = game_->board->FindCell(4, 6);
    cell->Put(3);
    cell->AttachSpecialFeature(CollectFeatureType::Feature1);
    EXPECT_TRUE(SoakChecks::Board(*game_->board).empty()) << "a filled cell may carry a feature";
    cell->Reset();
    cell->AttachSpecialFeature(CollectFeatureType::Feature1);
    const auto faults = SoakChecks::Board(*game_->board);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("(6,4)"), std::string::npos) << faults[0];
}

TEST_F(SoakChecksTest, PiecesOutOfPlaceAreReported) {
    struct Case {
        const char* name;
        void (*plant)(GameManager&);
        const char* words;
    };
    const Case cases[] = {
        {"a tray piece lost", [](GameManager& g) { g.generateBlocks[1] = nullptr; }, "4 pieces are accounted for"},
        {"one piece in two slots", [](GameManager& g) { g.generateBlocks[1] = g.generateBlocks[0]; }, "in two places"},
        {"slot 3 filled behind the spare slot's back",
         [](GameManager& g) {
             g.generateBlocks[3] = g.generateBlocks[2];
             g.generateBlocks[2] = nullptr;
         },
         "the spare slot holds"},
        {"a dealt piece hidden", [](GameManager& g) { g.generateBlocks[0]->gameObject()->SetActive(false); }, "is hidden"},
        {"a pooled piece shown",
         [](GameManager& g) { g.blockGen->pool().front()->gameObject()->SetActive(true); }, "in the pool but shown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto tray = game_->generateBlocks;
        std::vector<bool> shown;
        for (BlockSet* p : game_->blockGen->pool()) shown.push_back(p->gameObject()->activeSelf());
        c.plant(*game_);
        const auto faults = SoakChecks::Pieces(*game_);
        EXPECT_TRUE(Mentions(faults, c.words)) << (faults.empty() ? "no fault" : faults[0]);
        // Undo for the next case.
        game_->generateBlocks = tray;
        for (BlockSet* p : tray) {
            if (p) p->gameObject()->SetActive(true);
        }
        size_t i = 0;
        for (BlockSet* p : game_->blockGen->pool()) p->gameObject()->SetActive(shown[i++]);
        ASSERT_TRUE(SoakChecks::Pieces(*game_).empty());
    }
}

// A popup that opens and closes while a line with a feature is still clearing (a level-up
// reward, say) leaves the input locked until the clear is over, and the put is scored then.
TEST_F(SoakChecksTest, APopupClosedDuringAClearLeavesTheInputLockedUntilItEnds) {
    for (int y = 0; y < BOARD_SIZE; ++y) {
        for (int x = 0; x < BOARD_SIZE; ++x) game_->SetCell(x, y, 0);
    }
    for (int x = 1; x < BOARD_SIZE; ++x) game_->SetCell(x, 0, 2);
    testing::EditGame(*game_, [](GameState& s) { s.cell(5, 0).feature = CollectFeatureType::Feature1; });
    // A tray of one-block pieces, dealt as a fixed tray.
    const auto* singles = game_->blockGen->blockPattern().GetPatternsAtBlockCount(1);
    ASSERT_TRUE(singles && !singles->empty());
    const std::string single = singles->front()->id;
    std::string why;
    ASSERT_TRUE(game_->DealTray({single, single, single}, &why)) << why;
    BlockSet* piece = game_->generateBlocks[0];
    ASSERT_NE(piece, nullptr);
    const uint64_t before = game_->score;
    ASSERT_TRUE(GameCommands(*game_).Put(0, 0, 0));
    ASSERT_TRUE(game_->input->isInputLock());
    // The popup's open and close, as the view manager locks and unlocks for it.
    game_->input->Lock();
    engine_.Step(1.f / 60.f);
    game_->input->UnLock();
    for (int i = 0; i < 30; ++i) engine_.Step(1.f / 60.f);
    EXPECT_TRUE(game_->input->isInputLock()) << "the line is still clearing";
    EXPECT_EQ(game_->score, before);
    for (int i = 0; i < 90; ++i) engine_.Step(1.f / 60.f);
    EXPECT_FALSE(game_->input->isInputLock());
    EXPECT_EQ(game_->score, before + 11u);  // one line and one block, no streak
}

TEST(SoakScoreBook, PointsOfPutsInARow) {
    struct Put {
        int lines;
        int blocks;
        uint64_t points;
    };
    struct Case {
        const char* name;
        std::vector<Put> puts;
    };
    const Case cases[] = {
        {"a put that clears nothing scores its blocks", {{0, 4, 4}, {0, 2, 2}}},
        {"the first put of a game has no streak", {{1, 3, 13}}},
        {"a streak counts the puts since the last one that cleared nothing",
         {{0, 1, 1}, {1, 3, 15}, {3, 5, 69}}},
        {"two lines after a streak of two", {{0, 1, 1}, {1, 1, 13}, {2, 4, 38}}},
        {"a put that clears nothing ends the streak", {{1, 1, 11}, {1, 1, 13}, {0, 2, 2}, {1, 1, 13}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoakChecks::ScoreBook book;
        uint64_t total = 0;
        for (const Put& p : c.puts) {
            const uint64_t before = book.total;
            book.AddPut(p.lines, p.blocks);
            EXPECT_EQ(book.total - before, p.points);
            total += p.points;
        }
        EXPECT_EQ(book.total, total);
    }
}

TEST_F(SoakChecksTest, LinesAPutCompletes) {
    Board& board = *game_->board;
    // Row 9 full but its last cell, column 0 full but its top cell.
    for (int x = 0; x < BOARD_SIZE - 1; ++x) board.FindCell(9, x)->Put(1);
    for (int y = 1; y < BOARD_SIZE; ++y) board.FindCell(y, 0)->Put(1);
    EXPECT_EQ(SoakChecks::LinesCompleted(board, {{5, 5}}), 0);
    EXPECT_EQ(SoakChecks::LinesCompleted(board, {{9, 9}}), 1);
    EXPECT_EQ(SoakChecks::LinesCompleted(board, {{0, 0}}), 1);
    EXPECT_EQ(SoakChecks::LinesCompleted(board, {{0, 0}, {9, 9}}), 2);
}

// --- the soak ----------------------------------------------------------------------------------

SoakRun RunFromEnvironment(const std::string& bot, int continues, uint64_t games, uint64_t seed) {
    SoakRun run;
    run.games = games;
    run.seed = seed;
    run.bot = bot;
    run.settings.sim.bot = bot;
    run.settings.sim.continues = continues;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    run.jobs = static_cast<int>(EnvNumber("TENFOLD_SOAK_JOBS", std::min(8u, cores)));
    return run;
}

void ExpectClean(const std::vector<SoakResult>& results, uint64_t games) {
    ASSERT_EQ(results.size(), games);
    int faulty = 0;
    int puts = 0;
    int lines = 0;
    for (const SoakResult& r : results) {
        faulty += (r.faultCount > 0 || !r.endedByGameOver) ? 1 : 0;
        puts += r.puts;
        lines += r.linesCleared;
        EXPECT_EQ(r.score, r.expectedScore) << "game " << r.index;
    }
    EXPECT_EQ(faulty, 0) << Describe(results);
    // The games were played, not given up at once.
    EXPECT_GT(puts, static_cast<int>(games) * 5);
    EXPECT_GT(lines, 0);
}

// The greedy bot plays long games and takes the first continue offer (it blasts the board);
// the instant-move run below takes both.
TEST(Soak, GreedyGamesKeepTheSessionsInvariants) {
    const uint64_t games = EnvNumber("TENFOLD_SOAK_GAMES", 200);
    const uint64_t seed = EnvNumber("TENFOLD_SOAK_SEED", 20261223);
    const uint64_t greedy = games - games / 4;
    ExpectClean(SoakRunner::Run(RunFromEnvironment("greedy", 1, greedy, seed)), greedy);
}

// The random bot leaves ragged boards, parks pieces more often and declines every continue.
TEST(Soak, RandomGamesKeepTheSessionsInvariants) {
    const uint64_t games = EnvNumber("TENFOLD_SOAK_GAMES", 200) / 4;
    const uint64_t seed = EnvNumber("TENFOLD_SOAK_SEED", 20261223) + 1;
    if (games == 0) GTEST_SKIP() << "too few games for a random-bot share";
    ExpectClean(SoakRunner::Run(RunFromEnvironment("random", 0, games, seed)), games);
}

// A player who moves the moment the input is free, stepped in tenth-of-a-second frames: the
// game's timers then meet its clears at other moments (a continue's timed unlock used to lift
// the lock of a line clear that began after it, so a put could land while lines cleared).
TEST(Soak, InstantMovesInCoarseFramesKeepTheSessionsInvariants) {
    const uint64_t games = std::max<uint64_t>(1, EnvNumber("TENFOLD_SOAK_GAMES", 200) / 10);
    SoakRun run = RunFromEnvironment("greedy", 2, games, EnvNumber("TENFOLD_SOAK_SEED", 20261223));
    run.settings.sim.frame = 0.1f;
    run.settings.sim.moveTime = 0.f;
    ExpectClean(SoakRunner::Run(run), games);
}

TEST(Soak, AWorkerThatCannotPlayIsAnError) {
    SoakRun run;
    run.games = 2;
    run.bot = "nobody";
    EXPECT_THROW(SoakRunner::Run(run), std::runtime_error);
}

}  // namespace
}  // namespace tenfold::reliability
