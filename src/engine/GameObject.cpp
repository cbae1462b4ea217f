/*
 * Implements the component lifecycle and the object tree with its transforms. Activation,
 * attachment and enabling all lead to the same hooks, and the flags awoken_, onEnableCalled_ and
 * destroyed_ keep those hooks paired and in order. Each flag is changed before its hook is called,
 * since a hook may re-enter this code. World transforms are not stored but computed from the
 * parent chain on demand.
 */
#include "engine/GameObject.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/Engine.h"
#include "engine/Scene.h"

namespace eng {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.f;

// Rotates in the XY plane and keeps z. Zero degrees returns the input unchanged, free of rounding.
Vec3 Rotate(Vec3 v, float degrees) {
    if (degrees == 0.f) return v;
    const float r = degrees * kDegToRad;
    const float c = std::cos(r);
    const float s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

// Usable only once Attach has set gameObject_, so not from a component's constructor.
Engine& Component::engine() const { return gameObject_->engine(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled || destroyed_) return;
    enabled_ = enabled;
    // The new flag is kept even when no hook may run yet; activation reads it later and calls
    // OnEnable then.
    if (!gameObject_ || !gameObject_->activeInHierarchy() || !awoken_) return;
    if (enabled) gameObject_->scene().startPending_ = true;
    if (enabled && !onEnableCalled_) {
        onEnableCalled_ = true;
        OnEnable();
    } else if (!enabled && onEnableCalled_) {
        onEnableCalled_ = false;
        OnDisable();
    }
}

void Component::StopListening(SubscriptionId id) {
    // Erasing the entry destroys its Subscription, which drops the handler from the event.
    std::erase_if(listens_, [id](const auto& listen) { return listen.first == id; });
}

void Component::StopListening() {
    // Moved out first: ending a subscription may run code that listens again.
    auto ended = std::move(listens_);
    // The handles in `ended` are destroyed on return, when listens_ is already empty and ready for
    // new entries.
    listens_.clear();
}

// May be called again: the flags stop OnDisable and OnDestroy from running twice.
void Component::Teardown() {
    if (onEnableCalled_) {
        onEnableCalled_ = false;
        OnDisable();
    }
    if (awoken_ && !destroyed_) {
        destroyed_ = true;
        OnDestroy();
    }
    // Also marks components that never woke, so they cannot be enabled or woken afterwards.
    destroyed_ = true;
    StopListening();
    Kill();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

GameObject::GameObject(Scene* scene, std::string name) : scene_(scene), name_(std::move(name)) {}

GameObject::~GameObject() = default;

Engine& GameObject::engine() const { return scene_->engine(); }

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_) {
        if (!o->activeSelf_) return false;
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    const bool parentActive = !parent_ || parent_->activeInHierarchy();
    activeSelf_ = active;
    // Under an inactive parent nothing changes in effect, so only the flag is stored; the hooks
    // follow when the parent is activated.
    if (parentActive && !isDestroyed()) HierarchyActiveChanged(active);
}

void GameObject::HierarchyActiveChanged(bool nowActive) {
    if (nowActive) {
        scene_->startPending_ = true;
        // All components wake before the first OnEnable, so an OnEnable can rely on its siblings'
        // Awake having run.
        AwakeComponents();
        // Loops by index because a hook may add components and reallocate the vector.
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            // Checked afresh for each component, since an earlier OnEnable may have deactivated
            // the object.
            if (c->enabled_ && !c->destroyed_ && !c->onEnableCalled_ && activeInHierarchy()) {
                c->onEnableCalled_ = true;
                c->OnEnable();
            }
        }
    } else {
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (c->onEnableCalled_) {
                c->onEnableCalled_ = false;
                c->OnDisable();
            }
        }
    }
    for (size_t i = 0; i < children_.size(); ++i) {
        GameObject* child = children_[i].get();
        // A child switched off itself stays inactive either way, so its whole subtree is skipped.
        if (child->activeSelf_) child->HierarchyActiveChanged(nowActive);
    }
}

void GameObject::AwakeComponents() {
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (!c->awoken_ && !c->destroyed_) {
            c->awoken_ = true;
            c->Awake();
        }
    }
}

// On an inactive object the component is only stored; Awake waits for the first activation. The
// raw pointer stays valid if hooks attach more components, because the vector holds owning
// pointers.
void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->gameObject_ = this;
    components_.push_back(std::move(component));
    if (activeInHierarchy() && !isDestroyed()) {
        scene_->startPending_ = true;
        c->awoken_ = true;
        c->Awake();
        if (c->enabled_ && !c->destroyed_ && !c->onEnableCalled_ && activeInHierarchy()) {
            c->onEnableCalled_ = true;
            c->OnEnable();
        }
    }
}

// Children end before their parent, so their OnDestroy still finds the parent's components in
// place. Nothing is freed here; the objects are only marked.
void GameObject::KillTree() {
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->KillTree();
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->Teardown();
    destroyPending_ = true;
    Kill();
}

GameObject* GameObject::GetChild(size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

GameObject* GameObject::Find(const std::string& nameOrPath) const {
    // A path matches direct children one level at a time and takes the first match without
    // backtracking: with two children "A" where only the second has "B", "A/B" gives null.
    if (nameOrPath.find('/') != std::string::npos) {
        const GameObject* current = this;
        std::stringstream ss(nameOrPath);
        std::string part;
        while (std::getline(ss, part, '/')) {
            const GameObject* next = nullptr;
            for (const auto& child : current->children_) {
                if (child->name_ == part && !child->isDestroyed()) {
                    next = child.get();
                    break;
                }
            }
            if (!next) return nullptr;
            current = next;
        }
        return const_cast<GameObject*>(current);
    }
    // A plain name is searched depth first, so a match deep under the first child wins over the
    // second child itself.
    for (const auto& child : children_) {
        if (child->isDestroyed()) continue;
        if (child->name_ == nameOrPath) return child.get();
        if (GameObject* found = child->Find(nameOrPath)) return found;
    }
    return nullptr;
}

int GameObject::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) return static_cast<int>(i);
    }
    return -1;
}

void GameObject::SetAsLastSibling() {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
    if (it == list.end()) return;
    if (scene_->startPassRunning_) scene_->startPending_ = true;  // a running start pass could skip it
    // Moves the object to the end and keeps the others in order: A in [A, B, C] gives [B, C, A].
    std::rotate(it, it + 1, list.end());
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    for (GameObject* p = parent; p; p = p->parent_) {
        if (p == this) return;  // would make a cycle
    }
    // World values must be read before the move, because they are computed through the old parent.
    const Vec3 worldPos = position();
    const Vec3 worldScale = lossyScale();
    const float worldRot = rotation();
    const bool wasActive = activeInHierarchy();

    auto self = scene_->Detach(this);
    scene_->Adopt(std::move(self), parent);

    if (worldPositionStays) {
        const Vec3 parentScale = parent ? parent->lossyScale() : Vec3::One();
        localRotation_ = worldRot - (parent ? parent->rotation() : 0.f);
        // A world scale of 2 under a parent scale of 4 becomes 0.5 locally. A zero parent scale
        // cannot be undone, so that axis gets 0.
        localScale_ = {parentScale.x != 0 ? worldScale.x / parentScale.x : 0.f,
                       parentScale.y != 0 ? worldScale.y / parentScale.y : 0.f,
                       parentScale.z != 0 ? worldScale.z / parentScale.z : 0.f};
        SetPosition(worldPos);
    }
    const bool nowActive = activeInHierarchy();
    // Hooks run only after the transform is final, and only if the move changed the active state.
    if (wasActive != nowActive) HierarchyActiveChanged(nowActive);
}

// Multiplies scales axis by axis and ignores rotations in between, so it is approximate when a
// rotated object sits under a non-uniform scale.
Vec3 GameObject::lossyScale() const {
    Vec3 s = localScale_;
    for (const GameObject* p = parent_; p; p = p->parent_) s = Scale(s, p->localScale_);
    return s;
}

float GameObject::rotation() const {
    float r = localRotation_;
    for (const GameObject* p = parent_; p; p = p->parent_) r += p->localRotation_;
    return r;
}

Vec3 GameObject::TransformPoint(Vec3 local) const {
    // Scale, then rotate, then translate: with position (10, 0), scale 2 and rotation 90, the
    // local point (1, 0) becomes (2, 0), then (0, 2), then (10, 2).
    return position() + Rotate(Scale(local, lossyScale()), rotation());
}

Vec3 GameObject::InverseTransformPoint(Vec3 world) const {
    const Vec3 s = lossyScale();
    // Undoes TransformPoint in reverse order; an axis with zero scale yields 0 instead of a
    // division by zero.
    const Vec3 d = Rotate(world - position(), -rotation());
    return {s.x != 0 ? d.x / s.x : 0.f, s.y != 0 ? d.y / s.y : 0.f, s.z != 0 ? d.z / s.z : 0.f};
}

Vec3 GameObject::position() const {
    if (!parent_) return localPosition_;
    // Recurses through TransformPoint up to the root, so the cost grows with depth.
    return parent_->TransformPoint(localPosition_);
}

void GameObject::SetPosition(Vec3 world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}

}  // namespace eng
