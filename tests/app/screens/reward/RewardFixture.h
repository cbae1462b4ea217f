// The reward view in a scene of its own: the application root, a view manager holding the
// reward view, the flying-item effect, and the house ad network whose next outcome the test
// decides. The wall clock is the fixture's `now`.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "services/ads/AdsManager.h"
#include "services/ads/AdsReward.h"
#include "app/ads/HouseAdNetwork.h"
#include "data/GameConfig.h"
#include "data/SecurityPrefs.h"
#include "data/User.h"
#include "engine/UI.h"
#include "engine/UISystem.h"
#include "engine/UIWidgets.h"
#include "game/EffectTemplates.h"
#include "ui/IButtonBadge.h"
#include "ui/UIReward.h"
#include "ui/UIRewardDaily.h"
#include "ui/UIRewardWeekly.h"
#include "ui/UIViewManager.h"
#include "ui/ViewRegistry.h"
#include "app/ViewSceneFixture.h"

namespace tenfold::testing {

class RewardFixture : public ViewSceneFixture {
protected:
    void SetUp() override {
        ViewSceneFixture::SetUp();
        engine->ui().SetScreenSize({1080.f, 1920.f});
        StringTable::Parsing(R"([{"id":"reward_tabmenu_1","value":"Daily"},{"id":"reward_tabmenu_2","value":"Weekly"}])");
        EffectTemplates::Register(*engine);
        UIReward::Register();
        auto owned = std::make_unique<HouseAdNetwork>(engine.get());
        network = owned.get();
        AdsManager::SetNetwork(std::move(owned));
    }

    void TearDown() override {
        IButtonBadge::UnregisterFactory(IButtonBadge::REWARD);
        ViewSceneFixture::TearDown();
        AdsManager::Reset();
    }

    void StartScene() {
        AppServices services;
        services.ads = std::make_unique<AdsManager>();
        root = StartRoot(std::move(services));
        StartViews();
        reward = views->Get<UIReward>("reward");
        Frame();
        daily = reward->GetDaily();
        weekly = reward->GetWeeklyReward();
    }

    // Waits until the house network has a rewarded ad ready.
    void AdReady() {
        engine->Advance(HouseAdNetwork::INIT_DELAY + HouseAdNetwork::LOAD_DELAY + 0.1);
        ASSERT_NE(AdsManager::reward, nullptr);
        ASSERT_TRUE(network->IsRewardedAdReady(AdsManager::reward->adUnitId));
    }
    // Lets a rewarded ad run to its end (or to its close).
    void FinishAd() { engine->Advance(HouseAdNetwork::REWARDED_SECONDS + 0.5); }

    void OpenOn(int tab) {
        reward->SetOpenTab(tab);
        views->Open("reward");
        Frame();
    }

    static int64_t Ticks(const eng::LocalTime& t) { return t.ToTicks(); }
    SecurityPrefs Prefs() const { return SecurityPrefs::Current(); }
    User& user() const { return root->user(); }

    HouseAdNetwork* network = nullptr;
    AppMain* root = nullptr;
    UIReward* reward = nullptr;
    UIRewardDaily* daily = nullptr;
    UIRewardWeekly* weekly = nullptr;
};

}  // namespace tenfold::testing
