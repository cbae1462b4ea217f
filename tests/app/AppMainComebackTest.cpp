// The comeback event after a return to the app, its 15-minute interval and the late cancel
// around the game's own full-screen outside screens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppMainFixture.h"

namespace tenfold::testing {
namespace {

class AppMainComebackTest : public AppMainFixture {
protected:
    AppMain* StartWatchedRoot() {
        AppServices services;
        services.screenEvent = [this](const std::string& name) { events.push_back(name); };
        AppMain* root = StartRoot(std::move(services));
        engine->Advance(1.0);  // past the launch's late cancel
        return root;
    }
    int comebacks() const {
        int n = 0;
        for (const auto& e : events) n += e == AppMain::COMEBACK_EVENT;
        return n;
    }
    std::vector<std::string> events;
};

TEST_F(AppMainComebackTest, TheFirstReturnSendsTheEventHalfASecondLater) {
    AppMain* root = StartWatchedRoot();
    LeaveAndReturn();
    EXPECT_TRUE(root->comebackPending());
    engine->Advance(0.45);
    EXPECT_EQ(comebacks(), 0);
    engine->Advance(0.1);
    EXPECT_EQ(comebacks(), 1);
    EXPECT_EQ(events, std::vector<std::string>{"a02_int_comeback_ad_view"});
    EXPECT_EQ(root->backgroundAdViewDateTime, engine->platform().LocalNow());
}

TEST_F(AppMainComebackTest, LosingFocusAloneDoesNothing) {
    AppMain* root = StartWatchedRoot();
    engine->SetFocus(false);
    EXPECT_FALSE(root->comebackPending());
    engine->SetFocus(true);
    engine->Advance(1.0);
    EXPECT_EQ(comebacks(), 1);
}

struct IntervalCase {
    int minutes;
    bool sends;
};

class AppMainComebackIntervalTest : public AppMainComebackTest, public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(AppMainComebackIntervalTest, ASecondReturnNeedsFifteenMinutesSinceTheLastComeback) {
    AppMain* root = StartWatchedRoot();
    LeaveAndReturn();
    engine->Advance(1.0);
    ASSERT_EQ(comebacks(), 1);

    AddMinutes(GetParam().minutes);
    LeaveAndReturn();
    EXPECT_EQ(root->enableBackgroundADView, GetParam().sends);
    engine->Advance(0.45);
    EXPECT_EQ(comebacks(), 1);
    engine->Advance(0.1);
    EXPECT_EQ(comebacks(), GetParam().sends ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(Minutes, AppMainComebackIntervalTest,
                         ::testing::Values(IntervalCase{14, false}, IntervalCase{15, true}, IntervalCase{75, true}));

TEST_F(AppMainComebackTest, TheIntervalCountsFromTheEndOfTheLastComebackNotFromTheReturn) {
    AppMain* root = StartWatchedRoot();
    LeaveAndReturn();
    engine->Advance(1.0);
    AddMinutes(10);
    LeaveAndReturn();  // refused: only 10 minutes
    engine->Advance(1.0);
    AddMinutes(5);
    LeaveAndReturn();  // 15 minutes since the first comeback
    engine->Advance(1.0);
    EXPECT_EQ(comebacks(), 2);
    EXPECT_TRUE(root->enableBackgroundADView);
}

TEST_F(AppMainComebackTest, TheFocusOfTheLaunchIsNoComeback) {
    AppServices services;
    services.screenEvent = [this](const std::string& name) { events.push_back(name); };
    StartRoot(std::move(services));
    engine->Advance(0.1);
    LeaveAndReturn();
    engine->Advance(1.0);
    EXPECT_EQ(comebacks(), 0);
}

TEST_F(AppMainComebackTest, ALateCancelStopsTheComebackOfAReturnFromAnAd) {
    AppMain* root = StartWatchedRoot();
    // Before the ad: a late cancel; the ad takes the app to the background and gives it back.
    root->LateCancelAppFocusInAD();
    LeaveAndReturn();
    EXPECT_TRUE(root->comebackPending());
    // After the ad closed: another late cancel.
    root->LateCancelAppFocusInAD();
    EXPECT_FALSE(root->comebackPending());
    engine->Advance(1.0);
    EXPECT_EQ(comebacks(), 0);

    // A late cancel that ran out before the return does not block a later comeback.
    LeaveAndReturn();
    engine->Advance(1.0);
    EXPECT_EQ(comebacks(), 1);
}

TEST_F(AppMainComebackTest, ALateCancelStillRunningStopsAReturnThatComesAfterIt) {
    AppMain* root = StartWatchedRoot();
    root->LateCancelAppFocusInAD();
    engine->Advance(0.1);
    LeaveAndReturn();  // the wait of 0.5 s starts; the late cancel has 0.2 s left
    engine->Advance(0.25);
    EXPECT_FALSE(root->comebackPending());
    engine->Advance(1.0);
    EXPECT_EQ(comebacks(), 0);
}

TEST_F(AppMainComebackTest, CancelAppFocusInADStopsThePendingComeback) {
    AppMain* root = StartWatchedRoot();
    LeaveAndReturn();
    root->CancelAppFocusInAD();
    root->CancelAppFocusInAD();  // nothing pending: harmless
    engine->Advance(1.0);
    EXPECT_EQ(comebacks(), 0);
}

}  // namespace
}  // namespace tenfold::testing
