// The view contract (front, dim layer, steps and callbacks, preventClose), the input lock
// the manager holds while views are shown, and the open-view list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/screens/views/ViewManagerFixture.h"

namespace tenfold::testing {
namespace {

using Steps = std::vector<std::string>;
using Names = std::vector<std::string>;

// Checks the contract between the manager and its views: opening moves a view to the front, adds
// its dim layer if it has one, runs its steps and locks the game's input, and closing undoes this
// at once. The lock is a single flag on the current game's input router, so closing one view
// releases it even while another is still shown. The views use no entrance here, which is why
// OnDidOpen comes before onOpen. Lock tests call StartGame first, because without a game there is
// no router to lock.
class ViewManagerTest : public ViewManagerFixture {};

TEST_F(ViewManagerTest, WiringHidesViewsByAwakeShowAndKeepsThemByFieldName) {
    EXPECT_EQ(UIViewManager::instance(), views);
    EXPECT_EQ(views->option.get(), a);
    EXPECT_EQ(views->store.get(), b);
    EXPECT_EQ(views->collectToastMessage.get(), toast);
    EXPECT_EQ(views->Find("store"), b);
    EXPECT_EQ(views->Get<RecordingView>("option"), a);
    EXPECT_EQ(views->Find("lobby"), nullptr);
    EXPECT_FALSE(a->IsOpen());
    EXPECT_TRUE(views->OpenViews().empty());
    ASSERT_NE(views->globalDIM(), nullptr);
    EXPECT_FALSE(views->globalDIM()->activeSelf());

    // A view shown at start, found below the manager without a name of its own.
    auto* shown = engine->scene().CreateObject("Tab", a->gameObject())->AddComponent<RecordingView>();
    shown->awakeShow = true;
    // Hidden on purpose, so that the active state after CollectViews comes from awakeShow and not
    // from how the object was created.
    shown->gameObject()->SetActive(false);
    views->CollectViews();
    EXPECT_TRUE(shown->gameObject()->activeSelf());
    EXPECT_FALSE(views->IsOpen("Tab")) << "its parent view is hidden";
    a->Open();
    // Opening the parent is enough: the tab was active all along, and counts as open once its
    // parent is shown. It is listed under its object's name.
    EXPECT_EQ(views->OpenViews(), (Names{"option", "Tab"}));
}

TEST_F(ViewManagerTest, OpenRunsTheStepsInOrderAndCloseHidesAtOnce) {
    a->Open();
    EXPECT_TRUE(a->IsOpen());
    EXPECT_TRUE(views->IsOpen("option"));
    EXPECT_EQ(a->steps, (Steps{"Init", "OnDidOpen", "onOpen"}));
    a->Close();
    EXPECT_FALSE(a->IsOpen());
    EXPECT_EQ(a->steps, (Steps{"Init", "OnDidOpen", "onOpen", "OnClose", "onClose"}));

    // Closing a hidden view still runs its close steps.
    a->Close();
    // The five steps so far plus OnClose and onClose again.
    EXPECT_EQ(a->steps.size(), 7u);
    EXPECT_EQ(a->steps.back(), "onClose");
}

TEST_F(ViewManagerTest, ADimmedViewHasExactlyOneDimLayerDirectlyBehindIt) {
    a->Open();
    EXPECT_EQ(DimCount(), 0) << "a view without showDim has no dim layer";
    EXPECT_EQ(a->dim(), nullptr);

    // Opening a shown view again must not stack another layer, or the backdrop would grow darker
    // and one Close would leave layers behind.
    for (int i = 0; i < 3; ++i) b->Open();
    ASSERT_EQ(DimCount(), 1);
    eng::GameObject* dim = b->dim();
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->parent(), canvas);
    EXPECT_EQ(dim->siblingIndex(), b->gameObject()->siblingIndex() - 1);
    EXPECT_GT(dim->siblingIndex(), a->gameObject()->siblingIndex());
    auto* image = dim->GetComponent<eng::UIImage>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->color, eng::Color(0.f, 0.f, 0.f, 0.8f));
    // The layer takes the taps that miss its view, so they do not reach the views behind it.
    EXPECT_TRUE(image->raycastTarget);
    auto* rect = dim->GetComponent<eng::RectTransform>();
    ASSERT_NE(rect, nullptr);
    // Anchors at opposite corners with no size difference make the layer fill its parent at any
    // screen size.
    EXPECT_EQ(rect->anchorMin, eng::Vec2(0.f, 0.f));
    EXPECT_EQ(rect->anchorMax, eng::Vec2(1.f, 1.f));
    EXPECT_EQ(rect->sizeDelta, eng::Vec2(0.f, 0.f));

    b->Close();
    EXPECT_EQ(DimCount(), 0);
    EXPECT_EQ(b->dim(), nullptr);
}

TEST_F(ViewManagerTest, ViewBOverViewAAndClosingBUnlocksTheGame) {
    GameInput* input = StartGame();
    a->Open();
    EXPECT_TRUE(input->isInputLock());
    b->Open();
    // Later siblings are drawn on top, so the last child is the front view.
    EXPECT_EQ(canvas->children().back().get(), b->gameObject());
    EXPECT_GT(b->dim()->siblingIndex(), a->gameObject()->siblingIndex());
    EXPECT_EQ(views->OpenViews(), (Names{"option", "store"}));

    b->Close();
    EXPECT_FALSE(input->isInputLock()) << "the lock is one flag, not a count";
    EXPECT_TRUE(a->IsOpen());
    EXPECT_EQ(views->OpenViews(), (Names{"option"}));

    // Opening A again brings it in front.
    b->Open();
    // The first view is still open here. Opening it again moves it behind nothing and to the end
    // of the list, and sets the lock once more.
    a->Open();
    EXPECT_EQ(views->OpenViews(), (Names{"store", "option"}));
    EXPECT_TRUE(input->isInputLock());
}

TEST_F(ViewManagerTest, PreventCloseKeepsTheViewShownWithoutCallbacks) {
    GameInput* input = StartGame();
    b->Open();
    b->SetPreventClose(true);
    b->Close();
    EXPECT_TRUE(b->IsOpen());
    // The last step is still the one from the opening, so a refused Close runs neither OnClose nor
    // onClose.
    EXPECT_EQ(b->steps.back(), "onOpen");
    EXPECT_EQ(DimCount(), 1);
    EXPECT_TRUE(input->isInputLock());

    b->SetPreventClose(false);
    b->Close();
    EXPECT_FALSE(b->IsOpen());
    EXPECT_EQ(b->steps.back(), "onClose");
    EXPECT_FALSE(input->isInputLock());
}

TEST_F(ViewManagerTest, TheCollectionToastNeverTouchesTheLock) {
    GameInput* input = StartGame();
    // Both starting values are needed: from false a stray lock on opening would show, and from
    // true a stray unlock on closing.
    for (bool locked : {false, true}) {
        input->inputLock = locked;
        toast->Open();
        EXPECT_EQ(input->isInputLock(), locked);
        toast->Close();
        EXPECT_EQ(input->isInputLock(), locked);
    }
    EXPECT_EQ(toast->steps, (Steps{"Init", "OnDidOpen", "onOpen", "OnClose", "onClose", "Init", "OnDidOpen", "onOpen",
                                   "OnClose", "onClose"}));
}

TEST_F(ViewManagerTest, WithoutAGameViewsChangeNoLock) {
    // An input router outside any game session.
    auto* stray = engine->scene().CreateObject("Stray")->AddComponent<GameInput>();
    EXPECT_EQ(UIViewManager::CurrentGameInput(), nullptr);
    a->Open();
    EXPECT_FALSE(stray->isInputLock());
    // Set by hand, so that an unlock on Close would be noticed.
    stray->inputLock = true;
    a->Close();
    EXPECT_TRUE(stray->isInputLock());

    // Once the game is gone again, views open and close as before.
    StartGame();
    // The lookup must return null again after the game has gone, not the router of the old
    // session.
    root->DestroyInGame();
    EXPECT_EQ(UIViewManager::CurrentGameInput(), nullptr);
    a->Open();
    a->Close();
    EXPECT_TRUE(stray->isInputLock());
}

TEST_F(ViewManagerTest, ANestedViewFoundOnTheFirstFrameLocksLikeAnyOther) {
    GameInput* input = StartGame();
    auto* tab = engine->scene().CreateObject("Daily", a->gameObject())->AddComponent<RecordingView>();
    engine->Step(1.f / 60.f);  // the manager collects the views below it
    a->Open();
    tab->Open();
    EXPECT_EQ(views->OpenViews(), (Names{"option", "Daily"}));
    // The parent's opening already set the flag. Clearing it by hand shows that the tab's own Open
    // sets it.
    input->UnLock();
    tab->Close();
    tab->Open();
    EXPECT_TRUE(input->isInputLock());
    tab->Close();
    EXPECT_FALSE(input->isInputLock());
}

TEST_F(ViewManagerTest, NamedOpenAndCloseGoThroughTheView) {
    EXPECT_TRUE(views->Open("store"));
    EXPECT_TRUE(views->IsOpen("store"));
    EXPECT_TRUE(views->Close("store"));
    EXPECT_FALSE(views->IsOpen("store"));
    // An unknown name is answered with false, without any view being touched.
    EXPECT_FALSE(views->Open("gameOver"));
    EXPECT_FALSE(views->IsOpen("gameOver"));
}

TEST_F(ViewManagerTest, ADestroyedManagerLetsGoOfItsViews) {
    GameInput* input = StartGame();
    // A view kept alive outside the manager's tree.
    auto* outside = engine->scene().CreateObject("Outside")->AddComponent<RecordingView>();
    // Registering adds the manager's handler to the view's callbacks. This view was not made by
    // AddView, so it has no recorder handlers, and the count of 0 below means that the manager's
    // handler is gone.
    views->Register("reward", outside);
    engine->scene().DestroyImmediate(canvas);
    EXPECT_EQ(UIViewManager::instance(), nullptr);

    outside->Open();
    EXPECT_FALSE(input->isInputLock());
    EXPECT_EQ(outside->onOpen.Count(), 0u);
}

TEST_F(ViewManagerTest, ADestroyedViewTakesItsDimLayerAlong) {
    // A Ref notices that its object was destroyed, while the plain pointer b must not be used
    // after that.
    eng::Ref<RecordingView> view(b);
    b->Open();
    engine->scene().DestroyImmediate(b->gameObject());
    EXPECT_FALSE(view);
    EXPECT_EQ(DimCount(), 0) << "the dim layer goes with its view";
    // The layer has to be gone both right after the destruction and after a frame, so nothing puts
    // it back.
    engine->Step(1.f / 60.f);
    EXPECT_EQ(DimCount(), 0);
}

}  // namespace
}  // namespace tenfold::testing
