/*
 * Checks where rects land on the screen when anchors, pivots, sizes, scale and rotation are
 * combined. The fixture gives the screen and the canvas reference resolution the same size, so one
 * canvas unit is one pixel until a test changes the screen. Tests hang a RectTransform below the
 * canvas, set its fields and read the result straight back, without stepping a frame. Anchored
 * positions count y upwards while world rects count it downwards, so a positive y offset lowers
 * the expected yMin.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "engine/UISystem.h"

namespace {

using namespace eng;

// Takes the top-left corner in screen pixels plus the size; the trace names the failing case,
// since the line number alone would not.
void ExpectRect(const Rect& r, float xMin, float yMin, float w, float h, const std::string& what) {
    SCOPED_TRACE(what);
    EXPECT_NEAR(r.xMin(), xMin, 1e-3);
    EXPECT_NEAR(r.yMin(), yMin, 1e-3);
    EXPECT_NEAR(r.size.x, w, 1e-3);
    EXPECT_NEAR(r.size.y, h, 1e-3);
}

class UILayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.ui().SetScreenSize({1080.f, 1920.f});
        canvasObject = engine.scene().CreateObject("canvas");
        canvas = canvasObject->AddComponent<Canvas>();
        canvas->referenceResolution = {1080.f, 1920.f};
    }
    // Tests rely on the defaults here: with centred anchors and pivot, an untouched child sits in
    // the middle of its parent.
    RectTransform* Child(GameObject* parent, const std::string& name = "child") {
        return engine.scene().CreateObject(name, parent)->AddComponent<RectTransform>();
    }

    Engine engine;
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(UILayoutTest, AnchorsPlaceChildrenAtSeveralParentSizes) {
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        Rect expected400x200;  // as xMin, yMin (screen, y down), width, height
        Rect expected800x600;
    };
    // Rect stores a centre and a size, so the corner moves by half the size: R(340, 860, 400, 200)
    // has its centre at (540, 960).
    auto R = [](float x, float y, float w, float h) { return Rect{{x + w / 2, y + h / 2}, {w, h}}; };
    const Case cases[] = {
        {"stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, R(340, 860, 400, 200), R(140, 660, 800, 600)},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {50, 30}, R(350, 880, 50, 30), R(150, 680, 50, 30)},
        {"bottom-right corner", {1, 0}, {1, 0}, {1, 0}, {-5, 5}, {20, 20}, R(715, 1035, 20, 20),
         R(915, 1235, 20, 20)},
        {"horizontal stretch with margins", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-40, 60},
         R(360, 930, 360, 60), R(160, 930, 760, 60)},
        {"centre, offset up", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 100}, {100, 50}, R(490, 835, 100, 50),
         R(490, 835, 100, 50)},
    };
    RectTransform* panel = Child(canvasObject, "panel");
    for (const Case& c : cases) {
        RectTransform* child = Child(panel->gameObject(), c.what);
        child->anchorMin = c.anchorMin;
        child->anchorMax = c.anchorMax;
        child->pivot = c.pivot;
        child->anchoredPosition = c.position;
        child->sizeDelta = c.sizeDelta;
        // Set again for each case, because the previous one left the panel at 800 x 600.
        panel->sizeDelta = {400, 200};
        // The panel's centre is (540, 960), so at 400 x 200 its top-left corner is (340, 860); the
        // top-left case then goes 10 right and 20 down to (350, 880).
        ExpectRect(child->GetWorldRect(), c.expected400x200.xMin(), c.expected400x200.yMin(),
                   c.expected400x200.size.x, c.expected400x200.size.y, std::string(c.what) + " in 400x200");
        panel->sizeDelta = {800, 600};
        ExpectRect(child->GetWorldRect(), c.expected800x600.xMin(), c.expected800x600.yMin(),
                   c.expected800x600.size.x, c.expected800x600.size.y, std::string(c.what) + " in 800x600");
        // Resizing the parent keeps the anchored position.
        EXPECT_EQ(child->anchoredPosition, c.position) << c.what;
    }
}

TEST_F(UILayoutTest, CanvasScalesWithScreenByWidthOrHeight) {
    struct Case {
        Vec2 screen;
        float match;
        float scale;
    };
    // Match 0 follows the width and match 1 the height: 2340 / 1920 = 1.21875. At 0.5 the ratios 2
    // and 1 blend geometrically to sqrt(2), not to 1.5.
    const Case cases[] = {
        {{1080, 1920}, 0.f, 1.f},   {{540, 960}, 0.f, 0.5f},  {{1080, 2340}, 0.f, 1.f},
        {{1080, 2340}, 1.f, 1.21875f}, {{2160, 1920}, 0.5f, 1.41421356f},
    };
    RectTransform* child = Child(canvasObject);
    child->anchoredPosition = {100, 0};
    child->sizeDelta = {100, 100};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
        engine.ui().SetScreenSize(c.screen);
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4);
        // The canvas rect is measured in canvas units: 540 x 960 pixels at scale 0.5 are still
        // 1080 x 1920 units.
        const Vec2 size = canvasObject->GetComponent<RectTransform>()->size();
        EXPECT_NEAR(size.x, c.screen.x / c.scale, 1e-2);
        EXPECT_NEAR(size.y, c.screen.y / c.scale, 1e-2);
        const Rect r = child->GetWorldRect();
        // Offsets scale along with sizes: on the 540 wide screen the centre is 270 + 100 * 0.5 =
        // 320.
        EXPECT_NEAR(r.center.x, c.screen.x / 2 + 100 * c.scale, 1e-2);
        EXPECT_NEAR(r.center.y, c.screen.y / 2, 1e-2);
        EXPECT_NEAR(r.size.x, 100 * c.scale, 1e-2);
    }
    canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
    canvas->constantScaleFactor = 2.f;
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.f);
}

TEST_F(UILayoutTest, LocalPositionAndAnchoredPositionStayInStep) {
    RectTransform* child = Child(canvasObject);
    child->anchorMin = child->anchorMax = {0.f, 0.f};  // bottom-left of the canvas
    child->anchoredPosition = {50, 60};
    // Sync carries the anchored position over to the object. Local positions count from the
    // parent's centre, so the bottom-left corner is (-540, -960), and adding (50, 60) gives (-490,
    // -900).
    child->Sync();
    EXPECT_EQ(child->gameObject()->localPosition(), (Vec3{-490, -900, 0}));
    // Moving the object directly (as a move tween does) moves the rect.
    child->gameObject()->SetLocalPosition({-440, -900, 0});
    // Read the rect before the field: anchoredPosition is compared after this call has had to take
    // in the moved object.
    EXPECT_NEAR(child->GetWorldRect().center.x, 100.f, 1e-3);
    EXPECT_EQ(child->anchoredPosition, (Vec2{100, 60}));
    // And setting the anchored position moves the object.
    child->anchoredPosition = {0, 0};
    child->Sync();
    EXPECT_EQ(child->gameObject()->localPosition(), (Vec3{-540, -960, 0}));
}

TEST_F(UILayoutTest, ScaleAndRotationShapeTheWorldRect) {
    RectTransform* child = Child(canvasObject);
    child->sizeDelta = {200, 100};
    child->gameObject()->SetLocalScale(2.f);
    ExpectRect(child->GetWorldRect(), 340, 860, 400, 200, "scaled");
    child->gameObject()->SetLocalScale(1.f);
    child->gameObject()->SetLocalRotation(90.f);
    ExpectRect(child->GetWorldRect(), 490, 860, 100, 200, "turned");
    // Both points tell the turned rect from the unturned one: (540, 870) lies only in the tall
    // shape, (600, 960) only in the wide one.
    EXPECT_TRUE(child->ContainsScreenPoint({540, 870}));
    EXPECT_FALSE(child->ContainsScreenPoint({600, 960}));
}

TEST_F(UILayoutTest, SetSizeKeepsAnchors) {
    RectTransform* child = Child(canvasObject);
    child->anchorMin = {0.f, 0.f};
    child->anchorMax = {1.f, 0.f};
    child->SetSize({1000, 80});
    // The x anchors span the 1080 wide canvas, so the delta is 1000 - 1080 = -80; the y anchors
    // coincide, so there the delta is the height itself.
    EXPECT_EQ(child->sizeDelta, (Vec2{-80, 80}));
    EXPECT_EQ(child->size(), (Vec2{1000, 80}));
    EXPECT_EQ(child->anchorMax, (Vec2{1.f, 0.f}));
}

TEST_F(UILayoutTest, ChildOfPlainObjectHasNoParentRect) {
    GameObject* plain = engine.scene().CreateObject("plain", canvasObject);
    RectTransform* child = Child(plain);
    // Without a RectTransform on the parent there is nothing to stretch over, and the size falls
    // to zero instead of reaching up to the canvas.
    child->StretchToParent();
    EXPECT_EQ(child->size(), (Vec2{0, 0}));
}

}  // namespace
