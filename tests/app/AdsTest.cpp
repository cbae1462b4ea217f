/*
 * Runs rewarded ads, load retries, the banner and revenue records against a HouseAdNetwork on
 * simulated time, so long retry waits need not really pass. The fixture hands the network to
 * AdsManager and keeps a plain pointer to steer and inspect it. StartRoot creates an AppMain with
 * an AdsManager as its ads service, and Ready goes on until a rewarded ad is loaded. A test then
 * executes a CommandADReward, moves the engine's clock and reads the callback counters, the user's
 * view count or the network's state. Static state outlives a single test, so the fixture resets
 * it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/AppMain.h"
#include "app/AppServices.h"
#include "app/ServiceOverlay.h"
#include "services/ads/AdsManager.h"
#include "services/ads/AdsReward.h"
#include "services/ads/CommandADReward.h"
#include "app/ads/HouseAdNetwork.h"
#include "services/ServicesTestSupport.h"
#include "content/StringTable.h"
#include "data/User.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "engine/UISystem.h"

namespace tenfold {
namespace {

using Outcome = HouseAdNetwork::RewardOutcome;

class AdsTest : public ::testing::Test {
protected:
    AdsTest() {
        AppMain::ResetInstance();
        eng::log::SetQuiet(true);
        engine.platform().SetDataDir(dir.path());
        engine.ui().SetScreenSize({1080.f, 1920.f});
        auto owned = std::make_unique<HouseAdNetwork>(&engine);
        // The pointer is taken before the move, which leaves `owned` empty; from then on the
        // fixture only observes the network.
        network = owned.get();
        AdsManager::SetNetwork(std::move(owned));
    }
    // The body runs before the members are destroyed, so the static services are reset while the
    // engine, whose address the network was given, still exists.
    ~AdsTest() override {
        AdsManager::Reset();
        AppMain::ResetInstance();
        StringTable::Reset();
        eng::log::SetQuiet(false);
    }
    // The root with the ad manager as its ads service; screen events are recorded.
    void StartRoot() {
        AppServices services;
        services.ads = std::make_unique<AdsManager>();
        services.screenEvent = [this](const std::string& name) { screens.push_back(name); };
        root = engine.scene().CreateObject("AppMain")->AddComponent<AppMain>(std::move(services));
        engine.Step(1.f / 60.f);
    }
    // Returns void because ASSERT macros leave the enclosing function with a plain return. The
    // extra 0.1 s puts the clock past both delays, initialisation and then the first load.
    void Ready() {
        StartRoot();
        engine.Advance(HouseAdNetwork::INIT_DELAY + HouseAdNetwork::LOAD_DELAY + 0.1);
        ASSERT_NE(AdsManager::reward, nullptr);
        ASSERT_TRUE(network->IsRewardedAdReady(AdsManager::reward->adUnitId));
    }
    CommandADReward Command() {
        return CommandADReward([this] { ++granted; }, [this] { ++closed; });
    }

    // Declared before `engine` and therefore destroyed after it: the engine goes first, then the
    // directory it was pointed at.
    testing::TempDir dir;
    eng::Engine engine;
    HouseAdNetwork* network = nullptr;
    AppMain* root = nullptr;
    std::vector<std::string> screens;
    int granted = 0;
    int closed = 0;
};

TEST_F(AdsTest, RequestsBeforeTheNetworkIsReadyDoNothing) {
    Command().Execute();  // no root, no network start
    StartRoot();
    EXPECT_EQ(AdsManager::reward, nullptr);
    Command().Execute();  // started, not yet initialised
    // Ten seconds give the network time to start, so a request that was queued instead of dropped
    // could show up in the counts below.
    engine.Advance(10.0);
    EXPECT_EQ(granted + closed, 0);
    EXPECT_EQ(root->user().viewAd(), 0);
    EXPECT_NE(AdsManager::reward, nullptr);
}

TEST_F(AdsTest, FailedLoadsRetryAfterGrowingDelaysAndASuccessResetsThem) {
    const float expected[] = {2, 4, 8, 16, 32, 64, 64, 64};
    // The delay is 2 s doubled with each attempt until it reaches 64 s at attempt 6; attempts 7
    // and 8 stay there.
    for (int attempt = 1; attempt <= 8; ++attempt) {
        EXPECT_EQ(AdsReward::RetryDelay(attempt), expected[attempt - 1]) << attempt;
    }

    // Set before the root starts, so that the very first load fails too.
    network->SetFillRate(0.0);
    StartRoot();
    // Time of every load request, seen frame by frame.
    std::vector<double> requests;
    double t = 0.0;
    int seen = network->loadRequests();
    // The seven gaps add up to 190 s of retry delay plus seven load times; the limit of 400 s ends
    // the loop if requests stop coming.
    while (requests.size() < 8 && t < 400.0) {
        engine.Step(0.05f);
        t += 0.05;
        if (network->loadRequests() != seen) {
            seen = network->loadRequests();
            requests.push_back(t);
        }
    }
    ASSERT_EQ(requests.size(), 8u);
    for (size_t i = 1; i < requests.size(); ++i) {
        // A gap is one failed load plus the delay after it: for i = 3 that is LOAD_DELAY + 8. Both
        // ends are only seen on frames of 0.05 s, hence a tolerance of about two frames.
        EXPECT_NEAR(requests[i] - requests[i - 1], HouseAdNetwork::LOAD_DELAY + expected[i - 1], 0.11) << i;
    }
    // Eight requests but seven counted failures: the eighth load is still under way.
    EXPECT_EQ(AdsManager::reward->retryAttempt, 7);

    network->SetFillRate(1.0);
    // Longer than the 64 s cap, so a retry falls within it even if one more load fails first.
    engine.Advance(70.0);
    EXPECT_EQ(AdsManager::reward->retryAttempt, 0);
    EXPECT_TRUE(network->IsRewardedAdReady(AdsManager::reward->adUnitId));
}

TEST_F(AdsTest, OnlyAWatchedAdCountsAViewAndGrants) {
    struct Case {
        const char* name;
        std::optional<Outcome> preset;
        double closeAfter;  // seconds before the close button is clicked; < 0: never
        int views, grants, closes;
    };
    const Case cases[] = {
        {"watched to the end", std::nullopt, -1.0, 1, 1, 1},
        {"closed after two seconds", std::nullopt, 2.0, 0, 0, 1},
        {"driver: reward", Outcome::Reward, -1.0, 1, 1, 1},
        {"driver: close", Outcome::Close, -1.0, 0, 0, 1},
        {"driver: unavailable", Outcome::Unavailable, -1.0, 0, 0, 0},
    };
    Ready();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one root and one network, so the counts must start from zero in every
        // pass.
        root->user().SetViewAd(0);
        granted = closed = 0;
        if (c.preset) network->SetNextRewardOutcome(*c.preset);
        Command().Execute();
        if (c.closeAfter >= 0.0) {
            engine.Advance(c.closeAfter);
            ASSERT_NE(network->rewardedView(), nullptr);
            EXPECT_GT(network->secondsLeft(), 0.f);
            ASSERT_TRUE(engine.ui().Click(ServiceOverlay::CloseButton(network->rewardedView())));
        }
        // Runs for the ad's full length even when it was closed early, so that a grant arriving
        // late would be counted.
        engine.Advance(HouseAdNetwork::REWARDED_SECONDS + 0.5);
        EXPECT_EQ(network->rewardedView(), nullptr);
        EXPECT_EQ(root->user().viewAd(), c.views);
        EXPECT_EQ(granted, c.grants);
        EXPECT_EQ(closed, c.closes);
        engine.Advance(HouseAdNetwork::LOAD_DELAY + 0.1);  // the next ad loads
        ASSERT_TRUE(network->IsRewardedAdReady(AdsManager::reward->adUnitId));
    }
}

TEST_F(AdsTest, TheRewardedViewCoversEverythingWhileItCountsDown) {
    Ready();
    CommandADReward command = Command();
    command.placement = {"item_spare", "Img/Item/Item_Spare", "Spare x 2"};
    command.Execute();
    engine.Step(1.f / 60.f);
    ASSERT_NE(network->rewardedView(), nullptr);
    // The card names the reward the ad pays for.
    const std::string view = HouseAdNetwork::REWARDED_VIEW;
    auto* caption = network->rewardedView()->Find(view + ".card.text");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->GetComponent<eng::UIText>()->text, "Spare x 2");
    auto* icon = network->rewardedView()->Find(view + ".card.icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetComponent<eng::UIImage>()->sprite, "Img/Item/Item_Spare");
    // The topmost hit is the backdrop, so a tap beside the card does not reach what lies below.
    EXPECT_EQ(engine.ui().Raycast({30.f, 1500.f})->name(), std::string(HouseAdNetwork::REWARDED_VIEW) + ".backdrop");
    engine.Advance(2.05);
    auto* countdown = network->rewardedView()->Find(std::string(HouseAdNetwork::REWARDED_VIEW) + ".countdown");
    ASSERT_NE(countdown, nullptr);
    EXPECT_EQ(countdown->GetComponent<eng::UIText>()->text, "Reward in 3 s");
    Command().Execute();  // a second request while one shows does nothing
    engine.Advance(HouseAdNetwork::REWARDED_SECONDS);
    // Both commands count into the same fields, so a second ad or a second grant would show as 2.
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(closed, 1);
}

TEST_F(AdsTest, ClosingAnAdStartsNoComebackSequence) {
    Ready();
    network->SetNextRewardOutcome(Outcome::Close);
    Command().Execute();
    // The ad took the screen: focus comes back right after it closes.
    engine.SetFocus(false);
    engine.SetFocus(true);
    // Outlasts the half-second wait of a comeback, so a pending one would have sent its event by
    // now.
    engine.Advance(2.0);
    EXPECT_TRUE(screens.empty());

    // A return from outside the app does start it.
    engine.Advance(1.0);
    engine.SetFocus(false);
    engine.SetFocus(true);
    engine.Advance(1.0);
    EXPECT_EQ(screens, (std::vector<std::string>{AppMain::COMEBACK_EVENT}));
}

TEST_F(AdsTest, BannerIsAHouseStripOnBlackAtTheBottomOfTheSafeArea) {
    engine.platform().SetScreenSize(1080, 1920);
    engine.platform().SetSafeArea({0, 60, 1080, 1800});  // 60 px kept free at the bottom
    Ready();
    eng::GameObject* banner = network->banner();
    ASSERT_NE(banner, nullptr);
    engine.Step(1.f / 60.f);
    auto* strip = banner->Find(std::string(HouseAdNetwork::BANNER_VIEW) + ".strip");
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->GetComponent<eng::UIImage>()->color, eng::Color::Black());
    // The safe area starts at y = 60 and is 1800 high, so its lower edge, where the strip must
    // end, is at 1860.
    const eng::Rect r = strip->GetComponent<eng::RectTransform>()->GetWorldRect();
    EXPECT_NEAR(r.yMax(), 1860.f, 2.f) << r.yMin();
}

TEST_F(AdsTest, RevenueOfEveryShownAdReachesTheAttributionService) {
    Ready();
    network->SetNextRewardOutcome(Outcome::Reward);
    Command().Execute();
    // Read straight after Execute with no frame in between: with a preset outcome the record has
    // to be written during that call.
    const auto lines = testing::ReadLines(dir / "attribution.jsonl");
    ASSERT_EQ(lines.size(), 1u);
    const auto record = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(record["event"], "ad_revenue");
    EXPECT_EQ(record["params"]["currency"], "USD");
    EXPECT_EQ(record["params"]["network"], HouseAdNetwork::NETWORK_NAME);
    EXPECT_EQ(record["params"]["ad_unit"], AdsManager::reward->adUnitId);
}

}  // namespace
}  // namespace tenfold
