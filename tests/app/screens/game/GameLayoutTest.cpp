// The game screen's layout: everything under the board stays inside the narrowest view and
// above the banner ad, and the HUD keeps its size beside the board.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

#include "GameScreenFixture.h"
#include "board/Board.h"
#include "engine/Camera.h"
#include "engine/Render.h"
#include "pieces/BlockSetSpareController.h"
#include "ui/UIGameHudLayout.h"

namespace tenfold::testing {
namespace {

// The narrowest view (the tallest phones, 38/9 units wide), the lowest visible y and the
// banner's largest height in world units.
constexpr float kNarrowHalfWidth = 38.f / 9.f * 0.5f;
constexpr float kViewBottom = -4.95f;
constexpr float kBanner = 0.8f;

TEST(GameLayoutRule, RowUnderTheTrayFitsTheNarrowestViewAboveTheBanner) {
    struct Place {
        const char* what;
        float x, halfWidth, y, halfHeight;
    };
    const float button = 150.f / UIGameHudLayout::UNITS_PER_WORLD * 0.5f;
    const Place places[] = {
        {"store", InGameTemplate::STORE_X, button, InGameTemplate::ITEM_ROW_Y, button},
        {"rotate", InGameTemplate::ROTATE_X, button, InGameTemplate::ITEM_ROW_Y, button},
        {"regen", InGameTemplate::REGEN_X, button, InGameTemplate::ITEM_ROW_Y, button},
        {"spare", InGameTemplate::SPARE_X, InGameTemplate::SPARE_LOOK * 0.5f, InGameTemplate::SPARE_Y,
         InGameTemplate::SPARE_LOOK * 0.5f},
        {"dock", 0.f, InGameTemplate::DOCK_WIDTH * 0.5f, InGameTemplate::DOCK_Y, InGameTemplate::DOCK_HEIGHT * 0.5f},
    };
    for (const Place& p : places) {
        EXPECT_LE(std::abs(p.x) + p.halfWidth, kNarrowHalfWidth) << p.what;
        EXPECT_GE(p.y - p.halfHeight, kViewBottom + kBanner) << p.what;
    }
    // Side by side without touching.
    for (size_t i = 0; i + 2 < std::size(places); ++i) {
        EXPECT_LT(places[i].x + places[i].halfWidth, places[i + 1].x - places[i + 1].halfWidth) << places[i].what;
    }
}

TEST(GameLayoutRule, ExperienceBarSitsBetweenTopBarAndBoard) {
    struct Case {
        float topBarBottom, boardTop, height, centre;
    };
    const Case cases[] = {
        {900.f, 600.f, 130.f, 750.f},   // room to spare: the middle
        {900.f, 800.f, 130.f, 835.f},   // too little room: hangs under the top bar
        {900.f, 1000.f, 130.f, 835.f},  // a board above the bar's bottom (never up into it)
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(UIGameHudLayout::ExpBarCentre(c.topBarBottom, c.boardTop, c.height), c.centre);
    }
}

class GameLayoutTest : public GameScreenFixture {};

TEST_F(GameLayoutTest, HudFollowsTheWorldScaleAndStacksAboveTheBoard) {
    StartGame();
    Frame();
    eng::GameObject* hudObject = session->gameObject()->Find(UIGameScreen::HUD_OBJECT);
    ASSERT_NE(hudObject, nullptr);
    auto* canvasComponent = hudObject->GetComponent<eng::Canvas>();
    const eng::Camera& camera = engine->camera();
    const float pixelsPerUnit = static_cast<float>(camera.pixelHeight()) / camera.worldHeight();
    EXPECT_NEAR(canvasComponent->scaleFactor(), pixelsPerUnit / UIGameHudLayout::UNITS_PER_WORLD, 1e-3);

    // Screen pixels, y growing downward: the top bar, then the experience bar, then the board.
    auto rectOf = [](eng::GameObject* object) { return object->GetComponent<eng::RectTransform>()->GetWorldRect(); };
    const eng::Rect bar = rectOf(hud->bar.get());
    const eng::Rect expRect = rectOf(exp->gameObject());
    eng::Vec3 boardTop = session->board->gameObject()->position();
    boardTop.y += session->board->boardPanel->gameObject()->localPosition().y + session->board->boardPanel->size.y * 0.5f;
    const float boardTopY = camera.WorldToScreenPoint(boardTop).y;
    EXPECT_GE(expRect.yMin(), bar.yMax() - 0.5f);
    EXPECT_LT(expRect.yMax(), boardTopY);

    // The spare slot's face covers the slot the pieces are dropped on.
    eng::GameObject* spare = gen->gameObject()->Find(UIGameBlockGen::SPARE_BUTTON);
    const eng::Rect face = rectOf(spare);
    const eng::Vec2 slot = camera.WorldToScreenPoint(session->blockSetSpare->gameObject()->position());
    EXPECT_NEAR(face.center.x, slot.x, 1.f);
    EXPECT_NEAR(face.center.y, slot.y, 1.f);
}

}  // namespace
}  // namespace tenfold::testing
