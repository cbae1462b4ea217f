#include "engine/Scene.h"

#include <algorithm>

#include "engine/Engine.h"

namespace eng {

Scene::Scene(Engine& engine) : engine_(engine) {}

Scene::~Scene() { Clear(); }

GameObject* Scene::CreateObject(const std::string& name, GameObject* parent) {
    std::unique_ptr<GameObject> object(new GameObject(this, name));
    GameObject* raw = object.get();
    Adopt(std::move(object), parent);
    return raw;
}

void Scene::Adopt(std::unique_ptr<GameObject> object, GameObject* parent) {
    object->parent_ = parent;
    if (parent) {
        parent->children_.push_back(std::move(object));
    } else {
        roots_.push_back(std::move(object));
    }
}

std::unique_ptr<GameObject> Scene::Detach(GameObject* object) {
    // A start pass walking this list could now pass over an object: walk it again.
    if (startPassRunning_) startPending_ = true;
    auto& list = object->parent_ ? object->parent_->children_ : roots_;
    auto it = std::find_if(list.begin(), list.end(), [object](const auto& p) { return p.get() == object; });
    if (it == list.end()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    list.erase(it);
    owned->parent_ = nullptr;
    return owned;
}

void Scene::Destroy(GameObject* object) {
    if (!object || object->isDestroyed()) return;
    object->destroyPending_ = true;
    pendingObjects_.push_back(object);
}

void Scene::Destroy(Component* component) {
    if (!component || component->destroyed_) return;
    pendingComponents_.push_back(component);
}

void Scene::DestroyImmediate(GameObject* object) {
    if (!object || !object->IsAlive()) return;
    DestroyNow(object);
}

void Scene::DestroyNow(GameObject* object) {
    object->KillTree();
    auto owned = Detach(object);
    // `owned` goes out of scope here: the subtree's memory is released.
}

void Scene::LoadSceneNow() {
    loadRequested_ = false;
    for (size_t i = roots_.size(); i-- > 0;) {
        if (i < roots_.size() && !roots_[i]->persistent()) DestroyNow(roots_[i].get());
    }
    ++loadCount_;
    if (builder_) builder_(*this);
}

void Scene::FlushDestroyed() {
    // Components first: their objects may stay.
    auto components = std::move(pendingComponents_);
    pendingComponents_.clear();
    for (auto& ref : components) {
        Component* c = ref.get();
        if (!c) continue;
        GameObject* owner = c->gameObject_;
        c->Teardown();
        auto& list = owner->components_;
        list.erase(std::remove_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }), list.end());
    }
    // Objects: OnDestroy hooks may queue more destruction; loop until none is left.
    while (!pendingObjects_.empty()) {
        auto objects = std::move(pendingObjects_);
        pendingObjects_.clear();
        for (auto& ref : objects) {
            // A Ref reads null once destroyed, so a parent destroyed earlier in this loop
            // has already taken its pending children with it.
            if (GameObject* o = ref.get()) DestroyNow(o);
        }
    }
    if (loadRequested_) LoadSceneNow();
}

GameObject* Scene::Find(const std::string& nameOrPath) const {
    const auto slash = nameOrPath.find('/');
    for (const auto& root : roots_) {
        if (root->isDestroyed()) continue;
        if (slash == std::string::npos) {
            if (root->name() == nameOrPath) return root.get();
            if (GameObject* found = root->Find(nameOrPath)) return found;
        } else if (root->name() == nameOrPath.substr(0, slash)) {
            if (GameObject* found = root->Find(nameOrPath.substr(slash + 1))) return found;
        }
    }
    return nullptr;
}

size_t Scene::ObjectCount() const {
    size_t n = 0;
    ForEachObject([&n](GameObject*) { ++n; });
    return n;
}

void Scene::Clear() {
    while (!roots_.empty()) DestroyNow(roots_.back().get());
    pendingObjects_.clear();
    pendingComponents_.clear();
}

namespace {
template <typename F>
void ForEachActive(GameObject* o, F& f) {
    if (!o->activeSelf() || o->isDestroyed()) return;
    const auto& comps = o->components();
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (!o->activeSelf() || o->isDestroyed()) return;
        f(c);
    }
    const auto& children = o->children();
    for (size_t i = 0; i < children.size(); ++i) ForEachActive(children[i].get(), f);
}
}  // namespace

void Scene::RunStart() {
    // Start may create objects whose components must start this same frame, as in a
    // freshly loaded scene; loop until every active component has started.
    // A pass needs repeating only when a Start made another component ready.
    startPassRunning_ = true;
    while (startPending_) {
        startPending_ = false;
        auto f = [](Component* c) {
            if (c->enabled_ && !c->destroyed_ && c->awoken_ && !c->started_) {
                c->started_ = true;
                c->Start();
            }
        };
        for (size_t i = 0; i < roots_.size(); ++i) ForEachActive(roots_[i].get(), f);
    }
    startPassRunning_ = false;
}

void Scene::RunUpdate() {
    auto f = [](Component* c) {
        if (c->enabled_ && !c->destroyed_ && c->started_) c->Update();
    };
    for (size_t i = 0; i < roots_.size(); ++i) ForEachActive(roots_[i].get(), f);
}

void Scene::RunLateUpdate() {
    auto f = [](Component* c) {
        if (c->enabled_ && !c->destroyed_ && c->started_) c->LateUpdate();
    };
    for (size_t i = 0; i < roots_.size(); ++i) ForEachActive(roots_[i].get(), f);
}

}  // namespace eng
