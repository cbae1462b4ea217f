/*
 * Checks the timing and end values of single tweens by starting them on an object, advancing the
 * engine by a known time and reading the result back. Values on the way are compared with a small
 * tolerance because time adds up frame by frame, while end values are mostly compared exactly. The
 * settings are chained on the handle before the first update, and the same handle is later asked
 * for its state, even after the tween has ended. Many tests use a linear curve so that the
 * expected value follows directly from the share of time that has passed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Tween.h"

namespace {

using namespace eng;

// For tests that need exactly one update.
constexpr float kFrame = 1.f / 60.f;

class TweenTest : public ::testing::Test {
protected:
    Engine engine;
    // Initialised after the engine, which must exist to create it.
    GameObject* obj = engine.scene().CreateObject("obj");
};

TEST_F(TweenTest, MoveFollowsTheDefaultCurveAndEndsExactly) {
    obj->SetLocalPosition({1.f, 1.f, 0.f});
    std::vector<std::string> calls;
    auto t = tween::Move(obj, {3.f, -1.f, 0.5f}, 0.4f)
                 ->OnComplete([&] { calls.push_back("complete"); })
                 ->OnKill([&] { calls.push_back("kill"); });
    EXPECT_EQ(t->ease(), Ease::OutQuad);
    EXPECT_EQ(engine.tweens().ActiveCount(), 1u);

    engine.Advance(0.2);  // half way in time: three quarters of the way with out-quad
    // Out-quad at half time is 1 - (1 - 0.5)^2 = 0.75, so x is 1 + 1.5 = 2.5 and y is 1 - 1.5 =
    // -0.5.
    EXPECT_NEAR(obj->localPosition().x, 1.f + 2.f * 0.75f, 1e-4f);
    EXPECT_NEAR(obj->localPosition().y, 1.f - 2.f * 0.75f, 1e-4f);
    EXPECT_TRUE(t->IsPlaying());
    EXPECT_NEAR(t->Elapsed(), 0.2f, 1e-4f);

    engine.Advance(0.2);
    // Exact equality requires the last update to land on the given value, without a rounding rest
    // from the interpolation.
    EXPECT_EQ(obj->localPosition(), Vec3(3.f, -1.f, 0.5f));
    // Completion is reported before the kill, and a tween that ends by itself reports both.
    EXPECT_EQ(calls, (std::vector<std::string>{"complete", "kill"}));
    EXPECT_FALSE(t->IsActive());
    EXPECT_TRUE(t->IsComplete());
    EXPECT_EQ(engine.tweens().ActiveCount(), 0u);

    engine.Advance(0.5);  // nothing more happens
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(TweenTest, TransformHelpersReachTheirEndValues) {
    GameObject* parent = engine.scene().CreateObject("parent");
    // The offset parent tells local from world space: for MoveWorld to end at world x 1, the local
    // x has to become -9.
    parent->SetLocalPosition({10.f, 0.f, 0.f});
    struct Case {
        const char* name;
        std::function<TweenPtr(GameObject*)> start;
        // Every reader returns a Vec3 so that one comparison serves all cases; the rotation case
        // puts its angle into x.
        std::function<Vec3(GameObject*)> read;
        Vec3 expected;
    } cases[] = {
        {"Move", [](GameObject* o) { return tween::Move(o, {1.f, 2.f, 3.f}, 0.3f); },
         [](GameObject* o) { return o->localPosition(); }, {1.f, 2.f, 3.f}},
        {"MoveWorld", [](GameObject* o) { return tween::MoveWorld(o, {1.f, 2.f, 0.f}, 0.3f); },
         [](GameObject* o) { return o->position(); }, {1.f, 2.f, 0.f}},
        {"MoveX", [](GameObject* o) { return tween::MoveX(o, -4.f, 0.3f); },
         [](GameObject* o) { return o->localPosition(); }, {-4.f, 5.f, 0.f}},
        {"MoveY", [](GameObject* o) { return tween::MoveY(o, -4.f, 0.3f); },
         [](GameObject* o) { return o->localPosition(); }, {0.f, -4.f, 0.f}},
        {"Scale", [](GameObject* o) { return tween::Scale(o, 1.07f, 0.3f); },
         [](GameObject* o) { return o->localScale(); }, {1.07f, 1.07f, 1.07f}},
        {"ScaleVec3", [](GameObject* o) { return tween::Scale(o, Vec3{0.5f, 2.f, 1.f}, 0.3f); },
         [](GameObject* o) { return o->localScale(); }, {0.5f, 2.f, 1.f}},
        {"Rotate", [](GameObject* o) { return tween::Rotate(o, 90.f, 0.3f); },
         [](GameObject* o) { return Vec3{o->localRotation(), 0.f, 0.f}; }, {90.f, 0.f, 0.f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* o = engine.scene().CreateObject(c.name, parent);
        // A y other than zero shows that MoveX leaves y alone, ending at (-4, 5, 0), while MoveY
        // replaces it.
        o->SetLocalPosition({0.f, 5.f, 0.f});
        auto t = c.start(o);
        engine.Advance(0.1);
        // After a third of the time the end must not be reached yet, which rules out a helper that
        // simply sets the value.
        EXPECT_NE(c.read(o), c.expected);
        engine.Advance(0.2);
        EXPECT_EQ(c.read(o), c.expected);
        EXPECT_TRUE(t->IsComplete());
    }
}

TEST_F(TweenTest, GenericValuesAndCounter) {
    float f = 2.f;
    Color color = Color::White();
    Vec3 v{0.f, 0.f, 0.f};
    int n = 0;
    // The object is only the tween's target here; the animated values live in locals, which the
    // getters and setters reach by reference.
    tween::To(obj, [&] { return f; }, [&](float x) { f = x; }, 0.25f, 0.5f)->SetEase(Ease::Linear);
    tween::To(obj, [&] { return color; }, [&](Color c) { color = c; }, Color(0.2f, 0.4f, 0.6f, 0.f), 0.5f);
    tween::To(obj, [&] { return v; }, [&](Vec3 x) { v = x; }, Vec3(1.f, 1.f, 1.f), 0.5f);
    tween::To(obj, [&] { return n; }, [&](int x) { n = x; }, 7, 0.5f)->SetEase(Ease::Linear);

    engine.Advance(0.3);
    // At 0.3 of 0.5 s, 60% of the way from 2 to 0.25 is 2 - 1.05 = 0.95.
    EXPECT_NEAR(f, 0.95f, 1e-4f);
    EXPECT_EQ(n, 4);  // 4.2 rounds to 4
    engine.Advance(0.2);
    EXPECT_EQ(f, 0.25f);
    EXPECT_EQ(color, Color(0.2f, 0.4f, 0.6f, 0.f));
    EXPECT_EQ(v, Vec3(1.f, 1.f, 1.f));
    EXPECT_EQ(n, 7);

    // The counter starts from its own number and reports every update.
    std::vector<int> shown;
    tween::Count(obj, 10, 130, 1.f, [&](int value) { shown.push_back(value); })->SetEase(Ease::Linear);
    engine.Advance(0.5);
    ASSERT_FALSE(shown.empty());
    // Half way from 10 to 130 is 70; the tolerance of 1 allows for rounding to a whole number.
    EXPECT_NEAR(shown.back(), 70, 1);
    engine.Advance(0.5);
    EXPECT_EQ(shown.back(), 130);
    // A counter on screen must not step backwards; equal neighbours are allowed because rounding
    // can repeat a number.
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_GE(shown[i], shown[i - 1]);
    EXPECT_GE(shown.front(), 10);
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsReadAfterIt) {
    obj->SetLocalPosition({0.f, 0.f, 0.f});
    bool started = false;
    auto t = tween::MoveX(obj, 1.f, 0.2f)->SetDelay(0.5f)->SetEase(Ease::Linear)->OnStart([&] { started = true; });
    engine.Advance(0.4);
    EXPECT_EQ(obj->localPosition().x, 0.f);
    EXPECT_FALSE(started);
    // Elapsed time leaves the delay out, so it is still zero after 0.4 s.
    EXPECT_EQ(t->Elapsed(), 0.f);
    obj->SetLocalPosition({-1.f, 0.f, 0.f});  // moved meanwhile: the tween starts from here
    engine.Advance(0.2);
    EXPECT_TRUE(started);
    // At 0.6 s the tween is 0.1 s into its 0.2 s, half way from -1 to 1, which is 0. Had the start
    // been read at creation, x would be 0.5.
    EXPECT_NEAR(obj->localPosition().x, 0.f, 1e-3f);
    engine.Advance(0.1);
    EXPECT_EQ(obj->localPosition().x, 1.f);
    EXPECT_FALSE(t->IsActive());
}

TEST_F(TweenTest, LoopTypes) {
    struct Case {
        const char* name;
        LoopType type;
        int loops;
        float atOneAndAHalf;  // value after 1.5 loops
        float atEnd;
    } cases[] = {
        {"restart", LoopType::Restart, 3, 0.5f, 1.f},
        {"yoyo", LoopType::Yoyo, 2, 0.5f, 0.f},
        {"yoyo odd", LoopType::Yoyo, 3, 0.5f, 1.f},
        {"incremental", LoopType::Incremental, 3, 1.5f, 3.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        float value = 0.f;
        int steps = 0;
        int completes = 0;
        auto t = tween::To(obj, [&] { return value; }, [&](float x) { value = x; }, 1.f, 1.f)
                     ->SetEase(Ease::Linear)
                     ->SetLoops(c.loops, c.type)
                     ->OnStepComplete([&] { ++steps; })
                     ->OnComplete([&] { ++completes; });
        // Duration covers all loops by default; with false it is the length of one loop.
        EXPECT_EQ(t->Duration(), static_cast<float>(c.loops));
        EXPECT_EQ(t->Duration(false), 1.f);
        engine.Advance(1.5, 0.05f);
        EXPECT_NEAR(value, c.atOneAndAHalf, 1e-4f);
        EXPECT_EQ(steps, 1);
        EXPECT_EQ(t->CompletedLoops(), 1);
        // With false, elapsed time counts within the current loop: 1.5 s is one finished loop plus
        // 0.5 s.
        EXPECT_NEAR(t->Elapsed(false), 0.5f, 1e-4f);
        engine.Advance(c.loops - 1.5, 0.05f);
        EXPECT_EQ(value, c.atEnd);
        // The last loop reports its step as well, in addition to the single completion.
        EXPECT_EQ(steps, c.loops);
        EXPECT_EQ(completes, 1);
        EXPECT_FALSE(t->IsActive());
    }
}

TEST_F(TweenTest, EndlessLoopsRunUntilCompletedOrKilled) {
    struct Case {
        LoopType type;
        float afterComplete;
    } cases[] = {{LoopType::Restart, 1.f}, {LoopType::Yoyo, 0.f}};
    for (const auto& c : cases) {
        float value = 0.f;
        int completes = 0;
        auto t = tween::To(obj, [&] { return value; }, [&](float x) { value = x; }, 1.f, 0.25f)
                     ->SetLoops(-1, c.type)
                     ->OnComplete([&] { ++completes; });
        EXPECT_TRUE(std::isinf(t->Duration()));
        // 5.1 s / 0.25 s is 20.4, so twenty loops are done and the next is 40% through.
        engine.Advance(5.1);  // into loop 21, which plays forwards for yoyo too
        EXPECT_TRUE(t->IsPlaying());
        EXPECT_EQ(t->CompletedLoops(), 20);
        t->Complete();
        // Completing an endless yoyo ends it back at its start value, even from a loop that is
        // playing forwards.
        EXPECT_EQ(value, c.afterComplete);
        EXPECT_EQ(completes, 1);
        EXPECT_FALSE(t->IsActive());
    }
}

TEST_F(TweenTest, RelativeAndFrom) {
    obj->SetLocalPosition({1.f, 1.f, 0.f});
    tween::Move(obj, {2.f, 0.f, 0.f}, 0.2f)->SetRelative();
    engine.Advance(0.2);
    // The given vector is an offset here: (1, 1, 0) plus (2, 0, 0).
    EXPECT_EQ(obj->localPosition(), Vec3(3.f, 1.f, 0.f));

    // From: jumps to the given value at once and plays back to where it was.
    tween::Scale(obj, 0.85f, 0.4f)->From()->SetEase(Ease::OutBounce);
    // Read without advancing, because From applies its start value during the call itself.
    EXPECT_EQ(obj->localScale(), Vec3(0.85f, 0.85f, 0.85f));
    engine.Advance(0.4);
    EXPECT_EQ(obj->localScale(), Vec3::One());

    // Relative from: starts at the current value plus the offset.
    tween::MoveY(obj, -1.f, 0.2f)->SetRelative()->From();
    // The current y of 1 plus the offset of -1 gives 0; the tween then returns to 1.
    EXPECT_EQ(obj->localPosition().y, 0.f);
    engine.Advance(0.2);
    EXPECT_EQ(obj->localPosition().y, 1.f);
}

TEST_F(TweenTest, PauseAndBackgroundStopTime) {
    auto t = tween::MoveX(obj, 1.f, 1.f)->SetEase(Ease::Linear);
    engine.Advance(0.25);
    t->Pause();
    // A paused tween remains active, so it can be resumed.
    EXPECT_TRUE(t->IsActive());
    EXPECT_FALSE(t->IsPlaying());
    engine.Advance(1.0);
    EXPECT_NEAR(obj->localPosition().x, 0.25f, 1e-4f);
    t->Play();
    engine.SetFocus(false);  // in the background the engine does not step game time
    engine.Advance(1.0);
    EXPECT_NEAR(obj->localPosition().x, 0.25f, 1e-4f);
    engine.SetFocus(true);
    engine.Advance(0.75);
    // 0.25 s before the pause and 0.75 s now make up the whole second, so neither wait of 1 s was
    // counted.
    EXPECT_EQ(obj->localPosition().x, 1.f);
}

TEST_F(TweenTest, KillHandleWithAndWithoutComplete) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "complete" : "plain");
        obj->SetLocalPosition({0.f, 0.f, 0.f});
        int completes = 0;
        int kills = 0;
        auto t = tween::MoveX(obj, 1.f, 1.f)->OnComplete([&] { ++completes; })->OnKill([&] { ++kills; });
        engine.Advance(0.5);
        // Kept to show that a plain kill leaves the object where it was, also after the later
        // Kill(true) and another second.
        const float mid = obj->localPosition().x;
        t->Kill(complete);
        EXPECT_FALSE(t->IsActive());
        EXPECT_EQ(obj->localPosition().x, complete ? 1.f : mid);
        EXPECT_EQ(completes, complete ? 1 : 0);
        EXPECT_EQ(kills, 1);
        t->Kill(true);  // a second kill does nothing
        engine.Advance(1.0);
        EXPECT_EQ(obj->localPosition().x, complete ? 1.f : mid);
        EXPECT_EQ(kills, 1);
        EXPECT_EQ(engine.tweens().ActiveCount(), 0u);
    }
}

TEST_F(TweenTest, ZeroDurationAndNullTargets) {
    auto t = tween::MoveX(obj, 4.f, 0.f);
    EXPECT_EQ(obj->localPosition().x, 0.f);  // applied on the next update, not at once
    engine.Step(kFrame);
    EXPECT_EQ(obj->localPosition().x, 4.f);
    EXPECT_FALSE(t->IsActive());

    // A null object gives an ended tween whose settings are harmless.
    auto none = tween::Move(nullptr, {1.f, 1.f, 0.f}, 1.f)->SetDelay(1.f)->OnComplete([] { FAIL(); });
    EXPECT_FALSE(none->IsActive());
    engine.Advance(2.0);
    EXPECT_EQ(engine.tweens().ActiveCount(), 0u);
}

// Something that shows a colour, as the render module's sprites do.
struct Tinted : Component {
    Color color = Color::White();
};
// Offers its alpha through a getter and a setter instead of a color field, the other form that
// Fade has to accept.
struct Faded : Component {
    float a = 1.f;
    float alpha() const { return a; }
    void SetAlpha(float v) { a = v; }
};

TEST_F(TweenTest, FadeAndColorOfComponents) {
    auto* tinted = obj->AddComponent<Tinted>();
    auto* faded = obj->AddComponent<Faded>();
    tween::Fade(tinted, 0.f, 0.3f);
    tween::Fade(faded, 0.25f, 0.3f);
    engine.Advance(0.3);
    // Fading changes alpha alone; the white stays.
    EXPECT_EQ(tinted->color, Color(1.f, 1.f, 1.f, 0.f));
    EXPECT_EQ(faded->a, 0.25f);
    tween::ColorTo(tinted, Color(0.f, 0.f, 1.f, 1.f), 0.15f);
    engine.Advance(0.15);
    // ColorTo drives all four channels, so alpha comes back from 0 to 1.
    EXPECT_EQ(tinted->color, Color(0.f, 0.f, 1.f, 1.f));
}

}  // namespace
