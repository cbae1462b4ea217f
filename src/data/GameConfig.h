// The game's balancing tables. Fixed for the life of the game.
#pragma once

#include <array>
#include <cstdint>

namespace tenfold {

struct GameConfig {
    // Indexed by feature number - 1. A non-zero entry is the cumulative score (over all
    // games) at which the feature becomes collectable; 0: it does not unlock by score.
    static constexpr std::array<int32_t, 12> COLLECT_SCORE{
        1000, 0, 8000, 0, 18000, 0, 40000, 0, 70000, 100000, 140000, 200000};
    // Indexed by feature number - 1. A non-zero entry is the number of rewarded ads watched
    // at which the feature becomes collectable; 0: it does not unlock by ads.
    static constexpr std::array<int32_t, 12> COLLECT_VIEW_AD{0, 5, 0, 15, 0, 30, 0, 50, 0, 0, 0, 0};
    // Experience needed to leave level L: entry min(L - 1, 4).
    static constexpr std::array<int32_t, 5> EXP_TABLE{1000, 1600, 2200, 2800, 3400};
    // Entry 0: items granted for one rewarded-ad claim in the store.
    static constexpr std::array<int32_t, 1> STORE_ITEM_COUNT{2};
    // Items in the daily gift.
    static constexpr int32_t DAILY_GIFT_ITEM_COUNT = 3;
    // Entry d - 1: items given on day d (1 to 7) of the weekly gift.
    static constexpr std::array<int32_t, 7> WEEKLY_GIFT_ITEM_COUNT{3, 3, 3, 5, 5, 5, 7};

    // EXP_TABLE[min(level - 1, 4)]; levels below 1 count as level 1.
    static constexpr int32_t ExpNeededAt(int32_t level) {
        const int32_t i = level < 1 ? 0 : (level - 1 > 4 ? 4 : level - 1);
        return EXP_TABLE[static_cast<size_t>(i)];
    }
};

}  // namespace tenfold
