#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "features/BlastBomb.h"

namespace tenfold {
namespace {

TEST(BlastBombTest, ExplosionRunsTheCallbackAndHidesTheFuse) {
    eng::Engine engine;
    eng::GameObject* bombObject = engine.scene().CreateObject("Bomb");
    eng::GameObject* fuse = engine.scene().CreateObject("Tail", bombObject);
    auto* bomb = bombObject->AddComponent<BlastBomb>();
    bomb->tailEffect = fuse;

    int blasts = 0;
    bomb->onBlast = [&blasts] { ++blasts; };
    bomb->Blast();
    EXPECT_EQ(blasts, 1);
    EXPECT_FALSE(fuse->activeSelf());

    // Without a callback, or after the fuse is gone, the explosion is still harmless.
    bomb->onBlast = nullptr;
    engine.scene().DestroyImmediate(fuse);
    EXPECT_NO_THROW(bomb->Blast());
    EXPECT_EQ(blasts, 1);
}

}  // namespace
}  // namespace tenfold
