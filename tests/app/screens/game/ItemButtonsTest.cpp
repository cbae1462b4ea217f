/*
 * Taps the three item buttons of a running game and compares three things afterwards: the counts
 * in the player's profile, what the view shows, and the state of the session and its tray. Each
 * test starts from a fresh game and usually writes the counts into the profile and refreshes the
 * view before it taps. Where an ad is involved, its outcome is chosen before the tap and played
 * out after it, and a second ad needs the load delay to pass first.
 */
#include <gtest/gtest.h>

#include <array>

#include "content/StringUtil.h"
#include "engine/Animator.h"
#include "game/GameCommands.h"
#include "pieces/BlockSet.h"
#include "pieces/BlockSetSpareController.h"
#include "app/screens/game/GameScreenFixture.h"
#include "game/GameStateEdit.h"

namespace tenfold::testing {
namespace {

class ItemButtonsTest : public GameScreenFixture {
protected:
    void SetUp() override {
        GameScreenFixture::SetUp();
        StartGame();
    }
    // Writes the profile directly, so no item is spent or granted through the game. The refresh
    // comes last, so the view sees all three new counts together.
    void SetCounts(int regen, int rotate, int spare) {
        user().SetRegen(regen);
        user().SetRotate(rotate);
        user().SetSpare(spare);
        gen->UpdateUI();
    }
    // Packs the counts into one number so a single comparison covers all three: 2, 2, 2 gives
    // 20202. The packing stays unambiguous while rotate and spare are below 100.
    int Counts() const { return user().regen() * 10000 + user().rotate() * 100 + user().spare(); }
};

TEST_F(ItemButtonsTest, EachButtonShowsItsCountOrItsAdFace) {
    struct Case {
        int regen, rotate, spare;
    };
    // The cases cover all buttons empty, a mix of empty and filled ones, and 1500, which needs a
    // thousands separator.
    for (const Case& c : {Case{0, 0, 0}, Case{3, 0, 1}, Case{0, 12, 0}, Case{1500, 2, 7}}) {
        SetCounts(c.regen, c.rotate, c.spare);
        const int counts[3] = {c.regen, c.rotate, c.spare};
        // The order regen, rotate, spare must match the indices of the lock and item containers,
        // because one index reads all of them.
        eng::UIText* texts[3] = {gen->txtRegenCount.get(), gen->txtRotateCount.get(), gen->txtSpareCount.get()};
        for (size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(std::to_string(i) + " at " + std::to_string(counts[i]));
            EXPECT_EQ(gen->goLockContainer[i]->activeSelf(), counts[i] == 0);
            EXPECT_EQ(gen->goItemContainer[i]->activeSelf(), counts[i] > 0);
            EXPECT_EQ(texts[i]->text, StringUtil::SplitThousandNumber(counts[i]));
        }
    }
}

TEST_F(ItemButtonsTest, WithoutRotateItemsRotateModeIsOffAndEmptyPlays) {
    SetCounts(0, 2, 0);
    Tap(UIGameBlockGen::ROTATE_BUTTON);
    EXPECT_TRUE(gen->isRotateMode());
    EXPECT_EQ(gen->acRotate->currentState(), UIGameBlockGen::ANI_IDLE);
    // Asks for one rotate mark while the mode is on, so the loop at the end has a mark that must
    // have been hidden again.
    gen->VisibleRotateOn(1, true);
    // No tap happens here: the refresh with a zero count has to end the mode by itself.
    SetCounts(0, 0, 0);
    EXPECT_FALSE(gen->isRotateMode());
    EXPECT_EQ(gen->acRotate->currentState(), UIGameBlockGen::ANI_EMPTY);
    for (const auto& mark : gen->goRotateOn) EXPECT_FALSE(mark->activeSelf());
}

TEST_F(ItemButtonsTest, SpareLockShowsOnlyWithoutItemsAndAnEmptySlot) {
    struct Case {
        int spare;
        bool parked;
        bool lock;
    };
    BlockSetSpareController* spare = session->blockSetSpare;
    for (const Case& c : {Case{0, false, true}, Case{0, true, false}, Case{1, false, false}, Case{1, true, false}}) {
        SCOPED_TRACE(std::to_string(c.spare) + (c.parked ? " parked" : " empty"));
        // Any piece will do to make the slot count as taken, so a tray piece is borrowed and stays
        // in the tray as well.
        spare->addedBlockSet = c.parked ? session->generateBlocks[0] : nullptr;
        SetCounts(1, 1, c.spare);
        EXPECT_EQ(gen->goSpareLock->activeSelf(), c.lock);
    }
    // The last case leaves the borrowed tray piece in the slot, so it is taken out before the game
    // is torn down.
    spare->addedBlockSet = nullptr;
}

TEST_F(ItemButtonsTest, ToggleSwitchesTheTraysRotateModeWithoutSpendingAnItem) {
    SetCounts(0, 3, 0);
    Tap(UIGameBlockGen::ROTATE_BUTTON);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(session->generateBlocks[static_cast<size_t>(i)]->isRotateMode());
    Tap(UIGameBlockGen::ROTATE_BUTTON);
    EXPECT_FALSE(gen->isRotateMode());
    // Turning the mode off also puts the index back to 0, and the 3 items are still there because
    // nothing was turned.
    EXPECT_EQ(gen->rotateIdx, 0);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(session->generateBlocks[static_cast<size_t>(i)]->isRotateMode());
    EXPECT_EQ(user().rotate(), 3);
}

TEST_F(ItemButtonsTest, ForcedRotateModeIgnoresTapsWithoutAClick) {
    SetCounts(0, 2, 0);
    // The game holds the rotate mode on (its one rescue by a turn).
    EditGame(*session, [](GameState& s) {
        s.rotateMode = true;
        s.forcedRotate = true;
        s.forceRotateCount = 1;
    });
    EXPECT_TRUE(gen->isRotateMode());
    // Taken after the edit, so the count covers the taps alone: the ignored tap adds 0 and the
    // last one adds 1.
    const int clicks = Clicks();
    Tap(UIGameBlockGen::ROTATE_BUTTON);
    EXPECT_TRUE(gen->isRotateMode());
    EXPECT_EQ(Clicks(), clicks);
    // Released by a put, the mode stays on until the player turns it off.
    EditGame(*session, [](GameState& s) { s.forcedRotate = false; });
    EXPECT_TRUE(gen->isRotateMode());
    Tap(UIGameBlockGen::ROTATE_BUTTON);
    EXPECT_FALSE(gen->isRotateMode());
    EXPECT_EQ(Clicks(), clicks + 1);
}

TEST_F(ItemButtonsTest, ItemButtonsDoNothingWhileLockedOrAfterGameOver) {
    const char* buttons[] = {UIGameBlockGen::ROTATE_BUTTON, UIGameBlockGen::REGEN_BUTTON, UIGameBlockGen::SPARE_BUTTON};
    // The locked round runs first because it needs a game that is still going, and EndGame leaves
    // none.
    for (bool gameOver : {false, true}) {
        SCOPED_TRACE(gameOver ? "game over" : "locked");
        if (gameOver) {
            EndGame(*session, *engine);
            ASSERT_TRUE(session->gameOver());
        } else {
            session->gameInput()->Lock();
        }
        // Zero counts would lead to the ad and counts of 2 to spending an item, so both ways
        // through a button have to be refused.
        for (const auto& counts : {std::array<int, 3>{0, 0, 0}, std::array<int, 3>{2, 2, 2}}) {
            SetCounts(counts[0], counts[1], counts[2]);
            BlockSet* first = session->generateBlocks[0];
            const int clicks = Clicks();
            const int before = Counts();
            for (const char* name : buttons) Tap(name);
            // Lets an ad that a tap wrongly started pay out, so that it would show up in the
            // counts compared below.
            FinishAd();
            EXPECT_EQ(Clicks(), clicks);
            EXPECT_EQ(Counts(), before);
            EXPECT_FALSE(gen->isRotateMode());
            EXPECT_EQ(session->generateBlocks[0], first);  // no fresh tray
        }
    }
}

TEST_F(ItemButtonsTest, RegenDealsAFreshTrayAndSpendsOne) {
    SetCounts(2, 0, 0);
    // The old pointers are kept for comparison and not followed, since the pieces may be gone
    // after the tap.
    const BlockSet* before[3] = {session->generateBlocks[0], session->generateBlocks[1], session->generateBlocks[2]};
    Tap(UIGameBlockGen::REGEN_BUTTON);
    EXPECT_EQ(user().regen(), 1);
    EXPECT_EQ(gen->txtRegenCount->text, "1");
    // Fails only if all three slots still hold their old pieces; one changed slot is enough to
    // pass.
    EXPECT_FALSE(before[0] == session->generateBlocks[0] && before[1] == session->generateBlocks[1] &&
                 before[2] == session->generateBlocks[2]);
}

TEST_F(ItemButtonsTest, AnAdFaceGrantsTwoItemsOnlyForAWatchedAd) {
    struct Case {
        const char* button;
        ItemType item;
    };
    for (const Case& c : {Case{UIGameBlockGen::ROTATE_BUTTON, ItemType::Rotate},
                          Case{UIGameBlockGen::REGEN_BUTTON, ItemType::Regen},
                          Case{UIGameBlockGen::SPARE_BUTTON, ItemType::Spare}}) {
        SCOPED_TRACE(c.button);
        // Clears what the previous case earned, so the next button is back on its ad face.
        SetCounts(0, 0, 0);
        NextAd(HouseAdNetwork::RewardOutcome::Close);
        Tap(c.button);
        FinishAd();
        EXPECT_EQ(user().GetGameItem(c.item), 0);

        // The closed ad has been used up, so the next one gets time to load before the second tap.
        engine->Advance(HouseAdNetwork::LOAD_DELAY + 0.1);
        NextAd(HouseAdNetwork::RewardOutcome::Reward);
        Tap(c.button);
        FinishAd();
        engine->Advance(5.0);  // the two icons fly to the button
        EXPECT_EQ(user().GetGameItem(c.item), GameManager::AD_ITEM_COUNT);
        // The item type doubles as the container index, so its values have to follow the regen,
        // rotate, spare order.
        EXPECT_TRUE(gen->goItemContainer[static_cast<size_t>(c.item)]->activeSelf());
        engine->Advance(HouseAdNetwork::LOAD_DELAY + 0.1);
    }
}

TEST_F(ItemButtonsTest, AnItemIsCountedAsItsIconLeavesAndShownAsItArrives) {
    SetCounts(0, 0, 0);
    // Grants the items without a button or an ad, so the frames that follow contain just the
    // flight of the icons.
    ASSERT_TRUE(GameCommands(*session).TakeAdItems(ItemType::Regen));
    // Frame by frame: the count shown never runs ahead of the profile, and the first item
    // is the player's before its icon reaches the button.
    bool countedBeforeShown = false;
    for (int frame = 0; frame < 5 * 60; ++frame) {
        Frame();
        // Reading the text as a number works while the count is below 1000; a separator would cut
        // it short.
        const int shown = std::stoi(gen->txtRegenCount->text);
        EXPECT_LE(shown, user().regen()) << "frame " << frame;
        if (user().regen() > 0 && shown == 0) {
            countedBeforeShown = true;
            EXPECT_TRUE(gen->goLockContainer[static_cast<size_t>(ItemType::Regen)]->activeSelf()) << "the ad face stays until then";
        }
    }
    // Proves that the frames between counting and showing really occurred; otherwise the check on
    // the ad face might never have run.
    EXPECT_TRUE(countedBeforeShown);
    EXPECT_EQ(user().regen(), GameManager::AD_ITEM_COUNT);
    EXPECT_EQ(gen->txtRegenCount->text, StringUtil::SplitThousandNumber(GameManager::AD_ITEM_COUNT));
    EXPECT_TRUE(gen->goItemContainer[static_cast<size_t>(ItemType::Regen)]->activeSelf());
    EXPECT_EQ(gen->ShownCount(ItemType::Regen), GameManager::AD_ITEM_COUNT);
}

TEST_F(ItemButtonsTest, HelpBombButtonsAnswerThroughTheirCallbackAfterAnAd) {
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(gen->btnHelpBomb[static_cast<size_t>(i)]->gameObject()->activeSelf());
    // The session offers it (here over the first piece of the tray).
    const int slot = 0;
    // Sets the offer in the game state itself, so the test need not play up to a position that
    // earns it.
    EditGame(*session, [](GameState& s) {
        s.helpOffered = true;
        s.helpBombSlot = 0;
    });
    const auto s = static_cast<size_t>(slot);
    EXPECT_TRUE(gen->btnHelpBomb[s]->gameObject()->activeSelf());
    NextAd(HouseAdNetwork::RewardOutcome::Reward);
    Tap(UIGameBlockGen::HELP_BOMB_BUTTONS[s]);
    FinishAd();
    // The session's answer: the marks hide and the piece of that slot becomes the bomb.
    EXPECT_FALSE(gen->btnHelpBomb[s]->gameObject()->activeSelf());
    EXPECT_TRUE(session->generateBlocks[s]->bombBlock());
    EXPECT_EQ(session->helpCount, 1);
}

TEST_F(ItemButtonsTest, CountsRefreshWhenTheStoreOpenedFromTheGameCloses) {
    SetCounts(0, 0, 0);
    Tap(UIGameBlockGen::STORE_BUTTON);
    EXPECT_TRUE(views->IsOpen("store"));
    // Changes the profile behind the open store without refreshing the game view, so the 2 seen
    // later must come from closing the store.
    user().AddGameItem(ItemType::Spare, 2);
    views->Close("store");
    EXPECT_EQ(gen->txtSpareCount->text, "2");
    EXPECT_FALSE(gen->goSpareLock->activeSelf());
}

}  // namespace
}  // namespace tenfold::testing
