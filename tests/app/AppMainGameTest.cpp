// The root with the game's own session template.
#include <gtest/gtest.h>

#include "app/AppMainFixture.h"
#include "game/GameManager.h"
#include "ui/UIViewManager.h"

namespace tenfold::testing {
namespace {

class AppMainGameTest : public AppMainFixture {
protected:
    // The flag has to be set here because SetUp, which runs after the constructor, reads it to
    // decide whether to register the small test template.
    AppMainGameTest() { useTestTemplate = false; }
};

TEST_F(AppMainGameTest, GameStartReplacesALiveSessionWithinTheFrame) {
    AppMain* root = StartRoot();
    ASSERT_TRUE(engine->resources().HasTemplate(AppMain::GAME_TEMPLATE));
    // The screens' manager, handed the root as the main scene hands it.
    engine->scene().CreateObject("UICanvas")->AddComponent<UIViewManager>()->SetAppFlow(root);

    root->CreateGame();
    engine->Advance(1.0);
    GameManager* first = GameManager::instance();
    ASSERT_NE(first, nullptr);
    // A Ref turns false once its object is gone, which a plain pointer could not show.
    eng::Ref<GameManager> firstRef(first);

    root->GameStart();
    // No frame runs between GameStart and these checks, so the swap cannot rely on a destruction
    // put off to the next frame.
    EXPECT_FALSE(firstRef) << "the old session must be gone at once";
    EXPECT_EQ(CountObjectsNamed("InGame"), 1);
    GameManager* second = GameManager::instance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(root->currentSession(), second);
    EXPECT_EQ(UIViewManager::CurrentGameInput(), second->gameInput());

    // Later frames must not bring back the old session or add another one.
    engine->Advance(2.0);
    EXPECT_EQ(CountObjectsNamed("InGame"), 1);
    EXPECT_EQ(GameManager::instance(), second);

    root->DestroyInGame();
    EXPECT_EQ(CountObjectsNamed("InGame"), 0);
    EXPECT_EQ(GameManager::instance(), nullptr);
}

}  // namespace
}  // namespace tenfold::testing
