// Shows a rewarded ad for a caller: on the reward it counts the ad view in the profile and
// runs the caller's grant; on close it runs the caller's continuation. Around the ad it
// keeps the application root's comeback sequence from starting. With no rewarded controller
// yet, or no ad ready, nothing happens and no callback runs.
#pragma once

#include <functional>

#include "app/ads/AdPlacement.h"

namespace tenfold {

class CommandADReward {
public:
    CommandADReward(std::function<void()> onRewarded, std::function<void()> onClose = nullptr,
                    AdPlacement placement = {});

    std::function<void()> onRewarded;
    std::function<void()> onClose;
    AdPlacement placement;  // what the ad's card says it pays for

    void Execute();
};

}  // namespace tenfold
