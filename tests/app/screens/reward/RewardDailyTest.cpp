// The daily gifts: the refresh by calendar date, a gift earned by a watched ad, a declined
// ad, and the reward button's badge.
#include <vector>

#include "RewardFixture.h"
#include "ui/UIRewardButtonBadge.h"

namespace tenfold::testing {
namespace {

using eng::LocalTime;

// Drives the daily gifts through the real view and checks three places where a receipt shows: the
// flags and time in Prefs, the buttons' canvas groups, and the user's stock. A gift goes from a
// tap through a rewarded ad to a flag and a stored time, and then to icons that raise the stock as
// they land. The refresh works on the stored time and the fixture's clock, so those tests write
// Prefs directly and call InitDaily without an ad. StartScene must come first, since it fills the
// pointers the helpers use, and AdReady must come before a tap that expects an ad.
class RewardDailyTest : public RewardFixture {
protected:
    bool Available(int idx) const {
        eng::CanvasGroup* group = daily->cgBtn[static_cast<size_t>(idx)].get();
        return group->interactable && group->alpha == 1.f;
    }
    // Not the plain opposite of Available: a button that is half switched, say not interactable
    // but still at alpha 1, satisfies neither helper.
    bool Dimmed(int idx) const {
        eng::CanvasGroup* group = daily->cgBtn[static_cast<size_t>(idx)].get();
        return !group->interactable && group->alpha == UIRewardDaily::DIMMED_ALPHA;
    }
    // Puts the stored state where a full day of receipts would leave it, without running ads. One
    // time is shared by the gifts, while each gift has a flag of its own.
    void ReceiveAll(const LocalTime& when) {
        Prefs().SetLong(UIRewardDaily::KEY_TIME, Ticks(when));
        for (int i = 0; i < UIRewardDaily::GIFT_COUNT; ++i) Prefs().SetInt(UIRewardDaily::Key(i), 1);
    }
};

TEST_F(RewardDailyTest, FirstStartShowsEveryGiftAvailable) {
    StartScene();
    OpenOn(IRewardView::TAB_DAILY);
    EXPECT_TRUE(daily->IsOpen());
    EXPECT_FALSE(weekly->IsOpen());
    EXPECT_EQ(reward->txtTitle->text, "Daily");
    for (int i = 0; i < UIRewardDaily::GIFT_COUNT; ++i) EXPECT_TRUE(Available(i)) << i;
}

struct PeriodCase {
    const char* name;
    LocalTime received;
    LocalTime now;
    bool availableAgain;
};

// What counts is the date and not the hours passed: 00:10 to 23:50 is almost a full day and
// refreshes nothing, while 23:50 to 00:05 is 15 minutes and does. An earlier date refreshes too,
// so the check is for a different date, not a later one.
TEST_F(RewardDailyTest, RefreshComparesTheWholeCalendarDate) {
    const std::vector<PeriodCase> cases = {
        {"same date, later in the day", {2026, 3, 5, 0, 10, 0}, {2026, 3, 5, 23, 50, 0}, false},
        {"the next day, a few minutes later", {2026, 3, 5, 23, 50, 0}, {2026, 3, 6, 0, 5, 0}, true},
        {"the same day of a later month", {2026, 3, 5, 9, 0, 0}, {2026, 4, 5, 9, 0, 0}, true},
        {"the same day and month of a later year", {2026, 3, 5, 9, 0, 0}, {2027, 3, 5, 9, 0, 0}, true},
        {"the clock set back a day", {2026, 3, 5, 9, 0, 0}, {2026, 3, 4, 9, 0, 0}, true},
    };
    // One scene serves the whole table. That works because ReceiveAll rewrites the time and every
    // flag, so no case depends on the one before it.
    StartScene();
    for (const PeriodCase& c : cases) {
        SCOPED_TRACE(c.name);
        ReceiveAll(c.received);
        SetNow(c.now);
        reward->InitDaily();  // the lobby's check, with the tab hidden
        for (int i = 0; i < UIRewardDaily::GIFT_COUNT; ++i) {
            EXPECT_EQ(daily->IsReceived(i), !c.availableAgain) << i;
            EXPECT_EQ(Available(i), c.availableAgain) << i;
        }
        // The stored time stays as it was; only the flags are cleared.
        EXPECT_EQ(Prefs().GetLong(UIRewardDaily::KEY_TIME, 0), Ticks(c.received));
    }
}

TEST_F(RewardDailyTest, WatchedAdGrantsTheGiftAndDimsItsButton) {
    StartScene();
    AdReady();
    OpenOn(IRewardView::TAB_DAILY);
    const int32_t rotate = user().rotate();
    // The outcome has to be chosen before the ad runs, because FinishAd just lets time pass until
    // the ad ends.
    network->SetNextRewardOutcome(HouseAdNetwork::RewardOutcome::Reward);
    Tap(UIRewardDaily::BUTTONS[1]);  // Rotate
    FinishAd();
    // Marked at once; the icons then land one item at a time.
    EXPECT_TRUE(daily->IsReceived(1));
    EXPECT_TRUE(Dimmed(1));
    EXPECT_TRUE(Available(0));
    EXPECT_TRUE(Available(2));
    EXPECT_EQ(Prefs().GetLong(UIRewardDaily::KEY_TIME, 0), Ticks(LocalTime{2026, 3, 10, 15, 30, 0}));

    // Gives the icons time to land; the gift is already marked at this point, but the stock is
    // compared after the flight.
    engine->Advance(3.0);
    EXPECT_EQ(user().rotate(), rotate + GameConfig::DAILY_GIFT_ITEM_COUNT);
    EXPECT_EQ(reward->ShownCount(ItemType::Rotate), rotate + GameConfig::DAILY_GIFT_ITEM_COUNT);
    EXPECT_FALSE(reward->preventClose());
    EXPECT_EQ(user().viewAd(), 1);
}

TEST_F(RewardDailyTest, DeclinedAdChangesNothing) {
    StartScene();
    AdReady();
    OpenOn(IRewardView::TAB_DAILY);
    const int32_t regen = user().regen();
    network->SetNextRewardOutcome(HouseAdNetwork::RewardOutcome::Close);
    Tap(UIRewardDaily::BUTTONS[0]);
    FinishAd();
    engine->Advance(3.0);
    EXPECT_FALSE(daily->IsReceived(0));
    EXPECT_TRUE(Available(0));
    // The default of -1 tells a key that was never written from one that holds 0, so this shows
    // that a declined ad stores no time at all.
    EXPECT_EQ(Prefs().GetLong(UIRewardDaily::KEY_TIME, -1), -1);
    EXPECT_EQ(user().regen(), regen);
    EXPECT_FALSE(reward->preventClose());
}

TEST_F(RewardDailyTest, IconsStillFlyingWhenTheSceneGoesAreGrantedAnyway) {
    StartScene();
    AdReady();
    OpenOn(IRewardView::TAB_DAILY);
    const int32_t spare = user().spare();
    network->SetNextRewardOutcome(HouseAdNetwork::RewardOutcome::Reward);
    Tap(UIRewardDaily::BUTTONS[2]);
    FinishAd();
    // Short enough that the icons are still in the air when the canvas goes.
    engine->Advance(0.1);
    engine->scene().Destroy(canvas);
    // The frame lets the destruction take effect. The stock is reached through root, so it can
    // still be read once the canvas is gone.
    Frame();
    EXPECT_EQ(user().spare(), spare + GameConfig::DAILY_GIFT_ITEM_COUNT);
}

TEST_F(RewardDailyTest, BadgeShowsWhileAnyGiftIsWaiting) {
    StartScene();
    eng::GameObject* badgeObject = engine->scene().CreateObject("Badge");
    IButtonBadge* badge = IButtonBadge::Attach(IButtonBadge::REWARD, *badgeObject);
    // Checks that the factory made the concrete badge; a null badge would fail here as well,
    // before it is used below.
    ASSERT_NE(dynamic_cast<UIRewardButtonBadge*>(badge), nullptr);
    const struct {
        std::vector<int> received;
        bool shown;
    } cases[] = {{{}, true}, {{0, 1}, true}, {{2}, true}, {{0, 1, 2}, false}};
    for (const auto& c : cases) {
        // Clears the flags first, so that a case describes the whole state. With gifts 0 and 1
        // received, gift 2 still waits and the badge stays; it goes when the third flag is set
        // too.
        for (int i = 0; i < UIRewardDaily::GIFT_COUNT; ++i) Prefs().SetInt(UIRewardDaily::Key(i), 0);
        for (int i : c.received) Prefs().SetInt(UIRewardDaily::Key(i), 1);
        badge->UpdateBadge();
        EXPECT_EQ(badgeObject->activeSelf(), c.shown) << c.received.size();
    }
    // A new day: the lobby's refresh runs first, and the badge comes back.
    Prefs().SetLong(UIRewardDaily::KEY_TIME, Ticks(LocalTime{2026, 3, 9, 12, 0, 0}));
    // The last case left all three flags at 1 and the badge hidden. The stored 9 March differs
    // from the clock's 10 March, so InitDaily clears the flags, and the badge update after it
    // finds gifts waiting.
    reward->InitDaily();
    badge->UpdateBadge();
    EXPECT_TRUE(badgeObject->activeSelf());
}

}  // namespace
}  // namespace tenfold::testing
