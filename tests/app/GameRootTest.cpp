// The session as the application root creates it.
#include "game/SessionFixture.h"

#include "app/AppMain.h"

namespace tenfold::testing {
namespace {

class GameRootTest : public SessionFixture {
protected:
    void TearDown() override {
        SessionFixture::TearDown();
        AppMain::ResetInstance();
    }
};

TEST_F(GameRootTest, GameStartReplacesTheGameWithinTheFrame) {
    eng::GameObject* rootObject = engine.scene().CreateObject("AppMain");
    auto* app = rootObject->AddComponent<AppMain>();
    ASSERT_EQ(AppMain::instance(), app);
    app->GameStart();
    eng::Ref<GameManager> first(GameManager::instance());
    ASSERT_TRUE(first);
    app->GameStart();
    GameManager* second = GameManager::instance();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(first);  // the old session is gone at once
    int games = 0;
    engine.scene().ForEachObject([&](eng::GameObject* o) { games += o->name() == AppMain::IN_GAME_NAME ? 1 : 0; });
    EXPECT_EQ(games, 1);
    // The new game runs with the root's profile and deals its first tray after the entrance.
    engine.Advance(InGameTemplate::ENTRANCE_TIME + 0.2f, kFrame);
    EXPECT_EQ(GameManager::instance(), second);
    EXPECT_TRUE(second->IsPlaying());
    EXPECT_EQ(second->user(), &app->user());
}

}  // namespace
}  // namespace tenfold::testing
