// The input router's lock and its timed unlock: a timer set for one holder must not lift a
// lock that another holder took in the meantime.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "pieces/GameInput.h"

namespace tenfold {
namespace {

class GameInputLockTest : public ::testing::Test {
protected:
    void Step(float seconds) { engine.Advance(seconds, 1.f / 60.f); }

    eng::Engine engine;
    GameInput* input = engine.scene().CreateObject("GameInput")->AddComponent<GameInput>();
};

TEST_F(GameInputLockTest, ATimedUnlockLiftsTheLockItWasAskedFor) {
    input->Lock();
    input->UnLock(1.f);
    Step(0.9f);
    EXPECT_TRUE(input->isInputLock());
    Step(0.2f);
    EXPECT_FALSE(input->isInputLock());
}

TEST_F(GameInputLockTest, ALockTakenAfterATimedUnlockOutlivesTheTimer) {
    struct Case {
        const char* name;
        float lockAt;  // seconds after the timed unlock was asked for
    };
    const Case cases[] = {{"at once", 0.f}, {"after the input was freed in between", 0.5f}, {"just before the timer", 0.95f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        input->Lock();
        input->UnLock(1.f);
        // A view closing frees the input before the timer runs out.
        input->UnLock();
        Step(c.lockAt);
        input->Lock();  // a line clear begins
        Step(2.f);
        EXPECT_TRUE(input->isInputLock()) << "the earlier timer lifted the line clear's lock";
        input->UnLock();  // the clear ends
        EXPECT_FALSE(input->isInputLock());
    }
}

TEST_F(GameInputLockTest, TheLatestTimedUnlockWins) {
    input->Lock();
    input->UnLock(0.5f);
    input->UnLock(1.5f);
    Step(1.f);
    EXPECT_TRUE(input->isInputLock());
    Step(0.6f);
    EXPECT_FALSE(input->isInputLock());
}

}  // namespace
}  // namespace tenfold
