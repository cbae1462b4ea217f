// What the game needs of an ad mediation network: start-up with a key and a user id, one
// banner and rewarded ads per ad unit, and the network's events. Events arrive on the main
// thread. A real mediation SDK plugs in behind this interface; HouseAdNetwork is the
// network of this machine.
#pragma once

#include <string>

#include "services/ads/AdPlacement.h"
#include "engine/Event.h"
#include "engine/Math.h"

namespace tenfold {

// What the network says about the ad an event is about.
struct AdInfo {
    std::string adUnitId;
    std::string networkName;
    std::string placement;  // the name of the placement shown
    double revenue = 0.0;  // USD
};

class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    eng::Event<> onInitialized;

    // Rewarded ads; the text is the ad unit.
    eng::Event<const std::string&, const AdInfo&> onRewardedLoaded;
    eng::Event<const std::string&, const std::string&> onRewardedLoadFailed;  // unit, error
    eng::Event<const std::string&, const AdInfo&> onRewardedDisplayed;
    eng::Event<const std::string&, const AdInfo&> onRewardedDisplayFailed;
    eng::Event<const std::string&, const AdInfo&> onRewardedClicked;
    eng::Event<const std::string&, const AdInfo&> onRewardedHidden;
    eng::Event<const std::string&, const AdInfo&> onRewardedRevenuePaid;
    eng::Event<const std::string&, const AdInfo&> onRewardedReceivedReward;

    // Banners.
    eng::Event<const std::string&, const AdInfo&> onBannerLoaded;
    eng::Event<const std::string&, const std::string&> onBannerLoadFailed;
    eng::Event<const std::string&, const AdInfo&> onBannerClicked;
    eng::Event<const std::string&, const AdInfo&> onBannerRevenuePaid;
    eng::Event<const std::string&, const AdInfo&> onBannerExpanded;
    eng::Event<const std::string&, const AdInfo&> onBannerCollapsed;

    // The mediation platform's name in revenue reports.
    virtual std::string mediationName() const = 0;

    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;

    // A banner for `unit` at the bottom centre of the screen on `background`.
    virtual void CreateBanner(const std::string& unit, eng::Color background) = 0;
    virtual void ShowBanner(const std::string& unit) = 0;

    virtual void LoadRewardedAd(const std::string& unit) = 0;
    virtual bool IsRewardedAdReady(const std::string& unit) const = 0;
    virtual void ShowRewardedAd(const std::string& unit, const AdPlacement& placement) = 0;
};

}  // namespace tenfold
