/*
 * Drives an Animator through engine frames and checks which events fire, at what game time, and
 * what the clips sample. The fixture attaches the component to a scene object and wires two
 * probes: onEvent appends to `fired`, and a clip's sample function writes `sampled`. Tests
 * register clips, start playback, step the engine and then compare the probes with the animator's
 * own state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace {

using namespace eng;

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        animator = engine.scene().CreateObject("anim")->AddComponent<Animator>();
        animator->onEvent = [this](const std::string& name) {
            // Adding 0.5 before the cast rounds instead of truncating, so a summed time of 0.4999
            // still prints as 50.
            fired.push_back(name + "@" + std::to_string(static_cast<int>(engine.time().time * 100 + 0.5)));
        };
    }
    AnimatorClip Clip(const std::string& name, float duration, bool loop, std::vector<AnimatorEvent> events) {
        AnimatorClip c;
        c.name = name;
        c.duration = duration;
        c.loop = loop;
        c.events = std::move(events);
        c.sample = [this](float t) { sampled = t; };
        return c;
    }

    Engine engine;
    Animator* animator = nullptr;
    std::vector<std::string> fired;  // event@time in hundredths of a second
    // Starts outside any clip's time, so reading 0 right after Play proves that Play itself took
    // the first sample.
    float sampled = -1.f;
};

TEST_F(AnimatorTest, EventsFireAtTheirMarkedMoments) {
    // The marks are deliberately out of order; they must still fire by time.
    animator->AddClip(Clip("pop", 1.f, false, {{0.5f, "half"}, {0.f, "begin"}, {1.f, "end"}}));
    int namedCalls = 0;
    animator->SetEventCallback("half", [&namedCalls] { ++namedCalls; });
    ASSERT_TRUE(animator->Play("pop"));
    EXPECT_FLOAT_EQ(sampled, 0.f);
    for (int i = 0; i < 15; ++i) engine.Step(0.1f);
    // The mark at 0 fires in the first Step, not inside Play, hence 10 and not 0. The steps after
    // the end add nothing.
    EXPECT_EQ(fired, (std::vector<std::string>{"begin@10", "half@50", "end@100"}));
    EXPECT_EQ(namedCalls, 1);
    EXPECT_EQ(animator->currentState(), "pop");
    EXPECT_FALSE(animator->isPlaying());
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 1.f);
    EXPECT_FLOAT_EQ(sampled, 1.f);
}

TEST_F(AnimatorTest, LongFramesFireEachEventOncePerPass) {
    // Marks are fractions of the clip: 0.5 of 0.2 s is 0.1 s, so one second crosses 0.1, 0.3, 0.5,
    // 0.7 and 0.9.
    animator->AddClip(Clip("spin", 0.2f, true, {{0.5f, "tick"}}));
    animator->Play("spin");
    engine.Step(1.0f);  // five passes in one frame
    EXPECT_EQ(fired.size(), 5u);
    engine.Step(0.05f);  // 1.05 s: 0.25 into a pass, before the tick
    EXPECT_EQ(fired.size(), 5u);
    EXPECT_NEAR(animator->normalizedTime(), 0.25f, 1e-4);
    engine.Step(0.06f);  // past the tick
    EXPECT_EQ(fired.size(), 6u);

    // A one-shot clip never repeats its events, however long the frame.
    fired.clear();
    animator->AddClip(Clip("once", 0.1f, false, {{0.f, "a"}, {1.f, "b"}}));
    animator->Play("once");
    engine.Step(3.f);
    engine.Step(3.f);
    EXPECT_EQ(fired.size(), 2u);
}

TEST_F(AnimatorTest, SpeedScalesPlayback) {
    struct Case {
        float speed;
        float after;
        float expected;
    };
    const Case cases[] = {{1.f, 0.25f, 0.25f}, {2.f, 0.25f, 0.5f}, {0.5f, 0.5f, 0.25f}, {0.f, 0.5f, 0.f}};
    animator->AddClip(Clip("walk", 1.f, true, {}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        animator->speed = c.speed;
        // Play restarts a clip that is already running. Otherwise the second case would go on from
        // 0.25 and reach 0.75.
        animator->Play("walk");
        engine.Advance(c.after, 0.05f);
        EXPECT_NEAR(animator->normalizedTime(), c.expected, 1e-4);
        EXPECT_NEAR(sampled, c.expected, 1e-4);
    }
}

TEST_F(AnimatorTest, CallbackThatSwitchesClipEndsTheOldPass) {
    animator->AddClip(Clip("first", 1.f, false, {{0.2f, "switch"}, {0.4f, "late"}}));
    animator->AddClip(Clip("second", 1.f, false, {{0.f, "start2"}}));
    animator->SetEventCallback("switch", [this] { animator->Play("second"); });
    animator->Play("first");
    // The switch drops the rest of the old pass, so "late" stays silent, and the new clip's mark
    // at 0 waits for the next frame.
    engine.Step(0.5f);  // crosses both marks of "first" in one frame
    EXPECT_EQ(animator->currentState(), "second");
    engine.Step(0.1f);
    EXPECT_EQ(fired, (std::vector<std::string>{"switch@50", "start2@60"}));
}

TEST_F(AnimatorTest, DefaultStateStartsAndUnknownNamesAreIgnored) {
    animator->AddClip(Clip("idle", 1.f, true, {}));
    animator->defaultState = "idle";
    engine.Step(0.1f);
    EXPECT_TRUE(animator->IsPlaying("idle"));
    EXPECT_FALSE(animator->Play("missing"));
    EXPECT_TRUE(animator->IsPlaying("idle"));
    animator->Stop();
    // The default state does not start again after an explicit Stop.
    engine.Step(0.1f);
    EXPECT_FALSE(animator->isPlaying());
}

}  // namespace
