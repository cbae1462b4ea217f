/*
 * Checks delayed calls, step sequences and end-of-frame calls by driving an Engine by hand. Each
 * test registers callbacks, moves game time on with Step or Advance, then reads counters or
 * recorded times. Nothing depends on the real clock, so the frame on which a callback runs can be
 * checked exactly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"

namespace {

using eng::Engine;
using eng::Sequence;

TEST(SchedulerTest, ExecuteAfterFiresOnTheFrameItsTimeIsReached) {
    Engine engine;
    int fired = 0;
    engine.scheduler().ExecuteAfter(nullptr, 1.0f, [&] { ++fired; });
    // 59 frames come to about 0.983 s, just short of the 1 s delay; the next one reaches it.
    for (int i = 0; i < 59; ++i) engine.Step(1.f / 60);
    EXPECT_EQ(fired, 0);
    engine.Step(1.f / 60);
    EXPECT_EQ(fired, 1);
    engine.Advance(2.0);
    EXPECT_EQ(fired, 1);
}

TEST(SchedulerTest, TimerDiesWithItsOwner) {
    Engine engine;
    auto* owner = engine.scene().CreateObject("owner");
    int fired = 0;
    engine.scheduler().ExecuteAfter(owner, 0.5f, [&] { ++fired; });
    engine.Step(0.1f);
    // The owner goes at 0.1 s, well before the 0.5 s timer is due.
    engine.scene().Destroy(owner);
    engine.Advance(1.0);
    EXPECT_EQ(fired, 0);
}

TEST(SchedulerTest, SequenceRunsStepsInOrderWithWaits) {
    Engine engine;
    std::vector<std::pair<int, double>> events;
    Sequence(nullptr)
        .Then([&] { events.push_back({0, engine.time().time}); })
        .Wait(0.5f)
        .Then([&] { events.push_back({1, engine.time().time}); })
        .Wait(0.25f)
        .Then([&] { events.push_back({2, engine.time().time}); })
        .Start(engine);
    ASSERT_EQ(events.size(), 1u);  // steps before the first wait run at once
    engine.Advance(1.0, 0.05f);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_NEAR(events[1].second, 0.5, 1e-4);
    EXPECT_NEAR(events[2].second, 0.75, 1e-4);
}

TEST(SchedulerTest, CancelAndWaitUntil) {
    Engine engine;
    bool ready = false;
    int fired = 0;
    auto handle = engine.scheduler().ExecuteAfter(nullptr, 0.1f, [&] { ++fired; });
    handle.Cancel();
    Sequence(nullptr).WaitUntil([&] { return ready; }).Then([&] { fired += 10; }).Start(engine);
    engine.Advance(0.5);
    // Zero covers both paths: the cancelled timer would have added 1, the waiting sequence 10.
    EXPECT_EQ(fired, 0);
    ready = true;
    engine.Step(0.016f);
    EXPECT_EQ(fired, 10);
}

TEST(SchedulerTest, EndOfFrameCallsRunAfterUpdate) {
    Engine engine;
    int calls = 0;
    engine.scheduler().AtEndOfFrame(nullptr, [&] {
        ++calls;
        // Queued while the end-of-frame calls are running, yet expected in the same frame, hence
        // two calls after one Step.
        engine.scheduler().AtEndOfFrame(nullptr, [&] { ++calls; });
    });
    EXPECT_EQ(calls, 0);
    engine.Step(0.016f);
    EXPECT_EQ(calls, 2);
}

}  // namespace
