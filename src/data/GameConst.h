// Identifiers issued by the game-services platform for this game (build settings).
#pragma once

#include <array>
#include <string>

#include "data/BuildSettings.h"

namespace tenfold {

struct GameConst {
    struct GameServices {
        // Entry 0: reaching level 5; entry k (1 to 10): reaching level 10·k.
        static const std::array<std::string, BuildSettings::LEVEL_ACHIEVEMENT_COUNT>& ACHIVEMENTS_LEVEL();
        // Entry i: collecting feature i + 1; entry 0 is empty and never reported.
        static const std::array<std::string, BuildSettings::COLLECT_ACHIEVEMENT_COUNT>& ACHIVEMENTS_COLLECT();
        static const std::string& LEADERBOARD();

        // The achievement to report on reaching `level`: level 5 and every multiple of 10 up
        // to 100. Null for every other level.
        static const std::string* LevelAchievement(int level);
        // The achievement to report on collecting feature `featureNumber` (2 to 12). Null for
        // 1 and below and beyond 12.
        static const std::string* CollectAchievement(int featureNumber);
    };
};

}  // namespace tenfold
