/*
 * Hands the caller's two callbacks to the shared rewarded controller, wrapped with the profile
 * count and the comeback cancel, then asks it to show.
 */
#include "app/ads/CommandADReward.h"

#include "app/AppMain.h"
#include "app/ads/AdsManager.h"
#include "app/ads/AdsReward.h"
#include "data/User.h"

namespace tenfold {
namespace {

void LateCancelComeback() {
    if (AppMain* root = AppMain::instance()) root->LateCancelAppFocusInAD();
}

}  // namespace

CommandADReward::CommandADReward(std::function<void()> rewarded, std::function<void()> close, AdPlacement where)
    : onRewarded(std::move(rewarded)), onClose(std::move(close)), placement(std::move(where)) {}

void CommandADReward::Execute() {
    AdsReward* reward = AdsManager::reward;
    if (!reward) return;
    // The callbacks are copied into the lambdas, so the command itself may be gone by the time the
    // ad ends.
    reward->onRewarded = [granted = onRewarded] {
        if (AppMain* root = AppMain::instance()) root->user().SetViewAd(root->user().viewAd() + 1);
        if (granted) granted();
    };
    reward->onClose = [closed = onClose] {
        LateCancelComeback();
        if (closed) closed();
    };
    LateCancelComeback();
    reward->Show(placement);
}

}  // namespace tenfold
