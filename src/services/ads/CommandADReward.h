// Shows a rewarded ad for a caller: on the reward it tells the application (which counts the
// ad view in the profile) and runs the caller's grant; on close it runs the caller's
// continuation. Before the ad and after it closes it tells the application too (which keeps
// its comeback sequence from starting). With no rewarded controller yet, or no ad ready,
// nothing happens and no callback runs.
#pragma once

#include <functional>

#include "services/ads/AdPlacement.h"

namespace tenfold {

class CommandADReward {
public:
    // What the application does around every rewarded ad; the application root sets itself
    // while it lives.
    class Watcher {
    public:
        virtual ~Watcher() = default;
        // An ad was watched to its reward (before the caller's grant).
        virtual void OnRewardedAdEarned() = 0;
        // An ad is about to take the screen, or has just given it back.
        virtual void OnRewardedAdAround() = 0;
    };
    static void SetWatcher(Watcher* watcher) { watcher_ = watcher; }
    // Forgets `watcher` if it is the one set.
    static void Leave(const Watcher* watcher) {
        if (watcher_ == watcher) watcher_ = nullptr;
    }

    CommandADReward(std::function<void()> onRewarded, std::function<void()> onClose = nullptr,
                    AdPlacement placement = {});

    std::function<void()> onRewarded;
    std::function<void()> onClose;
    AdPlacement placement;  // what the ad's card says it pays for

    void Execute();

private:
    static inline Watcher* watcher_ = nullptr;
};

}  // namespace tenfold
