// Behaviour attached to a GameObject, with the lifecycle hooks:
// Awake (when added, or when its object first becomes active), OnEnable, Start (before its
// first Update), Update (each frame), LateUpdate, OnDisable, OnDestroy.
//
// A component subscribes to events through Listen: the subscription ends when the component
// is destroyed, whether or not it ever woke (OnDestroy runs only for components that did), so
// an event that outlives the component never calls into it.
#pragma once

#include <utility>
#include <vector>

#include "engine/Event.h"
#include "engine/Object.h"

namespace eng {

class GameObject;
class Engine;
class Collider2D;
struct Transform;

class Component : public Object {
public:
    ~Component() override = default;

    GameObject* gameObject() const { return gameObject_; }
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Subscribes `handler` to `event` for as long as this component lives (or until
    // StopListening with the returned id). An event destroyed first simply ends it.
    template <typename... Args, typename Handler>
    SubscriptionId Listen(Event<Args...>& event, Handler&& handler) {
        const SubscriptionId id = ++lastListenId_;
        listens_.emplace_back(id, event.Connect(std::forward<Handler>(handler)));
        return id;
    }
    // Ends one subscription made by Listen (0 and ids already ended are ignored).
    void StopListening(SubscriptionId id);
    // Ends every subscription made by Listen.
    void StopListening();

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // 2D trigger contact, raised by the physics module for colliders on this object.
    virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D* /*other*/) {}

private:
    friend class GameObject;
    friend class Scene;
    friend class Physics2D;

    // The end of the component: OnDisable and OnDestroy as due, its subscriptions, its Refs.
    void Teardown();

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool onEnableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroyed_ = false;
    std::vector<std::pair<SubscriptionId, Subscription>> listens_;
    SubscriptionId lastListenId_ = 0;
};

}  // namespace eng
