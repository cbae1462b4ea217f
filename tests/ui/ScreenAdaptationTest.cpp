/*
 * Checks how the camera, the design size and canvases adapt to the screen, along with small
 * helpers for shuffling, scroll lists and the version label. Tests of components build their own
 * Engine, create objects in its scene and, where the work happens on a frame, call Step once with
 * 1/60 second before reading the results. ScreenUtil is read through static calls, so the tests
 * that involve it reset its shared state first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/ScrollRect.h"
#include "engine/UI.h"
#include "core/ScreenUtil.h"
#include "ui/SetGameSize.h"
#include "core/ShuffleArray.h"
#include "ui/UISetMainCamera.h"
#include "ui/UIUtil.h"
#include "ui/UIVersionText.h"
#include "ui/UIWorldCanvasScaleToScreenSpace.h"

namespace {

using namespace tenfold;

// The expected values fit a half height of height / width times about 2.111, never below 4.95. For
// 1080 x 2640 that is 2.444 * 2.111 = 5.160; for 1080 x 2400 it is 4.691, so the minimum wins.
TEST(SetGameSizeTest, HalfHeightFollowsTheScreenShape) {
    struct Case {
        int width, height;
        float expected;
    };
    const Case cases[] = {
        {720, 1280, 4.95f},    // 9 : 16, the rule gives 3.75
        {1080, 2400, 4.95f},   // 4.691 is raised to the minimum
        {1080, 2340, 4.95f},   // the default screen
        {1080, 2640, 5.160f},  // taller than about 2.345 : 1 sees more
        {1080, 1080, 4.95f},   // square
        {0, 1280, 4.95f},      // a degenerate screen keeps the minimum
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // The tolerance matches expected values rounded to three decimals.
        EXPECT_NEAR(SetGameSize::OrthographicSizeFor(c.width, c.height), c.expected, 5e-4);
    }
}

TEST(SetGameSizeTest, SetsTheMainCameraOnItsFirstFrame) {
    eng::Engine engine;
    engine.camera().SetScreenSize(1080, 2640);
    engine.scene().CreateObject("GameSize")->AddComponent<SetGameSize>();
    // Adding the component leaves the camera alone; the size changes only with the Step below.
    EXPECT_FLOAT_EQ(engine.camera().orthographicSize(), eng::Camera::kDefaultOrthographicSize);
    engine.Step(1.f / 60.f);
    EXPECT_NEAR(engine.camera().orthographicSize(), 5.160f, 5e-4);
    // The world height is twice the half height, 2 * 5.160, so the tolerance doubles too.
    EXPECT_NEAR(engine.camera().worldHeight(), 10.32f, 1e-3);
}

TEST(ScreenUtilTest, DesignSizeIsTheSameOnEveryScreen) {
    ScreenUtil::ResetShared();
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{720, 1280}, {1080, 2400}, {1440, 3200}, {2000, 1000}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        eng::Engine engine;
        engine.camera().SetScreenSize(w, h);
        engine.scene().CreateObject("Screen")->AddComponent<ScreenUtil>();
        engine.Step(1.f / 60.f);
        EXPECT_EQ(ScreenUtil::size(), (eng::Vec2{4.6f, 10.f}));
        EXPECT_EQ(ScreenUtil::safeSize(), (eng::Vec2{4.6f, 10.f}));
        EXPECT_FLOAT_EQ(ScreenUtil::SAFE_X(), 4.6f);
        EXPECT_FLOAT_EQ(ScreenUtil::GetSafeX(), 4.6f);
    }
}

TEST(ShuffleArrayTest, EmptyAndSingleArraysStayAsTheyAre) {
    // A fixed seed makes the shuffles repeatable, though the checks do not depend on the order
    // they give.
    eng::Random::Seed(7);
    std::vector<int> empty;
    ShuffleArray::Shuffle(empty);
    EXPECT_TRUE(empty.empty());
    std::vector<std::string> one{"only"};
    for (int i = 0; i < 10; ++i) ShuffleArray::Shuffle(one);
    EXPECT_EQ(one, std::vector<std::string>{"only"});

    // A longer array keeps its elements.
    std::vector<int> many{1, 2, 3, 4, 5, 6, 7, 8};
    ShuffleArray::Shuffle(many);
    // Sorting a copy shows that no element was lost or duplicated, whatever order the shuffle
    // left.
    std::vector<int> sorted = many;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(UIVersionTextTest, ShowsVersionAndBuildNumber) {
    eng::Engine engine;
    eng::GameObject* canvas = engine.scene().CreateObject("Canvas");
    canvas->AddComponent<eng::Canvas>();
    eng::GameObject* label = engine.scene().CreateObject("Version", canvas);
    label->AddComponent<eng::RectTransform>();
    // The starting text differs from the expected one, so the check passes only if the component
    // replaced it.
    auto* text = label->AddComponent<eng::UIText>("v?");
    label->AddComponent<UIVersionText>();
    engine.Step(1.f / 60.f);
    EXPECT_EQ(text->text, std::string(TENFOLD_VERSION) + "_" + std::to_string(TENFOLD_BUILD_NUMBER));
    // Pins the version as a literal: raising TENFOLD_VERSION means changing this line as well.
    EXPECT_EQ(std::string(TENFOLD_VERSION), "1.1.4");
}

TEST(UIUtilTest, ResetScrollPosStopsTheListAndGoesBackToTheStart) {
    eng::Engine engine;
    eng::GameObject* list = engine.scene().CreateObject("List");
    auto* scroll = list->AddComponent<eng::ScrollRect>();
    eng::GameObject* contentObject = engine.scene().CreateObject("Content", list);
    auto* content = contentObject->AddComponent<eng::RectTransform>();
    content->sizeDelta = {300.f, 1200.f};
    content->anchoredPosition = {25.f, 480.f};
    scroll->content = content;
    scroll->SetVelocity({0.f, 900.f});

    UIUtil::ResetScrollPos(*scroll);
    EXPECT_EQ(scroll->velocity(), (eng::Vec2{0.f, 0.f}));
    EXPECT_FLOAT_EQ(content->anchoredPosition.x, 25.f);
    // The start lies at minus half the content's height, -1200 / 2 = -600. The x of 25 above is
    // kept, so the reset touches the vertical position only.
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, -600.f);

    // A list without content only stops.
    scroll->content = nullptr;
    // The first reset left the velocity at zero, so it is set again to give this call something to
    // stop.
    scroll->SetVelocity({0.f, 10.f});
    UIUtil::ResetScrollPos(*scroll);
    EXPECT_EQ(scroll->velocity(), (eng::Vec2{0.f, 0.f}));
}

TEST(UIWorldCanvasScaleToScreenSpaceTest, CopiesScaleAndWidth) {
    ScreenUtil::ResetShared();
    eng::Engine engine;
    // A rect on a screen-space canvas, scaled down to half.
    eng::GameObject* canvasObject = engine.scene().CreateObject("ScreenCanvas");
    canvasObject->AddComponent<eng::Canvas>();
    eng::GameObject* screenObject = engine.scene().CreateObject("ScreenRect", canvasObject);
    auto* screenRect = &eng::RequireRectTransform(*screenObject);
    screenRect->sizeDelta = {900.f, 300.f};
    screenObject->SetLocalScale(eng::Vec3{0.5f, 0.5f, 1.f});
    const eng::Vec3 screenScale = screenObject->localScale();

    struct Case {
        bool applySafeX;
        bool hasScreen;
    };
    // Each pass adds a new world canvas to the same scene and checks it through its own pointers;
    // the earlier ones are not destroyed here.
    for (const Case c : {Case{false, true}, Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(std::string(c.applySafeX ? "safe x" : "plain") + (c.hasScreen ? "" : ", no source"));
        eng::GameObject* world = engine.scene().CreateObject("WorldCanvas");
        auto* worldCanvas = world->AddComponent<eng::Canvas>();
        worldCanvas->renderMode = eng::RenderMode::WorldSpace;
        auto* rect = &eng::RequireRectTransform(*world);
        // A size unlike the source's 900 x 300 shows what gets copied: the width should change and
        // the height of 3 should stay.
        rect->sizeDelta = {7.f, 3.f};
        auto* fit = world->AddComponent<UIWorldCanvasScaleToScreenSpace>();
        fit->applySafeX = c.applySafeX;
        if (c.hasScreen) fit->screenSpace = screenRect;
        engine.Step(1.f / 60.f);
        if (c.hasScreen) {
            EXPECT_EQ(world->localScale(), screenScale);
            // The width is the source's unscaled 900, not the 450 it covers at half scale; the
            // scale is copied separately.
            EXPECT_FLOAT_EQ(rect->sizeDelta.x, 900.f);  // size and safe size are equal
        } else {
            // Without a source the canvas keeps its unit scale and its own width.
            EXPECT_EQ(world->localScale(), eng::Vec3::One());
            EXPECT_FLOAT_EQ(rect->sizeDelta.x, 7.f);
        }
        EXPECT_FLOAT_EQ(rect->sizeDelta.y, 3.f);
    }
}

TEST(UISetMainCameraTest, GivesTheCanvasTheMainCamera) {
    eng::Engine engine;
    eng::GameObject* withCanvas = engine.scene().CreateObject("Canvas");
    withCanvas->AddComponent<eng::Canvas>();
    auto* set = withCanvas->AddComponent<UISetMainCamera>();
    // No Step is needed: camera and canvas are available as soon as AddComponent returns.
    EXPECT_EQ(set->worldCamera(), &engine.camera());
    EXPECT_EQ(set->canvas(), withCanvas->GetComponent<eng::Canvas>());

    // An object without a Canvas gets no camera, and adding the component there must not fail.
    auto* alone = engine.scene().CreateObject("Plain")->AddComponent<UISetMainCamera>();
    EXPECT_EQ(alone->worldCamera(), nullptr);
}

}  // namespace
