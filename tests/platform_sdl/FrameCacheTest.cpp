/*
 * Checks the reuse of the unchanged start of a frame, first as bare bookkeeping on item hashes and
 * then as real pixels. The bookkeeping test feeds a sequence of frames to one cache, so each step
 * depends on the steps before it. The pixel test builds a scene whose still items come before a
 * moving one, renders it offscreen with the cache on and off, and requires identical pictures. It
 * also checks how many items came from the cache, since equal pixels alone would not show that the
 * cache was used.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Render.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "platform/sdl/FramePrefixCache.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/SdlApp.h"

namespace {

using eng::FramePrefixCache;

// The expected cover is the number of leading items equal to the previous frame's, provided the
// key is the same. {1, 2, 3, 6, 7} after {1, 2, 3, 6} covers 4; the picture already held 3, so
// only the item at index 3 is added. When the cover shrinks below what the picture holds, the
// picture is restarted from item 0, as drawn items cannot be taken out again.
TEST(FramePrefixCacheTest, KeepsTheStableStartAndExtendsOrCutsIt) {
    struct Step {
        const char* what;
        uint64_t key;
        std::vector<uint64_t> frame;
        size_t covered;
        bool restart;
        size_t drawFrom;
    };
    const std::vector<Step> steps = {
        {"the first frame has nothing to compare with", 1, {1, 2, 3, 4}, 0, false, 0},
        {"what stayed becomes the picture", 1, {1, 2, 3, 5}, 3, true, 0},
        {"the picture is reused as it is", 1, {1, 2, 3, 6}, 3, false, 3},
        {"items that became stable are added", 1, {1, 2, 3, 6, 7}, 4, false, 3},
        {"a change inside the picture cuts it back", 1, {1, 9, 3, 6, 7}, 1, true, 0},
        {"it grows again from there", 1, {1, 9, 3, 6, 8}, 4, false, 1},
        {"a shorter frame keeps what it still has", 1, {1, 9}, 2, true, 0},
        {"a new output starts over", 2, {1, 9}, 0, false, 0},
        {"and is cached again on the next frame", 2, {1, 9}, 2, true, 0},
        {"a changed first item leaves nothing", 2, {4, 9}, 0, false, 0},
    };
    // One cache serves all the steps, so reordering or removing a row changes what the following
    // rows should expect.
    FramePrefixCache cache;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        const auto plan = cache.Next(s.key, s.frame);
        EXPECT_EQ(plan.covered, s.covered);
        // With nothing covered there is no picture to draw, so the other two fields of the plan
        // are not checked.
        if (plan.covered > 0) {
            EXPECT_EQ(plan.restart, s.restart);
            EXPECT_EQ(plan.drawFrom, s.drawFrom);
        }
        EXPECT_EQ(cache.covered(), s.covered);
    }
    // The last step ended on this same key and frame, so without the call both items would match
    // and be covered.
    cache.Invalidate();
    EXPECT_EQ(cache.Next(2, std::vector<uint64_t>{4, 9}).covered, 0u);
}

// Moves one sprite in a circle and fades a text: what changes every frame sits between
// and after still items.
class Orbit : public eng::Component {
public:
    // Both pointers must be set before the first Update, which uses them without a check.
    eng::GameObject* mover = nullptr;
    eng::UIText* label = nullptr;

protected:
    void Update() override {
        // The motion depends only on the summed step times, so two runs with equal steps pass
        // through the same positions, scales and alphas.
        t_ += engine().time().deltaTime;
        mover->SetLocalPosition({std::cos(t_ * 3.f) * 1.5f, std::sin(t_ * 3.f) * 1.5f, -2.f});
        mover->SetLocalScale(0.6f + 0.3f * std::sin(t_ * 5.f));
        label->color.a = 0.5f + 0.5f * std::cos(t_ * 2.f);
    }

private:
    float t_ = 0.f;
};

void BuildScene(eng::Scene& scene) {
    const auto sprite = [&](const char* name, const char* art, eng::Vec2 size, eng::Vec3 at, int order) {
        eng::GameObject* go = scene.CreateObject(name);
        go->AddComponent<eng::SpriteRenderer>(art, size)->sortingOrder = order;
        go->SetLocalPosition(at);
        return go;
    };
    // The sorting orders put eight still sprites (background, panel, six cells) ahead of the
    // mover. The still Top sprite comes after it, so it cannot be part of the unchanged start.
    sprite("Background", "Img/UI/Background", {7.f, 12.f}, {0.f, 0.f, 10.f}, -10);
    sprite("Panel", "Img/UI/Board_Panel", {4.6f, 4.6f}, {0.f, 0.5f, 0.f}, 0);
    for (int i = 0; i < 6; ++i) {
        sprite("Cell", "Img/Block/Blk_Empty", {0.44f, 0.44f}, {-1.2f + 0.46f * static_cast<float>(i), 0.5f, -1.f}, 1);
    }
    eng::GameObject* mover = sprite("Mover", "Img/Block/St_2/Block_Red", {0.44f, 0.44f}, {0.f, 0.f, -2.f}, 2);
    sprite("Top", "Img/Block/St_2/Block_Blue", {0.44f, 0.44f}, {0.f, -2.5f, -3.f}, 3);

    eng::GameObject* canvasObject = scene.CreateObject("Canvas");
    auto* canvas = canvasObject->AddComponent<eng::Canvas>();
    canvas->referenceResolution = {1080.f, 2340.f};
    eng::RequireRectTransform(*canvasObject);
    eng::GameObject* title = scene.CreateObject("Title", canvasObject);
    auto& rect = eng::RequireRectTransform(*title);
    rect.SetAnchors({0.f, 1.f}, {1.f, 1.f});
    rect.pivot = {0.5f, 1.f};
    rect.anchoredPosition = {0.f, -100.f};
    rect.sizeDelta = {-80.f, 160.f};
    auto* text = title->AddComponent<eng::UIText>("Tenfold 123");
    text->fontSize = 110.f;
    text->bold = true;
    text->outline = true;
    text->outlineWidth = 4.f;
    text->outlineColor = {0.1f, 0.1f, 0.3f, 1.f};
    text->shadow = true;

    auto* orbit = scene.CreateObject("Orbit")->AddComponent<Orbit>();
    orbit->mover = mover;
    orbit->label = text;
}

// Frames of the scene drawn offscreen, read back as pixels.
std::vector<std::vector<Uint32>> Frames(bool frameCache, int count, size_t* fromCache) {
    // The last argument 0 keeps a video driver that the environment already names.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    eng::Engine engine;
    engine.resources().SetRoot(TENFOLD_TEST_ASSETS);
    eng::SdlApp::Settings settings;
    settings.offscreen = true;
    settings.audio = false;
    settings.width = 360;
    settings.height = 780;
    eng::SdlApp app(engine, settings);
    std::vector<std::vector<Uint32>> frames;
    // An empty result tells the caller that no offscreen renderer could be opened.
    if (!app.Open()) return frames;
    app.sceneRenderer().SetFrameCacheEnabled(frameCache);
    engine.scene().SetBuilder(BuildScene);
    engine.scene().LoadSceneNow();
    for (int i = 0; i < count; ++i) {
        // A fixed step, not the clock, makes frame i of the cached run comparable with frame i of
        // the direct run.
        engine.Step(1.f / 30.f);
        app.Render();
        std::vector<Uint32> pixels(static_cast<size_t>(settings.width) * static_cast<size_t>(settings.height));
        // The pixels are read before Present, since SDL does not promise what the back buffer
        // holds afterwards. The pitch is 4 bytes for each ARGB8888 pixel.
        SDL_RenderReadPixels(app.renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                             settings.width * 4);
        frames.push_back(std::move(pixels));
        *fromCache = std::max(*fromCache, app.sceneRenderer().itemsFromCache());
        app.Present();
    }
    return frames;
}

TEST(SceneRendererFrameCacheTest, KeptPictureGivesTheSamePixelsAsDrawingEverything) {
    size_t cachedItems = 0;
    size_t directItems = 0;
    const auto cached = Frames(true, 12, &cachedItems);
    const auto direct = Frames(false, 12, &directItems);
    if (cached.empty() || direct.empty()) GTEST_SKIP() << "no offscreen renderer";
    ASSERT_EQ(cached.size(), direct.size());
    for (size_t i = 0; i < cached.size(); ++i) {
        SCOPED_TRACE(i);
        // Comparing inside EXPECT_TRUE keeps a failure from printing two vectors of 360 x 780
        // pixels.
        EXPECT_TRUE(cached[i] == direct[i]);
    }
    // The background, the panel and the cells come from the picture; the moving block
    // and everything after it are drawn each frame.
    EXPECT_EQ(cachedItems, 8u);
    EXPECT_EQ(directItems, 0u);
    // The frames do differ from each other: something moved.
    EXPECT_FALSE(cached[2] == cached[3]);
}

}  // namespace
