// The functions game code makes tweens with. Each one starts the tween on the engine of its
// target (a GameObject's or Component's own engine, otherwise Engine::Current()) and returns
// its handle; keeping the handle is optional, the manager keeps the tween running.
//
//   tween::Move(obj, {1, 2, 0}, 0.3f);
//   tween::To(owner, [&] { return v; }, [&](float x) { v = x; }, 1.f, 0.5f);
//   tween::ShakePosition(obj, 0.2f, 0.05f, 10, 90.f, true);
//   tween::Kill(obj);
//
// A function given a null object returns an already-ended tween (and logs a warning), so a
// chain of settings on it is harmless.
#pragma once

#include <concepts>
#include <functional>
#include <type_traits>

#include "engine/Math.h"
#include "engine/PropertyTween.h"
#include "engine/Tween.h"

namespace eng {

class GameObject;

namespace tween {

// --- GameObject transform. ---
TweenPtr Move(GameObject* object, Vec3 to, float duration);       // local position
TweenPtr MoveWorld(GameObject* object, Vec3 to, float duration);  // world position
TweenPtr MoveX(GameObject* object, float x, float duration);      // local x only
TweenPtr MoveY(GameObject* object, float y, float duration);      // local y only
TweenPtr Scale(GameObject* object, float to, float duration);     // uniform local scale
TweenPtr Scale(GameObject* object, Vec3 to, float duration);
TweenPtr Rotate(GameObject* object, float degrees, float duration);  // local z rotation

// --- Any value with a getter and a setter, on behalf of `owner` (the tween's target). ---
// T is float, int, Vec3 or Color, taken from `end` (write 1.f for a float).
template <TweenValue T>
TweenPtr To(const Object* owner, std::type_identity_t<std::function<T()>> getter,
            std::type_identity_t<std::function<void(T)>> setter, T end, float duration);

// A whole-number counter from `from` to `to` (for labels that count up): `onValue` gets the
// current number at every update of the tween, `to` exactly at the end.
TweenPtr Count(const Object* owner, int from, int to, float duration, std::function<void(int)> onValue);

// --- Shakes (see ShakeTween.h for what the settings mean). ---
TweenPtr Shake(const Object* owner, std::function<Vec3()> getter, std::function<void(Vec3)> setter,
               float duration, Vec3 strength, int vibrato = 10, float randomness = 90.f, bool fadeOut = true);
TweenPtr ShakePosition(GameObject* object, float duration, float strength, int vibrato = 10,
                       float randomness = 90.f, bool fadeOut = true);
TweenPtr ShakePosition(GameObject* object, float duration, Vec3 strength, int vibrato = 10,
                       float randomness = 90.f, bool fadeOut = true);
TweenPtr ShakeScale(GameObject* object, float duration, float strength, int vibrato = 10,
                    float randomness = 90.f, bool fadeOut = true);
TweenPtr ShakeScale(GameObject* object, float duration, Vec3 strength, int vibrato = 10,
                    float randomness = 90.f, bool fadeOut = true);

// --- Sequences. ---
SequencePtr NewSequence(const Object* owner = nullptr);

// --- By target, on the current engine. ---
int Kill(const Object* target, bool complete = false);
bool IsTweening(const Object* target);
int KillAll(bool complete = false);

// --- Colour and opacity of anything that shows one. `target` is an eng::Object with either
// `alpha()` / `SetAlpha(float)`, or `color()` / `SetColor(Color)`, or a public `Color color`.
template <typename T>
TweenPtr Fade(T* target, float alpha, float duration);
template <typename T>
TweenPtr ColorTo(T* target, Color to, float duration);

// The tween returned for a null target: already ended.
TweenPtr Ended();

}  // namespace tween

// ---------------------------------------------------------------------------------------
namespace tween::detail {

template <typename T>
concept HasAlpha = requires(T* t, float a) {
    { t->alpha() } -> std::convertible_to<float>;
    t->SetAlpha(a);
};
template <typename T>
concept HasColorMethods = requires(T* t, Color c) {
    { t->color() } -> std::convertible_to<Color>;
    t->SetColor(c);
};
template <typename T>
concept HasColorField = requires(T* t) {
    { t->color } -> std::convertible_to<Color>;
};

template <typename T>
Color GetColor(T* t) {
    if constexpr (HasColorMethods<T>) {
        return t->color();
    } else {
        return t->color;
    }
}
template <typename T>
void SetColor(T* t, Color c) {
    if constexpr (HasColorMethods<T>) {
        t->SetColor(c);
    } else {
        t->color = c;
    }
}

}  // namespace tween::detail

template <typename T>
TweenPtr tween::Fade(T* target, float alpha, float duration) {
    static_assert(std::is_base_of_v<Object, T>, "tween::Fade needs an eng::Object");
    if (!target) return Ended();
    if constexpr (detail::HasAlpha<T>) {
        return To<float>(
            target, [target] { return static_cast<float>(target->alpha()); },
            [target](float a) { target->SetAlpha(a); }, alpha, duration);
    } else {
        static_assert(detail::HasColorMethods<T> || detail::HasColorField<T>,
                      "tween::Fade needs alpha()/SetAlpha, color()/SetColor or a color field");
        return To<float>(
            target, [target] { return detail::GetColor(target).a; },
            [target](float a) { detail::SetColor(target, detail::GetColor(target).WithAlpha(a)); }, alpha,
            duration);
    }
}

template <typename T>
TweenPtr tween::ColorTo(T* target, Color to, float duration) {
    static_assert(std::is_base_of_v<Object, T>, "tween::ColorTo needs an eng::Object");
    static_assert(detail::HasColorMethods<T> || detail::HasColorField<T>,
                  "tween::ColorTo needs color()/SetColor or a color field");
    if (!target) return Ended();
    return To<Color>(
        target, [target] { return detail::GetColor(target); }, [target](Color c) { detail::SetColor(target, c); },
        to, duration);
}

}  // namespace eng
