// The main orthographic camera: screen, viewport and world conversions and the safe area.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Camera.h"
#include "engine/Engine.h"

namespace {

using eng::Camera;
using eng::ScreenInsets;
using eng::ScreenRect;
using eng::Vec2;
using eng::Vec3;

TEST(CameraTest, DefaultsArePortraitPhoneWithHalfHeightFive) {
    eng::Engine engine;
    const Camera& camera = engine.camera();
    EXPECT_EQ(camera.pixelWidth(), 1080);
    EXPECT_EQ(camera.pixelHeight(), 2340);
    EXPECT_FLOAT_EQ(camera.orthographicSize(), 5.f);
    EXPECT_FLOAT_EQ(camera.aspect(), 1080.f / 2340.f);
    EXPECT_FLOAT_EQ(camera.worldHeight(), 10.f);
    // Width follows from height and aspect: 10 * 1080 / 2340 is about 4.62 units.
    EXPECT_FLOAT_EQ(camera.worldWidth(), 10.f * 1080.f / 2340.f);
    EXPECT_EQ(camera.safeArea(), (ScreenRect{0, 0, 1080, 2340}));
    EXPECT_EQ(camera.safeAreaInsets(), ScreenInsets{});
}

TEST(CameraTest, ScreenCornersMapToTheViewEdgesWithYUpInTheWorld) {
    Camera camera;
    camera.SetScreenSize(1000, 2000);
    camera.SetOrthographicSize(4.f);
    camera.SetPosition({1.f, -2.f});
    // The view is 4 wide and 8 high around (1, -2).
    struct Case {
        Vec2 pixels;
        Vec2 world;
        Vec2 viewport;
    };
    // Pixel y counts down from the top, viewport and world y count up. For pixel (250, 1500), x is
    // a quarter across, -1 + 0.25 * 4 = 0, and y is three quarters down, 2 - 0.75 * 8 = -4, which
    // is 0.25 up in the viewport.
    const Case cases[] = {
        {{0, 0}, {-1, 2}, {0, 1}},         // top-left
        {{1000, 0}, {3, 2}, {1, 1}},       // top-right
        {{0, 2000}, {-1, -6}, {0, 0}},     // bottom-left
        {{1000, 2000}, {3, -6}, {1, 0}},   // bottom-right
        {{500, 1000}, {1, -2}, {0.5f, 0.5f}},
        {{250, 1500}, {0, -4}, {0.25f, 0.25f}},
    };
    for (const Case& c : cases) {
        const Vec3 world = camera.ScreenToWorldPoint(c.pixels);
        EXPECT_NEAR(world.x, c.world.x, 1e-4) << c.pixels.x << "," << c.pixels.y;
        EXPECT_NEAR(world.y, c.world.y, 1e-4) << c.pixels.x << "," << c.pixels.y;
        // A screen point carries no depth, so the result is put on the z = 0 plane.
        EXPECT_EQ(world.z, 0.f);
        const Vec3 fromViewport = camera.ViewportToWorldPoint(c.viewport);
        EXPECT_NEAR(fromViewport.x, c.world.x, 1e-4);
        EXPECT_NEAR(fromViewport.y, c.world.y, 1e-4);
        const Vec2 viewport = camera.ScreenToViewportPoint(c.pixels);
        EXPECT_NEAR(viewport.x, c.viewport.x, 1e-6);
        EXPECT_NEAR(viewport.y, c.viewport.y, 1e-6);
    }
}

TEST(CameraTest, ConversionsRoundTrip) {
    struct Setup {
        int width;
        int height;
        float size;
        Vec2 position;
    };
    const Setup setups[] = {{1080, 2340, 5.f, {0, 0}}, {720, 1280, 4.95f, {3, -1}}, {1920, 1080, 7.f, {-2, 5}}};
    // The last two points lie below the 1080 pixel high screen of the third setup, so they also
    // show that conversions do not clamp to the screen.
    const Vec2 pixels[] = {{0, 0}, {13, 977}, {540, 1170}, {719, 1279}};
    for (const Setup& s : setups) {
        Camera camera;
        camera.SetScreenSize(s.width, s.height);
        camera.SetOrthographicSize(s.size);
        camera.SetPosition(s.position);
        for (Vec2 p : pixels) {
            const Vec2 back = camera.WorldToScreenPoint(camera.ScreenToWorldPoint(p));
            // Looser than the world checks because errors grow with the scale: the first setup has
            // 234 pixels to a world unit, so 1e-4 units is already about 0.02 pixels.
            EXPECT_NEAR(back.x, p.x, 1e-2);
            EXPECT_NEAR(back.y, p.y, 1e-2);
        }
        const Vec3 world{1.25f, -3.5f, 7.f};  // depth does not matter to an orthographic view
        // The trip through the screen loses the depth of 7, so only x and y can be compared.
        const Vec3 again = camera.ScreenToWorldPoint(camera.WorldToScreenPoint(world));
        EXPECT_NEAR(again.x, world.x, 1e-4);
        EXPECT_NEAR(again.y, world.y, 1e-4);
        const Vec3 viaViewport = camera.ViewportToWorldPoint(camera.WorldToViewportPoint(world));
        EXPECT_NEAR(viaViewport.x, world.x, 1e-4);
        EXPECT_NEAR(viaViewport.y, world.y, 1e-4);
    }
}

TEST(CameraTest, SafeAreaFollowsTheScreenUntilSetAndIsClippedToIt) {
    Camera camera;
    camera.SetScreenSize(1000, 2000);
    EXPECT_EQ(camera.safeArea(), (ScreenRect{0, 0, 1000, 2000}));

    camera.SetSafeArea({0, 100, 1000, 1840});  // a notch at the top, a bar at the bottom
    // The bottom inset is what the area leaves over: 2000 - (100 + 1840) = 60.
    EXPECT_EQ(camera.safeAreaInsets(), (ScreenInsets{0, 100, 0, 60}));
    camera.SetScreenSize(800, 1900);  // an explicit area is kept, clipped to the new screen
    // The right edge moves from 1000 to 800 and the bottom edge from 1940 to 1900. The top stays
    // at 100, so the height becomes 1800 and the bottom inset disappears.
    EXPECT_EQ(camera.safeArea(), (ScreenRect{0, 100, 800, 1800}));
    EXPECT_EQ(camera.safeAreaInsets(), (ScreenInsets{0, 100, 0, 0}));

    // Edges outside the screen are pulled back to it, and a height that is not a number ends up as
    // the full screen height instead of spreading into later results.
    camera.SetSafeArea({-50, -10, 5000, NAN});
    EXPECT_EQ(camera.safeArea(), (ScreenRect{0, 0, 800, 1900}));
    camera.ResetSafeArea();
    camera.SetScreenSize(600, 900);
    EXPECT_EQ(camera.safeArea(), (ScreenRect{0, 0, 600, 900}));
}

TEST(CameraTest, NonsenseSizesAreRefusedAndTheOldOnesKept) {
    Camera camera;
    // NaN needs its own attention: it compares false with everything, so a plain test for size <=
    // 0 would let it through.
    for (float bad : {0.f, -1.f, NAN, INFINITY}) camera.SetOrthographicSize(bad);
    EXPECT_FLOAT_EQ(camera.orthographicSize(), 5.f);
    // One bad dimension refuses the pair. The valid 100 in each call must not be taken over alone,
    // or the aspect would mix old and new sizes.
    camera.SetScreenSize(0, 100);
    camera.SetScreenSize(100, -5);
    EXPECT_EQ(camera.pixelWidth(), 1080);
    EXPECT_EQ(camera.pixelHeight(), 2340);
    // A zero or NaN size that slipped in would surface here as a result that is not finite.
    EXPECT_TRUE(std::isfinite(camera.ScreenToWorldPoint({10, 10}).x));
}

}  // namespace
