/*
 * Follows a store purchase from the tap to the number on screen: the tap asks the rewarded-ad
 * runner for an ad, an earned reward adds two items to the user after GRANT_DELAY, and the
 * displayed count then climbs to the new amount. The runner is replaced by one that records the
 * request and answers within the same call, so the engine's clock alone decides the timing. The
 * user's count and the displayed count are separate values that agree only once the count-up has
 * finished, which is why tests check both.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/StringTable.h"
#include "data/User.h"
#include "engine/Scene.h"
#include "ui/UIKit.h"
#include "app/screens/lobby/LobbyFixture.h"

namespace tenfold::testing {
namespace {

// Ads answered as the test says: the reward is earned, or the ad is closed early.
class StoreTest : public LobbyFixture {
protected:
    void SetUp() override {
        LobbyFixture::SetUp();
        // Installed before the scene starts, and again for each test, so a runner removed by one
        // test is back for the next. The reward callback runs before the runner returns, so
        // GRANT_DELAY can be measured from the tap. earnReward is read when an ad is asked for, so
        // a test can still change it after SetUp.
        UIStore::SetRewardedAdRunner([this](std::function<void()> onRewarded, AdPlacement placement) {
            ++adsShown;
            placements.push_back(std::move(placement));
            if (earnReward) onRewarded();
        });
        StartScene();
        views->Open("store");
        engine->Advance(0.5);
    }

    User& user() { return root->user(); }

    int adsShown = 0;
    // One entry for each ad asked for, in that order.
    std::vector<AdPlacement> placements;
    bool earnReward = true;
};

TEST_F(StoreTest, LabelsNameEachItemWithThePackSize) {
    EXPECT_EQ(store->txtRotateLabel->text, "Rotate x 2");
    EXPECT_EQ(store->txtRegenLabel->text, "Refresh x 2");
    EXPECT_EQ(store->txtSpareLabel->text, "Spare x 2");
}

TEST_F(StoreTest, EachPackGrantsTwoOfItsItem03SecondsAfterTheReward) {
    for (const UIStore::Pack& pack : UIStore::PACKS) {
        SCOPED_TRACE(pack.button);
        const int32_t before = user().GetGameItem(pack.item);
        const int clicks = Clicks();
        Tap(pack.button);
        EXPECT_EQ(Clicks(), clicks + 1);
        // The two checks stand 0.05 seconds before and after GRANT_DELAY, so a grant that comes
        // early or late by more than that fails.
        engine->Advance(UIStore::GRANT_DELAY - 0.05);
        EXPECT_EQ(user().GetGameItem(pack.item), before);
        engine->Advance(0.1);
        EXPECT_EQ(user().GetGameItem(pack.item), before + 2);
        // The new amount must already be in the preference store, not only in the user object. The
        // default of -1 keeps a missing key from passing as a count of zero.
        EXPECT_EQ(engine->prefs().GetInt(pack.item == ItemType::Rotate  ? "user.rotate"
                                         : pack.item == ItemType::Regen ? "user.regen"
                                                                        : "user.spare",
                                         -1),
                  before + 2);
    }
    EXPECT_EQ(adsShown, 3);
    // Each ad's card names the pack it pays for.
    ASSERT_EQ(placements.size(), 3u);
    // Placement i belongs to pack i because the loop above tapped the packs in the order of PACKS.
    for (size_t i = 0; i < placements.size(); ++i) {
        const UIStore::Pack& pack = UIStore::PACKS[i];
        EXPECT_EQ(placements[i].icon, UIKit::ItemSprite(pack.item));
        EXPECT_EQ(placements[i].caption, StringTable::Get(pack.nameId) + " x 2");
        EXPECT_FALSE(placements[i].name.empty());
    }
}

TEST_F(StoreTest, TheDisplayCountsUpOverHalfASecond) {
    const int32_t before = user().regen();
    EXPECT_EQ(store->DisplayedCount(ItemType::Regen), before);
    Tap("store.regen");
    // Just after the grant the user already owns the items, but the display must still show the
    // old number.
    engine->Advance(UIStore::GRANT_DELAY + 0.02);
    EXPECT_EQ(store->DisplayedCount(ItemType::Regen), before);
    engine->Advance(UIStore::COUNT_MIN_TIME * 0.5);
    const int32_t halfway = store->DisplayedCount(ItemType::Regen);
    // Only a range is checked: with two steps to count, the halfway number depends on rounding.
    EXPECT_GE(halfway, before);
    EXPECT_LE(halfway, before + 2);
    engine->Advance(UIStore::COUNT_MIN_TIME * 0.5 + 0.05);
    EXPECT_EQ(store->DisplayedCount(ItemType::Regen), before + 2);
    EXPECT_EQ(store->txtItemCount[1]->text, std::to_string(before + 2));
}

TEST_F(StoreTest, TheCountUpTicksSwellsAndWritesThousandsSeparators) {
    // 1498 plus a pack of 2 makes 1500, so the separator is needed both before and after the
    // count. The amount is set behind the open view's back, so the view is closed and opened again
    // to show it.
    user().SetRegen(1498);
    views->Close("store");
    engine->Advance(0.5);
    views->Open("store");
    engine->Advance(0.5);
    EXPECT_EQ(store->txtItemCount[1]->text, "1,498");
    // Counts how often the count-up sound has been played so far; each comparison adds 0 or 1.
    const auto ticks = [this] {
        int n = 0;
        for (const auto& clip : engine->audio().recording()->played()) n += clip.path == sound->increaseCount;
        return n;
    };
    const int before = ticks();
    Tap("store.regen");
    engine->Advance(UIStore::GRANT_DELAY + UIStore::COUNT_MIN_TIME * 0.5);
    eng::GameObject* count = store->txtItemCount[1]->gameObject();
    EXPECT_GT(count->localScale().x, 1.05f);  // swelling while it counts
    // The extra 0.3 seconds give the number time to shrink back to exactly its normal size after
    // the last step.
    engine->Advance(UIStore::COUNT_MIN_TIME * 0.5 + 0.3);
    EXPECT_EQ(store->txtItemCount[1]->text, "1,500");
    EXPECT_GT(ticks(), before);
    EXPECT_FLOAT_EQ(count->localScale().x, 1.f);
}

TEST_F(StoreTest, TwoAdsInARowAddFour) {
    const int32_t before = user().spare();
    Tap("store.spare");
    // One second covers the grant and the count-up, so the second ad starts from a settled
    // display.
    engine->Advance(1.0);
    EXPECT_EQ(store->DisplayedCount(ItemType::Spare), before + 2);
    Tap("store.spare");
    engine->Advance(1.0);
    EXPECT_EQ(user().spare(), before + 4);
    EXPECT_EQ(store->DisplayedCount(ItemType::Spare), before + 4);
}

TEST_F(StoreTest, AClosedAdGrantsNothing) {
    earnReward = false;
    const int32_t before = user().rotate();
    Tap("store.rotate");
    engine->Advance(2.0);
    // Shows that the ad did run, so the unchanged count comes from the missing reward and not from
    // a tap that did nothing.
    EXPECT_EQ(adsShown, 1);
    EXPECT_EQ(user().rotate(), before);
    EXPECT_EQ(store->DisplayedCount(ItemType::Rotate), before);
}

TEST_F(StoreTest, NoAdsInTheBuildGrantsNothing) {
    // With no runner set, the tap must neither crash nor grant anything.
    UIStore::SetRewardedAdRunner(nullptr);
    const int32_t before = user().rotate();
    Tap("store.rotate");
    engine->Advance(2.0);
    EXPECT_EQ(user().rotate(), before);
}

TEST_F(StoreTest, AnEarnedRewardSurvivesTheStoreGoingAway) {
    const int32_t before = user().rotate();
    Tap("store.rotate");
    // The reward is earned at the tap, but the grant is still waiting for its delay when the view
    // is destroyed. The pending grant must therefore not depend on the view. The store pointer
    // must not be used after this line, so only the user is checked.
    engine->scene().DestroyImmediate(store->gameObject());
    engine->Advance(1.0);
    EXPECT_EQ(user().rotate(), before + 2);
}

TEST_F(StoreTest, ClosingAfterAGrantTellsTheSubscribers) {
    int closes = 0;
    // The counter is a local captured by reference. One closing must tell the subscriber exactly
    // once.
    store->onClose.Subscribe([&] { ++closes; });
    Tap("store.regen");
    engine->Advance(1.0);
    Tap(UIStore::CLOSE_BUTTON);
    EXPECT_FALSE(views->IsOpen("store"));
    EXPECT_EQ(closes, 1);
}

}  // namespace
}  // namespace tenfold::testing
