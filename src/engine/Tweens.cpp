/*
 * Makes tweens out of getters and setters and starts them. The transform functions bind an
 * object's accessors and go through To or Shake, which both end in Run; Run picks the manager from
 * the owner and adds the tween. A null object gives an already killed tween instead of a null
 * handle, so callers can chain without checking. Kill, IsTweening and KillAll look only at the
 * current engine, whatever engine the target belongs to.
 */
#include "engine/Tweens.h"

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ShakeTween.h"
#include "engine/TweenManager.h"
#include "engine/TweenSequence.h"

namespace eng::tween {

namespace {

// The manager of the engine the owner lives in.
TweenManager* ManagerOf(const Object* owner) {
    if (const auto* object = dynamic_cast<const GameObject*>(owner)) return &object->engine().tweens();
    if (const auto* component = dynamic_cast<const Component*>(owner)) {
        // A component without a game object has no engine to ask through it, so it falls through
        // to the current one, as does a null owner.
        if (component->gameObject()) return &component->engine().tweens();
    }
    Engine* engine = Engine::Current();
    return engine ? &engine->tweens() : nullptr;
}

// The tween is added before the caller has chained any settings. That works because Add only
// stores it; the first advance comes with a manager update. Without an engine the caller still
// gets a handle, to a killed tween.
TweenPtr Run(const Object* owner, TweenPtr tween) {
    if (TweenManager* manager = ManagerOf(owner)) {
        manager->Add(tween);
    } else {
        log::Warning("Tween: no engine is running; the tween does nothing");
        tween->Kill();
    }
    return tween;
}

bool Missing(const GameObject* object, const char* what) {
    if (object) return false;
    log::Warning(std::string("Tween: ") + what + " of a null object does nothing");
    return true;
}

}  // namespace

// Being killed already, it is turned away by the manager's Add and by a sequence's Accepts. Each
// call makes a new tween, so settings chained on one handle do not reach another.
TweenPtr Ended() {
    auto tween = std::make_shared<PropertyTween<float>>(nullptr, nullptr, nullptr, 0.f, 0.f);
    tween->Kill();
    return tween;
}

// The type_identity_t wrappers keep the getter and setter out of type deduction, which lets plain
// lambdas convert to std::function. The end value alone decides: 1 instead of 1.f makes an int
// tween, whose setter receives whole numbers.
template <TweenValue T>
TweenPtr To(const Object* owner, std::type_identity_t<std::function<T()>> getter,
            std::type_identity_t<std::function<void(T)>> setter, T end, float duration) {
    return Run(owner, std::make_shared<PropertyTween<T>>(owner, std::move(getter), std::move(setter), end, duration));
}

// The template body is in this source file, so other sources can link only to the types listed
// here. A further value type needs its own line.
template TweenPtr To<float>(const Object*, std::function<float()>, std::function<void(float)>, float, float);
template TweenPtr To<int>(const Object*, std::function<int()>, std::function<void(int)>, int, float);
template TweenPtr To<Vec3>(const Object*, std::function<Vec3()>, std::function<void(Vec3)>, Vec3, float);
template TweenPtr To<Color>(const Object*, std::function<Color()>, std::function<void(Color)>, Color, float);

// The lambdas hold a bare pointer and do not keep the object alive. Passing the object as owner as
// well is what lets the manager drop the tween once its target is gone.
TweenPtr Move(GameObject* object, Vec3 to, float duration) {
    if (Missing(object, "Move")) return Ended();
    return To<Vec3>(
        object, [object] { return object->localPosition(); }, [object](Vec3 p) { object->SetLocalPosition(p); },
        to, duration);
}

TweenPtr MoveWorld(GameObject* object, Vec3 to, float duration) {
    if (Missing(object, "MoveWorld")) return Ended();
    return To<Vec3>(
        object, [object] { return object->position(); }, [object](Vec3 p) { object->SetPosition(p); }, to,
        duration);
}

TweenPtr MoveX(GameObject* object, float x, float duration) {
    if (Missing(object, "MoveX")) return Ended();
    return To<float>(
        object, [object] { return object->localPosition().x; },
        [object](float v) {
            // The position is read afresh at each update and only x is replaced, so another tween
            // can move y meanwhile: at (1, 5, 0) a value of 2 writes (2, 5, 0). A position
            // captured at the start would undo such moves.
            Vec3 p = object->localPosition();
            p.x = v;
            object->SetLocalPosition(p);
        },
        x, duration);
}

TweenPtr MoveY(GameObject* object, float y, float duration) {
    if (Missing(object, "MoveY")) return Ended();
    return To<float>(
        object, [object] { return object->localPosition().y; },
        [object](float v) {
            // Reads afresh for the same reason as MoveX, so the two can run together on one
            // object.
            Vec3 p = object->localPosition();
            p.y = v;
            object->SetLocalPosition(p);
        },
        y, duration);
}

// Sets z as well: 2 becomes (2, 2, 2). The null check is left to the overload it calls.
TweenPtr Scale(GameObject* object, float to, float duration) { return Scale(object, Vec3{to, to, to}, duration); }

TweenPtr Scale(GameObject* object, Vec3 to, float duration) {
    if (Missing(object, "Scale")) return Ended();
    return To<Vec3>(
        object, [object] { return object->localScale(); }, [object](Vec3 s) { object->SetLocalScale(s); }, to,
        duration);
}

// The angle is tweened as an ordinary float with no wrapping here, so going from 350 to 10 turns
// back through 180 rather than the short way across 360.
TweenPtr Rotate(GameObject* object, float degrees, float duration) {
    if (Missing(object, "Rotate")) return Ended();
    return To<float>(
        object, [object] { return object->localRotation(); }, [object](float r) { object->SetLocalRotation(r); },
        degrees, duration);
}

TweenPtr Count(const Object* owner, int from, int to, float duration, std::function<void(int)> onValue) {
    // The counter keeps its own number; the start is `from`, whatever was shown before.
    auto value = std::make_shared<int>(from);
    // The getter and setter are separate function objects, so they share the number through the
    // pointer; an int captured by value would leave the getter at the old one.
    return To<int>(
        owner, [value] { return *value; },
        [value, onValue = std::move(onValue)](int v) {
            *value = v;
            // An empty onValue is allowed; the counter then runs without reporting.
            if (onValue) onValue(v);
        },
        to, duration);
}

// Goes to Run directly, since a shake is its own kind of tween and not a PropertyTween. The owner
// is not checked: null means the current engine.
TweenPtr Shake(const Object* owner, std::function<Vec3()> getter, std::function<void(Vec3)> setter, float duration,
               Vec3 strength, int vibrato, float randomness, bool fadeOut) {
    ShakeSettings settings;
    settings.strength = strength;
    settings.vibrato = vibrato;
    settings.randomness = randomness;
    settings.fadeOut = fadeOut;
    return Run(owner, std::make_shared<ShakeTween>(owner, std::move(getter), std::move(setter), duration, settings));
}

TweenPtr ShakePosition(GameObject* object, float duration, float strength, int vibrato, float randomness,
                       bool fadeOut) {
    // One strength shakes x and y only: 0.05 becomes (0.05, 0.05, 0).
    return ShakePosition(object, duration, Vec3{strength, strength, 0.f}, vibrato, randomness, fadeOut);
}

TweenPtr ShakePosition(GameObject* object, float duration, Vec3 strength, int vibrato, float randomness,
                       bool fadeOut) {
    if (Missing(object, "ShakePosition")) return Ended();
    return Shake(
        object, [object] { return object->localPosition(); }, [object](Vec3 p) { object->SetLocalPosition(p); },
        duration, strength, vibrato, randomness, fadeOut);
}

TweenPtr ShakeScale(GameObject* object, float duration, float strength, int vibrato, float randomness,
                    bool fadeOut) {
    // Leaves z unshaken, unlike the single-number form of Scale, which sets all three axes.
    return ShakeScale(object, duration, Vec3{strength, strength, 0.f}, vibrato, randomness, fadeOut);
}

TweenPtr ShakeScale(GameObject* object, float duration, Vec3 strength, int vibrato, float randomness,
                    bool fadeOut) {
    if (Missing(object, "ShakeScale")) return Ended();
    return Shake(
        object, [object] { return object->localScale(); }, [object](Vec3 s) { object->SetLocalScale(s); },
        duration, strength, vibrato, randomness, fadeOut);
}

// The sequence is handed to the manager while still empty, so build it straight away: once an
// update has started it, additions are refused. With no engine it comes back killed and refuses
// them from the outset.
SequencePtr NewSequence(const Object* owner) {
    auto sequence = std::make_shared<TweenSequence>(owner);
    // The result of Run is not used because it is a plain TweenPtr; the local keeps the sequence
    // type.
    Run(owner, sequence);
    return sequence;
}

// A tween running on an engine other than the current one is not found. Without a current engine
// the count is 0.
int Kill(const Object* target, bool complete) {
    Engine* engine = Engine::Current();
    return engine ? engine->tweens().Kill(target, complete) : 0;
}

bool IsTweening(const Object* target) {
    Engine* engine = Engine::Current();
    return engine && engine->tweens().IsTweening(target);
}

// A sequence counts as one, whatever it holds, because the manager passes over tweens that have a
// parent.
int KillAll(bool complete) {
    Engine* engine = Engine::Current();
    return engine ? engine->tweens().KillAll(complete) : 0;
}

}  // namespace eng::tween
