// Behaviour attached to a GameObject, with the lifecycle hooks:
// Awake (when added, or when its object first becomes active), OnEnable, Start (before its
// first Update), Update (each frame), LateUpdate, OnDisable, OnDestroy.
#pragma once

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

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool onEnableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroyed_ = false;
};

}  // namespace eng
