/*
 * Checks particle bursts by stepping an engine and then counting or measuring the particles.
 * MakeBurst gives eight particles living 0.3 to 0.6 s, numbers the timing tests rely on; the
 * motion and colour tests set up their own. A burst plays on its first frame unless told
 * otherwise, so its settings have to be made before the first step. Random values differ between
 * particles, so the tests check ranges, set minimum equal to maximum, or seed the generator.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Particles.h"
#include "engine/Random.h"
#include "engine/Scene.h"

namespace {

using namespace eng;

ParticleBurst* MakeBurst(Engine& engine, bool destroyWhenDone = true) {
    GameObject* o = engine.scene().CreateObject("burst");
    auto* b = o->AddComponent<ParticleBurst>();
    b->count = 8;
    b->lifetimeMin = 0.3f;
    b->lifetimeMax = 0.6f;
    b->destroyWhenDone = destroyWhenDone;
    return b;
}

TEST(ParticlesTest, BurstEmitsOnItsFirstFrameAndDiesWithinTheLongestLifetime) {
    Engine engine;
    // The burst destroys its own object when done, which would leave a raw pointer dangling. A Ref
    // reads false once its target is gone.
    Ref<ParticleBurst> burst = MakeBurst(engine);
    Ref<GameObject> object = burst->gameObject();
    EXPECT_EQ(burst->aliveCount(), 0u);
    engine.Step(1.f / 60.f);
    EXPECT_EQ(burst->aliveCount(), 8u);
    for (const Particle& p : burst->particles()) {
        EXPECT_GE(p.lifetime, 0.3f);
        EXPECT_LE(p.lifetime, 0.6f);
    }
    // Well inside the shortest lifetime (0.3 s, counting the emission frame), every particle
    // lives; a frame past the longest (0.6 s), none does.
    engine.Advance(0.25);
    EXPECT_EQ(burst->aliveCount(), 8u);
    // Time since the start is now 1/60 + 0.25 + 0.4, about 0.67 s, past the longest lifetime.
    engine.Advance(0.4);
    EXPECT_FALSE(object);  // every particle gone: the effect removed itself
}

TEST(ParticlesTest, KeptBurstCanPlayAgain) {
    Engine engine;
    ParticleBurst* burst = MakeBurst(engine, false);
    burst->playOnStart = false;
    engine.Advance(1.0);
    EXPECT_EQ(burst->aliveCount(), 0u);
    burst->Play();
    // A second Play adds to the particles still alive, 8 + 8, at once and without a frame.
    burst->Play();
    EXPECT_EQ(burst->aliveCount(), 16u);
    engine.Advance(1.0);
    EXPECT_EQ(burst->aliveCount(), 0u);
    EXPECT_FALSE(burst->gameObject()->isDestroyed());
    burst->Play();
    burst->Clear();
    EXPECT_FALSE(burst->isPlaying());
}

TEST(ParticlesTest, MotionFollowsSpeedDirectionAndGravity) {
    Engine engine;
    GameObject* o = engine.scene().CreateObject("fx");
    o->SetLocalPosition({2.f, 3.f, 0.f});
    auto* b = o->AddComponent<ParticleBurst>();
    b->count = 1;
    b->speedMin = b->speedMax = 4.f;
    b->direction = 0.f;  // to the right
    b->spread = 0.f;
    b->gravity = {0.f, -10.f};
    b->lifetimeMin = b->lifetimeMax = 2.f;
    // A frame of zero length emits without moving anything, so the half second below is all
    // motion: x = 2 + 4 * 0.5.
    engine.Step(0.f);  // emits
    engine.Advance(0.5, 1.f / 240.f);
    ASSERT_EQ(b->aliveCount(), 1u);
    const Particle& p = b->particles()[0];
    EXPECT_NEAR(p.position.x, 4.f, 1e-3);
    EXPECT_NEAR(p.position.y, 3.f - 0.5f * 10.f * 0.25f, 0.02f);
    EXPECT_NEAR(p.velocity.y, -5.f, 1e-3);
}

TEST(ParticlesTest, SeededRunsRepeat) {
    auto run = [] {
        Random::Seed(1234);
        Engine engine;
        ParticleBurst* b = MakeBurst(engine, false);
        b->spread = 120.f;
        b->radius = 0.5f;
        // Shorter than the minimum lifetime, so all eight particles are still there to compare.
        engine.Advance(0.1);
        std::vector<float> values;
        for (const Particle& p : b->particles()) {
            values.push_back(p.position.x);
            values.push_back(p.position.y);
            values.push_back(p.lifetime);
        }
        return values;
    };
    EXPECT_EQ(run(), run());
}

TEST(ParticlesTest, StartColourReachesEveryBurstOfAnEffect) {
    Engine engine;
    GameObject* root = engine.scene().CreateObject("effect");
    auto* a = root->AddComponent<ParticleBurst>();
    GameObject* child = engine.scene().CreateObject("sparks", root);
    auto* b = child->AddComponent<ParticleBurst>();
    child->SetActive(false);  // inactive parts too
    const Color gold{1.f, 0.8f, 0.2f, 1.f};
    ParticleBurst::SetStartColorInChildren(*root, gold);
    EXPECT_EQ(a->startColor, gold);
    EXPECT_EQ(b->startColor, gold);
    // Without fading, a particle one frame old still has exactly the start colour.
    a->fadeOut = false;
    engine.Step(1.f / 60.f);
    ASSERT_FALSE(a->particles().empty());
    EXPECT_EQ(a->ColorOf(a->particles()[0]), gold);
}

}  // namespace
