// Starts the ad network and holds its two controllers. `banner` and `reward` stay null until
// the network reports that it is initialised; the rewarded command sees no controller
// before that. The network is the house-ad network unless one is installed first (tests,
// a real mediation SDK).
#pragma once

#include <memory>
#include <string>

#include "app/IAdsService.h"

namespace tenfold {

class AdNetwork;
class AdsBanner;
class AdsReward;
struct AdInfo;

class AdsManager : public IAdsService {
public:
    static inline AdsBanner* banner = nullptr;
    static inline AdsReward* reward = nullptr;

    AdsManager() = default;
    ~AdsManager() override;

    // Subscribes to the network's start-up, gives it the key and the device id and starts it.
    void Init() override;

    // The network the controllers talk to, created on first use.
    static AdNetwork& network();
    // Installs the network (before Init); drops the controllers of the previous one.
    static void SetNetwork(std::unique_ptr<AdNetwork> network);
    // Drops the network and the controllers (tests).
    static void Reset();

    // Logs an ad's revenue and sends it to the attribution service. `kind` names the ad
    // kind in the log ("banner", "rewarded").
    static void ReportRevenue(const char* kind, const std::string& adUnitId, const AdInfo& info);
};

}  // namespace tenfold
