/*
 * Shakes a value by walking it along a zig-zag of offsets that begins and ends at zero. The
 * constructor draws the whole path once, Startup reads the value to shake around, and Render only
 * interpolates, so repeated loops follow the same path.
 */
#include "engine/ShakeTween.h"

#include <algorithm>
#include <cmath>

#include "engine/Random.h"

namespace eng {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.f;
}

ShakeTween::ShakeTween(const Object* target, Getter getter, Setter setter, float duration,
                       const ShakeSettings& settings)
    : Tween(target, duration, Ease::Linear), getter_(std::move(getter)), setter_(std::move(setter)) {
    const int vibrato = std::max(settings.vibrato, 1);
    const float randomness = std::clamp(settings.randomness, 0.f, 180.f);
    // A vibrato of 10 over 0.5 seconds gives 5 legs and 6 points; the minimum of 2 guarantees a
    // corner away from the start.
    const int legs = std::max(2, static_cast<int>(std::lround(static_cast<double>(vibrato) * duration)));
    const Vec3 strength{std::fabs(settings.strength.x), std::fabs(settings.strength.y), 0.f};

    points_.reserve(static_cast<size_t>(legs) + 1);
    points_.push_back(Vec3::Zero());
    RandomStream& random = Random::Effects();
    float angle = random.Range(0.f, 360.f);
    for (int i = 1; i < legs; ++i) {
        if (i > 1) angle += 180.f + random.Range(-randomness, randomness);
        // With 5 legs the four inner corners get 0.8, 0.6, 0.4 and 0.2 of the strength.
        const float size = settings.fadeOut ? static_cast<float>(legs - i) / static_cast<float>(legs) : 1.f;
        const float radians = angle * kDegToRad;
        points_.push_back({std::cos(radians) * strength.x * size, std::sin(radians) * strength.y * size, 0.f});
    }
    points_.push_back(Vec3::Zero());
}

void ShakeTween::Startup() { origin_ = getter_ ? getter_() : Vec3::Zero(); }

void ShakeTween::Render(double progress, int /*loop*/) {
    if (!setter_) return;
    const double p = std::clamp(progress, 0.0, 1.0);
    if (p <= 0.0 || p >= 1.0) {
        setter_(origin_);  // exactly back home at both ends
        return;
    }
    const size_t legs = points_.size() - 1;
    const double at = p * static_cast<double>(legs);
    // Progress 0.5 over 5 legs is 2.5: leg 2, halfway. The cap keeps leg + 1 inside points_.
    const size_t leg = std::min(static_cast<size_t>(at), legs - 1);
    const float f = static_cast<float>(at - static_cast<double>(leg));
    setter_(origin_ + Lerp(points_[leg], points_[leg + 1], f));
}

// Drops whatever the callbacks captured; a later Render then does nothing, as setter_ is empty.
void ShakeTween::ReleaseCallbacks() {
    Tween::ReleaseCallbacks();
    getter_ = nullptr;
    setter_ = nullptr;
}

}  // namespace eng
