// Statistics of hand-made records and the command's argument checks.
#include <gtest/gtest.h>

#include "cli/BotGreedy.h"
#include "cli/SimCommand.h"
#include "cli/SimStats.h"

namespace tenfold::cli {
namespace {

// Checks a batch run's arithmetic, record storage and argument parsing, plus the greedy bot's
// board helpers, against values small enough to work out by hand. The statistics and round-trip
// tests build their records here, varying the score, puts and line counts while the trays and
// dealt sizes stay fixed, so totals are simple multiples of the record count. Each test stands
// alone and shares no state.
SimRecord Game(uint64_t score, int puts, std::array<int, 5> lines) {
    SimRecord r;
    r.score = score;
    r.puts = puts;
    r.linesPerPut = lines;
    r.trays = 4;
    r.sizesDealt[0][3] = 9;
    r.sizesDealt[0][1] = 3;
    return r;
}

TEST(SimStats, SpreadAndShares) {
    std::vector<SimRecord> records;
    // Scores are out of order, so the median and percentiles hold only if they are ranked first.
    // The line counts add up to the 10 puts.
    for (uint64_t s : {50u, 10u, 40u, 20u, 30u, 60u, 70u, 80u, 90u, 100u}) records.push_back(Game(s, 10, {6, 3, 1, 0, 0}));
    records[0].forcedRotateTrays = 2;
    records[1].difficultyLevel = 3;
    const SimStats stats = SimStats::From(records, 9, 2, {}, 2.0);
    EXPECT_DOUBLE_EQ(stats.scoreMean, 55.0);
    EXPECT_DOUBLE_EQ(stats.scoreMedian, 55.0);
    // By nearest rank, the 10th percentile of ten scores is the 1st and the 90th is the 9th, with
    // no interpolation.
    EXPECT_EQ(stats.scoreP10, 10u);
    EXPECT_EQ(stats.scoreP90, 90u);
    EXPECT_EQ(stats.scoreMax, 100u);
    EXPECT_DOUBLE_EQ(stats.putsPerGame, 10.0);
    EXPECT_EQ(stats.linesPerPut[0], 60u);
    // Counts are indexed by level minus one: nine records keep the default level and one reached
    // level 3.
    EXPECT_EQ(stats.difficultyReached[0], 9u);
    EXPECT_EQ(stats.difficultyReached[2], 1u);
    // The share is over trays, not games: 2 forced among 10 games of 4 trays.
    EXPECT_DOUBLE_EQ(stats.forcedRotateShare, 2.0 / 40.0);
    EXPECT_DOUBLE_EQ(stats.gamesPerSecond, 5.0);
    EXPECT_DOUBLE_EQ(stats.gamesPerSecondPerCore, 2.5);
    ASSERT_EQ(stats.sizes.size(), 1u);
    // Ten records of 9 + 3 pieces. Index 3 means four blocks, so the share under "4" below is 90 /
    // 120.
    EXPECT_EQ(stats.sizes[0].dealt, 120);
    EXPECT_EQ(stats.sizes[0].weight[3], 42);  // level 1 deals four-block pieces 42% of the time
    const nlohmann::json json = stats.ToJson();
    EXPECT_EQ(json["score"]["p90"], 90);
    EXPECT_DOUBLE_EQ(json["pieceSizes"][0]["share"]["4"].get<double>(), 0.75);
    EXPECT_NE(stats.ToText().find("lines per put"), std::string::npos);
}

TEST(SimStats, EmptyRunHasZeros) {
    const SimStats stats = SimStats::From({}, 1, 1, {}, 0.0);
    EXPECT_EQ(stats.games, 0u);
    EXPECT_EQ(stats.scoreMax, 0u);
    // No games in no time must give zero, not the NaN of 0 / 0.
    EXPECT_DOUBLE_EQ(stats.gamesPerSecond, 0.0);
    EXPECT_EQ(SimStats::Percentile({}, 50), 0u);
}

TEST(SimRecord, RoundTripsThroughJson) {
    SimRecord r = Game(1234, 77, {50, 20, 5, 1, 1});
    r.index = 41;
    // Above the signed 64-bit range and too long for a double, so the seed must stay an unsigned
    // integer in JSON.
    r.seed = 0xfedcba9876543210ULL;
    r.endedWithFit = true;
    EXPECT_EQ(ToJson(SimRecordFromJson(ToJson(r))), ToJson(r));
    EXPECT_THROW(SimRecordFromJson(nlohmann::json{{"index", 1}}), nlohmann::json::exception);
}

TEST(SimArgs, GoodAndBadLines) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
    };
    const std::vector<Case> cases = {
        {{}, true},
        {{"--games", "10", "--bot", "random", "--continues", "2", "--json", "--jobs", "3"}, true},
        {{"--level-type", "7", "--lv5", "off", "--bonus-col", "on"}, true},
        {{"--games", "0"}, false},
        {{"--games", "-4"}, false},
        {{"--games"}, false},
        {{"--bot", "clever"}, false},
        {{"--continues", "3"}, false},
        {{"--lv5", "yes"}, false},
        {{"--jobs", "0"}, false},
        {{"--frobnicate", "1"}, false},
        {{"stray"}, false},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto line = ParseSimArgs(c.args, 5, &error);
        EXPECT_EQ(line.has_value(), c.ok) << (c.args.empty() ? "(none)" : c.args.front()) << ": " << error;
        if (!c.ok) {
            EXPECT_FALSE(error.empty());
        }
    }
    const auto line = ParseSimArgs({"--games", "10", "--bot", "random", "--continues", "2", "--lv5", "off", "--jobs", "3"}, 5, nullptr);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->run.games, 10u);
    // No seed was given, so the second argument serves as the default.
    EXPECT_EQ(line->run.seed, 5u);
    EXPECT_EQ(line->run.jobs, 3);
    EXPECT_EQ(line->run.settings.bot, "random");
    EXPECT_EQ(line->run.settings.continues, 2);
    EXPECT_FALSE(line->run.settings.blockLevel5);
}

TEST(BotGreedyLookAhead, ClearsFullLinesAndScoresHoles) {
    BotGreedy::Grid grid{};
    for (int x = 0; x < 9; ++x) grid[0][static_cast<size_t>(x)] = true;  // row 0 but its last cell
    for (int y = 1; y < 10; ++y) grid[static_cast<size_t>(y)][9] = true;  // column 9 but its top cell
    // The cell at x 9, y 0 completes both lines, so both must be found before either is cleared.
    EXPECT_EQ(BotGreedy::PlaceAndClear(grid, {{9, 0}}), 2);
    for (const auto& row : grid) {
        for (bool filled : row) EXPECT_FALSE(filled);
    }
    BotGreedy::Grid holes{};
    EXPECT_EQ(BotGreedy::HolePenalty(holes), 0);
    holes[0][1] = true;
    // The board's edges count as closed sides.
    holes[1][0] = true;  // the corner (0, 0) is closed in on all sides
    EXPECT_EQ(BotGreedy::HolePenalty(holes), BotGreedy::ISOLATED_PENALTY);
}

}  // namespace
}  // namespace tenfold::cli
