/*
 * Builds small scenes in a fresh engine, lets a RenderQueue flatten them into draw items, and
 * compares their order and values with ones worked out by hand. The order tests go through Names,
 * which builds a queue of its own and reduces it to object names, so the scene has to be complete
 * before that call. The value tests keep the queue and index into items(). World content comes
 * first in the list and overlay canvases follow it. The overlay tests share a fixture that fixes
 * the screen size, because their rectangles are in pixels.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Particles.h"
#include "engine/Render.h"
#include "engine/RenderQueue.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "engine/UISystem.h"

namespace {

using namespace eng;

// The queue is local, so each call reflects the scene as it stands at that moment. Names are
// copied out because the items die with the queue on return.
std::vector<std::string> Names(Engine& engine) {
    RenderQueue queue;
    queue.Build(engine);
    std::vector<std::string> names;
    for (const DrawItem& item : queue.items()) names.push_back(item.object->name());
    return names;
}

// The sprite path must not be empty, since a renderer with an empty one is left out of the queue.
// A null parent makes a root. The order of calls matters: it settles ties between sprites of equal
// layer, order and depth.
GameObject* Sprite(Engine& e, const std::string& name, SortingLayer layer, int order, GameObject* parent = nullptr) {
    GameObject* o = e.scene().CreateObject(name, parent);
    auto* sr = o->AddComponent<SpriteRenderer>("Img/Test");
    sr->sortingLayer = layer;
    sr->sortingOrder = order;
    return o;
}

// The layer outranks the order within it: back has order 100 and still comes first, fx has -10 and
// still comes last. The orders 0 and 5 decide only inside Default, where defaultA and defaultB tie
// and keep their order of creation.
TEST(RenderQueueTest, WorldSpritesSortByLayerOrderThenHierarchy) {
    Engine engine;
    Sprite(engine, "fx", SortingLayer::Effect, -10);
    Sprite(engine, "default5", SortingLayer::Default, 5);
    Sprite(engine, "back", SortingLayer::Background, 100);
    Sprite(engine, "defaultA", SortingLayer::Default, 0);
    Sprite(engine, "defaultB", SortingLayer::Default, 0);
    Sprite(engine, "front", SortingLayer::Foreground, -3);
    EXPECT_EQ(Names(engine), (std::vector<std::string>{"back", "defaultA", "defaultB", "default5", "front", "fx"}));
}

// A larger z is farther away and is drawn first, so that nearer sprites paint over it. The sprite
// at z 2 precedes the one at z -1 although it was created later, so depth is compared before the
// hierarchy.
TEST(RenderQueueTest, FartherSpritesDrawFirstAtEqualOrder) {
    Engine engine;
    GameObject* near = Sprite(engine, "near", SortingLayer::Default, 0);
    GameObject* far = Sprite(engine, "far", SortingLayer::Default, 0);
    near->SetLocalPosition({0, 0, -1});
    far->SetLocalPosition({0, 0, 2});
    EXPECT_EQ(Names(engine), (std::vector<std::string>{"far", "near"}));
}

// A group's layer and order stand for its whole subtree in the outer sort, and the orders below it
// are compared only within the group. That is why bMinus100 follows outside5 in spite of its -100.
// The layer still comes first: outsideFx, also at -100, ends up last because it lies in Effect.
TEST(RenderQueueTest, SortingGroupSortsItsSubtreeAsOneUnit) {
    Engine engine;
    GameObject* groupA = engine.scene().CreateObject("groupA");
    groupA->AddComponent<SortingGroup>(SortingLayer::Default, 0);
    Sprite(engine, "a10", SortingLayer::Default, 10, groupA);
    Sprite(engine, "aMinus5", SortingLayer::Default, -5, groupA);
    GameObject* nested = engine.scene().CreateObject("nested", groupA);
    nested->AddComponent<SortingGroup>(SortingLayer::Default, 3);
    // The 100 counts only inside the nested group. Against a10 it is the group's 3 that is
    // compared, so this sprite is drawn before a10.
    Sprite(engine, "nested100", SortingLayer::Default, 100, nested);
    Sprite(engine, "outside5", SortingLayer::Default, 5);
    GameObject* groupB = engine.scene().CreateObject("groupB");
    groupB->AddComponent<SortingGroup>(SortingLayer::Default, 10);
    Sprite(engine, "bMinus100", SortingLayer::Default, -100, groupB);
    Sprite(engine, "outsideFx", SortingLayer::Effect, -100);
    // Group A (order 0) before the outside sprite (5), group B (10) after it; inside A the
    // nested group sorts at 3, between -5 and 10.
    EXPECT_EQ(Names(engine), (std::vector<std::string>{"aMinus5", "nested100", "a10", "outside5", "bMinus100",
                                                       "outsideFx"}));
}

// Each of the four hidden sprites differs from the shown one in a single condition. A sprite that
// fails one yields no item at all, rather than a transparent one.
TEST(RenderQueueTest, HiddenSpritesAreLeftOut) {
    Engine engine;
    Sprite(engine, "shown", SortingLayer::Default, 0);
    Sprite(engine, "invisible", SortingLayer::Default, 0)->GetComponent<SpriteRenderer>()->visible = false;
    Sprite(engine, "noSprite", SortingLayer::Default, 0)->GetComponent<SpriteRenderer>()->sprite.clear();
    Sprite(engine, "disabled", SortingLayer::Default, 0)->GetComponent<SpriteRenderer>()->SetEnabled(false);
    GameObject* parent = engine.scene().CreateObject("inactiveParent");
    Sprite(engine, "underInactive", SortingLayer::Default, 0, parent);
    // Activity is inherited: the sprite below stays active itself, and its parent alone keeps it
    // out.
    parent->SetActive(false);
    EXPECT_EQ(Names(engine), (std::vector<std::string>{"shown"}));
}

// Items carry world values worked out through the parent chain. The center is the parent's (1, 2)
// plus the local (1, 0) times the parent's scale 2, which gives (3, 2). The size is (1, 0.5) times
// 2, which gives (2, 1).
TEST(RenderQueueTest, SpriteGeometryFollowsTransform) {
    Engine engine;
    GameObject* parent = engine.scene().CreateObject("parent");
    parent->SetLocalPosition({1, 2, 0});
    parent->SetLocalScale(2.f);
    GameObject* o = Sprite(engine, "s", SortingLayer::Default, 0, parent);
    o->SetLocalPosition({1, 0, 0});
    o->SetLocalRotation(90.f);
    auto* sr = o->GetComponent<SpriteRenderer>();
    sr->size = {1.f, 0.5f};
    sr->SetAlpha(0.25f);
    sr->flipX = true;
    RenderQueue queue;
    queue.Build(engine);
    // The parent has no renderer and adds no item. This has to be an ASSERT, because the next line
    // would read past the end of an empty list.
    ASSERT_EQ(queue.items().size(), 1u);
    const DrawItem& item = queue.items()[0];
    EXPECT_EQ(item.kind, DrawKind::Sprite);
    EXPECT_EQ(*item.sprite, "Img/Test");
    EXPECT_NEAR(item.center.x, 3.f, 1e-5);
    EXPECT_NEAR(item.center.y, 2.f, 1e-5);
    // The size is taken before rotation and stays 2 by 1. The turn shows up in rotation and in the
    // axis-aligned bounds.
    EXPECT_NEAR(item.size.x, 2.f, 1e-5);
    EXPECT_NEAR(item.size.y, 1.f, 1e-5);
    EXPECT_FLOAT_EQ(item.rotation, 90.f);
    EXPECT_NEAR(item.bounds.size.x, 1.f, 1e-4);  // turned a quarter: width and height swap
    EXPECT_NEAR(item.bounds.size.y, 2.f, 1e-4);
    EXPECT_FLOAT_EQ(item.color.a, 0.25f);
    EXPECT_TRUE(item.flipX);
    EXPECT_FALSE(item.flipY);
}

// The screen is 1080 by 1920 pixels, so its centre lies at (540, 960). The clip edges and probe
// points in the mask test are derived from that centre.
class OverlayQueueTest : public ::testing::Test {
protected:
    void SetUp() override { engine.ui().SetScreenSize({1080.f, 1920.f}); }

    // The render mode is left at its default, which puts the canvas in screen space, drawn after
    // the world.
    GameObject* MakeCanvas(const std::string& name, int order) {
        GameObject* o = engine.scene().CreateObject(name);
        o->AddComponent<Canvas>()->sortingOrder = order;
        return o;
    }
    // No sprite is set, and the image is queued all the same, unlike a SpriteRenderer whose path
    // is empty.
    GameObject* Image(const std::string& name, GameObject* parent) {
        GameObject* o = engine.scene().CreateObject(name, parent);
        o->AddComponent<UIImage>();
        return o;
    }

    Engine engine;
};

// Canvases sort by their own order, so base at 0 precedes top at 10 although top was created
// first. Inside a canvas the walk goes depth first, which puts panelChild before sibling. The
// world sprite leads even at order 1000, since sprite orders are not weighed against those of
// overlay canvases.
TEST_F(OverlayQueueTest, CanvasesFollowTheWorldByOrderWithParentsBeforeChildren) {
    GameObject* top = MakeCanvas("top", 10);
    GameObject* base = MakeCanvas("base", 0);
    GameObject* panel = Image("panel", base);
    Image("panelChild", panel);
    Image("sibling", base);
    Image("topImage", top);
    GameObject* popup = engine.scene().CreateObject("popup", panel);
    auto* nested = popup->AddComponent<Canvas>();
    // With the override the nested canvas leaves its place below panel and sorts at 20 beside the
    // root canvases, so its image comes after topImage at 10.
    nested->overrideSorting = true;
    nested->sortingOrder = 20;
    Image("popupImage", popup);
    Sprite(engine, "worldSprite", SortingLayer::Effect, 1000);
    EXPECT_EQ(Names(engine), (std::vector<std::string>{"worldSprite", "panel", "panelChild", "sibling", "topImage",
                                                       "popupImage"}));
}

// Group alphas multiply down the hierarchy. The bar lies under both groups, so 0.5 times 0.5 times
// its own 0.8 gives 0.2. The label lies under the outer group alone and ends at 0.5.
TEST_F(OverlayQueueTest, FillAmountAndGroupAlphaReachTheQueue) {
    GameObject* canvas = MakeCanvas("c", 0);
    GameObject* group = engine.scene().CreateObject("group", canvas);
    auto* outer = group->AddComponent<CanvasGroup>();
    outer->alpha = 0.5f;
    GameObject* inner = engine.scene().CreateObject("inner", group);
    auto* innerGroup = inner->AddComponent<CanvasGroup>();
    innerGroup->alpha = 0.5f;
    // This reaches the bar's item as raycastTarget false, although the bar's own flag is not
    // touched. The label is outside the inner group and stays a target.
    innerGroup->blocksRaycasts = false;
    GameObject* bar = Image("bar", inner);
    auto* image = bar->GetComponent<UIImage>();
    image->sprite = "Img/UI/Bar";
    image->type = ImageType::Filled;
    image->fillMethod = FillMethod::Radial360;
    image->fillOrigin = Origin360Top;
    image->SetFillAmount(0.3f);
    image->color = Color{1, 0, 0, 0.8f};
    GameObject* label = engine.scene().CreateObject("label", group);
    auto* text = label->AddComponent<UIText>("Hello");
    text->fontSize = 30.f;

    RenderQueue queue;
    queue.Build(engine);
    // The canvas and the two groups draw nothing themselves. The bar comes first because its
    // branch was created before the label.
    ASSERT_EQ(queue.items().size(), 2u);
    const DrawItem& b = queue.items()[0];
    EXPECT_EQ(b.kind, DrawKind::Image);
    EXPECT_EQ(b.space, DrawSpace::Screen);
    EXPECT_EQ(*b.sprite, "Img/UI/Bar");
    EXPECT_EQ(b.imageType, ImageType::Filled);
    EXPECT_EQ(b.fillMethod, FillMethod::Radial360);
    EXPECT_EQ(b.fillOrigin, Origin360Top);
    EXPECT_FLOAT_EQ(b.fillAmount, 0.3f);
    EXPECT_FLOAT_EQ(b.color.a, 0.8f * 0.25f);
    EXPECT_FALSE(b.raycastTarget);
    const DrawItem& t = queue.items()[1];
    EXPECT_EQ(t.kind, DrawKind::Text);
    // The item refers to the text component itself, so that component has to exist for as long as
    // the item is used.
    EXPECT_EQ(t.text, text);
    EXPECT_FLOAT_EQ(t.fontSize, 30.f);
    EXPECT_FLOAT_EQ(t.color.a, 0.5f);
    EXPECT_TRUE(t.raycastTarget);

    // Fill amounts out of range are clamped; a disabled group no longer dims.
    image->fillAmount = 1.7f;
    outer->SetEnabled(false);
    // Building again starts the list over, so index 0 is the bar once more. The references b and t
    // belong to the earlier list and must not be read after this call.
    queue.Build(engine);
    // The 1.7 was written straight to the field, past SetFillAmount, so the limit to 1 is applied
    // while the queue is built.
    EXPECT_FLOAT_EQ(queue.items()[0].fillAmount, 1.f);
    EXPECT_FLOAT_EQ(queue.items()[0].color.a, 0.8f * 0.5f);
}

// A 400 x 400 mask in the middle of the screen (x 340..740, y 760..1160 in pixels, y down).
TEST_F(OverlayQueueTest, RectMaskClipsWhatLiesBelowItInTheDrawListAndTheHitTest) {
    GameObject* canvas = MakeCanvas("c", 0);
    // Positions count from the parent's centre with y up, while clip edges and probes count from
    // the top left with y down. A row at (0, 200) in the list is therefore centred at y 960 - 200
    // = 760, on the mask's upper edge, and spans 710..810.
    const auto place = [](GameObject* o, Vec2 position, Vec2 size) {
        RectTransform& rt = RequireRectTransform(*o);
        rt.anchoredPosition = position;
        rt.sizeDelta = size;
    };
    GameObject* list = Image("list", canvas);
    place(list, {0.f, 0.f}, {400.f, 400.f});
    list->AddComponent<RectMask2D>();
    place(Image("inside", list), {0.f, 0.f}, {100.f, 100.f});
    place(Image("across", list), {0.f, 200.f}, {100.f, 100.f});  // half above the top edge
    place(Image("outside", list), {0.f, 600.f}, {100.f, 100.f});
    GameObject* inner = engine.scene().CreateObject("inner", list);
    place(inner, {150.f, 0.f}, {200.f, 200.f});  // x 590..790: sticks out to the right
    inner->AddComponent<RectMask2D>();
    // It spans x 540..840 and y 910..1010, so it sticks out of the inner mask on both sides, and
    // the outer mask cuts it again at 740.
    place(Image("deep", inner), {0.f, 0.f}, {300.f, 100.f});

    RenderQueue queue;
    queue.Build(engine);
    // The row at y 310..410 shares nothing with the mask and is dropped instead of being queued
    // with an empty clip. That makes index 2 the row across the edge and index 3 the deep one.
    EXPECT_EQ(Names(engine), (std::vector<std::string>{"list", "inside", "across", "deep"}));
    const auto& items = queue.items();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_FALSE(items[0].clipped);  // a mask does not clip itself
    EXPECT_TRUE(items[2].clipped);
    EXPECT_FLOAT_EQ(items[2].clip.yMin(), 760.f);
    EXPECT_FLOAT_EQ(items[2].clip.yMax(), 1160.f);
    // Nested masks clip to their overlap: x 590..740, y 860..1060.
    EXPECT_FLOAT_EQ(items[3].clip.xMin(), 590.f);
    EXPECT_FLOAT_EQ(items[3].clip.xMax(), 740.f);
    EXPECT_FLOAT_EQ(items[3].clip.yMin(), 860.f);
    EXPECT_FLOAT_EQ(items[3].clip.yMax(), 1060.f);

    // With every row a raycast target, a probe that finds nothing can only have been stopped by a
    // mask.
    for (const char* name : {"inside", "across", "outside", "deep"}) {
        engine.scene().Find(name)->GetComponent<UIImage>()->raycastTarget = true;
    }
    // The list is an image as large as its mask. Left on, it could answer a probe in place of a
    // row that failed to.
    list->GetComponent<UIImage>()->raycastTarget = false;
    struct Probe { Vec2 at; const char* hit; };
    for (const Probe& p : std::vector<Probe>{{{540.f, 790.f}, "across"},  // its half inside
                                             {{540.f, 730.f}, nullptr},   // its half outside
                                             {{540.f, 360.f}, nullptr},   // the row wholly outside
                                             {{700.f, 960.f}, "deep"},
                                             {{760.f, 960.f}, nullptr}}) {  // deep, past the outer mask
        GameObject* hit = engine.ui().Raycast(p.at);
        // Null becomes a dash on both sides, because a std::string cannot be built from a null
        // pointer.
        EXPECT_EQ(hit ? hit->name() : std::string("-"), p.hit ? std::string(p.hit) : std::string("-"))
            << p.at.x << "," << p.at.y;
    }
}

// A world-space canvas joins the sort of the sprites, and its order 5 falls between their 4 and 6.
// Its image is centred on it, so the item lands at the canvas position (3, 4), in world units
// instead of pixels.
TEST_F(OverlayQueueTest, WorldSpaceCanvasSortsAmongSprites) {
    GameObject* canvas = engine.scene().CreateObject("worldCanvas");
    auto* c = canvas->AddComponent<Canvas>();
    c->renderMode = RenderMode::WorldSpace;
    c->sortingOrder = 5;
    canvas->GetComponent<RectTransform>()->sizeDelta = {2.f, 1.f};
    canvas->SetLocalPosition({3.f, 4.f, 0.f});
    Image("worldImage", canvas);
    Sprite(engine, "below", SortingLayer::Default, 4);
    Sprite(engine, "above", SortingLayer::Default, 6);
    RenderQueue queue;
    queue.Build(engine);
    EXPECT_EQ(Names(engine), (std::vector<std::string>{"below", "worldImage", "above"}));
    // The canvas image counts as world content too, which makes 3 with the two sprites.
    ASSERT_EQ(queue.worldCount(), 3u);
    const DrawItem& item = queue.items()[1];
    EXPECT_EQ(item.space, DrawSpace::World);
    EXPECT_NEAR(item.center.x, 3.f, 1e-5);
    EXPECT_NEAR(item.center.y, 4.f, 1e-5);
}

// Each live particle becomes an item of its own, so the board, three particles and the top sprite
// make 5. They take the burst's order 1 and fall between the sprites at 0 and 2.
TEST(RenderQueueParticles, LiveParticlesAreDrawnAtTheirBurstsOrder) {
    Engine engine;
    Sprite(engine, "board", SortingLayer::Effect, 0);
    GameObject* fx = engine.scene().CreateObject("fx");
    auto* burst = fx->AddComponent<ParticleBurst>();
    burst->count = 3;
    burst->sprite = "Img/Fx/Star";
    burst->sortingOrder = 1;
    // Equal minimum and maximum take the chance out of size and lifetime, so the values at half
    // time can be predicted.
    burst->startSizeMin = burst->startSizeMax = 0.4f;
    burst->endSize = 0.f;
    burst->lifetimeMin = burst->lifetimeMax = 1.f;
    Sprite(engine, "top", SortingLayer::Effect, 2);
    // The burst needs no call to start it. After this step its particles are halfway through their
    // life of 1 second.
    engine.Step(0.5f);
    RenderQueue queue;
    queue.Build(engine);
    ASSERT_EQ(queue.items().size(), 5u);
    EXPECT_EQ(queue.items()[0].object->name(), "board");
    for (int i = 1; i <= 3; ++i) {
        const DrawItem& item = queue.items()[static_cast<size_t>(i)];
        EXPECT_EQ(item.kind, DrawKind::Particle);
        EXPECT_EQ(*item.sprite, "Img/Fx/Star");
        EXPECT_NEAR(item.size.x, 0.2f, 1e-4);   // halfway from 0.4 to 0
        EXPECT_NEAR(item.color.a, 0.5f, 1e-4);  // fading out
    }
    EXPECT_EQ(queue.items()[4].object->name(), "top");
}

}  // namespace
