// The profile's arithmetic on plain values: experience and levels, item counts and scores
// that stop at their largest value instead of wrapping. The profile (User) and the game
// without a scene (GameRules) both count with these.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

#include "data/GameConfig.h"

namespace tenfold {

class ProfileRules {
public:
    static constexpr int32_t MAX_COUNT = std::numeric_limits<int32_t>::max();

    // `value + amount`, held inside [minimum, MAX_COUNT].
    static int32_t SaturatedCount(int32_t value, int64_t amount, int32_t minimum) {
        return static_cast<int32_t>(std::clamp<int64_t>(int64_t{value} + amount, minimum, MAX_COUNT));
    }
    // `score + points`, or the largest score where that would wrap.
    static uint64_t SaturatedScore(uint64_t score, uint64_t points) {
        return points > std::numeric_limits<uint64_t>::max() - score ? std::numeric_limits<uint64_t>::max() : score + points;
    }
    // Adds `amount` experience at `level`; at most one level is gained per call (a remainder
    // that already reaches the next need waits for the next call). True on a level-up.
    static bool GainExp(int32_t& exp, int32_t& level, int32_t amount) {
        exp = SaturatedCount(exp, amount, 0);
        const int32_t need = GameConfig::ExpNeededAt(level);
        if (exp < need || level >= MAX_COUNT) return false;
        exp -= need;
        ++level;
        return true;
    }
};

}  // namespace tenfold
