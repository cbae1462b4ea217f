// The collection screen: card progress and receive rules, the new mark, the badge, and the
// toast's timing.
#include <string>
#include <vector>

#include "data/CurrentPrefs.h"
#include "data/User.h"
#include "engine/UI.h"
#include "engine/UISystem.h"
#include "engine/UIWidgets.h"
#include "ui/IButtonBadge.h"
#include "ui/UICollect.h"
#include "ui/UICollectButtonBadge.h"
#include "ui/UICollectCell.h"
#include "content/GameResLoader.h"
#include "ui/UICollectToastMessage.h"
#include "ui/UIViewManager.h"
#include "ui/ViewRegistry.h"
#include "app/ViewSceneFixture.h"
#include "app/ads/HouseAdNetwork.h"
#include "engine/Scene.h"
#include "engine/ScrollRect.h"

namespace tenfold::testing {
namespace {

// Each test calls `StartScene` first, because `root`, `collect` and `toast` are null until it has
// run. Cards are then reached through `Card`, and `OpenCollect` opens the screen and runs one
// frame, so checks made after it see the refreshed cards.
class CollectTest : public ViewSceneFixture {
protected:
    void SetUp() override {
        ViewSceneFixture::SetUp();
        engine->ui().SetScreenSize({1080.f, 1920.f});
        // `{0}` takes the feature's goal: 5 gives "Watch 5 ads" and 1000 gives "Score 1,000 in
        // total". Feature 2 alone has a name and a description here, so the name and bubble checks
        // use that card.
        StringTable::Parsing(R"([{"id":"collect_ad_get","value":"Watch {0} ads"},
            {"id":"collect_score_get","value":"Score {0} in total"},{"id":"collect_2","value":"Bunny"},
            {"id":"collect_2_desc","value":"Clears a cross."}])");
        // Registration has to follow the base `SetUp`, which empties the registry, and come before
        // `StartViews`, which builds just the views registered by then.
        UICollect::Register();
        UICollectToastMessage::Register();
    }
    void TearDown() override {
        // Badge factories are kept by `IButtonBadge`, not by `ViewRegistry`, so this one is
        // removed by its own key.
        IButtonBadge::UnregisterFactory(IButtonBadge::COLLECT);
        ViewSceneFixture::TearDown();
    }

    // The root must exist before `StartViews`, which passes `AppMain::instance()` to the view
    // manager. The two views are then looked up under the names they are registered with.
    void StartScene() {
        root = StartRoot();
        StartViews();
        collect = views->Get<UICollect>("collect");
        toast = views->Get<UICollectToastMessage>("collectToastMessage");
        Frame();
    }
    void OpenCollect() {
        views->Open("collect");
        Frame();
    }
    // Features are numbered from 1. The number must belong to a card, as the expectation records a
    // failure without returning and the pointer is then dereferenced.
    UICollectCell& Card(int feature) {
        UICollectCell* cell = collect->Cell(feature);
        EXPECT_NE(cell, nullptr);
        return *cell;
    }
    // Clears the stored mark that a card has been seen, so that its new mark can show again. The
    // preferences outlive a closed screen, so a test that loops over cases needs this between
    // them.
    void ResetCards() {
        for (int f = 1; f <= COLLECT_FEATURE_COUNT; ++f) CurrentPrefs().SetInt(UICollectCell::CheckedKey(f), 0);
    }

    AppMain* root = nullptr;
    UICollect* collect = nullptr;
    UICollectToastMessage* toast = nullptr;
};

// Scrolled to its end, the list's last row stands clear of the ad strip along the screen's
// bottom edge, on a tall phone, a short one and a wide window.
TEST_F(CollectTest, TheLastRowScrollsClearOfTheAdStrip) {
    HouseAdNetwork ads(engine.get());
    ads.CreateBanner("banner", eng::Color{0.f, 0.f, 0.f, 1.f});
    ads.ShowBanner("banner");
    StartScene();
    OpenCollect();
    engine->Advance(1.0);  // the screen's entrance plays out
    for (const eng::Vec2 screen : {eng::Vec2{1080.f, 1920.f}, eng::Vec2{1080.f, 2340.f}, eng::Vec2{1600.f, 1000.f}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(screen.x)) + "x" + std::to_string(static_cast<int>(screen.y)));
        engine->ui().SetScreenSize(screen);
        // The new size and the scroll position are both set before the frame, so the rectangles
        // read after it belong to this screen.
        collect->scrollRect->SetVerticalNormalizedPosition(0.f);  // the end of the list
        Frame();
        eng::GameObject* strip = engine->scene().Find(std::string(HouseAdNetwork::BANNER_VIEW) + ".strip");
        ASSERT_NE(strip, nullptr);
        const float stripTop = strip->GetComponent<eng::RectTransform>()->GetWorldRect().yMin();  // y down
        // Proves that the strip is really on the screen; a strip below the bottom edge would let
        // the card checks pass without meaning anything.
        EXPECT_LT(stripTop, screen.y);
        for (const int feature : {COLLECT_FEATURE_COUNT - 1, COLLECT_FEATURE_COUNT}) {
            const eng::Rect card = Card(feature).gameObject()->GetComponent<eng::RectTransform>()->GetWorldRect();
            // With y growing downward, `yMax` is the card's bottom edge, and it may touch the
            // strip's top but not pass it.
            EXPECT_LE(card.yMax(), stripTop) << "card " << feature;
        }
    }
}

TEST_F(CollectTest, AdFeatureCardFollowsTheAdsWatched) {
    const struct {
        int watched;
        const char* progress;
        float fill;
        bool receivable;
    } cases[] = {{3, "3 / 5", 0.6f, false}, {7, "5 / 5", 1.4f, true}};
    StartScene();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.watched);
        ResetCards();
        root->user().SetViewAd(c.watched);
        OpenCollect();
        UICollectCell& card = Card(2);
        EXPECT_EQ(card.txtAcquisitionValue->text, "Watch 5 ads");
        EXPECT_EQ(card.txtProgressValue->text, c.progress);
        EXPECT_FLOAT_EQ(card.imgProgressFill->fillAmount, std::min(c.fill, 1.f));
        EXPECT_TRUE(card.imgViewAd->activeSelf());
        EXPECT_EQ(card.btnReceive->activeSelf(), c.receivable);
        EXPECT_EQ(card.cardEffect->activeSelf(), c.receivable);
        EXPECT_EQ(card.progressBar()->activeSelf(), !c.receivable);
        EXPECT_EQ(card.newMark->activeSelf(), c.receivable);
        EXPECT_EQ(card.txtName->text, "");  // not collected yet
        // The new mark shows only once.
        collect->Close();
        OpenCollect();
        EXPECT_FALSE(Card(2).newMark->activeSelf());
        collect->Close();
    }
}

TEST_F(CollectTest, ReceivingAnAdFeatureCollectsItWithoutAnotherNewMark) {
    StartScene();
    root->user().SetViewAd(7);
    OpenCollect();
    UICollectCell& card = Card(2);
    ASSERT_TRUE(card.btnReceive->activeSelf());
    // Finds the button by name and raises its click instead of calling the handler, so the wiring
    // between button and card is tested too.
    eng::GameObject* button = canvas->Find(UICollectCell::ReceiveButtonName(2));
    ASSERT_NE(button, nullptr);
    button->GetComponent<eng::Button>()->onClick.Raise();
    EXPECT_TRUE(root->user().collect.Has(CollectFeatureType::Feature2));
    EXPECT_FALSE(card.btnReceive->activeSelf());
    EXPECT_FALSE(card.newMark->activeSelf());
    EXPECT_TRUE(card.receiveEffect->activeSelf());
    EXPECT_EQ(card.txtName->text, "Bunny");
    EXPECT_EQ(card.imgBG->sprite, card.spBG[0]);
    // The first opening used up the new mark; collecting the feature must not bring it back on the
    // next one.
    collect->Close();
    OpenCollect();
    EXPECT_FALSE(Card(2).newMark->activeSelf());
}

TEST_F(CollectTest, ScoreFeatureCardShowsWholePercent) {
    const struct {
        uint64_t score;
        const char* progress;
        bool barShown;
    } cases[] = {{450, "45 %", true}, {290, "29 %", true}, {999, "99 %", true}, {1000, "100 %", false},
                 {5000, "100 %", false}};
    StartScene();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        root->user().SetCumulativeScore(c.score);
        OpenCollect();
        UICollectCell& card = Card(1);  // 1000 in total
        EXPECT_EQ(card.txtProgressValue->text, c.progress);
        EXPECT_EQ(card.progressBar()->activeSelf(), c.barShown);
        EXPECT_FALSE(card.imgViewAd->activeSelf());
        EXPECT_FALSE(card.btnReceive->activeSelf());
        EXPECT_EQ(card.txtAcquisitionValue->text, "Score 1,000 in total");
        collect->Close();
    }
}

TEST_F(CollectTest, InfoBubbleOpensOverTheDimAndClosesWithIt) {
    StartScene();
    OpenCollect();
    UICollectCell& card = Card(2);
    EXPECT_FALSE(card.bubble()->activeSelf());
    card.OnClickInfo();
    EXPECT_TRUE(card.bubble()->activeSelf());
    EXPECT_TRUE(collect->uiDim->activeSelf());
    EXPECT_EQ(card.txtBubbleMsg->text, "Clears a cross.");
    // The bubble is active at once but needs time to grow; by 0.3 s it must have reached full
    // scale.
    engine->Advance(0.3);
    EXPECT_FLOAT_EQ(card.bubble()->localScale().x, 1.f);
    canvas->Find(UICollect::DIM_BUTTON)->GetComponent<eng::Button>()->onClick.Raise();
    EXPECT_FALSE(card.bubble()->activeSelf());
    EXPECT_FALSE(collect->uiDim->activeSelf());
}

TEST_F(CollectTest, BadgeHidesWhenTheCollectionOpensUnlessAnAdFeatureWaits) {
    StartScene();
    eng::GameObject* badgeObject = engine->scene().CreateObject("Badge");
    IButtonBadge* badge = IButtonBadge::Attach(IButtonBadge::COLLECT, *badgeObject);
    ASSERT_NE(dynamic_cast<UICollectButtonBadge*>(badge), nullptr);
    // `Init` comes before the profile changes below, because the badge has to be listening when
    // they happen.
    badge->Init();
    EXPECT_FALSE(badgeObject->activeSelf());  // nothing owned, nothing seen

    root->user().collect.Add(CollectFeatureType::Feature1);  // a score feature arrives
    EXPECT_TRUE(badgeObject->activeSelf());
    OpenCollect();
    EXPECT_FALSE(badgeObject->activeSelf());
    collect->Close();
    EXPECT_FALSE(badgeObject->activeSelf());

    root->user().SetViewAd(5);  // an ad feature becomes ready
    EXPECT_TRUE(badgeObject->activeSelf());
    OpenCollect();
    EXPECT_TRUE(badgeObject->activeSelf());  // still waiting to be received
    // One feature is owned and one is ready by now, and opening the screen has stored 2. The badge
    // stays up even so, because the ready one has not been taken.
    EXPECT_EQ(CurrentPrefs().GetInt(UICollectButtonBadge::KEY_BADGE_COUNT, 0), 2);
    Card(2).OnClickReceiveBtn();
    collect->Close();
    EXPECT_FALSE(badgeObject->activeSelf());
}

TEST_F(CollectTest, ABadgeThatNeverWokeStopsListeningToTheProfileWhenDestroyed) {
    // The pause popup's badge: set up while its popup is hidden, destroyed with the game
    // screen without ever waking. The profile outlives it and must not call into it.
    StartScene();
    // The views may listen to the profile as well, so the counts are taken after the scene is up
    // and compared as a baseline, not with zero.
    const size_t adListeners = root->user().onUpdateViewAD.Count();
    const size_t collectListeners = root->user().collect.onAddedCollect.Count();
    eng::GameObject* popup = engine->scene().CreateObject("HiddenPopup");
    popup->SetActive(false);
    eng::GameObject* badgeObject = engine->scene().CreateObject("Badge", popup);
    IButtonBadge* badge = IButtonBadge::Attach(IButtonBadge::COLLECT, *badgeObject);
    ASSERT_NE(badge, nullptr);
    badge->Init();
    // Without this, the equality after the destruction would also hold for a badge that had never
    // subscribed.
    EXPECT_GT(root->user().onUpdateViewAD.Count(), adListeners);

    // Destroying the popup takes its child badge with it. The counts are read one frame later, by
    // which time the badge must have unsubscribed.
    engine->scene().Destroy(popup);
    Frame();
    EXPECT_EQ(root->user().onUpdateViewAD.Count(), adListeners);
    EXPECT_EQ(root->user().collect.onAddedCollect.Count(), collectListeners);
    root->user().SetViewAd(5);  // an ad watched later reaches no freed badge
    root->user().collect.Add(CollectFeatureType::Feature1);
}

TEST_F(CollectTest, ToastSlidesInStaysAndClosesAfterFourAndAHalfSeconds) {
    // The second pass taps the toast once it has slid in: the tap opens the collection, yet the
    // toast must keep to the same closing time.
    for (bool tapped : {false, true}) {
        SCOPED_TRACE(tapped);
        StartScene();
        const float rest = toast->orgPos;
        toast->Open();
        EXPECT_FLOAT_EQ(toast->PanelY(), UICollectToastMessage::HIDDEN_Y);
        engine->Advance(0.55);
        EXPECT_NEAR(toast->PanelY(), rest, 0.5f);
        if (tapped) {
            canvas->Find(UICollectToastMessage::BUTTON)->GetComponent<eng::Button>()->onClick.Raise();
            EXPECT_TRUE(collect->IsOpen());
        }
        engine->Advance(2.4);  // 2.95 s
        EXPECT_NEAR(toast->PanelY(), rest, 0.5f);
        EXPECT_TRUE(toast->IsOpen());
        engine->Advance(1.5);  // 4.45 s
        EXPECT_TRUE(toast->IsOpen());
        // Brings the clock to 0.55 + 2.4 + 1.5 + 0.1 = 4.55 s, just past the closing time.
        engine->Advance(0.1);
        EXPECT_FALSE(toast->IsOpen());
        // The canvas goes with its views, so the next pass builds a new toast and starts from a
        // clean timeline.
        engine->scene().Destroy(canvas);
        Frame();
    }
}

TEST_F(CollectTest, ToastShowsTheAnimalItAnnounces) {
    StartScene();
    // The test never opens the toast itself; the change in the profile's ad count does.
    root->user().SetViewAd(5);  // the Bunny (feature 2) is ready to be taken
    ASSERT_TRUE(toast->IsOpen());
    EXPECT_EQ(toast->imgAnimal->sprite, GameResLoader::CollectAnimalPath(true, 2));
    // Five seconds outlast the toast's 4.5, so the second `IsOpen` check proves a new opening and
    // not the first toast still showing.
    engine->Advance(5.0);
    root->user().SetViewAd(15);  // then the Kitten (feature 4)
    ASSERT_TRUE(toast->IsOpen());
    EXPECT_EQ(toast->imgAnimal->sprite, GameResLoader::CollectAnimalPath(true, 4));
}

}  // namespace
}  // namespace tenfold::testing
