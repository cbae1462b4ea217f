// Uniform random numbers, in two streams.
//
// The game's stream (the static functions of Random) deals the pieces and decides everything
// else that changes the game; a saved game and a replay store its state, so the same seed and
// the same moves always give the same game. What only changes the picture or the sound
// (particles, shakes, wobbles) draws from Random::Effects() instead: how many particles a
// frame spawned, or how long a frame was, can never change what the game deals.
//
// Both are unseeded (from the system's entropy) by default; `Seed` fixes both for tests,
// replays and simulation. Integer ranges include the lower bound and exclude the upper one.
// Each thread has its own streams (simulated games run side by side).
#pragma once

#include <cstdint>
#include <random>

namespace eng {

// One stream of uniform numbers.
class RandomStream {
public:
    explicit RandomStream(uint64_t seed) : generator_(seed) {}
    RandomStream() : RandomStream(std::random_device{}()) {}

    // Range [min, max) for integers; returns min when max <= min.
    int Range(int min, int max);
    // Range [min, max] for floats; returns min when max <= min.
    float Range(float min, float max);
    // Uniform in [0, 1].
    float Value() { return Range(0.f, 1.f); }

    void Seed(uint64_t seed) { generator_.seed(seed); }
    void SeedFromEntropy() { generator_.seed(std::random_device{}()); }
    std::mt19937_64& generator() { return generator_; }

private:
    std::mt19937_64 generator_;
};

class Random {
public:
    // The game's stream.
    static int Range(int min, int max) { return Game().Range(min, max); }
    static float Range(float min, float max) { return Game().Range(min, max); }
    static float Value() { return Game().Value(); }
    // The game's generator itself (its state is what a saved game stores).
    static std::mt19937_64& Generator() { return Game().generator(); }

    // The stream of what only shows or sounds.
    static RandomStream& Effects();

    // Seeds the game's stream with `seed` and the effects' stream with a value derived from it.
    static void Seed(uint64_t seed);
    static void SeedFromEntropy();

private:
    static RandomStream& Game();
};

}  // namespace eng
