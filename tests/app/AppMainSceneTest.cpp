// The first scene: the root and the sound manager once, a fresh view manager with every
// registered view on each load.
#include <gtest/gtest.h>

#include "app/AppMainFixture.h"
#include "app/MainScene.h"
#include "content/SoundManager.h"
#include "engine/UI.h"
#include "ui/UIViewManager.h"
#include "ui/ViewController.h"
#include "ui/ViewRegistry.h"

namespace tenfold::testing {
namespace {

class AppMainSceneTest : public AppMainFixture {
protected:
    void SetUp() override {
        AppMainFixture::SetUp();
        // The registry is static and shared by the whole test program, so entries left by others
        // are dropped before this fixture adds its own.
        ViewRegistry::Clear();
        ViewRegistry::Register("gameOver", [this](eng::Scene& scene, eng::GameObject* parent) -> ViewController* {
            ++builds;
            auto* view = scene.CreateObject("GameOver", parent)->AddComponent<ViewController>();
            view->tweenType = TweenType::Popup;
            return view;
        });
        // Registered after gameOver although the manager builds it first; awakeShow makes it the
        // one view here that opens without being asked.
        ViewRegistry::Register("lobby", [](eng::Scene& scene, eng::GameObject* parent) -> ViewController* {
            auto* view = scene.CreateObject("Lobby", parent)->AddComponent<ViewController>();
            view->awakeShow = true;
            return view;
        });
        // A builder may return null: loading must go on, and the name then stays unknown to the
        // manager, so Find gives null.
        ViewRegistry::Register("broken", [](eng::Scene&, eng::GameObject*) -> ViewController* { return nullptr; });
    }
    void TearDown() override {
        // The gameOver builder captures this fixture, so it must leave the static registry before
        // the fixture is destroyed, or a later load would call through a dangling pointer.
        ViewRegistry::Clear();
        AppMainFixture::TearDown();
    }
    int builds = 0;
};

TEST_F(AppMainSceneTest, TheFirstSceneHoldsTheRootTheSoundAndTheRegisteredViews) {
    UIViewManager* views = LoadMainScene(*engine);
    ASSERT_NE(views, nullptr);
    ASSERT_NE(AppMain::instance(), nullptr);
    ASSERT_NE(SoundManager::instance(), nullptr);
    EXPECT_NE(views->gameObject()->GetComponent<eng::Canvas>(), nullptr);

    ASSERT_NE(views->gameOver.get(), nullptr);
    ASSERT_NE(views->lobby.get(), nullptr);
    EXPECT_EQ(views->gameOver->gameObject()->parent(), views->gameObject());
    EXPECT_EQ(views->Find("broken"), nullptr);
    // Views are built in the order of the manager's fields, whatever the registration order.
    EXPECT_LT(views->lobby->gameObject()->siblingIndex(), views->gameOver->gameObject()->siblingIndex());
    engine->Step(1.f / 60.f);
    EXPECT_EQ(views->OpenViews(), std::vector<std::string>{"lobby"});
    // The fade image stays above the views.
    EXPECT_EQ(views->gameObject()->children().back().get(), views->globalDIM());
}

TEST_F(AppMainSceneTest, ReloadingBuildsNewViewsAndKeepsTheSingleServices) {
    UIViewManager* first = LoadMainScene(*engine);
    engine->Step(1.f / 60.f);
    AppMain* root = AppMain::instance();
    SoundManager* sound = SoundManager::instance();
    // A Ref turns false once its object is destroyed, which a raw pointer cannot show. `first`
    // must not be used after the reload below.
    eng::Ref<ViewController> oldView(first->gameOver.get());

    engine->scene().LoadScene();
    engine->Step(1.f / 60.f);

    EXPECT_FALSE(oldView);
    UIViewManager* second = UIViewManager::instance();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->gameOver.get(), nullptr);
    // The counter goes up once per run of the gameOver builder: 1 for LoadMainScene, 2 after the
    // reload. A view carried over would leave it at 1.
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(AppMain::instance(), root);
    EXPECT_EQ(SoundManager::instance(), sound);
    EXPECT_EQ(CountObjectsNamed("AppMain"), 1);
    EXPECT_EQ(CountObjectsNamed("SoundManager"), 1);
    EXPECT_EQ(CountObjectsNamed("UICanvas"), 1);
}

}  // namespace
}  // namespace tenfold::testing
