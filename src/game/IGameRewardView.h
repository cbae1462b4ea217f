// What the game flow asks of the reward popup ("gameReward" view) after a level-up or a new
// animal: its title and the three things that can happen.
#pragma once

#include <functional>
#include <string>

namespace tenfold {

class IGameRewardView {
public:
    virtual ~IGameRewardView() = default;
    // The title, already localised.
    virtual void SetTitle(const std::string& title) = 0;
    // The player starts the rewarded ad.
    std::function<void()> onStartAdReward;
    // The ad was watched to the end (the bigger reward).
    std::function<void()> onAdReward;
    // The plain reward, without an ad.
    std::function<void()> onReward;
};

}  // namespace tenfold
