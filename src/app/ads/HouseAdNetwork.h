// The game's own ad network ("house ads"): it needs no connection. It is ready a moment
// after start-up; each rewarded load answers after LOAD_DELAY seconds of game time, filled
// with probability fillRate (the rest fail, as empty inventory does). A shown rewarded ad is a
// full-screen view over everything: a card naming the reward it pays for (the placement's
// picture and caption) with a 5-second countdown and a close button. Reaching the end grants the reward and closes the
// view; closing early grants nothing. The banner is a house strip at the bottom of the
// safe area on its background colour. Revenue events report 0 USD.
//
// For tests and the automation driver, SetNextRewardOutcome decides the next rewarded show
// in advance: Reward and Close finish it at once, Unavailable makes no ad ready for it.
#pragma once

#include <optional>
#include <vector>
#include <string>

#include "services/ads/AdNetwork.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Scheduler.h"

namespace eng {
class Engine;
class GameObject;
}  // namespace eng

namespace tenfold {

class HouseAdNetwork : public AdNetwork {
public:
    static constexpr const char* NETWORK_NAME = "HouseAds";
    static constexpr const char* MEDIATION_NAME = "TenfoldHouseMediation";
    static constexpr const char* REWARDED_VIEW = "HouseAd.Rewarded";
    static constexpr const char* BANNER_VIEW = "HouseAd.Banner";
    static constexpr float INIT_DELAY = 0.1f;
    static constexpr float LOAD_DELAY = 0.5f;
    static constexpr float REWARDED_SECONDS = 5.f;
    static constexpr float BANNER_HEIGHT = 150.f;  // design-canvas units

    enum class RewardOutcome { Reward, Close, Unavailable };

    // Works on the current engine (timers and views); without one nothing answers.
    explicit HouseAdNetwork(eng::Engine* engine = nullptr);
    ~HouseAdNetwork() override;

    void SetNextRewardOutcome(RewardOutcome outcome) { nextOutcome_ = outcome; }
    // 0..1; clamped.
    void SetFillRate(double rate);
    double fillRate() const { return fillRate_; }

    std::string mediationName() const override { return MEDIATION_NAME; }
    void SetSdkKey(const std::string& key) override { sdkKey_ = key; }
    void SetUserId(const std::string& userId) override { userId_ = userId; }
    void Initialize() override;
    bool IsInitialized() const override { return initialized_; }
    void CreateBanner(const std::string& unit, eng::Color background) override;
    void ShowBanner(const std::string& unit) override;
    void LoadRewardedAd(const std::string& unit) override;
    bool IsRewardedAdReady(const std::string& unit) const override;
    void ShowRewardedAd(const std::string& unit, const AdPlacement& placement) override;

    // The rewarded view now showing, or null; its close button.
    eng::GameObject* rewardedView() const { return view_.get(); }
    eng::GameObject* banner() const { return banner_.get(); }
    // Seconds left on the countdown of the showing ad.
    float secondsLeft() const { return secondsLeft_; }
    int loadRequests() const { return loadRequests_; }

private:
    AdInfo Info(const std::string& unit) const;
    void OpenView(const std::string& unit, const AdPlacement& placement);
    void Tick(const std::string& unit);
    // Ends the showing ad; with `rewarded` the reward event comes first.
    void Finish(const std::string& unit, bool rewarded);

    // Owner of this network's timers: they end with it.
    struct Life : eng::Object {};

    eng::Engine* engine_;
    Life life_;
    std::string sdkKey_;
    std::string userId_;
    bool initialized_ = false;
    double fillRate_ = 1.0;
    // Whether a load fills is the network's own chance, never a draw from the game's deal.
    eng::RandomStream fill_;
    // Unavailable is used up by the next readiness check (the request that finds no ad).
    mutable std::optional<RewardOutcome> nextOutcome_;
    std::string readyUnit_;
    bool ready_ = false;
    bool loading_ = false;
    bool showing_ = false;
    int loadRequests_ = 0;
    std::string placement_;
    float secondsLeft_ = 0.f;
    std::string bannerUnit_;
    eng::Color bannerBackground_ = eng::Color::Black();
    eng::Ref<eng::GameObject> view_;
    eng::Ref<eng::GameObject> banner_;
};

}  // namespace tenfold
