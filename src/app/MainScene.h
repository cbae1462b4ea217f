// The first scene: the application root (once per process), the sound manager (once), the
// playing area's screen fit, and a screen canvas holding the view manager with every view of
// the ViewRegistry. Reloading the
// scene (the return to the lobby) builds a fresh canvas, manager and views; the root and the
// sound manager carry on.
#pragma once

namespace eng {
class Engine;
class Scene;
}  // namespace eng

namespace tenfold {

struct AppServices;
class UIViewManager;

// Builds the scene. `services` are handed to the root when this call creates it.
void BuildMainScene(eng::Scene& scene, AppServices services);
void BuildMainScene(eng::Scene& scene);

// Makes BuildMainScene the scene's builder and loads it now. Returns the view manager.
UIViewManager* LoadMainScene(eng::Engine& engine);

}  // namespace tenfold
