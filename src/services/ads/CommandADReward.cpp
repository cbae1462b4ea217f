/*
 * Hooks one caller's callbacks into the shared reward controller and asks it to show an ad.
 */
#include "services/ads/CommandADReward.h"

#include "services/ads/AdsManager.h"
#include "services/ads/AdsReward.h"

namespace tenfold {

CommandADReward::CommandADReward(std::function<void()> rewarded, std::function<void()> close, AdPlacement where)
    : onRewarded(std::move(rewarded)), onClose(std::move(close)), placement(std::move(where)) {}

void CommandADReward::Execute() {
    AdsReward* reward = AdsManager::reward;
    if (!reward) return;
    // Copies the callback instead of capturing this, so the command may be gone before the ad
    // ends. The static watcher_ is read when the callback fires.
    reward->onRewarded = [granted = onRewarded] {
        if (watcher_) watcher_->OnRewardedAdEarned();
        if (granted) granted();
    };
    reward->onClose = [closed = onClose] {
        if (watcher_) watcher_->OnRewardedAdAround();
        if (closed) closed();
    };
    if (watcher_) watcher_->OnRewardedAdAround();
    reward->Show(placement);
}

}  // namespace tenfold
