// The weekly gift: which day a opening shows, whether it hands the gift out, and when the
// lobby should open the tab by itself.
#include <optional>
#include <vector>

#include "RewardFixture.h"
#include "engine/Animator.h"

namespace tenfold::testing {
namespace {

using eng::LocalTime;

// Checks the weekly gift from its stored stamps, one per day under Key(1) to Key(7), where 0 means
// not received. Opening the tab picks a day from the stamps and the clock, and either shows it as
// received or, half a second later, writes the stamp, raises the stock and flies the icons. While
// that runs, preventClose holds the view and its tabs. IsWeeklyReceiveEnable is a separate
// question, asked before the opening, and its answer can differ from what the opening then does.
// Tests that set stamps themselves must do so, and set the clock, before OpenOn.
class RewardWeeklyTest : public RewardFixture {};

TEST_F(RewardWeeklyTest, FirstStartOpensByItselfAndReceivesDayOneAfterHalfASecond) {
    StartScene();
    ASSERT_NE(weekly, nullptr);
    EXPECT_TRUE(reward->IsWeeklyReceiveEnable());
    const int32_t before = user().rotate();

    OpenOn(IRewardView::TAB_WEEKLY);
    EXPECT_TRUE(weekly->IsOpen());
    EXPECT_FALSE(daily->IsOpen());
    EXPECT_EQ(weekly->shownDay(), 1);
    EXPECT_FALSE(weekly->shownReceived());
    EXPECT_EQ(weekly->txtCurrentDay->text, "DAY 1");
    EXPECT_TRUE(weekly->aniBox->IsPlaying(UIRewardWeekly::ANI_IDLE));

    // Stops just short of the half second, so that an early grant would show; the next step of 0.1
    // goes past it.
    engine->Advance(0.45);
    EXPECT_EQ(Prefs().GetLong(UIRewardWeekly::Key(1), 0), 0);
    EXPECT_EQ(user().rotate(), before);

    engine->Advance(0.1);
    EXPECT_EQ(Prefs().GetLong(UIRewardWeekly::Key(1), 0), Ticks(LocalTime{2026, 3, 10, 15, 30, 0}));
    EXPECT_EQ(user().rotate(), before + 3);  // granted at once, before the icons fly
    EXPECT_TRUE(weekly->aniBox->IsPlaying(UIRewardWeekly::ANI_BOX_OPEN));
    EXPECT_TRUE(reward->preventClose());

    // The icons land one by one on the counter, which counts up from the old stock.
    engine->Advance(4.0);
    EXPECT_FALSE(reward->preventClose());
    // The stock rose at the grant, but the counter rises as icons land, so the two agree again
    // only after the flight.
    EXPECT_EQ(reward->ShownCount(ItemType::Rotate), before + 3);
    EXPECT_TRUE(weekly->trReceiveItem->activeSelf());
    EXPECT_FLOAT_EQ(weekly->trReceiveItem->localScale().x, 1.f);
    // The stamp is now moments old, so the lobby has no reason to open the tab again.
    EXPECT_FALSE(reward->IsWeeklyReceiveEnable());
}

// Stamps of the days received so far, the moment of the opening, and what it shows.
struct DayCase {
    const char* name;
    // Entry i is stored as day i + 1; days beyond the list have no stamp.
    std::vector<LocalTime> received;  // day 1, day 2, ...
    LocalTime now;
    // What IsWeeklyReceiveEnable must answer before the view opens. It does not say whether the
    // opening gives a gift: 13 hours after day 1 it is false, yet opening by hand on the new date
    // still hands out day 2.
    bool lobbyOpens;
    int shownDay;
    bool alreadyReceived;
};

// Two rules meet in this table. Within a cycle the lobby waits for 24 hours, while the view goes
// by the calendar date. After day 7 a later date is enough for both: 7 March 10:00 to 8 March
// 00:05 is about 14 hours, and the lobby opens on day 1. With the clock set back to 10 March, the
// stamp of 11 March still counts, so day 2 stays received.
TEST_F(RewardWeeklyTest, DayShownAndLobbyOpeningFollowTheStoredStamps) {
    const std::vector<LocalTime> week = {{2026, 3, 1, 10, 0, 0}, {2026, 3, 2, 10, 0, 0}, {2026, 3, 3, 10, 0, 0},
                                         {2026, 3, 4, 10, 0, 0}, {2026, 3, 5, 10, 0, 0}, {2026, 3, 6, 10, 0, 0},
                                         {2026, 3, 7, 10, 0, 0}};
    const std::vector<DayCase> cases = {
        // 13 hours later: not yet 24 hours, so the lobby waits; but it is a new date.
        {"20:00 then 09:00 the next day", {{2026, 3, 10, 20, 0, 0}}, {2026, 3, 11, 9, 0, 0}, false, 2, false},
        {"a full day later", {{2026, 3, 10, 9, 0, 0}}, {2026, 3, 11, 9, 0, 0}, true, 2, false},
        {"reopened on the same date", {{2026, 3, 10, 8, 0, 0}}, {2026, 3, 10, 23, 59, 0}, false, 1, true},
        {"skipped days neither advance nor reset",
         {{2026, 3, 1, 8, 0, 0}, {2026, 3, 2, 8, 0, 0}},
         {2026, 3, 20, 8, 0, 0},
         true,
         3,
         false},
        {"seven days, same date as day 7", week, {2026, 3, 7, 22, 0, 0}, false, 7, true},
        {"seven days, a later date: a new cycle", week, {2026, 3, 8, 0, 5, 0}, true, 1, false},
        {"clock set back before the last receipt",
         {{2026, 3, 10, 10, 0, 0}, {2026, 3, 11, 10, 0, 0}},
         {2026, 3, 10, 12, 0, 0},
         false,
         2,
         true},
    };
    StartScene();
    for (const DayCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the stamps of the previous case, including one the view wrote itself. Without
        // this, the seven stamps of a full week would leak into the next case.
        for (int day = 1; day <= UIRewardWeekly::DAY_COUNT; ++day) Prefs().SetLong(UIRewardWeekly::Key(day), 0);
        for (size_t i = 0; i < c.received.size(); ++i)
            Prefs().SetLong(UIRewardWeekly::Key(static_cast<int>(i + 1)), Ticks(c.received[i]));
        SetNow(c.now);
        EXPECT_EQ(reward->IsWeeklyReceiveEnable(), c.lobbyOpens);

        // Earlier cases have already raised the stocks, so gains are measured from here and not
        // from zero.
        const int32_t rotate = user().rotate(), regen = user().regen(), spare = user().spare();
        OpenOn(IRewardView::TAB_WEEKLY);
        EXPECT_EQ(weekly->shownDay(), c.shownDay);
        EXPECT_EQ(weekly->shownReceived(), c.alreadyReceived);
        EXPECT_EQ(weekly->trReceiveItem->activeSelf(), c.alreadyReceived);
        EXPECT_EQ(weekly->aniBox->gameObject()->activeSelf(), !c.alreadyReceived);
        // Cells before the day, and the day itself once received, are grey; the marker is on the day.
        for (int k = 1; k <= UIRewardWeekly::DAY_COUNT; ++k) {
            // The day label's parent is the cell: its own image carries the grey, and its child 2
            // is the marker.
            eng::GameObject* cell = weekly->txtDay[static_cast<size_t>(k - 1)]->gameObject()->parent();
            const bool grey = k < c.shownDay || (k == c.shownDay && c.alreadyReceived);
            EXPECT_EQ(cell->GetComponent<eng::UIImage>()->color == UIRewardWeekly::PAST_COLOR, grey) << k;
            EXPECT_EQ(cell->GetChild(2)->activeSelf(), k == c.shownDay) << k;
        }

        // Covers the half-second delay and the flight, so the gift is complete and Close below is
        // not refused.
        engine->Advance(4.5);
        const int64_t stamp = Prefs().GetLong(UIRewardWeekly::Key(c.shownDay), 0);
        // Adding up the three stocks also catches a gift paid in the wrong item: the sum must
        // equal the day's count, and the check further down requires the right item to have gained
        // that same amount.
        const int32_t gained = (user().rotate() - rotate) + (user().regen() - regen) + (user().spare() - spare);
        if (c.alreadyReceived) {
            EXPECT_EQ(gained, 0);
            // With seven stamps the next key would be day 8, which does not exist.
            if (c.received.size() < 7) {
                EXPECT_EQ(Prefs().GetLong(UIRewardWeekly::Key(c.shownDay + 1), 0), 0);
            }
        } else {
            // The stamp equals c.now exactly although the engine has moved on, since the wall
            // clock stays where SetNow put it.
            EXPECT_EQ(stamp, Ticks(c.now));
            EXPECT_EQ(gained, UIRewardWeekly::CountOf(c.shownDay));
            EXPECT_EQ(user().GetGameItem(UIRewardWeekly::ItemOf(c.shownDay)) -
                          (UIRewardWeekly::ItemOf(c.shownDay) == ItemType::Rotate   ? rotate
                           : UIRewardWeekly::ItemOf(c.shownDay) == ItemType::Regen ? regen
                                                                                    : spare),
                      UIRewardWeekly::CountOf(c.shownDay));
        }
        // The start of a new cycle. Days 2 to 7 must hold a stored 0; the default of -1 would
        // reveal a key that was removed instead.
        if (c.shownDay == 1 && !c.alreadyReceived && c.received.size() == 7) {
            for (int day = 2; day <= UIRewardWeekly::DAY_COUNT; ++day)
                EXPECT_EQ(Prefs().GetLong(UIRewardWeekly::Key(day), -1), 0) << day;
        }
        reward->Close();
        EXPECT_FALSE(reward->IsOpen());
    }
}

TEST_F(RewardWeeklyTest, ReceivedPanelShowsTheDaysItemAndCount) {
    StartScene();
    const struct {
        int day;
        // The items repeat every three days, so the icon is (day - 1) % 3; day 7 gives 0, Rotate
        // again.
        size_t icon;  // child 0 Rotate, 1 Regen, 2 Spare
        const char* text;
    } cases[] = {{1, 0, "X 3"}, {2, 1, "X 3"}, {3, 2, "X 3"}, {4, 0, "X 5"}, {5, 1, "X 5"}, {6, 2, "X 5"}, {7, 0, "X 7"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day);
        // Day c.day is the last one stamped, on the same date as the fixture's clock, so the view
        // opens on it as already received. For day 4, days 1 to 4 hold 08:00 and days 5 to 7 hold
        // 0.
        for (int day = 1; day <= UIRewardWeekly::DAY_COUNT; ++day)
            Prefs().SetLong(UIRewardWeekly::Key(day), day <= c.day ? Ticks({2026, 3, 10, 8, 0, 0}) : 0);
        OpenOn(IRewardView::TAB_WEEKLY);
        ASSERT_TRUE(weekly->shownReceived());
        eng::GameObject* panel = weekly->trReceiveItem.get();
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(panel->GetChild(i)->activeSelf(), i == c.icon) << i;
        EXPECT_EQ(panel->GetChild(3)->GetComponentInChildren<eng::UIText>(true)->text, c.text);
        EXPECT_EQ(weekly->txtCurrentDay->text, "DAY " + std::to_string(c.day));
        reward->Close();
    }
}

TEST_F(RewardWeeklyTest, TabsAndCloseAreIgnoredWhileTheGiftIsHandedOut) {
    StartScene();
    OpenOn(IRewardView::TAB_WEEKLY);
    // Just past the half second, so the handing out has begun; the assertion below makes sure the
    // taps really meet a held view.
    engine->Advance(0.6);
    ASSERT_TRUE(reward->preventClose());
    Tap(UIReward::TAB_BUTTONS[0]);
    EXPECT_TRUE(weekly->IsOpen());
    EXPECT_FALSE(daily->IsOpen());
    Tap(UIReward::CLOSE_BUTTON);
    EXPECT_TRUE(reward->IsOpen());

    engine->Advance(4.0);
    ASSERT_FALSE(reward->preventClose());
    // The same tap that was ignored before now works, which shows that the hold stopped it and not
    // a tap that missed the button.
    Tap(UIReward::TAB_BUTTONS[0]);
    EXPECT_TRUE(daily->IsOpen());
    EXPECT_FALSE(weekly->IsOpen());
    EXPECT_EQ(reward->txtTitle->text, "Daily");
    // The overlay is off on the chosen tab and on for the other one.
    EXPECT_FALSE(reward->imgDisableTabMenu[0]->activeSelf());
    EXPECT_TRUE(reward->imgDisableTabMenu[1]->activeSelf());
    Tap(UIReward::CLOSE_BUTTON);
    EXPECT_FALSE(reward->IsOpen());
}

TEST_F(RewardWeeklyTest, LeavingTheSceneBeforeTheDelayGrantsNothingAndKeepsTheDayOpen) {
    StartScene();
    OpenOn(IRewardView::TAB_WEEKLY);
    // The gift is due at 0.5 seconds, so the view goes while the grant is still pending.
    engine->Advance(0.2);
    engine->scene().Destroy(reward->gameObject());
    // Runs well past the moment the grant was due. Day 1 must stay without a stamp, so that a
    // later opening can still give it.
    engine->Advance(1.0);
    EXPECT_EQ(Prefs().GetLong(UIRewardWeekly::Key(1), 0), 0);
}

}  // namespace
}  // namespace tenfold::testing
