// What the lobby asks of the reward view (the view kept under "reward"): which tab it opens
// on, whether the weekly gift is due, and the daily refresh. The reward view implements it
// next to its ViewController base; the lobby finds it with UIViewManager::Get<IRewardView>.
#pragma once

namespace tenfold {

class IRewardView {
public:
    static constexpr int TAB_DAILY = 0;
    static constexpr int TAB_WEEKLY = 1;

    virtual ~IRewardView() = default;
    // The tab the next opening shows.
    virtual void SetOpenTab(int tab) = 0;
    // Whether a weekly gift can be received now.
    virtual bool IsWeeklyReceiveEnable() = 0;
    // Refreshes the daily gifts' state (a new day makes them available again), also while
    // the view is hidden.
    virtual void InitDaily() = 0;
};

}  // namespace tenfold
