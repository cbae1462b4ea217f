// A label's outline and shadow are part of its look: on a smaller window they shrink with the
// letters, so a score drawn small does not turn into a blot of outline.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "platform/sdl/SdlApp.h"

namespace {

// The design canvas; the windows below keep its shape.
constexpr int kCanvasW = 1080;
constexpr int kCanvasH = 2340;

// One white label with a thick red outline and a green shadow below it, on the black clear.
void BuildLabel(eng::Scene& scene) {
    eng::GameObject* canvasObject = scene.CreateObject("Canvas");
    auto* canvas = canvasObject->AddComponent<eng::Canvas>();
    canvas->referenceResolution = {static_cast<float>(kCanvasW), static_cast<float>(kCanvasH)};
    eng::RequireRectTransform(*canvasObject);
    eng::GameObject* label = scene.CreateObject("Label", canvasObject);
    auto& rect = eng::RequireRectTransform(*label);
    rect.sizeDelta = {900.f, 400.f};
    auto* text = label->AddComponent<eng::UIText>("H");
    text->fontSize = 240.f;
    text->bold = true;
    text->outline = true;
    text->outlineWidth = 24.f;
    text->outlineColor = {1.f, 0.f, 0.f, 1.f};
    text->shadow = true;
    text->shadowColor = {0.f, 1.f, 0.f, 1.f};
    text->shadowOffset = {0.f, -80.f};
}

// The box around what was drawn, in canvas units.
struct Ink {
    bool any = false;
    float width = 0.f;
    float height = 0.f;
};

Ink DrawnBox(int width, int height) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    eng::Engine engine;
    engine.resources().SetRoot(TENFOLD_TEST_ASSETS);
    eng::SdlApp::Settings settings;
    settings.offscreen = true;
    settings.audio = false;
    settings.width = width;
    settings.height = height;
    eng::SdlApp app(engine, settings);
    Ink ink;
    if (!app.Open()) return ink;
    engine.scene().SetBuilder(BuildLabel);
    engine.scene().LoadSceneNow();
    engine.Step(1.f / 60.f);
    app.Render();
    std::vector<Uint32> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    SDL_RenderReadPixels(app.renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4);
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Uint32 p = pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
            const int r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            if (std::max({r, g, b}) < 96) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return ink;
    const float unit = static_cast<float>(kCanvasW) / static_cast<float>(width);
    ink.any = true;
    ink.width = static_cast<float>(right - left + 1) * unit;
    ink.height = static_cast<float>(bottom - top + 1) * unit;
    return ink;
}

TEST(TextLookTest, OutlineAndShadowShrinkWithTheLetters) {
    const Ink full = DrawnBox(kCanvasW / 2, kCanvasH / 2);
    const Ink small = DrawnBox(kCanvasW / 6, kCanvasH / 6);
    if (!full.any && !small.any) GTEST_SKIP() << "no offscreen renderer";
    ASSERT_TRUE(full.any);
    ASSERT_TRUE(small.any);
    // In canvas units the outlined, shadowed letter covers the same box at both sizes, up to
    // the rounding of a few pixels of the small window (6 canvas units each). An outline kept
    // at its width in window pixels makes the small box about 190 units wider, a shadow kept
    // at its offset in window pixels about 420 units taller.
    EXPECT_NEAR(small.width, full.width, 30.f);
    EXPECT_NEAR(small.height, full.height, 30.f);
}

}  // namespace
