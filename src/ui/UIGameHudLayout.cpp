/*
 * Rescales the HUD canvas to the camera's view each frame, then places the top bar and the
 * experience bar in it. Apply works downward: canvas scale, top bar, then the gap between that bar
 * and the board, since later steps use the results of earlier ones. Heights are canvas units from
 * the canvas centre, up being positive.
 */
#include "ui/UIGameHudLayout.h"

#include <algorithm>

#include "board/Board.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "ui/UIGameExp.h"
#include "ui/UIGameScreen.h"
#include "ui/UIGameTopHud.h"

namespace tenfold {

float UIGameHudLayout::ExpBarCentre(float topBarBottom, float boardTop, float expHeight) {
    const float centre = (topBarBottom + boardTop) * 0.5f;
    // The limit keeps the bar's top edge from rising into the top bar when the gap is tight: 800,
    // 700 and 130 give a midpoint of 750 but a result of 735, so the top edge sits at 800.
    return std::min(centre, topBarBottom - expHeight * 0.5f);
}

void UIGameHudLayout::Update() { Apply(); }

void UIGameHudLayout::Apply() {
    eng::Canvas* hudCanvas = canvas.get();
    if (!hudCanvas) return;
    const eng::Camera& camera = engine().camera();
    hudCanvas->referenceResolution.y = ReferenceHeight(camera.worldHeight());
    hudCanvas->matchWidthOrHeight = 1.f;

    auto* canvasRect = hudCanvas->gameObject()->GetComponent<eng::RectTransform>();
    const float scale = hudCanvas->scaleFactor();
    const float halfHeight = canvasRect ? canvasRect->rect().size.y * 0.5f : 0.f;

    float topBarBottom = halfHeight;
    if (eng::GameObject* bar = topBar.get()) {
        if (auto* rect = bar->GetComponent<eng::RectTransform>()) {
            // Below a notch or a status bar.
            const float inset = scale > 0.f ? camera.safeAreaInsets().top / scale : 0.f;
            rect->anchoredPosition = {0.f, UIGameTopHud::BAR_TOP - inset};
            topBarBottom = halfHeight + rect->anchoredPosition.y - UIGameTopHud::BAR_HEIGHT;
        }
    }

    eng::GameObject* exp = expBar.get();
    Board* playBoard = board.get();
    auto* expRect = exp ? exp->GetComponent<eng::RectTransform>() : nullptr;
    if (!expRect || !canvasRect) return;
    float boardTop = topBarBottom - 2.f * UIGameExp::EXP_HEIGHT;
    if (playBoard && playBoard->boardPanel) {
        // The board's top edge at its full size (the entrance grows it in from smaller).
        eng::GameObject* panel = playBoard->boardPanel->gameObject();
        eng::Vec3 top = playBoard->gameObject()->position();
        top.y += panel->localPosition().y + playBoard->boardPanel->size.y * 0.5f;
        boardTop = UIGameScreen::WorldToAnchored(engine(), *canvasRect, top).y;
    }
    // The bar hangs from its top edge.
    const float centre = ExpBarCentre(topBarBottom, boardTop, UIGameExp::EXP_HEIGHT);
    // Turns the centre into the top edge's offset from the canvas top: a centre of 735 with a half
    // height of 1170 gives 735 - 1170 + 65 = -370.
    expRect->anchoredPosition = {0.f, centre - halfHeight + UIGameExp::EXP_HEIGHT * 0.5f};
}

}  // namespace tenfold
