// Fits the game screen's HUD canvas to the board: one HUD unit is always the same share of a
// world unit (the design phone's, 2340 units for a view 9.9 units high), so the buttons laid
// over the tray and the item row keep their size beside the pieces on every screen. Each
// frame it also keeps the top bar under the top of the safe area and centres the experience
// bar in the room between the top bar and the board.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

namespace eng {
class Canvas;
class GameObject;
}  // namespace eng

namespace tenfold {

class Board;

class UIGameHudLayout : public eng::Component {
public:
    // HUD canvas units per world unit.
    static constexpr float UNITS_PER_WORLD = 2340.f / 9.9f;

    eng::Ref<eng::Canvas> canvas;
    eng::Ref<eng::GameObject> topBar;
    eng::Ref<eng::GameObject> expBar;
    eng::Ref<Board> board;

    // The canvas reference height that gives UNITS_PER_WORLD for a view `worldHeight` high.
    static float ReferenceHeight(float worldHeight) { return worldHeight * UNITS_PER_WORLD; }
    // The centre of the experience bar (canvas y from the canvas centre) between the bottom
    // of the top bar and the top of the board, never up into the top bar.
    static float ExpBarCentre(float topBarBottom, float boardTop, float expHeight);

    void Apply();

protected:
    void Update() override;
};

}  // namespace tenfold
