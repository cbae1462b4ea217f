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

namespace tenfold {
namespace {

// A hold (a line clear, a bomb blast) ends only with its own release, whatever else frees the
// lock meanwhile.
TEST_F(GameInputLockTest, AHoldOutlivesEveryOtherUnlock) {
    struct Case {
        const char* name;
        void (*other)(GameInput&);
    };
    const Case cases[] = {
        {"a view opens and closes", [](GameInput& in) {
             in.Lock();
             in.UnLock();
         }},
        {"a plain unlock", [](GameInput& in) { in.UnLock(); }},
        {"a timed unlock", [](GameInput& in) { in.UnLock(0.1f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        input->Hold();
        c.other(*input);
        Step(0.5f);
        EXPECT_TRUE(input->isInputLock());
        input->Release();
        EXPECT_FALSE(input->isInputLock());
    }
}

TEST_F(GameInputLockTest, HoldsAreCountedAndTouchesWaitForTheLast) {
    input->Hold();  // a bomb's blast
    input->Hold();  // the line clear it starts
    input->Release();
    EXPECT_TRUE(input->isInputLock());
    EXPECT_EQ(input->holds(), 1);
    input->Release();
    EXPECT_FALSE(input->isInputLock());
    // A release with no hold left changes nothing.
    input->Release();
    EXPECT_EQ(input->holds(), 0);
    input->Lock();
    input->Release();
    EXPECT_TRUE(input->isInputLock());
}

}  // namespace
}  // namespace tenfold
