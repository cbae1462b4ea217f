// The one shared uniform generator. Unseeded (from the system's entropy) by default;
// `Seed` fixes it for tests, replays and simulation. Integer ranges include the lower bound
// and exclude the upper one.
#pragma once

#include <cstdint>
#include <random>

namespace eng {

class Random {
public:
    // Range [min, max) for integers; returns min when max <= min.
    static int Range(int min, int max);
    // Range [min, max] for floats.
    static float Range(float min, float max);
    // Uniform in [0, 1].
    static float Value();

    static void Seed(uint64_t seed);
    static void SeedFromEntropy();
    static std::mt19937_64& Generator();
};

}  // namespace eng
