// The game-session object ("Prefab/InGame"): the session with its board, generator, spare
// slot, input router, reaction effects, score-text layer and hint cursor, laid out for the
// playing area. The application root builds it by path for every game.
#pragma once

#include <functional>

namespace eng {
class Engine;
class GameObject;
class Scene;
}  // namespace eng

namespace tenfold {

class GameManager;

class InGameTemplate {
public:
    static constexpr const char* PATH = "Prefab/InGame";
    static constexpr float ENTRANCE_TIME = 0.5f;
    // Tray slots and the spare slot, in the session's units.
    static constexpr float TRAY_Y = -3.05f;
    static constexpr float TRAY_SPACING = 1.5f;
    static constexpr float SPARE_X = 1.85f;
    static constexpr float SPARE_Y = -4.3f;

    // Registers the session template and the effect templates it uses (once per engine).
    static void Register(eng::Engine& engine);
    // Builds a session object under `parent` (null: at the scene root).
    static eng::GameObject* Build(eng::Scene& scene, eng::GameObject* parent);

    // Run on every built session before its first frame: where the game screen adds its
    // widgets (the HUD, the item buttons) to the session. Empty: none.
    static void SetScreenBuilder(std::function<void(GameManager&)> builder);

private:
    static std::function<void(GameManager&)>& screenBuilder();
};

}  // namespace tenfold
