// Easing curves for tweens. `Evaluate(ease, t)` maps the normalised time t in [0, 1] to the
// eased progress; every curve gives exactly 0 at t = 0 and exactly 1 at t = 1 (the "back"
// and "elastic" curves overshoot in between). Out-quad is the tweens' default curve.
#pragma once

#include <string_view>

namespace eng {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InExpo,
    OutExpo,
    InOutExpo,
    InBounce,
    OutBounce,
    InOutBounce,
    InBack,
    OutBack,
    InOutBack,
    OutElastic,
    InSine,
    OutSine,
    InOutSine,
};

// Eased progress at normalised time t; t is clamped to [0, 1].
float Evaluate(Ease ease, float t);

// The curve's name as written here ("OutQuad"), and back from such a name (case-sensitive).
std::string_view EaseName(Ease ease);
bool EaseFromName(std::string_view name, Ease& out);

}  // namespace eng
