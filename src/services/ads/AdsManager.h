// Starts the ad network and holds its two controllers. `banner` and `reward` stay null until
// the network reports that it is initialised; the rewarded command sees no controller
// before that. The network is the one installed first (tests, a real mediation SDK), else
// the manager's default network, which the application hands in (its house-ad network).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "services/IAdsService.h"

namespace tenfold {

class AdNetwork;
class AdsBanner;
class AdsReward;
struct AdInfo;

class AdsManager : public IAdsService {
public:
    static inline AdsBanner* banner = nullptr;
    static inline AdsReward* reward = nullptr;

    using NetworkFactory = std::function<std::unique_ptr<AdNetwork>()>;

    // `defaultNetwork` makes the network Init starts when none is installed.
    explicit AdsManager(NetworkFactory defaultNetwork = nullptr);
    ~AdsManager() override;

    // Installs the default network if none is, subscribes to the network's start-up, gives
    // it the key and the device id and starts it. Without any network it only logs.
    void Init() override;

    // Whether a network is installed.
    static bool HasNetwork();
    // The network the controllers talk to (installed, or made by Init). Throws
    // std::logic_error when there is none.
    static AdNetwork& network();
    // Installs the network (before Init); drops the controllers of the previous one.
    static void SetNetwork(std::unique_ptr<AdNetwork> network);
    // Drops the network and the controllers (tests).
    static void Reset();

    // Logs an ad's revenue and sends it to the attribution service. `kind` names the ad
    // kind in the log ("banner", "rewarded").
    static void ReportRevenue(const char* kind, const std::string& adUnitId, const AdInfo& info);

private:
    NetworkFactory defaultNetwork_;
};

}  // namespace tenfold
