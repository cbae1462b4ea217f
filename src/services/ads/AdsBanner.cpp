/*
 * Creates the banner for the configured ad unit, logs its load events and passes paid revenue on
 * to AdsManager::ReportRevenue.
 */
#include "services/ads/AdsBanner.h"

#include "services/ads/AdNetwork.h"
#include "services/ads/AdsManager.h"
#include "data/BuildSettings.h"
#include "engine/Log.h"

namespace tenfold {

AdsBanner::AdsBanner(AdNetwork& network) : bannerAdUnitId(BuildSettings::Get().ads.bannerAdUnitId), network_(network) {}

AdsBanner::~AdsBanner() = default;

void AdsBanner::Init() {
    network_.CreateBanner(bannerAdUnitId, eng::Color::Black());
    // CreateBanner runs on every Init call, but the handlers are added once per controller;
    // subscribing again would log and report the same payment twice.
    if (subscribed_) return;
    subscribed_ = true;
    network_.onBannerLoaded.Subscribe([](const std::string&, const AdInfo&) { eng::log::Info("OnBannerAdLoadedEvent"); });
    network_.onBannerLoadFailed.Subscribe(
        [](const std::string&, const std::string&) { eng::log::Info("OnBannerAdLoadFailedEvent"); });
    network_.onBannerRevenuePaid.Subscribe(
        [](const std::string& unit, const AdInfo& info) { AdsManager::ReportRevenue("banner", unit, info); });
}

void AdsBanner::Show() { network_.ShowBanner(bannerAdUnitId); }

}  // namespace tenfold
