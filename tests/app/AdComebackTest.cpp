// A rewarded ad takes the screen, and on a phone the focus with it: the return to the game
// must not count as the player coming back to the app. Checked in the analytics files the
// game writes to its data directory.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "services/Analytics.h"
#include "app/AppMain.h"
#include "app/AppServices.h"
#include "app/ServiceOverlay.h"
#include "services/ads/AdsManager.h"
#include "services/ads/AdsReward.h"
#include "services/ads/CommandADReward.h"
#include "app/ads/HouseAdNetwork.h"
#include "services/ServicesTestSupport.h"
#include "content/StringTable.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/UISystem.h"

namespace tenfold {
namespace {

using Outcome = HouseAdNetwork::RewardOutcome;
constexpr double kFrame = 1.0 / 60.0;

class AdComebackTest : public ::testing::Test {
public:
    AdComebackTest() {
        AppMain::ResetInstance();
        Analytics::Reset();
        eng::log::SetQuiet(true);
        engine.platform().SetDataDir(dir.path());
        engine.ui().SetScreenSize({1080.f, 1920.f});
        auto owned = std::make_unique<HouseAdNetwork>(&engine);
        network = owned.get();
        AdsManager::SetNetwork(std::move(owned));
        // The root as the game starts it: its screen events go to the analytics files.
        AppServices services;
        services.ads = std::make_unique<AdsManager>();
        engine.scene().CreateObject("AppMain")->AddComponent<AppMain>(std::move(services));
        engine.Step(static_cast<float>(kFrame));
        engine.Advance(HouseAdNetwork::INIT_DELAY + HouseAdNetwork::LOAD_DELAY + 0.5);
    }
    ~AdComebackTest() override {
        engine.scene().Clear();
        AdsManager::Reset();
        AppMain::ResetInstance();
        Analytics::Reset();
        StringTable::Reset();
        eng::log::SetQuiet(false);
    }

    // How often an event was written to either analytics file.
    int Written(const std::string& event) {
        int count = 0;
        for (const char* file : {Analytics::FIRST_FILE, Analytics::SECOND_FILE}) {
            for (const std::string& line : testing::ReadLines(dir / file)) {
                if (line.find("\"event\":\"" + event + "\"") != std::string::npos) ++count;
            }
        }
        return count;
    }
    // The app goes to the background and comes back in the same moment of game time (game
    // time stands still while it is away, however long that is).
    void AwayAndBack() {
        engine.SetFocus(false);
        engine.SetFocus(true);
    }
    bool AdReady() { return AdsManager::reward && network->IsRewardedAdReady(AdsManager::reward->adUnitId); }

    testing::TempDir dir;
    eng::Engine engine;
    HouseAdNetwork* network = nullptr;
};

TEST_F(AdComebackTest, ReturningFromARewardedAdSendsNoComebackEvent) {
    struct Case {
        const char* name;
        std::optional<Outcome> outcome;  // decided in advance, or the ad runs its course
        std::function<void(AdComebackTest&)> watch;  // what happens while the ad shows
    };
    const Case cases[] = {
        {"watched: the ad ends at once and focus comes back",
         Outcome::Reward,
         [](AdComebackTest& t) { t.AwayAndBack(); }},
        {"closed early: the ad ends at once and focus comes back", Outcome::Close,
         [](AdComebackTest& t) { t.AwayAndBack(); }},
        {"countdown: focus goes as the ad opens and comes back when it ends", std::nullopt,
         [](AdComebackTest& t) {
             t.AwayAndBack();
             t.engine.Advance(HouseAdNetwork::REWARDED_SECONDS + 0.2);
             ASSERT_EQ(t.network->rewardedView(), nullptr);
             t.AwayAndBack();
         }},
        {"close button: clicked halfway, focus comes back a frame later", std::nullopt,
         [](AdComebackTest& t) {
             t.engine.Advance(2.5);
             eng::GameObject* view = t.network->rewardedView();
             ASSERT_NE(view, nullptr);
             ASSERT_TRUE(t.engine.ui().Click(ServiceOverlay::CloseButton(view)));
             t.engine.Step(static_cast<float>(kFrame));
             t.AwayAndBack();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(AdReady());
        if (c.outcome) network->SetNextRewardOutcome(*c.outcome);
        CommandADReward([] {}, [] {}).Execute();
        c.watch(*this);
        engine.Advance(AppMain::COMEBACK_WAIT + 1.0);
        EXPECT_EQ(Written(AppMain::COMEBACK_EVENT), 0);
        engine.Advance(HouseAdNetwork::LOAD_DELAY);  // the next ad loads
    }

    // The files are live: a return from outside the app does send the event (a screen
    // event has a line in each of the two files).
    AwayAndBack();
    engine.Advance(AppMain::COMEBACK_WAIT + 0.1);
    EXPECT_EQ(Written(AppMain::COMEBACK_EVENT), 2);
}

}  // namespace
}  // namespace tenfold
