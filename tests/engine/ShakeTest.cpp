/*
 * Checks shake tweens on position and scale: how far they stray, that they come back to the start
 * value, and that a seed fixes their path. Most tests step an engine frame by frame and measure
 * the object's offset from where it began. One test builds the tween without an object and looks
 * at its corner points directly. The fixture seeds the shared random generator around each test,
 * so failures can be repeated.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/ShakeTween.h"
#include "engine/Tween.h"

namespace {

using namespace eng;

class ShakeTest : public ::testing::Test {
protected:
    void SetUp() override { Random::Seed(1234); }
    // The generator is shared state; reseeding it keeps later tests in the process from inheriting
    // the fixed sequence.
    void TearDown() override { Random::SeedFromEntropy(); }

    Engine engine;
    GameObject* obj = engine.scene().CreateObject("obj");
};

TEST_F(ShakeTest, StaysWithinStrengthAndEndsExactlyAtTheStart) {
    struct Case {
        const char* name;
        bool scale;
        Vec3 strength;
        int vibrato;
        float randomness;
        bool fadeOut;
    } cases[] = {
        {"position", false, {0.05f, 0.05f, 0.f}, 10, 90.f, true},
        {"position per axis", false, {0.1f, 0.02f, 0.f}, 30, 180.f, false},
        {"position straight", false, {0.2f, 0.2f, 0.f}, 5, 0.f, true},
        {"scale", true, {0.05f, 0.05f, 0.f}, 10, 90.f, true},
        {"scale per axis", true, {0.3f, 0.f, 0.f}, 20, 45.f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A start that is not zero and differs on each axis shows up a shake that ignores the
        // original value or mixes up axes.
        const Vec3 start{0.3f, -0.7f, 2.f};
        if (c.scale) {
            obj->SetLocalScale(start);
        } else {
            obj->SetLocalPosition(start);
        }
        auto read = [&] { return c.scale ? obj->localScale() : obj->localPosition(); };
        auto t = c.scale ? tween::ShakeScale(obj, 1.f, c.strength, c.vibrato, c.randomness, c.fadeOut)
                         : tween::ShakePosition(obj, 1.f, c.strength, c.vibrato, c.randomness, c.fadeOut);
        float largest = 0.f;
        bool moved = false;
        // Stops one frame short of the 1 s duration, so the shake is still running for every bound
        // checked here. The 60th frame, stepped below, must land exactly on the start.
        for (int frame = 0; frame < 59; ++frame) {
            engine.Step(1.f / 60);
            const Vec3 offset = read() - start;
            EXPECT_LE(std::fabs(offset.x), c.strength.x + 1e-5f);
            EXPECT_LE(std::fabs(offset.y), c.strength.y + 1e-5f);
            EXPECT_EQ(offset.z, 0.f);
            // How far it moves (a straight shake may run along any line, even a nearly upright one).
            largest = std::max(largest, std::hypot(offset.x, offset.y));
            moved = moved || offset != Vec3::Zero();
        }
        EXPECT_TRUE(moved);
        // Guards against a shake that moves but stays far too weak; the bounds above would accept
        // that.
        EXPECT_GT(largest, c.strength.x * 0.3f);
        engine.Step(1.f / 60);
        EXPECT_EQ(read(), start);
        EXPECT_FALSE(t->IsActive());
    }
}

TEST_F(ShakeTest, SameSeedSameShake) {
    // The 30 frames cover the whole 0.5 s shake, so none of it is left to mix with the next run.
    auto run = [&](uint64_t seed) {
        Random::Seed(seed);
        obj->SetLocalPosition(Vec3::Zero());
        tween::ShakePosition(obj, 0.5f, 0.1f);
        std::vector<Vec3> path;
        for (int i = 0; i < 30; ++i) {
            engine.Step(1.f / 60);
            path.push_back(obj->localPosition());
        }
        return path;
    };
    const auto first = run(7);
    EXPECT_EQ(run(7), first);
    EXPECT_NE(run(8), first);
}

TEST_F(ShakeTest, ZigZagFollowsVibratoRandomnessAndFadeOut) {
    auto points = [](float duration, int vibrato, float randomness, bool fadeOut) {
        ShakeSettings s;
        s.strength = {1.f, 1.f, 0.f};
        s.vibrato = vibrato;
        s.randomness = randomness;
        s.fadeOut = fadeOut;
        // The corners can be read right after construction, without an object or a frame. The
        // lambda returns them by value, so they outlive the temporary tween.
        return ShakeTween(nullptr, nullptr, nullptr, duration, s).points();
    };
    // Legs: vibrato x duration, at least two; the ends are the start value itself.
    EXPECT_EQ(points(0.2f, 10, 90.f, true).size(), 3u);
    // 1 s x 10 gives ten legs and so eleven points. Below, 0.05 s x 10 would be half a leg and is
    // raised to two, giving three points.
    EXPECT_EQ(points(1.f, 10, 90.f, true).size(), 11u);
    EXPECT_EQ(points(0.05f, 10, 90.f, true).size(), 3u);
    const auto faded = points(1.f, 10, 90.f, true);
    EXPECT_EQ(faded.front(), Vec3::Zero());
    EXPECT_EQ(faded.back(), Vec3::Zero());
    // Skips both ends, which are zero. Corner 1 of ten legs has length 0.9, and corner 9 has 0.1.
    for (size_t i = 1; i + 1 < faded.size(); ++i) {
        // The corners shrink linearly to nothing.
        EXPECT_NEAR(faded[i].Length(), (10.f - static_cast<float>(i)) / 10.f, 1e-5f);
    }
    const auto full = points(1.f, 10, 180.f, false);
    for (size_t i = 1; i + 1 < full.size(); ++i) EXPECT_NEAR(full[i].Length(), 1.f, 1e-5f);
    // No randomness: every leg turns straight back, so the corners lie on one line.
    const auto straight = points(1.f, 10, 0.f, false);
    // Starts at 2 because each corner is compared with the one before it, and point 0 is the start
    // value rather than a corner.
    for (size_t i = 2; i + 1 < straight.size(); ++i) {
        EXPECT_NEAR(straight[i].x, -straight[i - 1].x, 1e-4f);
        EXPECT_NEAR(straight[i].y, -straight[i - 1].y, 1e-4f);
    }
}

TEST_F(ShakeTest, KilledOrLoopedShakesLeaveTheObjectAtItsStart) {
    const Vec3 start{1.f, 2.f, 0.f};
    obj->SetLocalPosition(start);
    auto looping = tween::ShakePosition(obj, 0.3f, 0.5f)->SetLoops(3);
    // Two full 0.3 s loops and 0.05 s of the third.
    engine.Advance(0.65);
    EXPECT_EQ(looping->CompletedLoops(), 2);
    engine.Advance(0.05);
    EXPECT_NE(obj->localPosition(), start);
    // Completing jumps to the end of the shake, which is its start value.
    looping->Kill(true);
    EXPECT_EQ(obj->localPosition(), start);

    // A block shake: stop everything on the target, shake position and scale at once, then
    // ease both back.
    GameObject* block = engine.scene().CreateObject("block");
    block->SetLocalScale(1.f);
    tween::Scale(block, 2.f, 1.f);
    engine.Advance(0.1);
    tween::Kill(block);
    // Taken before the shake begins, as the position read during it would be off the origin.
    const Vec3 origin = block->localPosition();
    bool back = false;
    tween::ShakePosition(block, 0.2f, 0.05f, 10, 90.f, true);
    tween::ShakeScale(block, 1.0f, 0.05f, 10, 90.f, true)->OnComplete([&] {
        // The growing tween was stopped part way, so the shake returns to that scale and not to 1.
        // This tween restores the real size.
        tween::Scale(block, 1.f, 0.2f);
        tween::Move(block, origin, 0.2f)->OnComplete([&] { back = true; });
    });
    // The 1 s scale shake and the 0.2 s way back need 1.2 s in all.
    engine.Advance(1.5);
    EXPECT_TRUE(back);
    EXPECT_EQ(block->localScale(), Vec3::One());
    EXPECT_EQ(block->localPosition(), origin);
}

}  // namespace
