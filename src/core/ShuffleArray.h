// In-place shuffle with the engine's shared generator.
#pragma once

#include <span>
#include <utility>
#include <vector>

#include "engine/Random.h"

namespace tenfold {

class ShuffleArray {
public:
    // For each index i, swap element i with a uniformly chosen element in [i, n).
    template <typename T>
    static void Shuffle(std::span<T> array) {
        const int n = static_cast<int>(array.size());
        for (int i = 0; i < n; ++i) {
            const int j = eng::Random::Range(i, n);
            std::swap(array[i], array[j]);
        }
    }
    template <typename T>
    static void Shuffle(std::vector<T>& array) {
        Shuffle(std::span<T>(array));
    }
};

}  // namespace tenfold
