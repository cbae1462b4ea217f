// The scene owns every GameObject. Destroy takes effect at the end of the frame,
// DestroyImmediate at once; either way every Ref to the object then reads as null.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"

namespace eng {

class Engine;

class Scene {
public:
    explicit Scene(Engine& engine);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& engine() const { return engine_; }

    GameObject* CreateObject(const std::string& name, GameObject* parent = nullptr);
    // Marks the object (and its subtree) for destruction at the end of this frame.
    void Destroy(GameObject* object);
    // Destroys the object (and its subtree) now. Not to be called on an object whose
    // component is currently running its own hook; use Destroy there.
    void DestroyImmediate(GameObject* object);
    // Destroys a single component at the end of the frame.
    void Destroy(Component* component);

    // First root-level or descendant object with this name (depth first), or a "a/b" path.
    GameObject* Find(const std::string& nameOrPath) const;
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    size_t ObjectCount() const;

    // Destroys every object. Runs OnDisable/OnDestroy as usual.
    void Clear();

    // Scene loading: the builder creates the scene's objects. `LoadScene` runs at the end of
    // the current frame: every root not marked DontDestroyOnLoad is destroyed, then the
    // builder runs. `LoadSceneNow` does the same at once (start-up, tests).
    void SetBuilder(std::function<void(Scene&)> builder) { builder_ = std::move(builder); }
    void LoadScene() { loadRequested_ = true; }
    void LoadSceneNow();
    uint64_t loadCount() const { return loadCount_; }

    // One frame of behaviour: Start for components that have not started, then Update and
    // LateUpdate for every active component, in hierarchy order.
    void RunStart();
    void RunUpdate();
    void RunLateUpdate();
    // End of frame: objects and components marked with Destroy are removed.
    void FlushDestroyed();

    // Visits every live object depth first (parents before children).
    template <typename F>
    void ForEachObject(F&& f) const {
        for (const auto& root : roots_) Visit(root.get(), f);
    }

private:
    friend class GameObject;
    friend class Component;

    template <typename F>
    static void Visit(GameObject* o, F& f) {
        f(o);
        for (size_t i = 0; i < o->children_.size(); ++i) Visit(o->children_[i].get(), f);
    }
    std::unique_ptr<GameObject> Detach(GameObject* object);
    void Adopt(std::unique_ptr<GameObject> object, GameObject* parent);
    void DestroyNow(GameObject* object);

    Engine& engine_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Ref<GameObject>> pendingObjects_;
    std::vector<Ref<Component>> pendingComponents_;
    std::function<void(Scene&)> builder_;
    bool loadRequested_ = false;
    uint64_t loadCount_ = 0;
    // Some component may be waiting for Start: one was awoken, enabled, or its object came
    // active, or the hierarchy was reordered during the pass, since the last start pass.
    // Most frames none is, and the pass is skipped.
    bool startPending_ = true;
    bool startPassRunning_ = false;
};

}  // namespace eng
