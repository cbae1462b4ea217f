// Seeded simulation runs, on the rules alone and through the scene: repeatable, independent
// of the number of jobs, and internally consistent.
#include <gtest/gtest.h>

#include <numeric>

#include "cli/SimGame.h"
#include "cli/SimRunner.h"
#include "cli/SimStats.h"
#include "engine/Log.h"

namespace tenfold::cli {
namespace {

SimRunOptions Run50(int jobs, const std::string& bot = "greedy", bool scene = false) {
    SimRunOptions options;
    options.settings.scene = scene;
    options.games = 50;
    options.seed = 20240611;
    options.jobs = jobs;
    options.settings.bot = bot;
    options.settings.continues = 1;
    return options;
}

// The parameter: the games go through the scene (true) or run on the rules alone.
class SimRunTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { eng::log::SetQuiet(true); }
    void TearDown() override { eng::log::SetQuiet(false); }
    SimRunOptions Run(int jobs, const std::string& bot = "greedy") const { return Run50(jobs, bot, GetParam()); }
};

INSTANTIATE_TEST_SUITE_P(Paths, SimRunTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Scene" : "Rules"; });

nlohmann::json WithoutSpeed(const SimStats& stats) {
    nlohmann::json j = stats.ToJson();
    for (const char* key : {"jobs", "wallSeconds", "coreSeconds", "gamesPerSecond", "gamesPerSecondPerCore"}) j.erase(key);
    return j;
}

TEST_P(SimRunTest, SeededRunRepeatsAndDoesNotDependOnJobs) {
    const auto once = SimRunner::Run(Run(1), nullptr);
    const auto fourJobs = SimRunner::Run(Run(4), nullptr);
    const auto again = SimRunner::Run(Run(4), nullptr);
    ASSERT_EQ(once.size(), 50u);
    ASSERT_EQ(fourJobs.size(), 50u);
    for (size_t i = 0; i < once.size(); ++i) {
        EXPECT_EQ(ToJson(once[i]), ToJson(again[i])) << "game " << i;
        EXPECT_EQ(ToJson(once[i]), ToJson(fourJobs[i])) << "game " << i;
    }
    const SimSettings settings = Run(1).settings;
    EXPECT_EQ(WithoutSpeed(SimStats::From(once, 1, 1, settings, 1.0)),
              WithoutSpeed(SimStats::From(fourJobs, 1, 4, settings, 1.0)));
}

TEST_P(SimRunTest, StatisticsAreConsistent) {
    for (const std::string bot : {"greedy", "random"}) {
        SCOPED_TRACE(bot);
        const auto records = SimRunner::Run(Run(4, bot), nullptr);
        ASSERT_EQ(records.size(), 50u);
        for (const SimRecord& r : records) {
            SCOPED_TRACE("game " + std::to_string(r.index));
            EXPECT_EQ(std::accumulate(r.linesPerPut.begin(), r.linesPerPut.end(), 0), r.puts);
            EXPECT_FALSE(r.stalled);
            EXPECT_GT(r.puts, 0);
            EXPECT_GE(r.trays, 1);
            EXPECT_LE(r.continuesUsed, 1);
            EXPECT_GE(r.difficultyLevel, 1);
            EXPECT_LE(r.difficultyLevel, 5);
            int dealt = 0;
            for (const auto& level : r.sizesDealt) dealt += std::accumulate(level.begin(), level.end(), 0);
            // Every tray brings three pieces; each is put at most once, and at the end at most
            // the tray and the spare slot are left.
            EXPECT_EQ(dealt, 3 * r.trays);
            EXPECT_LE(r.puts, dealt);
            EXPECT_GE(r.puts, dealt - 4);
            // Every put scores at least its blocks; lines add ten points each at least.
            EXPECT_GE(r.score, static_cast<uint64_t>(r.puts + 10 * r.linesCleared));
        }
        const SimStats stats = SimStats::From(records, 1, 2, Run(2, bot).settings, 1.0);
        EXPECT_EQ(std::accumulate(stats.linesPerPut.begin(), stats.linesPerPut.end(), uint64_t{0}), stats.puts);
        EXPECT_EQ(std::accumulate(stats.difficultyReached.begin(), stats.difficultyReached.end(), uint64_t{0}), 50u);
        EXPECT_LE(static_cast<double>(stats.scoreP10), stats.scoreMedian);
        EXPECT_LE(stats.scoreMedian, static_cast<double>(stats.scoreP90));
        EXPECT_LE(stats.scoreP90, stats.scoreMax);
    }
}

// No game is blocked while a piece still fits or a rescue (spare slot, forced rotate mode)
// applies.
TEST_P(SimRunTest, NoGameEndsWhileAMoveIsLeft) {
    for (const SimRecord& r : SimRunner::Run(Run(4), nullptr)) {
        EXPECT_FALSE(r.endedWithFit) << "game " << r.index << " (seed " << r.seed << ")";
    }
}

TEST_P(SimRunTest, GreedyOutscoresRandom) {
    SimRunOptions greedyRun = Run(4, "greedy");
    SimRunOptions randomRun = Run(4, "random");
    greedyRun.games = randomRun.games = 20;
    const auto greedy = SimStats::From(SimRunner::Run(greedyRun, nullptr), 1, 4, {}, 1.0);
    const auto random = SimStats::From(SimRunner::Run(randomRun, nullptr), 1, 4, {}, 1.0);
    EXPECT_GT(greedy.scoreMean, random.scoreMean);
    EXPECT_GT(greedy.putsPerGame, random.putsPerGame);
}

TEST(SimGameSeed, DependsOnRunSeedAndIndexOnly) {
    EXPECT_EQ(SimGame::GameSeed(5, 3), SimGame::GameSeed(5, 3));
    EXPECT_NE(SimGame::GameSeed(5, 3), SimGame::GameSeed(5, 4));
    EXPECT_NE(SimGame::GameSeed(5, 3), SimGame::GameSeed(6, 3));
}

TEST(SimRunnerJobs, EveryGameGoesToExactlyOneWorker) {
    for (int jobs : {1, 3, 4, 7}) {
        std::vector<int> seen(10, 0);
        for (int job = 0; job < jobs; ++job) {
            for (uint64_t i : SimRunner::GamesOf(job, jobs, 10)) seen[static_cast<size_t>(i)] += 1;
        }
        EXPECT_EQ(seen, std::vector<int>(10, 1)) << jobs << " jobs";
    }
}

}  // namespace
}  // namespace tenfold::cli
