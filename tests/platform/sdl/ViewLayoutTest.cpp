/*
 * Checks how a window is shared between the game picture and its side bars, and how positions
 * travel from window or touch coordinates to the game and back out. A layout must first be given
 * the output size in pixels and the window size in its own units, because the conversions depend
 * on both. The camera test needs no layout: it holds a transform built once from a camera against
 * the camera's own answers.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Camera.h"
#include "platform/sdl/ViewLayout.h"

namespace {

using eng::ViewLayout;
using eng::ViewRect;

TEST(ViewLayoutTest, PortraitFillsAndWideIsLetterboxed) {
    struct Case {
        int w, h;
        ViewRect game;
    };
    // A wide window leaves the game 9/16 of the height: 1080 gives 607.5, rounded to 608, and
    // (1920 - 608) / 2 = 656 for the left bar. The square gives 562.5, so 563, and a bar of 218.5
    // that ends up as 218.
    const Case cases[] = {
        {1080, 2340, {0, 0, 1080, 2340}},  // a phone: the whole window
        {720, 1280, {0, 0, 720, 1280}},    // exactly 9 : 16
        {1920, 1080, {656, 0, 608, 1080}}, // landscape desktop: centred 9 : 16 with side bars
        {1000, 1000, {218, 0, 563, 1000}}, // square
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        ViewLayout layout;
        layout.Update(c.w, c.h, c.w, c.h);
        EXPECT_EQ(layout.gameRect(), c.game);
        EXPECT_EQ(layout.letterboxed(), c.game.width != c.w);
    }
}

TEST(ViewLayoutTest, PointerPositionsLandInGamePixels) {
    ViewLayout layout;
    // A high-DPI window: 960 x 540 window units, 1920 x 1080 pixels.
    layout.Update(1920, 1080, 960, 540);
    EXPECT_FLOAT_EQ(layout.pixelRatio(), 2.f);
    // 480 x 2 = 960 output pixels, less the left bar of 656, gives 304.
    const eng::Vec2 mouse = layout.WindowToGame({480.f, 270.f});  // the window's centre
    EXPECT_FLOAT_EQ(mouse.x, 304.f);                               // the game's centre
    EXPECT_FLOAT_EQ(mouse.y, 540.f);
    const eng::Vec2 touch = layout.NormalizedToGame({0.5f, 0.5f});
    EXPECT_EQ(touch, mouse);
    EXPECT_EQ(layout.GameToOutput({0.f, 0.f}), (eng::Vec2{656.f, 0.f}));
}

TEST(ViewLayoutTest, DefaultWindowIsTallAndFitsTheDesktop) {
    const ViewRect fullHd = ViewLayout::DefaultWindow(1920, 1050);
    // 945 is nine tenths of 1050; at 9 : 19.5 the width is then about 436.
    EXPECT_EQ(fullHd.height, 945);
    EXPECT_NEAR(static_cast<float>(fullHd.width) / static_cast<float>(fullHd.height), 9.f / 19.5f, 0.01f);
    // A narrow desktop limits the width instead.
    const ViewRect narrow = ViewLayout::DefaultWindow(300, 2000);
    EXPECT_EQ(narrow.width, 270);
    EXPECT_LE(narrow.height, 1800);
}

TEST(ViewLayoutTest, WorldToScreenFollowsTheCamera) {
    eng::Camera camera;
    camera.SetScreenSize(1080, 2340);
    camera.SetOrthographicSize(4.95f);
    const auto t = eng::WorldToScreen::For(camera);
    // The view is twice the orthographic size high, 9.9 units on 2340 pixels, so about 236 pixels
    // per unit.
    EXPECT_NEAR(t.scale, 2340.f / 9.9f, 1e-3);
    for (const eng::Vec2 world : {eng::Vec2{0.f, 0.f}, eng::Vec2{2.3f, 1.f}, eng::Vec2{-2.f, -4.f}}) {
        const eng::Vec2 expected = camera.WorldToScreenPoint({world, 0.f});
        const eng::Vec2 got = t.Point(world);
        EXPECT_NEAR(got.x, expected.x, 0.05f);
        // The camera reports screen y down from the top too.
        EXPECT_NEAR(got.y, expected.y, 0.05f);
    }
}

}  // namespace
