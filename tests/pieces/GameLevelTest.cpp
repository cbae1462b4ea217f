/*
 * Checks how a score becomes a level and how a level becomes a block count. GetLevel is tried with
 * the level type and level 5 switch passed in, and then with both supplied by the providers set on
 * DifficultyConfig. WeightsFor hands out a weight table, which PickBlockCount reads with a draw.
 * The providers outlive the call that sets them, so the test that installs them ends by calling
 * Reset.
 */
#include <gtest/gtest.h>

#include <vector>

#include "board/BoardFixture.h"
#include "pieces/DifficultyConfig.h"
#include "pieces/GameLevel.h"

namespace tenfold {
namespace {

TEST(GameLevelTest, ScoreThresholdsIncludeTheThresholdItself) {
    struct Case {
        long score;
        int levelType;
        bool lv5;
        int level;
    };
    // Without lv5 the level stops at 4. With it, types 1 and 7 reach level 5 at 1900, type 8 at
    // 2000, type 9 at 2200 and type 10 at 2400, while 0 and 11 stay at 4 even at 999999.
    const std::vector<Case> cases = {
        {0, 10, false, 1},     {599, 10, false, 1},   {600, 10, false, 2},   {1199, 10, false, 2},
        {1200, 10, false, 3},  {1599, 10, false, 3},  {1600, 10, false, 4},  {999999, 10, false, 4},
        {2399, 10, true, 4},   {2400, 10, true, 5},   {1899, 7, true, 4},    {1900, 7, true, 5},
        {1900, 1, true, 5},    {1999, 8, true, 4},    {2000, 8, true, 5},    {2199, 9, true, 4},
        {2200, 9, true, 5},    {999999, 0, true, 4},  {999999, 11, true, 4}, {599, 10, true, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GameLevel::GetLevel(c.score, c.levelType, c.lv5), c.level)
            << c.score << " type " << c.levelType << " lv5 " << c.lv5;
    }
    EXPECT_TRUE(GameLevel::IsLevel5Score(2400, 10));
    EXPECT_FALSE(GameLevel::IsLevel5Score(2400, 12));
}

TEST(GameLevelTest, TheRemoteValuesDriveTheLevelAndAreLogged) {
    testing::LogCapture log;
    DifficultyConfig::SetProviders([] { return true; }, [] { return 8; });
    EXPECT_EQ(GameLevel::GetLevel(2000), 5);
    EXPECT_TRUE(log.Contains("GameLevelType: 8"));
    DifficultyConfig::SetProviders([] { return false; }, [] { return 8; });
    EXPECT_EQ(GameLevel::GetLevel(2000), 4);
    // After Reset the step to level 5 sits at 2400 again, the threshold of type 10.
    DifficultyConfig::Reset();
    EXPECT_EQ(GameLevel::GetLevel(2399), 4);
    EXPECT_EQ(GameLevel::GetLevel(2400), 5);
}

TEST(GameLevelTest, WeightDrawsAtTheirBoundaries) {
    struct Case {
        int level;
        bool lv5;
        int r;
        int size;
    };
    // The rows bracket the draws where the size changes. At level 1 these are 5, 20, 55 and 97, so
    // r 5 still gives size 1 and r 6 gives size 2.
    const std::vector<Case> cases = {
        {1, false, 1, 1},  {1, false, 5, 1},  {1, false, 6, 2},  {1, false, 20, 2}, {1, false, 21, 3},
        {1, false, 55, 3}, {1, false, 56, 4}, {1, false, 97, 4}, {1, false, 98, 9}, {1, false, 100, 9},
        {4, false, 92, 5}, {4, false, 93, 6}, {4, false, 97, 6}, {4, false, 98, 9},
        {5, true, 88, 5},  {5, true, 89, 6},  {5, true, 92, 6},  {5, true, 93, 7},  {5, true, 95, 7},  {5, true, 96, 8},
        {5, true, 98, 8},  {5, true, 99, 9},  {5, true, 100, 9}, {3, true, 96, 6},
    };
    for (const auto& c : cases) {
        const auto weights = GameLevel::WeightsFor(c.level, c.lv5);
        EXPECT_EQ(GameLevel::PickBlockCount(weights, c.r, c.level, c.lv5), c.size)
            << "level " << c.level << " lv5 " << c.lv5 << " r " << c.r;
    }
    // A draw past every weight falls back to the first size.
    EXPECT_EQ(GameLevel::PickBlockCount(GameLevel::BLOCK_COUNT_PER_LEVEL_1, 101, 1, false), 1);
}

TEST(GameLevelTest, TablesByLevelAndMode) {
    // Comparing addresses proves that the table itself is handed out, which equal numbers would
    // not.
    EXPECT_EQ(GameLevel::WeightsFor(2, false).data(), GameLevel::BLOCK_COUNT_PER_LEVEL_2.data());
    EXPECT_EQ(GameLevel::WeightsFor(2, true).data(), GameLevel::BLOCK_COUNT_PER_LEVEL_2_LV5.data());
    EXPECT_EQ(GameLevel::WeightsFor(5, true).data(), GameLevel::BLOCK_COUNT_PER_LEVEL_5_LV5.data());
    // Levels above 5 share the level 5 table, but only in level 5 mode; without it level 5 has no
    // table.
    EXPECT_EQ(GameLevel::WeightsFor(7, true).data(), GameLevel::BLOCK_COUNT_PER_LEVEL_5_LV5.data());
    EXPECT_TRUE(GameLevel::WeightsFor(5, false).empty());
    EXPECT_TRUE(GameLevel::WeightsFor(0, true).empty());
}

}  // namespace
}  // namespace tenfold
