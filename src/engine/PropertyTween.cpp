/*
 * Computes the values a tween hands to its setter. Startup or ApplyFrom fixes the two ends, Render
 * blends between them, and Values<T> supplies the arithmetic, so the class code is written once
 * for numbers, vectors and colours.
 */
#include "engine/PropertyTween.h"

#include <cmath>

namespace eng {

namespace {

// Arithmetic of the tweened kinds; ints are computed in doubles and rounded at the end.
template <typename T>
struct Values;

template <>
struct Values<float> {
    using Work = double;
    static Work In(float v) { return v; }
    static float Out(Work v) { return static_cast<float>(v); }
    static Work Add(Work a, Work b) { return a + b; }
    static Work Sub(Work a, Work b) { return a - b; }
    static Work Mul(Work a, double s) { return a * s; }
};

template <>
struct Values<int> {
    using Work = double;
    static Work In(int v) { return v; }
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3, where a plain cast would cut
    // both towards zero.
    static int Out(Work v) { return static_cast<int>(std::lround(v)); }
    static Work Add(Work a, Work b) { return a + b; }
    static Work Sub(Work a, Work b) { return a - b; }
    static Work Mul(Work a, double s) { return a * s; }
};

template <>
struct Values<Vec3> {
    using Work = Vec3;
    static Work In(Vec3 v) { return v; }
    static Vec3 Out(Work v) { return v; }
    static Work Add(Work a, Work b) { return a + b; }
    static Work Sub(Work a, Work b) { return a - b; }
    static Work Mul(Work a, double s) { return a * static_cast<float>(s); }
};

template <>
struct Values<Color> {
    using Work = Color;
    static Work In(Color v) { return v; }
    static Color Out(Work v) { return v; }
    static Work Add(Work a, Work b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
    static Work Sub(Work a, Work b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
    static Work Mul(Work a, double s) {
        const float f = static_cast<float>(s);
        return {a.r * f, a.g * f, a.b * f, a.a * f};
    }
};

}  // namespace

template <TweenValue T>
PropertyTween<T>::PropertyTween(const Object* target, Getter getter, Setter setter, T end, float duration)
    : Tween(target, duration, Ease::OutQuad), getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}

template <TweenValue T>
void PropertyTween<T>::Startup() {
    if (fromApplied()) return;  // From fixed both ends already
    using V = Values<T>;
    start_ = getter_ ? getter_() : T{};
    // Until here a relative end_ is an offset: from a start of 10, an end_ of 5 becomes 15. A
    // second run would add the start again.
    if (relative()) end_ = V::Out(V::Add(V::In(start_), V::In(end_)));
}

template <TweenValue T>
void PropertyTween<T>::ApplyFrom() {
    using V = Values<T>;
    const T current = getter_ ? getter_() : T{};
    // The given value is where the tween begins and the current one where it finishes. With a
    // current value of 10 and a relative 5, it runs from 15 to 10. This must precede the next
    // line, which overwrites end_.
    start_ = relative() ? V::Out(V::Add(V::In(current), V::In(end_))) : end_;
    end_ = current;
    // Shows the starting value at once, without waiting for the first Render.
    if (setter_) setter_(start_);
}

template <TweenValue T>
void PropertyTween<T>::Render(double progress, int loop) {
    if (!setter_) return;
    using V = Values<T>;
    // a * (1 - p) + b * p lands exactly on a at p = 0 and on b at p = 1.
    auto a = V::In(start_);
    auto b = V::In(end_);
    // Each finished loop shifts both ends by the whole change: 0 to 10 runs from 20 to 30 when
    // loop is 2.
    if (loopType() == LoopType::Incremental && loop > 0) {
        const auto change = V::Sub(b, a);
        a = V::Add(a, V::Mul(change, loop));
        b = V::Add(a, change);
    }
    setter_(V::Out(V::Add(V::Mul(a, 1.0 - progress), V::Mul(b, progress))));
}

template <TweenValue T>
void PropertyTween<T>::ReleaseCallbacks() {
    Tween::ReleaseCallbacks();
    // Frees whatever the callbacks captured; a later Render returns early on the empty setter.
    getter_ = nullptr;
    setter_ = nullptr;
}

// The template bodies live here and the header declares these instantiations extern, so a new kind
// needs a Values specialization and a line in both places.
template class PropertyTween<float>;
template class PropertyTween<int>;
template class PropertyTween<Vec3>;
template class PropertyTween<Color>;

}  // namespace eng
