// Difficulty: the level (1 to 5) a game score reaches, and the per-level weights with which
// piece sizes are drawn.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace tenfold {

class GameLevel {
public:
    // Weights in percent of the sizes 1, 2, 3, 4, 5, 6, 9 blocks.
    static constexpr std::array<int, 7> BLOCK_COUNT_PER_LEVEL_1 = {5, 15, 35, 42, 0, 0, 3};
    static constexpr std::array<int, 7> BLOCK_COUNT_PER_LEVEL_2 = {3, 11, 30, 40, 13, 0, 3};
    static constexpr std::array<int, 7> BLOCK_COUNT_PER_LEVEL_3 = {3, 12, 28, 39, 15, 0, 3};
    static constexpr std::array<int, 7> BLOCK_COUNT_PER_LEVEL_4 = {3, 11, 24, 37, 17, 5, 3};
    static constexpr std::array<int, 7> BLOCK_COUNT_PER_LEVEL_1_LV5 = {5, 15, 35, 42, 0, 0, 3};
    static constexpr std::array<int, 7> BLOCK_COUNT_PER_LEVEL_2_LV5 = {3, 13, 30, 39, 12, 0, 3};
    static constexpr std::array<int, 7> BLOCK_COUNT_PER_LEVEL_3_LV5 = {3, 12, 26, 37, 15, 4, 3};
    static constexpr std::array<int, 7> BLOCK_COUNT_PER_LEVEL_4_LV5 = {3, 11, 26, 37, 16, 4, 3};
    // Weights of the sizes 1, 2, 3, 4, 5, 6, 7, 8, 9 blocks.
    static constexpr std::array<int, 9> BLOCK_COUNT_PER_LEVEL_5_LV5 = {3, 11, 23, 36, 15, 4, 3, 3, 2};

    // Level 1 to 5 from the score, with the remotely tuned level type and level-5 mode.
    static int GetLevel(int64_t score);
    static int GetLevel(int64_t score, int levelType, bool blockLevel5);
    // Level 1 to 4 from the score alone.
    static int GetCommonLevel(int64_t score);
    static bool IsLevel5Score(int64_t score, int levelType);

    // The weight table in force at `level` (null for a level outside the tables).
    static std::span<const int> WeightsFor(int level, bool blockLevel5);
    // Maps a weight index to a piece size.
    static int IndexToBlockCount(int index, int level, bool blockLevel5);
    // The size the draw `r` (1 to 100) picks from `weights`.
    static int PickBlockCount(std::span<const int> weights, int r, int level, bool blockLevel5);
};

}  // namespace tenfold
