/*
 * Checks that the renderer's shortcuts leave the picture unchanged or, for turned pictures, almost
 * unchanged. The first test feeds item keys straight into FramePrefixCache and checks its plans
 * without a renderer. The others build a scene, step it by a fixed time, render it offscreen and
 * read the frames back, once with a shortcut on and once with it off, then compare the two runs
 * frame by frame. Small components move part of each scene, so that still and changing items are
 * mixed. A run that cannot open its app returns no frames, and its test is skipped.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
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

// The steps share one cache and build on each other, so their order matters: each frame is
// compared with the one before it, and the picture kept so far decides between extending and
// starting again.
TEST(FramePrefixCacheTest, KeepsTheStableStartAndExtendsOrCutsIt) {
    struct Step {
        const char* what;
        uint64_t key;
        std::vector<uint64_t> frame;
        // Number of leading items the picture holds after this frame.
        size_t covered;
        bool restart;
        // Index of the first item still to be painted into the picture: 3 when it held three items
        // and now covers four, 0 after a restart.
        size_t drawFrom;
    };
    // {1, 2, 3, 4} followed by {1, 2, 3, 5} shares three leading items, so covered is 3. When {1,
    // 9, 3, 6, 7} follows {1, 2, 3, 6, 7}, only the first item counts: the matches behind the
    // changed second one do not, and the picture restarts with one item.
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
    FramePrefixCache cache;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Next compares with the previous frame and also remembers this one, so it is called
        // exactly once per step.
        const auto plan = cache.Next(s.key, s.frame);
        EXPECT_EQ(plan.covered, s.covered);
        // With nothing covered there is no picture to paint, so restart and drawFrom are left
        // unchecked.
        if (plan.covered > 0) {
            EXPECT_EQ(plan.restart, s.restart);
            EXPECT_EQ(plan.drawFrom, s.drawFrom);
        }
        EXPECT_EQ(cache.covered(), s.covered);
    }
    // The last step already sent {4, 9} with key 2. Without Invalidate the same frame would match
    // in full and cover 2 items, as the repeated {1, 9} does above.
    cache.Invalidate();
    EXPECT_EQ(cache.Next(2, std::vector<uint64_t>{4, 9}).covered, 0u);
}

// Moves one sprite in a circle and fades a text: what changes every frame sits between
// and after still items.
class Orbit : public eng::Component {
public:
    // Both pointers must be set before the first step, because Update uses them without a check.
    eng::GameObject* mover = nullptr;
    eng::UIText* label = nullptr;

protected:
    void Update() override {
        // The motion depends only on the summed step times, so two runs with equal steps reach the
        // same positions. Twelve steps of 1/30 s give t = 0.4, which puts the mover at about
        // (0.54, 1.40) after a start near (1.5, 0).
        t_ += engine().time().deltaTime;
        mover->SetLocalPosition({std::cos(t_ * 3.f) * 1.5f, std::sin(t_ * 3.f) * 1.5f, -2.f});
        // The scale swings between 0.3 and 0.9 and so never reaches zero; the alpha below runs
        // from 0 to 1.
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
    sprite("Background", "Img/UI/Background", {7.f, 12.f}, {0.f, 0.f, 10.f}, -10);
    sprite("Panel", "Img/UI/Board_Panel", {4.6f, 4.6f}, {0.f, 0.5f, 0.f}, 0);
    // The cells are 0.44 wide and 0.46 apart, so they do not overlap each other.
    for (int i = 0; i < 6; ++i) {
        sprite("Cell", "Img/Block/Blk_Empty", {0.44f, 0.44f}, {-1.2f + 0.46f * static_cast<float>(i), 0.5f, -1.f}, 1);
    }
    // The position given here lasts only until the first Orbit update, which sets a new one.
    eng::GameObject* mover = sprite("Mover", "Img/Block/St_2/Block_Red", {0.44f, 0.44f}, {0.f, 0.f, -2.f}, 2);
    // Sorted above the mover but out of its reach: the circle goes down to y = -1.5, the mover
    // adds at most 0.2, and this block's upper edge is at -2.28. It can therefore join the picture
    // although a changing item comes before it.
    sprite("Top", "Img/Block/St_2/Block_Blue", {0.44f, 0.44f}, {0.f, -2.5f, -3.f}, 3);
    // Lies over the moving block where it starts, then not.
    sprite("Cover", "Img/Block/St_2/Block_Blue", {0.6f, 0.6f}, {1.5f, 0.f, -3.f}, 4);

    eng::GameObject* canvasObject = scene.CreateObject("Canvas");
    auto* canvas = canvasObject->AddComponent<eng::Canvas>();
    // Three times the 360 x 780 output that Frames asks for, so both axes give the same scale.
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

    // Orbit sits on an object of its own that has nothing to draw, so it adds no item to the
    // counts.
    auto* orbit = scene.CreateObject("Orbit")->AddComponent<Orbit>();
    orbit->mover = mover;
    orbit->label = text;
}

// Frames of the scene drawn offscreen, read back as pixels.
std::vector<std::vector<Uint32>> Frames(bool frameCache, int count, size_t* fromCache) {
    // The final 0 keeps a driver already chosen in the environment; otherwise SDL takes its dummy
    // driver, which needs no display.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    // The app is built on the engine, so the engine is declared first and destroyed last.
    eng::Engine engine;
    engine.resources().SetRoot(TENFOLD_TEST_ASSETS);
    eng::SdlApp::Settings settings;
    settings.offscreen = true;
    settings.audio = false;
    settings.width = 360;
    settings.height = 780;
    eng::SdlApp app(engine, settings);
    std::vector<std::vector<Uint32>> frames;
    // An empty result tells the test that no offscreen output could be opened.
    if (!app.Open()) return frames;
    // This switch is the only difference between the two runs of the test.
    app.sceneRenderer().SetFrameCacheEnabled(frameCache);
    engine.scene().SetBuilder(BuildScene);
    engine.scene().LoadSceneNow();
    for (int i = 0; i < count; ++i) {
        // A fixed step instead of the real clock makes frame i show the same moment in both runs.
        engine.Step(1.f / 30.f);
        app.Render();
        std::vector<Uint32> pixels(static_cast<size_t>(settings.width) * static_cast<size_t>(settings.height));
        // The pixels are read before Present, because SDL does not promise what the back buffer
        // holds afterwards. The row length is in bytes: 360 pixels of 4 bytes make 1440.
        SDL_RenderReadPixels(app.renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                             settings.width * 4);
        frames.push_back(std::move(pixels));
        *fromCache = std::max(*fromCache, app.sceneRenderer().itemsFromCache());
        app.Present();
    }
    return frames;
}

// Both runs cover the same 12 moments, and the comparison is exact, with no tolerance.
TEST(SceneRendererFrameCacheTest, KeptPictureGivesTheSamePixelsAsDrawingEverything) {
    // Frames raises these counters through a maximum, so they must start at 0. The largest count
    // is taken because the number changes during the run, for example when the covering block
    // joins the picture.
    size_t cachedItems = 0;
    size_t directItems = 0;
    const auto cached = Frames(true, 12, &cachedItems);
    const auto direct = Frames(false, 12, &directItems);
    if (cached.empty() || direct.empty()) GTEST_SKIP() << "no offscreen renderer";
    ASSERT_EQ(cached.size(), direct.size());
    for (size_t i = 0; i < cached.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(cached[i] == direct[i]);
    }
    // The background, the panel, the cells and the block at the top come from the picture;
    // the moving block and the fading text are drawn over it each frame, and so is the
    // block that lies over the moving one while it does (once it no longer does, it joins
    // the picture).
    EXPECT_EQ(cachedItems, 10u);
    // Confirms that the reference run took nothing from a kept picture.
    EXPECT_EQ(directItems, 0u);
    // The frames do differ from each other: something moved.
    EXPECT_FALSE(cached[2] == cached[3]);
}

// A plate with a label on it (outline and shadow) rocking on a still sky, with a still
// button below: the rocking pair turns as one prepared picture.
class Rock : public eng::Component {
public:
    // Must be set before the first step. It is the parent of plate and label, so turning it turns
    // both.
    eng::GameObject* title = nullptr;

protected:
    void Update() override {
        t_ += engine().time().deltaTime;
        // The angle stays within -1.5 and 1.5. Over 12 steps t reaches 0.4 and the angle climbs to
        // about 1.29 without turning back, so no two frames share an angle.
        title->SetLocalRotation(1.5f * std::sin(t_ * 2.6f));
    }

private:
    float t_ = 0.f;
};

void BuildRockingScene(eng::Scene& scene) {
    eng::GameObject* canvasObject = scene.CreateObject("Canvas");
    auto* canvas = canvasObject->AddComponent<eng::Canvas>();
    canvas->referenceResolution = {1080.f, 2340.f};
    eng::RequireRectTransform(*canvasObject);
    const auto node = [&](const char* name, eng::GameObject* parent, eng::Vec2 at, eng::Vec2 size) {
        eng::GameObject* object = scene.CreateObject(name, parent);
        auto& rect = eng::RequireRectTransform(*object);
        rect.anchoredPosition = at;
        rect.sizeDelta = size;
        return object;
    };
    eng::GameObject* sky = scene.CreateObject("Sky", canvasObject);
    eng::RequireRectTransform(*sky).StretchToParent();
    sky->AddComponent<eng::UIImage>("Img/UI/Background");
    eng::GameObject* title = node("Title", canvasObject, {0.f, 500.f}, {900.f, 330.f});
    node("Plate", title, {}, {900.f, 330.f})->AddComponent<eng::UIImage>("Img/UI/Logo_Back");
    // The 800 x 200 box, lowered by 28, reaches from -128 to 72 and so stays inside the plate's
    // -165 to 165.
    auto* text = node("Name", title, {0.f, -28.f}, {800.f, 200.f})->AddComponent<eng::UIText>("Tenfold");
    text->fontSize = 150.f;
    text->bold = true;
    text->outline = true;
    text->outlineWidth = 8.f;
    text->outlineColor = {0.3f, 0.15f, 0.05f, 1.f};
    text->shadow = true;
    text->shadowOffset = {0.f, -8.f};
    text->shadowColor = {0.3f, 0.15f, 0.05f, 0.6f};
    // Its upper edge lies at about 5 and the title's lower edge at about 335, so the rocking pair
    // stays clear of it.
    node("Button", canvasObject, {0.f, -100.f}, {620.f, 210.f})->AddComponent<eng::UIImage>("Img/UI/Button_Green");
    scene.CreateObject("Rock")->AddComponent<Rock>()->title = title;
}

struct RockingFrames {
    std::vector<std::vector<Uint32>> frames;
    size_t turned = 0;  // items drawn through a turned picture in the last frame
};

RockingFrames DrawRocking(bool turnedPictures, int count) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    eng::Engine engine;
    engine.resources().SetRoot(TENFOLD_TEST_ASSETS);
    eng::SdlApp::Settings settings;
    settings.offscreen = true;
    settings.audio = false;
    settings.width = 540;
    settings.height = 1170;
    eng::SdlApp app(engine, settings);
    RockingFrames out;
    if (!app.Open()) return out;
    // Only this switch differs between the runs; the frame cache keeps its default in both.
    app.sceneRenderer().SetTurnedPicturesEnabled(turnedPictures);
    engine.scene().SetBuilder(BuildRockingScene);
    engine.scene().LoadSceneNow();
    for (int i = 0; i < count; ++i) {
        engine.Step(1.f / 30.f);
        app.Render();
        std::vector<Uint32> pixels(static_cast<size_t>(settings.width) * static_cast<size_t>(settings.height));
        SDL_RenderReadPixels(app.renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), settings.width * 4);
        out.frames.push_back(std::move(pixels));
        out.turned = app.sceneRenderer().itemsFromTurnedPictures();
        app.Present();
    }
    return out;
}

// This shortcut may alter pixels slightly, so two limits apply: one on how many pixels change
// clearly, one on the average change.
TEST(SceneRendererTurnedPictureTest, RockingTitleTurnsAsOnePictureAndLooksTheSame) {
    const RockingFrames prepared = DrawRocking(true, 12);
    const RockingFrames direct = DrawRocking(false, 12);
    if (prepared.frames.empty() || direct.frames.empty()) GTEST_SKIP() << "no offscreen renderer";
    ASSERT_EQ(prepared.frames.size(), direct.frames.size());
    // The plate and the label (its shadow, outline and letters) come from one picture.
    EXPECT_EQ(prepared.turned, 2u);
    EXPECT_EQ(direct.turned, 0u);
    // SDL turns each texture on whole pixels, the prepared picture is turned at the exact
    // position, both with smoothing: the edges differ by a shade, nothing more.
    for (size_t f = 2; f < prepared.frames.size(); ++f) {
        SCOPED_TRACE(f);
        const auto& a = prepared.frames[f];
        const auto& b = direct.frames[f];
        size_t differing = 0;
        double total = 0.0;
        for (size_t i = 0; i < a.size(); ++i) {
            int worst = 0;
            for (int shift = 0; shift < 24; shift += 8) {
                // Shifts 0, 8 and 16 pick blue, green and red; alpha is left out. The casts come
                // before the subtraction because unsigned values would wrap: 10 - 12 would become
                // 4294967294.
                const int d = std::abs(static_cast<int>((a[i] >> shift) & 0xFF) - static_cast<int>((b[i] >> shift) & 0xFF));
                worst = std::max(worst, d);
                total += d;
            }
            // A pixel counts once, by its worst channel, however many channels differ.
            if (worst > 48) ++differing;
        }
        // 540 x 1170 is 631800 pixels, so at most 2527 of them may differ by more than 48.
        EXPECT_LT(static_cast<double>(differing) / static_cast<double>(a.size()), 0.004);
        // total adds up three channels per pixel, hence the factor 3. This limit also catches a
        // faint change spread over the whole frame, which the count above would miss.
        EXPECT_LT(total / (3.0 * static_cast<double>(a.size())), 0.6);
    }
    // And it does rock.
    EXPECT_FALSE(prepared.frames[4] == prepared.frames[8]);
}

// A board of cells, each with a block and a burst of two sparks over it; some cells lie over
// their neighbours, a spark flies across the row, and a label sits among them.
class Sparks : public eng::Component {
public:
    eng::GameObject* flier = nullptr;

protected:
    void Update() override {
        t_ += engine().time().deltaTime;
        // fmod restarts the flight each second. In the 10 frames of the test t reaches 1/3, so x
        // goes from about -1.87 to -0.67, across the cells at -1.4 and -0.8.
        flier->SetLocalPosition({-2.f + 4.f * std::fmod(t_, 1.f), 0.3f, -4.f});
    }

private:
    float t_ = 0.f;
};

void BuildSparkScene(eng::Scene& scene) {
    const auto sprite = [&](const char* art, eng::Vec2 size, eng::Vec3 at, int order) {
        eng::GameObject* go = scene.CreateObject("Sprite");
        go->AddComponent<eng::SpriteRenderer>(art, size)->sortingOrder = order;
        go->SetLocalPosition(at);
        return go;
    };
    sprite("Img/UI/Background", {7.f, 12.f}, {0.f, 0.f, 10.f}, -10);
    // Each sprite gets its own rank: cell i takes 4i to 4i + 3 and the flier 32. Equal art is
    // never adjacent in this order, which leaves the batch order something to gather.
    int order = 0;
    for (int i = 0; i < 8; ++i) {
        // The last three cells are pushed together, so that they overlap.
        const float x = i < 5 ? -2.f + 0.6f * static_cast<float>(i) : 1.2f + 0.3f * static_cast<float>(i - 5);
        // The first five cells are 0.5 wide and 0.6 apart, which leaves gaps of 0.1; the last
        // three are 0.3 apart, so neighbours share a strip 0.2 wide where the order shows.
        sprite("Img/Block/Blk_Empty", {0.5f, 0.5f}, {x, 0.3f, -1.f}, order++);
        sprite(i % 2 ? "Img/Block/St_2/Block_Red" : "Img/Block/St_2/Block_Blue", {0.44f, 0.44f}, {x, 0.3f, -2.f}, order++);
        sprite("Img/Effect/Particle_Star", {0.12f, 0.12f}, {x - 0.1f, 0.4f, -3.f}, order++);
        sprite("Img/Effect/Particle_Circle", {0.1f, 0.1f}, {x + 0.1f, 0.2f, -3.f}, order++);
    }
    eng::GameObject* flier = sprite("Img/Effect/Particle_Star", {0.3f, 0.3f}, {0.f, 0.3f, -4.f}, order++);
    eng::GameObject* canvasObject = scene.CreateObject("Canvas");
    canvasObject->AddComponent<eng::Canvas>()->referenceResolution = {1080.f, 2340.f};
    eng::RequireRectTransform(*canvasObject);
    eng::GameObject* label = scene.CreateObject("Label", canvasObject);
    auto& rect = eng::RequireRectTransform(*label);
    rect.sizeDelta = {600.f, 160.f};
    auto* text = label->AddComponent<eng::UIText>("+16");
    text->fontSize = 110.f;
    text->outline = true;
    text->outlineWidth = 4.f;
    scene.CreateObject("Sparks")->AddComponent<Sparks>()->flier = flier;
}

std::vector<std::vector<Uint32>> DrawSparks(bool batchOrder, bool frameCache, int count) {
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
    if (!app.Open()) return frames;
    // As in the browser: no turned pictures (those are the software renderer's own).
    app.sceneRenderer().SetFrameCacheEnabled(frameCache);
    app.sceneRenderer().SetTurnedPicturesEnabled(false);
    app.sceneRenderer().SetBatchOrder(batchOrder);
    // Set alike in both runs, so it cannot cause a difference between them.
    app.sceneRenderer().textures().SetSmallestRaster(48);
    engine.scene().SetBuilder(BuildSparkScene);
    engine.scene().LoadSceneNow();
    for (int i = 0; i < count; ++i) {
        engine.Step(1.f / 30.f);
        app.Render();
        std::vector<Uint32> pixels(static_cast<size_t>(settings.width) * static_cast<size_t>(settings.height));
        SDL_RenderReadPixels(app.renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), settings.width * 4);
        frames.push_back(std::move(pixels));
        app.Present();
    }
    return frames;
}

// An item moved past one it overlaps would show up here as changed pixels wherever their colours
// differ.
TEST(SceneRendererBatchTest, DrawingSameArtTogetherGivesTheSamePixels) {
    // Every item through the batch order (no kept picture), and only those after the picture.
    for (const bool frameCache : {false, true}) {
        SCOPED_TRACE(frameCache);
        const auto batched = DrawSparks(true, frameCache, 10);
        const auto inOrder = DrawSparks(false, frameCache, 10);
        // The skip leaves the whole test, not just this round of the loop.
        if (batched.empty() || inOrder.empty()) GTEST_SKIP() << "no offscreen renderer";
        ASSERT_EQ(batched.size(), inOrder.size());
        for (size_t i = 0; i < batched.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(batched[i] == inOrder[i]);
        }
        EXPECT_FALSE(batched[1] == batched[6]);  // the spark flew
    }
}

}  // namespace
