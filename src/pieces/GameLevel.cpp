/*
 * Turns a score into a difficulty level and a draw into a piece size. The level selects a weight
 * table in WeightsFor, PickBlockCount walks its running sum, and IndexToBlockCount turns the index
 * found into a size. WeightsFor and PickBlockCount must get the same level and blockLevel5, since
 * the nine-entry table numbers its sizes differently from the seven-entry ones.
 */
#include "pieces/GameLevel.h"

#include <string>

#include "engine/Log.h"
#include "pieces/DifficultyConfig.h"

namespace tenfold {

int GameLevel::GetLevel(int64_t score) {
    const int levelType = DifficultyConfig::GameLevelType();
    eng::log::Info("GameLevelType: " + std::to_string(levelType));
    return GetLevel(score, levelType, DifficultyConfig::BlockLevel5());
}

int GameLevel::GetLevel(int64_t score, int levelType, bool blockLevel5) {
    // Level 5 is tested first because GetCommonLevel stops at 4: score 2000 gives 5 with levelType
    // 8 but 4 with levelType 10.
    if (blockLevel5 && IsLevel5Score(score, levelType)) return 5;
    return GetCommonLevel(score);
}

int GameLevel::GetCommonLevel(int64_t score) {
    if (score >= 1600) return 4;
    if (score >= 1200) return 3;
    if (score >= 600) return 2;
    return 1;
}

bool GameLevel::IsLevel5Score(int64_t score, int levelType) {
    int64_t threshold = 0;
    if (levelType >= 1 && levelType <= 7) {
        threshold = 1900;
    } else if (levelType == 8) {
        threshold = 2000;
    } else if (levelType == 9) {
        threshold = 2200;
    } else if (levelType == 10) {
        threshold = 2400;
    } else {
        return false;
    }
    return score >= threshold;
}

std::span<const int> GameLevel::WeightsFor(int level, bool blockLevel5) {
    if (blockLevel5) {
        switch (level) {
            case 1: return BLOCK_COUNT_PER_LEVEL_1_LV5;
            case 2: return BLOCK_COUNT_PER_LEVEL_2_LV5;
            case 3: return BLOCK_COUNT_PER_LEVEL_3_LV5;
            case 4: return BLOCK_COUNT_PER_LEVEL_4_LV5;
            default: return level >= 5 ? std::span<const int>(BLOCK_COUNT_PER_LEVEL_5_LV5) : std::span<const int>();
        }
    }
    switch (level) {
        case 1: return BLOCK_COUNT_PER_LEVEL_1;
        case 2: return BLOCK_COUNT_PER_LEVEL_2;
        case 3: return BLOCK_COUNT_PER_LEVEL_3;
        case 4: return BLOCK_COUNT_PER_LEVEL_4;
        default: return {};
    }
}

int GameLevel::IndexToBlockCount(int index, int level, bool blockLevel5) {
    if (blockLevel5 && level >= 5) {
        if (index <= 6) return index + 1;
        return index == 7 ? 8 : 9;
    }
    if (index <= 4) return index + 1;
    // The seven-entry tables have no sizes 7 and 8, so index 5 is 6 blocks and index 6 is 9.
    return index == 5 ? 6 : 9;
}

int GameLevel::PickBlockCount(std::span<const int> weights, int r, int level, bool blockLevel5) {
    int chosen = 0;
    int sum = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        if (weights[i] == 0) continue;
        sum += weights[i];
        // With the level 1 weights, r = 20 stops at 5 + 15 and picks index 1, two blocks; r = 98
        // is past 97 and picks index 6, nine blocks. If r exceeds the total or the table is empty,
        // index 0 remains, one block.
        if (sum >= r) {
            chosen = static_cast<int>(i);
            break;
        }
    }
    return IndexToBlockCount(chosen, level, blockLevel5);
}

}  // namespace tenfold
