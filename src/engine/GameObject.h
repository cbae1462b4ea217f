// A scene object: name, active flag, parent and children, local transform (position, scale,
// z-rotation in degrees) and components. Owned by its Scene (roots) or by its parent.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace eng {

class Scene;

class GameObject : public Object {
public:
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    Scene& scene() const { return *scene_; }
    Engine& engine() const;

    // Active flag of this object alone, and whether it and all its parents are active.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    // Hierarchy.
    GameObject* parent() const { return parent_; }
    // Moves this object under `parent` (null: to the scene's root). With
    // `worldPositionStays` the world position, scale and rotation are kept.
    void SetParent(GameObject* parent, bool worldPositionStays = false);
    size_t childCount() const { return children_.size(); }
    GameObject* GetChild(size_t index) const;
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    // First descendant with this name (depth first), or a path "a/b/c" of child names.
    GameObject* Find(const std::string& nameOrPath) const;
    int siblingIndex() const;
    void SetAsLastSibling();

    // Local transform.
    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) { localPosition_ = p; }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { localScale_ = s; }
    void SetLocalScale(float s) { localScale_ = {s, s, s}; }
    float localRotation() const { return localRotation_; }  // degrees around z
    void SetLocalRotation(float degrees) { localRotation_ = degrees; }

    // World transform, derived from the parents.
    Vec3 position() const;
    void SetPosition(Vec3 world);
    Vec3 lossyScale() const;
    float rotation() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    // Components.
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (c->destroyed_) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (auto* t = GetComponent<T>()) return t;
        for (const auto& child : children_) {
            if (!includeInactive && !child->activeSelf()) continue;
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = true) const {
        for (const auto& c : components_) {
            if (c->destroyed_) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        for (const auto& child : children_) {
            if (!includeInactive && !child->activeSelf()) continue;
            child->GetComponentsInChildren(out, includeInactive);
        }
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_) {
            if (auto* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    bool isDestroyed() const { return destroyPending_ || !IsAlive(); }

    // A root object marked so survives scene loads (the application root, the sound manager).
    void DontDestroyOnLoad() { persistent_ = true; }
    bool persistent() const { return persistent_; }

private:
    friend class Scene;

    GameObject(Scene* scene, std::string name);
    void Attach(std::unique_ptr<Component> component);
    void HierarchyActiveChanged(bool nowActive);
    void AwakeComponents();
    void KillTree();  // runs OnDisable/OnDestroy on the subtree and expires every Ref

    Scene* scene_;
    std::string name_;
    bool activeSelf_ = true;
    bool destroyPending_ = false;
    bool persistent_ = false;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 localPosition_;
    Vec3 localScale_ = Vec3::One();
    float localRotation_ = 0.f;
};

}  // namespace eng
