// The screens the first scene builds, by view name ("lobby", "store", "gameOver", ...). Each
// screen registers a builder once at start-up (before the first scene is built); the view
// manager then builds every registered view below itself and keeps it under that name.
//
//   ViewRegistry::Register("store", [](eng::Scene& scene, eng::GameObject* parent) {
//       eng::GameObject* object = scene.CreateObject("Store", parent);
//       return object->AddComponent<UIStore>();
//   });
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class GameObject;
class Scene;
}  // namespace eng

namespace tenfold {

class ViewController;

class ViewRegistry {
public:
    // Builds the view's object tree under `parent` and returns its controller (null: failed).
    using Builder = std::function<ViewController*(eng::Scene& scene, eng::GameObject* parent)>;

    // Adds or replaces the builder of a view name.
    static void Register(const std::string& name, Builder builder);
    static void Unregister(std::string_view name);
    static bool Has(std::string_view name);
    // Registered names, in the order they were first registered.
    static std::vector<std::string> Names();
    // Runs the builder of `name`; null for an unknown name or a failed build.
    static ViewController* Build(std::string_view name, eng::Scene& scene, eng::GameObject* parent);
    // Forgets every builder (tests).
    static void Clear();

private:
    struct Entry {
        std::string name;
        Builder builder;
    };
    static std::vector<Entry>& entries();
};

}  // namespace tenfold
