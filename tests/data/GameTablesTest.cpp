/*
 * Checks the fixed game tables and the lookups over them: how features unlock, how much experience
 * a level needs, and which achievement id belongs to a level or feature. The lookups are also
 * called outside their ranges, where they must give a limit value or null.
 */
#include <gtest/gtest.h>

#include "data/GameConfig.h"
#include "data/GameConst.h"

namespace tenfold {
namespace {

// Entry i belongs to feature i + 1. One of its two entries must be zero and the other not.
TEST(GameConfig, EveryFeatureUnlocksByExactlyOneRoute) {
    for (size_t i = 0; i < GameConfig::COLLECT_SCORE.size(); ++i) {
        const bool byScore = GameConfig::COLLECT_SCORE[i] != 0;
        const bool byAds = GameConfig::COLLECT_VIEW_AD[i] != 0;
        EXPECT_NE(byScore, byAds) << "feature " << i + 1;
    }
    EXPECT_EQ(GameConfig::COLLECT_SCORE[0], 1000);
    EXPECT_EQ(GameConfig::COLLECT_VIEW_AD[7], 50);
    EXPECT_EQ(GameConfig::COLLECT_SCORE[11], 200000);
}

// The need grows by 600 a level from 1000, so level 3 needs 1000 + 2 * 600 = 2200. It stays at
// 3400 from level 5, and level 0 counts as level 1.
TEST(GameConfig, ExperienceNeedByLevel) {
    const std::pair<int32_t, int32_t> cases[] = {{1, 1000}, {2, 1600}, {3, 2200}, {4, 2800},
                                                 {5, 3400}, {12, 3400}, {0, 1000}};
    for (const auto& [level, need] : cases) EXPECT_EQ(GameConfig::ExpNeededAt(level), need) << level;
}

// Level 5 uses entry 0 and the tens use level / 10, so level 100 uses entry 10. Comparing
// addresses shows that the lookup points into the table itself.
TEST(GameConstServices, LevelAchievementsAtFiveAndEveryTenUpToHundred) {
    const auto& ids = GameConst::GameServices::ACHIVEMENTS_LEVEL();
    for (int level = -1; level <= 120; ++level) {
        const std::string* id = GameConst::GameServices::LevelAchievement(level);
        if (level == 5) {
            EXPECT_EQ(id, &ids[0]);
        } else if (level >= 10 && level <= 100 && level % 10 == 0) {
            EXPECT_EQ(id, &ids[static_cast<size_t>(level / 10)]) << level;
        } else {
            EXPECT_EQ(id, nullptr) << level;
        }
    }
}

// Feature n uses entry n - 1. Feature 1 has no achievement, so its lookup gives null.
TEST(GameConstServices, CollectAchievementsFromTheSecondFeature) {
    const auto& ids = GameConst::GameServices::ACHIVEMENTS_COLLECT();
    EXPECT_EQ(ids[0], "");
    for (int n = -1; n <= 14; ++n) {
        const std::string* id = GameConst::GameServices::CollectAchievement(n);
        if (n >= 2 && n <= 12) {
            ASSERT_NE(id, nullptr) << n;
            EXPECT_EQ(*id, ids[static_cast<size_t>(n - 1)]);
            EXPECT_FALSE(id->empty());
        } else {
            EXPECT_EQ(id, nullptr) << n;
        }
    }
}

}  // namespace
}  // namespace tenfold
