/*
 * Turns normalised time into eased progress through closed-form curves, and converts curve values
 * to and from their names. Evaluate settles both end points itself and passes only times strictly
 * between 0 and 1 to Curve, so the formulas may be slightly off at the ends. Name lookups in both
 * directions scan one table, and no state is kept between calls.
 */
#include "engine/Ease.h"

#include <array>
#include <cmath>
#include <utility>

namespace eng {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;         // overshoot of the "back" curves (about 10 %)
// Each half of the in-out curve is drawn at half height, which would halve the overshoot; the
// larger constant dips about 20 % before halving, so about 10 % remains.
constexpr float kBackInOut = kBack * 1.525f;

// Since n equals d squared, neighbouring arcs meet at height 1. For t = 0.5 the second arc
// applies: t becomes about -0.045, and n * t * t + 0.75 gives about 0.766.
float OutBounce(float t) {
    // Four parabolic arcs of falling height, the last one landing exactly on 1.
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.f / d) return n * t * t;
    if (t < 2.f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float Curve(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2.f - t);
        case Ease::InOutQuad: return t < 0.5f ? 2.f * t * t : 1.f - 2.f * (1.f - t) * (1.f - t);
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            const float u = 1.f - t;
            return 1.f - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.f * t * t * t;
            const float u = 1.f - t;
            return 1.f - 4.f * u * u * u;
        }
        // At t = 0 this would give 2^-10, about 0.001, which is why Evaluate answers the end
        // points without calling Curve.
        case Ease::InExpo: return std::pow(2.f, 10.f * (t - 1.f));
        case Ease::OutExpo: return 1.f - std::pow(2.f, -10.f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? 0.5f * std::pow(2.f, 20.f * t - 10.f)
                            : 1.f - 0.5f * std::pow(2.f, -20.f * t + 10.f);
        case Ease::InBounce: return 1.f - OutBounce(1.f - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            // Two half-size bounces joined at 0.5: t = 0.25 gives 0.5 * (1 - OutBounce(0.5)),
            // about 0.117.
            return t < 0.5f ? 0.5f * (1.f - OutBounce(1.f - 2.f * t)) : 0.5f * (1.f + OutBounce(2.f * t - 1.f));
        case Ease::InBack: return t * t * ((kBack + 1.f) * t - kBack);
        case Ease::OutBack: {
            const float u = t - 1.f;
            return 1.f + u * u * ((kBack + 1.f) * u + kBack);
        }
        case Ease::InOutBack: {
            if (t < 0.5f) {
                const float u = 2.f * t;
                return 0.5f * u * u * ((kBackInOut + 1.f) * u - kBackInOut);
            }
            const float u = 2.f * t - 2.f;
            return 0.5f * (u * u * ((kBackInOut + 1.f) * u + kBackInOut) + 2.f);
        }
        case Ease::OutElastic: {
            constexpr float period = 0.3f;
            // The quarter-period shift makes the sine -1 at t = 0, so the curve starts at 0; at t
            // = 1 a remainder of about 0.0005 is left for Evaluate to hide.
            return std::pow(2.f, -10.f * t) * std::sin((t - period / 4.f) * (2.f * kPi) / period) + 1.f;
        }
        case Ease::InSine: return 1.f - std::cos(t * kPi * 0.5f);
        case Ease::OutSine: return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine: return 0.5f * (1.f - std::cos(kPi * t));
    }
    // Reached only by a value that is not an enumerator, which then eases linearly.
    return t;
}

// A new curve needs an entry here and a larger array size; without the entry EaseName reports it
// as "Linear" and EaseFromName cannot find it.
constexpr std::array<std::pair<Ease, std::string_view>, 20> kNames{{
    {Ease::Linear, "Linear"},       {Ease::InQuad, "InQuad"},         {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"}, {Ease::InCubic, "InCubic"},       {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"}, {Ease::InExpo, "InExpo"},       {Ease::OutExpo, "OutExpo"},
    {Ease::InOutExpo, "InOutExpo"}, {Ease::InBounce, "InBounce"},     {Ease::OutBounce, "OutBounce"},
    {Ease::InOutBounce, "InOutBounce"}, {Ease::InBack, "InBack"},     {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"}, {Ease::OutElastic, "OutElastic"}, {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},     {Ease::InOutSine, "InOutSine"},
}};

}  // namespace

float Evaluate(Ease ease, float t) {
    // The end points are exact for every curve, whatever rounding the formulas carry.
    if (!(t > 0.f)) return 0.f;  // also catches NaN
    if (t >= 1.f) return 1.f;
    return Curve(ease, t);
}

std::string_view EaseName(Ease ease) {
    for (const auto& [e, name] : kNames) {
        if (e == ease) return name;
    }
    return "Linear";
}

// Leaves `out` untouched when the name is unknown, so a caller can preset a default.
bool EaseFromName(std::string_view name, Ease& out) {
    for (const auto& [e, n] : kNames) {
        if (n == name) {
            out = e;
            return true;
        }
    }
    return false;
}

}  // namespace eng
