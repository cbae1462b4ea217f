/*
 * Maps a reached level or a collected feature number to the platform identifier held in the build
 * settings, handing out pointers into those settings that the caller must not free.
 */
#include "data/GameConst.h"

namespace tenfold {

const std::array<std::string, BuildSettings::LEVEL_ACHIEVEMENT_COUNT>&
GameConst::GameServices::ACHIVEMENTS_LEVEL() {
    return BuildSettings::Get().gameServices.achievementsLevel;
}

const std::array<std::string, BuildSettings::COLLECT_ACHIEVEMENT_COUNT>&
GameConst::GameServices::ACHIVEMENTS_COLLECT() {
    return BuildSettings::Get().gameServices.achievementsCollect;
}

const std::string& GameConst::GameServices::LEADERBOARD() {
    return BuildSettings::Get().gameServices.leaderboardId;
}

const std::string* GameConst::GameServices::LevelAchievement(int level) {
    if (level > 100 || level < 1) return nullptr;
    // Level 10 gives entry 1 and level 100 entry 10. The range check above keeps out 0, which is
    // also a multiple of 10.
    if (level % 10 == 0) return &ACHIVEMENTS_LEVEL()[static_cast<size_t>(level / 10)];
    if (level == 5) return &ACHIVEMENTS_LEVEL()[0];
    return nullptr;
}

const std::string* GameConst::GameServices::CollectAchievement(int featureNumber) {
    if (featureNumber <= 1 || featureNumber > static_cast<int>(BuildSettings::COLLECT_ACHIEVEMENT_COUNT)) {
        return nullptr;
    }
    return &ACHIVEMENTS_COLLECT()[static_cast<size_t>(featureNumber - 1)];
}

}  // namespace tenfold
