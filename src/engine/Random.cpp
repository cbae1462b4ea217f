#include "engine/Random.h"

namespace eng {

namespace {
std::mt19937_64& Engine() {
    thread_local std::mt19937_64 generator{std::random_device{}()};
    return generator;
}
}  // namespace

std::mt19937_64& Random::Generator() { return Engine(); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    std::uniform_int_distribution<int> dist(min, max - 1);
    return dist(Engine());
}

float Random::Range(float min, float max) {
    if (max <= min) return min;
    std::uniform_real_distribution<float> dist(min, max);
    return dist(Engine());
}

float Random::Value() { return Range(0.f, 1.f); }

void Random::Seed(uint64_t seed) { Engine().seed(seed); }

void Random::SeedFromEntropy() { Engine().seed(std::random_device{}()); }

}  // namespace eng
