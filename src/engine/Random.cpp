#include "engine/Random.h"

namespace eng {

int RandomStream::Range(int min, int max) {
    if (max <= min) return min;
    std::uniform_int_distribution<int> dist(min, max - 1);
    return dist(generator_);
}

float RandomStream::Range(float min, float max) {
    if (max <= min) return min;
    std::uniform_real_distribution<float> dist(min, max);
    return dist(generator_);
}

RandomStream& Random::Game() {
    thread_local RandomStream stream;
    return stream;
}

RandomStream& Random::Effects() {
    thread_local RandomStream stream;
    return stream;
}

void Random::Seed(uint64_t seed) {
    Game().Seed(seed);
    // Another seed for the effects (a fixed odd constant, so the two streams never coincide).
    Effects().Seed(seed ^ 0x9e3779b97f4a7c15ULL);
}

void Random::SeedFromEntropy() {
    Game().SeedFromEntropy();
    Effects().SeedFromEntropy();
}

}  // namespace eng
