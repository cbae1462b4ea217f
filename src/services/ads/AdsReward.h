// The rewarded ad: keeps one ad loaded for its unit, retries a failed load after 2, 4, 8,
// 16, 32, 64 and then 64 seconds on the application root's timers, and answers the rewarded
// command through onRewarded and onClose (replaced before every show).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "services/ads/AdPlacement.h"
#include "engine/Scheduler.h"

namespace tenfold {

class AdNetwork;

class AdsReward {
public:
    static constexpr int32_t MAX_RETRY_EXPONENT = 6;

    explicit AdsReward(AdNetwork& network);
    ~AdsReward();

    std::string adUnitId;
    int32_t retryAttempt = 0;
    std::function<void()> onClose;
    std::function<void()> onRewarded;

    void Init();
    void LoadRewardedAd();
    void Show(const AdPlacement& placement = {});

    // The wait before the next load after `attempt` consecutive failures: 2^min(6, attempt).
    static float RetryDelay(int32_t attempt);
    bool retryPending() const { return retry_.IsRunning(); }

private:
    AdNetwork& network_;
    bool subscribed_ = false;
    eng::TimerHandle retry_;
};

}  // namespace tenfold
