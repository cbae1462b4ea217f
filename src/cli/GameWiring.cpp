#include "cli/GameWiring.h"

#include <functional>
#include <utility>

#include "services/AppRemoteConfig.h"
#include "services/ads/CommandADReward.h"
#include "pieces/DifficultyConfig.h"
#include "ui/UIStore.h"

namespace tenfold::cli {

void WireGameServices() {
    // The generator reads the level-5 patterns switch and the level table kind from the
    // remote configuration; until a fetch arrives these are its defaults.
    DifficultyConfig::SetProviders([] { return AppRemoteConfig::instance().blockLevel5(); },
                                   [] { return static_cast<int>(AppRemoteConfig::instance().gameLevelType()); });
    // A store pack is paid with one rewarded ad.
    UIStore::SetRewardedAdRunner([](std::function<void()> onRewarded, AdPlacement placement) {
        CommandADReward(std::move(onRewarded), nullptr, std::move(placement)).Execute();
    });
}

}  // namespace tenfold::cli
