// The random draws of the rules, made on a generator handed in: the scene's components pass
// the shared one (eng::Random::Generator()), a game played without a scene its own. The draws
// are eng::Random's own (the same distributions on the same generator give the same values),
// so both ways deal alike from the same generator state.
#pragma once

#include <random>
#include <span>
#include <utility>
#include <vector>

namespace tenfold {

using RuleRandom = std::mt19937_64;

// Uniform in [min, max); min when max <= min.
inline int RandomRange(RuleRandom& random, int min, int max) {
    if (max <= min) return min;
    std::uniform_int_distribution<int> dist(min, max - 1);
    return dist(random);
}

// Uniform in [min, max]; min when max <= min.
inline float RandomRange(RuleRandom& random, float min, float max) {
    if (max <= min) return min;
    std::uniform_real_distribution<float> dist(min, max);
    return dist(random);
}

// For each index i, swaps element i with a uniformly chosen element in [i, n).
template <typename T>
void RandomShuffle(RuleRandom& random, std::span<T> items) {
    const int n = static_cast<int>(items.size());
    for (int i = 0; i < n; ++i) {
        const int j = RandomRange(random, i, n);
        std::swap(items[static_cast<size_t>(i)], items[static_cast<size_t>(j)]);
    }
}

}  // namespace tenfold
