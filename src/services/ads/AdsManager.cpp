/*
 * Owns the process-wide ad network and the two controllers built on it. Init picks the network,
 * subscribes to its start-up event and starts it; the event handler then creates the controllers
 * and publishes them through the static pointers. Those pointers own nothing: the shared state
 * does, so both must change together.
 */
#include "services/ads/AdsManager.h"

#include <cstdio>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "services/Analytics.h"
#include "services/ads/AdNetwork.h"
#include "services/ads/AdsBanner.h"
#include "services/ads/AdsReward.h"
#include "data/BuildSettings.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Platform.h"

namespace tenfold {
namespace {

// Members are destroyed in reverse order, so at exit the controllers go before the network they
// refer to.
struct State {
    std::unique_ptr<AdNetwork> network;
    std::unique_ptr<AdsBanner> banner;
    std::unique_ptr<AdsReward> reward;
};

State& Shared() {
    static State state;
    return state;
}

// Clears the public pointers before freeing the objects, so neither is left dangling. Callers run
// it before they replace the network, because both controllers hold a reference to it.
void DropControllers() {
    AdsManager::banner = nullptr;
    AdsManager::reward = nullptr;
    Shared().banner.reset();
    Shared().reward.reset();
}

}  // namespace

AdsManager::AdsManager(NetworkFactory defaultNetwork) : defaultNetwork_(std::move(defaultNetwork)) {}

AdsManager::~AdsManager() = default;

bool AdsManager::HasNetwork() { return Shared().network != nullptr; }

AdNetwork& AdsManager::network() {
    auto& network = Shared().network;
    if (!network) throw std::logic_error("Ads: no ad network is installed");
    return *network;
}

void AdsManager::SetNetwork(std::unique_ptr<AdNetwork> network) {
    DropControllers();
    Shared().network = std::move(network);
}

void AdsManager::Reset() {
    DropControllers();
    Shared().network.reset();
}

void AdsManager::Init() {
    if (!HasNetwork() && defaultNetwork_) SetNetwork(defaultNetwork_());
    // Checked again because the factory can be empty or return null.
    if (!HasNetwork()) {
        eng::log::Warning("Ads: no ad network in this program; no ads are shown");
        return;
    }
    AdNetwork& net = network();
    // Subscribed before Initialize, so a network that reports start-up from inside that call is
    // still heard.
    net.onInitialized.Subscribe([&net] {
        eng::log::Info("Ads: the ad network is initialised");
        DropControllers();
        auto& s = Shared();
        s.banner = std::make_unique<AdsBanner>(net);
        s.reward = std::make_unique<AdsReward>(net);
        banner = s.banner.get();
        reward = s.reward.get();
        banner->Init();
        reward->Init();
        banner->Show();
    });
    net.SetSdkKey(BuildSettings::Get().ads.sdkKey);
    if (eng::Engine* engine = eng::Engine::Current()) net.SetUserId(engine->platform().deviceUniqueIdentifier());
    net.Initialize();
}

void AdsManager::ReportRevenue(const char* kind, const std::string& adUnitId, const AdInfo& info) {
    const nlohmann::json record = {
        {"source", network().mediationName()}, {"currency", "USD"},        {"revenue", info.revenue},
        {"ad_unit", info.adUnitId},            {"network", info.networkName}, {"placement", info.placement},
    };
    // Six decimals keep small amounts readable: 0.00125 is logged as 0.001250, while the record
    // carries the unrounded double.
    char revenue[32];
    std::snprintf(revenue, sizeof revenue, "%.6f", info.revenue);
    eng::log::Info(std::string("Ad revenue (") + kind + "): " + revenue + " USD, unit " + adUnitId + " / " +
                   info.adUnitId + ", network " + info.networkName + ", placement " + info.placement);
    Analytics::Send(Analytics::Service::Attribution, "ad_revenue", record);
}

}  // namespace tenfold
