// Items given in a game are the player's on the session's clock, at the moments the rules
// count them, wherever their icons fly and however long they take; the item buttons count
// them up as the icons arrive. The level-up and new-animal popups open on the session's clock
// too, whatever the banners on the screen do. Nothing given is lost when the game is left
// while icons fly.
#include "SessionFixture.h"
#include "GameStateEdit.h"
#include "data/GameConfig.h"

#include "content/StringTable.h"
#include "features/GameItemProvide.h"
#include "features/ItemBoxRules.h"
#include "game/GameReactionEffect.h"
#include "game/GameRules.h"
#include "game/GameSessionView.h"
#include "game/GoalReactionEffect.h"

namespace tenfold::testing {
namespace {

// Item buttons whose icons fly to `dest` (null: nowhere, they arrive where they appear).
class FlightButtons : public RecordingBlockGen {
public:
    eng::GameObject* GetItemObjTransform(ItemType) override { return dest; }
    eng::GameObject* dest = nullptr;
};

class SessionItemsTest : public SessionFixture {
protected:
    void Play() {
        StartGame();
        session->uiBlockGen = &buttons;
        counted.clear();
        heldBack.clear();
    }
    // Leaves the game: the session and its scene go.
    void Leave() {
        engine.scene().Destroy(session->gameObject());
        engine.Step(kFrame);
        session = nullptr;
    }
    // From now on, notes each `item` the profile gains (the end of the frame it came in,
    // from now) and how many items the buttons then leave out of their counts.
    void Watch(ItemType item) {
        watched_ = item;
        had_ = user->GetGameItem(item);
        t0_ = engine.time().time;
        counted.clear();
        heldBack.clear();
    }
    // Steps the engine frame by frame for `seconds`.
    void StepFor(double seconds) {
        for (double t = 0; t < seconds; t += kFrame) {
            engine.Step(kFrame);
            for (; had_ < user->GetGameItem(watched_); ++had_) {
                counted.push_back(engine.time().time - t0_);
                heldBack.push_back(buttons.heldBack);
            }
        }
    }
    // Takes the experience to one point short of `pos` on the bar.
    void ExpJustShortOf(float pos) {
        const int32_t max = user->GetMaxExp();
        int32_t reach = 0;
        while (static_cast<float>(reach) / static_cast<float>(max) < pos) ++reach;
        user->AddExp(reach - 1 - user->exp());
    }
    // The next item box still to come (a failure when none is).
    Item NextItemBox() {
        GameItemProvide* provide = session->itemProvide();
        for (const Item& box : provide->createdData.items) {
            if (provide->IsProvided(box.type) || box.type == ItemBoxKind::CollectFeature || box.type == ItemBoxKind::CollectFeature1) continue;
            return box;
        }
        ADD_FAILURE() << "no item box left";
        return {};
    }
    // A put of a single block that takes the experience past `box`.
    void PutPast(const Item& box, int x, int y) {
        ExpJustShortOf(box.pos);
        SetTray({"1", "1", "1"});
        PutAt(0, x, y);
        EXPECT_TRUE(session->itemProvide()->IsProvided(box.type));
    }
    // A put that takes the profile to the next level.
    void PutToTheNextLevel(int x, int y) {
        user->AddExp(user->GetMaxExp() - 1 - user->exp());
        SetTray({"1", "1", "1"});
        const int level = user->level();
        PutAt(0, x, y);
        EXPECT_EQ(user->level(), level + 1);
    }
    // The time from now until the reward popup opens (frame by frame), or -1 within `limit`.
    double UntilTheRewardPopup(double limit) {
        const size_t opened = rewardView->titles.size();
        for (double t = 0; t < limit; t += kFrame) {
            engine.Step(kFrame);
            if (rewardView->titles.size() > opened) return t + kFrame;
        }
        return -1;
    }

    FlightButtons buttons;
    std::vector<double> counted;
    std::vector<int> heldBack;

private:
    ItemType watched_ = ItemType::Rotate;
    int had_ = 0;
    double t0_ = 0;
};

TEST_F(SessionItemsTest, ABoxsItemsAreThePlayersOnTheSessionsClockWhereverTheirIconsFly) {
    eng::GameObject* farAway = engine.scene().CreateObject("FarAway");
    farAway->SetPosition({0.f, -100.f, 0.f});
    int x = 0;
    for (eng::GameObject* dest : {static_cast<eng::GameObject*>(nullptr), farAway}) {
        SCOPED_TRACE(dest ? "icons flying far" : "icons arriving where they appear");
        Play();
        buttons.dest = dest;
        buttons.increases = 0;
        const Item box = NextItemBox();
        Watch(ItemBoxRules::ItemOf(box.type));
        PutPast(box, x++, 0);
        StepFor(GameRules::BOX_DELAY + GameRules::ITEM_FLIGHT + GameRules::ICON_INTERVAL * 2 + 0.1);

        // Each is counted as its icon starts to fly, one every ICON_INTERVAL.
        ASSERT_EQ(counted.size(), static_cast<size_t>(GameRules::BOX_ICONS));
        for (int i = 0; i < GameRules::BOX_ICONS; ++i) {
            EXPECT_NEAR(counted[static_cast<size_t>(i)], GameRules::BOX_DELAY + GameRules::ITEM_FLIGHT + GameRules::ICON_INTERVAL * i,
                        kFrame * 1.01)
                << i;
        }
        if (dest) {
            // The button leaves them out until each icon gets there.
            EXPECT_EQ(heldBack, (std::vector<int>{1, 2, 3}));
            EXPECT_EQ(buttons.increases, 0);
        } else {
            EXPECT_EQ(heldBack, (std::vector<int>{0, 0, 0})) << "an icon with nowhere to fly shows its item at once";
        }
        StepFor(3.0);
        EXPECT_EQ(counted.size(), static_cast<size_t>(GameRules::BOX_ICONS));
        EXPECT_EQ(buttons.heldBack, 0);
        EXPECT_EQ(buttons.increases, GameRules::BOX_ICONS);
        Leave();
    }
}

TEST_F(SessionItemsTest, TheRewardPopupOpensOnTheSessionsClockWhateverItsBannerShows) {
    AddViews();
    struct Case {
        const char* name;
        bool banners;         // the scene shows banners
        bool replacedHalfway;  // the record's banner takes the level's place halfway
        bool ad;
    };
    int x = 0;
    for (const Case& c : {Case{"the level's banner plays", true, false, true}, Case{"no banner at all", false, false, false},
                          Case{"the record's banner takes its place halfway", true, true, false}}) {
        SCOPED_TRACE(c.name);
        Play();
        if (!c.banners) session->reactionEffect = nullptr;
        PutToTheNextLevel(x++, 0);
        EXPECT_TRUE(session->reactionLockHeld());
        double opened = -1;
        if (c.replacedHalfway) {
            StepFor(GameRules::REACTION_TIME / 2);
            // A banner begun now ends well after the reaction.
            session->view()->OnBestScoreBanner();
            opened = UntilTheRewardPopup(3.0);
            if (opened >= 0) opened += GameRules::REACTION_TIME / 2;
        } else {
            opened = UntilTheRewardPopup(3.0);
        }
        EXPECT_NEAR(opened, GameRules::REACTION_TIME, kFrame * 1.01);
        ASSERT_FALSE(rewardView->titles.empty());
        EXPECT_EQ(rewardView->titles.back(), StringTable::Get(GameManager::LEVEL_UP_TITLE));
        EXPECT_TRUE(views->IsOpen(GameManager::VIEW_REWARD));
        EXPECT_FALSE(session->reactionLockHeld()) << "the popup holds the input now";

        // Its items fly in on the session's clock too.
        Watch(ItemType::Rotate);
        if (c.ad) {
            rewardView->onAdReward();
        } else {
            rewardView->onReward();
        }
        const int count = c.ad ? GameRules::AD_REWARD_ROTATE : GameRules::PLAIN_REWARD_ROTATE;
        StepFor(GameRules::REWARD_DELAY + GameRules::ITEM_FLIGHT + GameRules::ICON_INTERVAL * count + 0.1);
        ASSERT_EQ(counted.size(), static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            EXPECT_NEAR(counted[static_cast<size_t>(i)], GameRules::REWARD_DELAY + GameRules::ITEM_FLIGHT + GameRules::ICON_INTERVAL * i,
                        kFrame * 1.01);
        }
        views->Close(GameManager::VIEW_REWARD);
        Leave();
    }
}

TEST_F(SessionItemsTest, ALaterReactionReplacesTheOneUnderWayAndItsPopup) {
    AddViews();
    Play();
    // One point brings a level and the first animal: the animal's reaction replaces the level's.
    user->SetCumulativeScore(static_cast<uint64_t>(GameConfig::COLLECT_SCORE[0] - 1));
    PutToTheNextLevel(0, 0);
    EXPECT_NEAR(UntilTheRewardPopup(3.0), GameRules::REACTION_TIME, kFrame * 1.01);
    StepFor(2.0);
    ASSERT_EQ(rewardView->titles.size(), 1u) << "one popup, for the later reaction";
    EXPECT_EQ(rewardView->titles[0], StringTable::Get(GameManager::NEW_COLLECT_TITLE));
}

TEST_F(SessionItemsTest, NoRewardViewGivesTheInputBackAsTheReactionEnds) {
    Play();  // no screens
    PutToTheNextLevel(0, 0);
    EXPECT_TRUE(session->gameInput()->isInputLock());
    StepFor(GameRules::REACTION_TIME - 2 * kFrame);
    EXPECT_TRUE(session->gameInput()->isInputLock()) << "held while the reaction goes on";
    StepFor(3 * kFrame);
    EXPECT_FALSE(session->gameInput()->isInputLock());
    EXPECT_FALSE(session->reactionLockHeld());
}

TEST_F(SessionItemsTest, AGameOverUnderTheBannerOpensNoRewardPopup) {
    AddViews();
    Play();
    EditGame(*session, [](GameState& g) { g.tryContinueCount = GameManager::MAX_CONTINUE; });  // no offer left: blocked is over
    // Single holes, one in every line (none is full): (0, 0) and its two neighbours, then the diagonal.
    std::vector<std::pair<int, int>> holes{{0, 0}, {1, 0}, {0, 1}};
    for (int k = 2; k < BOARD_SIZE; ++k) holes.emplace_back(k, k);
    FillAllBut(holes);
    user->AddExp(user->GetMaxExp() - 1 - user->exp());
    SetTray({"1", "o4", "o4"});
    PutAt(0, 0, 0);  // a level, and nothing left that fits
    StepFor(GameRules::REACTION_TIME + 0.5);
    EXPECT_TRUE(session->gameOver());
    EXPECT_TRUE(rewardView->titles.empty());
    EXPECT_FALSE(views->IsOpen(GameManager::VIEW_REWARD));
    EXPECT_FALSE(session->reactionLockHeld());
    EXPECT_TRUE(session->gameInput()->isInputLock()) << "the game over keeps the input";
}

TEST_F(SessionItemsTest, ItemsStillOnTheirWayWhenTheGameIsLeftAreThePlayers) {
    AddViews();
    enum class Way { SessionDestroyed, WindowClosed, ToTheLobby };
    struct Case {
        const char* name;
        bool reward;  // a reward's icons fly (else a box's)
        Way way;
    };
    for (const Case& c : {Case{"a box's icons, the session destroyed", false, Way::SessionDestroyed},
                          Case{"a box's icons, the window closed", false, Way::WindowClosed},
                          Case{"a reward's icons, to the lobby", true, Way::ToTheLobby},
                          Case{"a reward's icons, the window closed", true, Way::WindowClosed}}) {
        SCOPED_TRACE(c.name);
        Play();
        ItemType item = ItemType::Rotate;
        int given = 0;
        if (c.reward) {
            PutToTheNextLevel(0, 0);
            ASSERT_GE(UntilTheRewardPopup(3.0), 0);
            Watch(item);
            rewardView->onAdReward();
            given = GameRules::AD_REWARD_ROTATE;
            StepFor(GameRules::REWARD_DELAY + GameRules::ITEM_FLIGHT + kFrame);  // the first one counted
        } else {
            const Item box = NextItemBox();
            item = ItemBoxRules::ItemOf(box.type);
            Watch(item);
            PutPast(box, 0, 0);
            given = GameRules::BOX_ICONS;
            StepFor(GameRules::BOX_DELAY + 0.05);  // the first icon out, nothing counted
        }
        const int before = user->GetGameItem(item) - static_cast<int>(counted.size());
        ASSERT_LT(static_cast<int>(counted.size()), given) << "all counted before the game was left";
        EXPECT_EQ(session->itemsOnTheirWay(), given - static_cast<int>(counted.size()));
        switch (c.way) {
            case Way::SessionDestroyed:
                engine.scene().Destroy(session->gameObject());
                engine.Step(kFrame);
                break;
            case Way::WindowClosed: engine.scene().Clear(); break;
            case Way::ToTheLobby:
                session->GotoLobby();
                engine.Step(kFrame);
                break;
        }
        EXPECT_EQ(GameManager::instance(), nullptr);
        session = nullptr;
        engine.Advance(3.f, kFrame);
        EXPECT_EQ(user->GetGameItem(item), before + given);
        // In the store too: the profile read back has them.
        EXPECT_EQ(User(engine.prefs()).GetGameItem(item), before + given);
        if (views->IsOpen(GameManager::VIEW_REWARD)) views->Close(GameManager::VIEW_REWARD);
    }
}

}  // namespace
}  // namespace tenfold::testing
