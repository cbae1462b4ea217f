/*
 * Requests a rewarded ad at Init, after a failed display and after an ad is hidden, while a failed
 * load starts a timer that requests again. The callbacks are plain fields set from outside, so
 * each is checked before it is called.
 */
#include "services/ads/AdsReward.h"

#include <algorithm>
#include <cmath>

#include "services/ads/AdNetwork.h"
#include "services/ads/AdsManager.h"
#include "data/BuildSettings.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace tenfold {

AdsReward::AdsReward(AdNetwork& network) : adUnitId(BuildSettings::Get().ads.rewardedAdUnitId), network_(network) {}

// The timer's callback captures this, so it must not outlive the controller.
AdsReward::~AdsReward() { retry_.Cancel(); }

float AdsReward::RetryDelay(int32_t attempt) {
    // Attempt 3 waits 2^3 = 8 seconds; attempt 9 is clamped to 6 and waits 64. A negative attempt
    // counts as 0 and waits 1.
    return std::ldexp(1.f, std::clamp(attempt, 0, MAX_RETRY_EXPONENT));
}

void AdsReward::Init() {
    if (!subscribed_) {
        subscribed_ = true;
        network_.onRewardedLoaded.Subscribe([this](const std::string&, const AdInfo&) {
            eng::log::Info("OnRewardedAdLoadedEvent");
            retryAttempt = 0;
        });
        network_.onRewardedLoadFailed.Subscribe([this](const std::string&, const std::string&) {
            eng::log::Info("OnRewardedAdLoadFailedEvent");
            // Counted before the delay is computed, so the first failure waits 2 seconds, not 1.
            ++retryAttempt;
            eng::Engine* engine = eng::Engine::Current();
            if (!engine) return;
            // On the engine's own timers, so the retry survives scene loads (the controller
            // cancels it when it goes).
            retry_.Cancel();
            retry_ = engine->scheduler().ExecuteAfter(nullptr, RetryDelay(retryAttempt), [this] { LoadRewardedAd(); });
        });
        network_.onRewardedReceivedReward.Subscribe([this](const std::string&, const AdInfo&) {
            if (onRewarded) onRewarded();
        });
        network_.onRewardedDisplayFailed.Subscribe([this](const std::string&, const AdInfo&) { LoadRewardedAd(); });
        network_.onRewardedHidden.Subscribe([this](const std::string&, const AdInfo&) {
            // The next ad is requested before the caller's continuation runs.
            LoadRewardedAd();
            if (onClose) onClose();
        });
        network_.onRewardedRevenuePaid.Subscribe(
            [](const std::string& unit, const AdInfo& info) { AdsManager::ReportRevenue("rewarded", unit, info); });
    }
    LoadRewardedAd();
}

void AdsReward::LoadRewardedAd() { network_.LoadRewardedAd(adUnitId); }

void AdsReward::Show(const AdPlacement& placement) {
    if (network_.IsRewardedAdReady(adUnitId)) network_.ShowRewardedAd(adUnitId, placement);
}

}  // namespace tenfold
