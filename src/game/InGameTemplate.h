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
    // The playing area below the board, in the session's world units. The board spans about
    // y -1.46 .. 2.80 (its own rule); the camera shows at least y -4.95 .. 4.95, and the banner
    // ad takes up to 0.8 units at the bottom, so everything here stays above y -4.1 and within
    // x -2.05 .. 2.05 (the narrowest view, on the tallest phones, is 4.22 units wide).
    // Tray: three slots under the board.
    static constexpr float TRAY_Y = -2.32f;
    static constexpr float TRAY_SPACING = 1.45f;
    // The item row under the tray: store, Rotate, Regen, and the spare slot at its right end.
    static constexpr float ITEM_ROW_Y = -3.5f;
    static constexpr float STORE_X = -1.62f;
    static constexpr float ROTATE_X = -0.6f;
    static constexpr float REGEN_X = 0.42f;
    static constexpr float SPARE_X = 1.56f;
    static constexpr float SPARE_Y = ITEM_ROW_Y;
    // The drawn slot (the drop area itself stays one unit square).
    static constexpr float SPARE_LOOK = 0.9f;
    // The game backdrop, in multiples of the playing-area width (the board scales it by that
    // width): wide and tall enough for every screen, also while the board grows in.
    static constexpr float BACKDROP_WIDTH = 1.6f;
    static constexpr float BACKDROP_HEIGHT = 2.8f;
    static constexpr const char* BACKDROP = "Img/UI/Game_Background";
    // The well behind the tray and the item row (it travels with the tray's entrance).
    static constexpr float DOCK_Y = -2.82f;
    static constexpr float DOCK_WIDTH = 4.2f;
    static constexpr float DOCK_HEIGHT = 2.4f;
    static constexpr const char* DOCK = "Img/UI/Tray_Dock";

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
