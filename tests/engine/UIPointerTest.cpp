/*
 * Drives the UI with pointer events and checks which element gets them, when a press becomes a
 * click or a drag, and how buttons and scroll lists respond. Helpers build canvases and buttons at
 * screen positions; Send queues one event and steps one frame, so its effects can be checked right
 * afterwards. Buttons append their names to a shared click log, which tests compare and clear
 * between cases. Screen y grows downwards while anchored y grows upwards, a flip that recurs in
 * the numbers below. The scroll tests extend the same fixture with a list of button rows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/RenderQueue.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/ScrollRect.h"
#include "engine/UI.h"
#include "engine/UISystem.h"
#include "engine/UIWidgets.h"

namespace {

using namespace eng;

class UIPointerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.ui().SetScreenSize({1080.f, 1920.f});
        canvas = MakeCanvas("canvas", 0);
    }

    // Canvases with a higher order lie on top and are hit first.
    GameObject* MakeCanvas(const std::string& name, int order) {
        GameObject* o = engine.scene().CreateObject(name);
        o->AddComponent<Canvas>()->sortingOrder = order;
        return o;
    }
    // A button centred at `center` (screen pixels) of `size`, counting its clicks.
    GameObject* MakeButton(const std::string& name, GameObject* parent, Vec2 center, Vec2 size = {200, 100}) {
        GameObject* o = engine.scene().CreateObject(name, parent);
        auto* rt = o->AddComponent<RectTransform>();
        // Turns screen pixels into an offset from the centre with y flipped: (300, 500) becomes
        // (-240, 460). This holds only for a parent centred on the 1080 x 1920 screen at scale 1.
        rt->anchoredPosition = {center.x - 540.f, 960.f - center.y};
        rt->sizeDelta = size;
        o->AddComponent<UIImage>();
        // The name is captured by value, because the parameter is gone by the time the button is
        // clicked.
        o->AddComponent<Button>([this, name] { clicks.push_back(name); });
        return o;
    }
    // Queued events take effect in the following step, so each phase gets a frame of its own.
    void Send(UIPointerPhase phase, Vec2 at) {
        engine.ui().QueuePointer(UIPointer{phase, at, 0});
        engine.Step(1.f / 60.f);
    }
    void Tap(Vec2 at) {
        Send(UIPointerPhase::Down, at);
        Send(UIPointerPhase::Up, at);
    }

    Engine engine;
    GameObject* canvas = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(UIPointerTest, TapClicksTheTopmostElement) {
    // The two buttons span x 440..640 and 500..700, so x = 560 hits both and x = 450 only this
    // one.
    MakeButton("under", canvas, {540, 960});
    MakeButton("over", canvas, {600, 960});  // later sibling: drawn on top
    GameObject* otherCanvas = MakeCanvas("popupCanvas", 5);
    MakeButton("popup", otherCanvas, {300, 500});
    // A canvas without elements must not swallow taps, even with the highest order.
    MakeCanvas("emptyAbove", 9);

    Tap({560, 960});  // where both overlap
    Tap({450, 960});  // only the lower one
    Tap({300, 500});  // on the higher canvas
    Tap({100, 100});  // nothing there
    EXPECT_EQ(clicks, (std::vector<std::string>{"over", "under", "popup"}));
}

TEST_F(UIPointerTest, WhatCatchesAndWhatLetsThrough) {
    struct Case {
        const char* what;
        void (*setup)(GameObject* cover);
        bool reachesButtonBelow;
    };
    const Case cases[] = {
        {"a plain backdrop blocks", [](GameObject*) {}, false},
        {"an invisible backdrop still blocks", [](GameObject* c) { c->GetComponent<UIImage>()->SetAlpha(0.f); },
         false},
        {"not a raycast target", [](GameObject* c) { c->GetComponent<UIImage>()->raycastTarget = false; }, true},
        {"group lets touches through",
         [](GameObject* c) { c->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, true},
        {"inactive", [](GameObject* c) { c->SetActive(false); }, true},
        {"disabled image", [](GameObject* c) { c->GetComponent<UIImage>()->SetEnabled(false); }, true},
    };
    // Created before the covers, so that each cover is a later sibling and lies on top of it.
    MakeButton("below", canvas, {540, 960});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clicks.clear();
        GameObject* cover = engine.scene().CreateObject("cover", canvas);
        cover->AddComponent<RectTransform>()->StretchToParent();
        cover->AddComponent<UIImage>();
        // Runs after the image has been added, since several setups fetch it from the cover.
        c.setup(cover);
        Tap({540, 960});
        EXPECT_EQ(clicks.size(), c.reachesButtonBelow ? 1u : 0u);
        // The query has to agree with what the real tap just did.
        EXPECT_EQ(engine.ui().IsClickable(engine.scene().Find("canvas/below")), c.reachesButtonBelow);
        // Removed at once, or this cover would still block the button in the next case.
        engine.scene().DestroyImmediate(cover);
    }
}

TEST_F(UIPointerTest, ClickNeedsReleaseOnTheSameElementWithoutDragging) {
    struct Case {
        Vec2 releaseOffset;
        bool clicks;
    };
    // The limit lies somewhere between 9 and 15 pixels at density 1. Even the 40 pixel move ends
    // on the button, which spans y 910..1010, so it is the distance that prevents the click, not
    // leaving the element.
    const Case cases[] = {{{0, 0}, true}, {{6, 0}, true}, {{0, -9}, true}, {{15, 0}, false}, {{0, 40}, false}};
    MakeButton("b", canvas, {540, 960});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "moved " << c.releaseOffset.x << "," << c.releaseOffset.y);
        clicks.clear();
        const Vec2 end = Vec2{540, 960} + c.releaseOffset;
        Send(UIPointerPhase::Down, {540, 960});
        Send(UIPointerPhase::Move, end);
        Send(UIPointerPhase::Up, end);
        EXPECT_EQ(!clicks.empty(), c.clicks);
    }
    // Going down on one button and up on another clicks neither; so does a cancel.
    MakeButton("other", canvas, {540, 1300});
    clicks.clear();
    Send(UIPointerPhase::Down, {540, 960});
    Send(UIPointerPhase::Up, {540, 1300});
    Send(UIPointerPhase::Down, {540, 960});
    Send(UIPointerPhase::Cancel, {540, 960});
    EXPECT_TRUE(clicks.empty());
    // The threshold grows with the display density.
    engine.ui().SetDpiScale(2.f);
    Send(UIPointerPhase::Down, {540, 960});
    Send(UIPointerPhase::Move, {555, 960});
    Send(UIPointerPhase::Up, {555, 960});
    EXPECT_EQ(clicks, (std::vector<std::string>{"b"}));
}

TEST_F(UIPointerTest, ButtonStateDecidesWhetherItClicks) {
    GameObject* b = MakeButton("b", canvas, {540, 960});
    auto* button = b->GetComponent<Button>();
    // Fixes the baseline for the check below that pressing does not touch the transform's scale.
    b->SetLocalScale(1.f);

    Send(UIPointerPhase::Down, {540, 960});
    EXPECT_TRUE(button->isPressed());
    EXPECT_FLOAT_EQ(button->LookScale(), button->pressScale);
    EXPECT_FLOAT_EQ(b->localScale().x, 1.f);  // the look leaves the transform alone
    Send(UIPointerPhase::Up, {540, 960});
    EXPECT_FLOAT_EQ(button->LookScale(), 1.f);
    EXPECT_EQ(clicks.size(), 1u);

    button->interactable = false;
    // A button that is not interactable must neither click nor keep a pressed look.
    Tap({540, 960});
    EXPECT_FLOAT_EQ(button->LookScale(), 1.f);
    button->interactable = true;
    // The group sits on the canvas, so its flag reaches the button from an ancestor while the
    // button's own flag stays true.
    auto* group = canvas->AddComponent<CanvasGroup>();
    group->interactable = false;
    Tap({540, 960});
    EXPECT_FALSE(engine.ui().IsClickable(b));
    group->interactable = true;
    Tap({540, 960});
    // The first press and this last tap; the two taps made while disabled added nothing.
    EXPECT_EQ(clicks.size(), 2u);
}

// A 200 x 100 button with a caption; the draw list shows its state's look on both.
TEST_F(UIPointerTest, PressedAndHoveredButtonsLookSoAndTouchesNeverHover) {
    GameObject* b = MakeButton("b", canvas, {540, 960});
    GameObject* caption = engine.scene().CreateObject("caption", b);
    // Placed off the button's centre on purpose: scaling around that centre has to move the
    // caption as well as resize it.
    RequireRectTransform(*caption).anchoredPosition = {50.f, 0.f};
    // Keeps the caption out of hit testing, so the pointer finds the button itself.
    caption->AddComponent<UIText>("Go")->raycastTarget = false;
    auto* button = b->GetComponent<Button>();
    // Builds a fresh queue on each call, so it shows the current state, and returns a copy because
    // the queue dies with the call. An absent name yields a default item, whose values then fail
    // the comparison.
    const auto drawn = [this](const char* name) {
        RenderQueue queue;
        queue.Build(engine);
        for (const DrawItem& item : queue.items()) {
            if (item.object->name() == name) return item;
        }
        return DrawItem{};
    };
    EXPECT_FLOAT_EQ(drawn("b").size.x, 200.f);

    // The mouse over it lifts it and its caption, around the button's centre.
    Vec2 at{540.f, 960.f};
    engine.ui().Hover(&at);
    EXPECT_TRUE(button->isHovered());
    EXPECT_FLOAT_EQ(drawn("b").size.x, 200.f * button->hoverScale);
    EXPECT_FLOAT_EQ(drawn("caption").center.x, 540.f + 50.f * button->hoverScale);
    // Hovering changes the scale but not the colour; the tint belongs to the press.
    EXPECT_FLOAT_EQ(drawn("b").color.r, 1.f);

    // A press pushes it in and shades it; the release brings the hover look back.
    Send(UIPointerPhase::Down, at);
    EXPECT_FLOAT_EQ(drawn("b").size.x, 200.f * button->pressScale);
    EXPECT_FLOAT_EQ(drawn("caption").color.r, button->pressTint.r);
    Send(UIPointerPhase::Up, at);
    // No new Hover call is needed: the mouse position given earlier still holds after the release.
    EXPECT_FLOAT_EQ(drawn("b").size.x, 200.f * button->hoverScale);

    // Away from it, or touched: no hover.
    Vec2 away{100.f, 100.f};
    engine.ui().Hover(&away);
    EXPECT_FALSE(button->isHovered());
    engine.ui().Hover(&at);
    // A null position means that there is no mouse pointer, which clears the hover set just
    // before.
    engine.ui().Hover(nullptr);
    EXPECT_FALSE(button->isHovered());
    EXPECT_FLOAT_EQ(drawn("b").size.x, 200.f);
}

TEST_F(UIPointerTest, EventTriggerReceivesTheWholeGesture) {
    GameObject* o = engine.scene().CreateObject("pad", canvas);
    o->AddComponent<RectTransform>()->sizeDelta = {400, 400};
    o->AddComponent<UIImage>();
    auto* trigger = o->AddComponent<EventTrigger>();
    std::vector<std::string> log;
    // The first entry spells out std::pair so that the type of the braced entries after it is
    // known.
    for (auto [type, name] : {std::pair{PointerEventType::PointerDown, "down"}, {PointerEventType::PointerUp, "up"},
                              {PointerEventType::PointerClick, "click"}, {PointerEventType::BeginDrag, "begin"},
                              {PointerEventType::Drag, "drag"}, {PointerEventType::EndDrag, "end"}}) {
        trigger->AddListener(type, [&log, name = std::string(name)](PointerEventData& d) {
            // A star marks events delivered while a drag is under way, so the log shows both the
            // order and the drag state.
            log.push_back(name + (d.dragging ? "*" : ""));
        });
    }
    Tap({540, 960});
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up", "click"}));
    log.clear();
    PointerEventData last;
    // A second listener for the same type adds to the first: the log below still holds both drag
    // entries.
    trigger->AddListener(PointerEventType::Drag, [&last](PointerEventData& d) { last = d; });
    Send(UIPointerPhase::Down, {540, 960});
    Send(UIPointerPhase::Move, {540, 1000});
    Send(UIPointerPhase::Move, {550, 1010});
    Send(UIPointerPhase::Up, {550, 1010});
    // The first move covers 40 pixels and so yields both begin and drag. The release reports up
    // before end, with the drag flag still set, and sends no click.
    EXPECT_EQ(log, (std::vector<std::string>{"down", "begin*", "drag*", "drag*", "up*", "end*"}));
    EXPECT_EQ(last.pressPosition, (Vec2{540, 960}));
    // Counted from the previous move, (540, 1000) to (550, 1010); from the press it would be (10,
    // 50).
    EXPECT_EQ(last.delta, (Vec2{10, 10}));
    EXPECT_EQ(last.pointerDrag.get(), o);
}

TEST_F(UIPointerTest, PointerOverUIIsReportedWhileHeld) {
    MakeButton("b", canvas, {540, 960});
    Send(UIPointerPhase::Down, {540, 960});
    EXPECT_TRUE(engine.ui().IsPointerOverUI());
    Send(UIPointerPhase::Move, {900, 100});  // leaving the button keeps the touch with the UI
    EXPECT_TRUE(engine.ui().IsPointerOverUI());
    Send(UIPointerPhase::Up, {900, 100});
    EXPECT_TRUE(engine.ui().IsPointerOverUI());  // the release frame still belongs to the UI
    // A step without events ends the release frame, and with it the UI's claim on the pointer.
    engine.Step(1.f / 60.f);
    EXPECT_FALSE(engine.ui().IsPointerOverUI());
    // A press on an empty spot is not claimed by the UI.
    Send(UIPointerPhase::Down, {100, 100});
    EXPECT_FALSE(engine.ui().IsPointerOverUI());
    Send(UIPointerPhase::Up, {100, 100});
}

TEST_F(UIPointerTest, InputModuleEventsAreRoutedAndMarkedAsUI) {
    MakeButton("b", canvas, {540, 960});
    Input& input = engine.input();
    // Goes in through the Input module instead of the UI's own queue, so the routing between them
    // is covered too.
    auto push = [&](PointerPhase phase, Vec2 at, bool touch) {
        input.PushPointer(PointerEvent{phase, at, 0, touch});
        engine.Step(1.f / 60.f);
    };
    for (bool touch : {true, false}) {
        SCOPED_TRACE(touch ? "touch" : "mouse");
        clicks.clear();
        push(PointerPhase::Down, {540, 960}, touch);
        EXPECT_TRUE(input.IsPointerOverUI());
        // A jitter of 5 by 2 pixels stays below the drag limit, so the click still counts.
        push(PointerPhase::Move, {545, 962}, touch);
        push(PointerPhase::Up, {545, 962}, touch);
        EXPECT_EQ(clicks, (std::vector<std::string>{"b"}));
        push(PointerPhase::Down, {100, 100}, touch);  // the board, say: not the UI's
        EXPECT_FALSE(input.IsPointerOverUI());
        push(PointerPhase::Up, {100, 100}, touch);
    }
    // Other mouse buttons do not press UI buttons.
    clicks.clear();
    // The third value is the button index, 1 here against 0 in the presses above.
    input.PushPointer(PointerEvent{PointerPhase::Down, {540, 960}, 1, false});
    engine.Step(1.f / 60.f);
    input.PushPointer(PointerEvent{PointerPhase::Up, {540, 960}, 1, false});
    engine.Step(1.f / 60.f);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(UIPointerTest, ProgrammaticClickGoesThroughTheHitTest) {
    GameObject* b = MakeButton("b", canvas, {540, 960});
    EXPECT_TRUE(engine.ui().IsClickable(b));
    // Click acts at once, with no step in between, and returns whether the click went through.
    EXPECT_TRUE(engine.ui().Click(b));
    EXPECT_EQ(clicks, (std::vector<std::string>{"b"}));
    EXPECT_FLOAT_EQ(b->localScale().x, 1.f);  // pressed and released

    // A text on the button clicks the button.
    GameObject* label = engine.scene().CreateObject("label", b);
    label->AddComponent<UIText>("OK");
    // The label lies on top and takes the hit; having no click handler, it passes the click up to
    // its parent.
    EXPECT_TRUE(engine.ui().Click(label));
    EXPECT_EQ(clicks.size(), 2u);

    // Each case is applied, checked and undone, so that one state cannot hide the effect of the
    // next.
    struct Case {
        const char* what;
        void (*apply)(GameObject* b);
        void (*undo)(GameObject* b);
    };
    const Case cases[] = {
        {"inactive", [](GameObject* o) { o->SetActive(false); }, [](GameObject* o) { o->SetActive(true); }},
        {"transparent", [](GameObject* o) { o->GetComponent<UIImage>()->SetAlpha(0.f); },
         [](GameObject* o) { o->GetComponent<UIImage>()->SetAlpha(1.f); }},
        {"not interactable", [](GameObject* o) { o->GetComponent<Button>()->interactable = false; },
         [](GameObject* o) { o->GetComponent<Button>()->interactable = true; }},
        {"off screen", [](GameObject* o) { o->GetComponent<RectTransform>()->anchoredPosition = {2000, 0}; },
         [](GameObject* o) { o->GetComponent<RectTransform>()->anchoredPosition = {0, 0}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.apply(b);
        // Alpha 0 makes the button unclickable here although an invisible image still catches
        // touches, so this check asks for more than a raycast hit.
        EXPECT_FALSE(engine.ui().IsClickable(b));
        EXPECT_FALSE(engine.ui().Click(b));
        c.undo(b);
        EXPECT_TRUE(engine.ui().IsClickable(b));
    }
    EXPECT_EQ(clicks.size(), 2u);

    // A transparent hit area counts as shown while a face inside it shows (a padlock over a
    // slot), and not once that face is hidden or the whole group fades out.
    b->GetComponent<UIImage>()->SetAlpha(0.f);
    GameObject* face = engine.scene().CreateObject("face", b);
    face->AddComponent<RectTransform>()->sizeDelta = {20, 20};
    // Not a raycast target, so the hit still lands on the transparent button and the face counts
    // only as something visible.
    face->AddComponent<UIImage>()->raycastTarget = false;
    EXPECT_TRUE(engine.ui().IsClickable(b));
    EXPECT_TRUE(engine.ui().Click(b));
    EXPECT_EQ(clicks.size(), 3u);
    // A group on the button fades the face along with it, leaving nothing to see.
    auto* fade = b->AddComponent<CanvasGroup>();
    fade->alpha = 0.f;
    EXPECT_FALSE(engine.ui().IsClickable(b));
    fade->alpha = 1.f;
    face->SetActive(false);
    EXPECT_FALSE(engine.ui().IsClickable(b));
    face->SetActive(true);
    face->GetComponent<UIImage>()->SetAlpha(0.f);
    EXPECT_FALSE(engine.ui().IsClickable(b));
    // Shown again, so that the popup alone explains the refusals below.
    b->GetComponent<UIImage>()->SetAlpha(1.f);
    EXPECT_EQ(clicks.size(), 3u);

    // Covered by a popup on a higher canvas.
    GameObject* popupCanvas = MakeCanvas("popup", 10);
    GameObject* dim = engine.scene().CreateObject("dim", popupCanvas);
    dim->AddComponent<RectTransform>()->StretchToParent();
    dim->AddComponent<UIImage>()->color = Color{0, 0, 0, 0.6f};
    // The dimmer is half transparent and has no handler, yet it covers the screen on a higher
    // canvas and takes the hit.
    EXPECT_FALSE(engine.ui().IsClickable(b));
    EXPECT_FALSE(engine.ui().Click(b));
    // Null is an accepted argument and simply counts as not clickable.
    EXPECT_FALSE(engine.ui().IsClickable(nullptr));
    EXPECT_FALSE(engine.ui().IsClickable(dim));  // no click handler
    EXPECT_EQ(clicks.size(), 3u);
}

// Adds a 400 x 400 list whose content is 1200 high, which leaves 800 units to scroll. Anchored to
// the list's top edge with its pivot at the top, the content has y = 0 when scrolled to the top,
// and y grows to 800 as later rows come into view.
class ScrollRectTest : public UIPointerTest {
protected:
    void SetUp() override {
        UIPointerTest::SetUp();
        GameObject* list = engine.scene().CreateObject("list", canvas);
        list->AddComponent<RectTransform>()->sizeDelta = {400, 400};  // screen x 340..740, y 760..1160
        list->AddComponent<UIImage>();
        scroll = list->AddComponent<ScrollRect>();
        GameObject* contentObject = engine.scene().CreateObject("content", list);
        content = contentObject->AddComponent<RectTransform>();
        content->anchorMin = {0.f, 1.f};
        content->anchorMax = {1.f, 1.f};
        content->pivot = {0.5f, 1.f};
        content->sizeDelta = {0.f, 1200.f};
        scroll->content = content;
        // Rows of buttons 100 high, from the top of the list.
        for (int i = 0; i < 12; ++i) {
            // The position passed here is a placeholder, since MakeButton's conversion does not
            // fit this parent; the anchors and offset are set anew below.
            GameObject* row = MakeButton("row" + std::to_string(i), contentObject, {540, 0}, {400, 100});
            auto* rt = row->GetComponent<RectTransform>();
            rt->anchorMin = rt->anchorMax = {0.5f, 1.f};
            // Row i has its centre 50 + 100 * i below the content's top, so unscrolled row 0 lies
            // at screen y 810 and row 3 at 1110.
            rt->anchoredPosition = {0.f, -50.f - 100.f * static_cast<float>(i)};
        }
    }

    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ScrollRectTest, DragStartedOnAButtonScrollsInsteadOfClicking) {
    Tap({540, 810});
    EXPECT_EQ(clicks, (std::vector<std::string>{"row0"}));
    clicks.clear();

    Send(UIPointerPhase::Down, {540, 1100});
    EXPECT_TRUE(engine.scene().Find("row3")->GetComponent<Button>()->isPressed());
    // Ten moves of 20 pixels, 200 in all. The content has to travel the full 200, so the distance
    // spent on passing the drag limit is not lost.
    for (int y = 1080; y >= 900; y -= 20) Send(UIPointerPhase::Move, {540, static_cast<float>(y)});
    EXPECT_TRUE(scroll->isDragging());
    // Once the list takes over the drag, the button has to give up its press, or the release could
    // still click it.
    EXPECT_FALSE(engine.scene().Find("row3")->GetComponent<Button>()->isPressed());
    EXPECT_NEAR(content->anchoredPosition.y, 200.f, 1e-3);  // moved up with the finger
    EXPECT_NEAR(content->anchoredPosition.x, 0.f, 1e-3);
    // Stops any motion before the release, so that no glide shifts the rows before the next tap.
    scroll->StopMovement();
    Send(UIPointerPhase::Up, {540, 900});
    EXPECT_TRUE(clicks.empty());
    EXPECT_FALSE(scroll->isDragging());
    // Row 2 is now where row 0 was.
    Tap({540, 810});
    EXPECT_EQ(clicks, (std::vector<std::string>{"row2"}));
}

TEST_F(ScrollRectTest, FlickGlidesToAStopAndClampsAtTheEnds) {
    Send(UIPointerPhase::Down, {540, 1100});
    for (int y = 1080; y >= 800; y -= 40) Send(UIPointerPhase::Move, {540, static_cast<float>(y)});
    Send(UIPointerPhase::Up, {540, 800});
    const float released = content->anchoredPosition.y;
    // Moving the finger up scrolls towards the end, which is positive y.
    EXPECT_GT(scroll->velocity().y, 0.f);
    engine.Advance(0.2);
    EXPECT_GT(content->anchoredPosition.y, released);  // keeps gliding
    engine.Advance(5.0);
    // Compared exactly: the glide has to end at zero, not keep creeping by ever smaller amounts.
    EXPECT_EQ(scroll->velocity(), (Vec2{0.f, 0.f}));
    const float rest = content->anchoredPosition.y;
    engine.Advance(0.5);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, rest);
    EXPECT_LE(rest, 800.f);  // never past the bottom end (content 1200, view 400)

    // Dragging far beyond either end stops at the end.
    Send(UIPointerPhase::Down, {540, 900});
    // The two moves add up to 900 pixels, more than the whole scroll range, so the end is reached
    // wherever the glide had stopped.
    Send(UIPointerPhase::Move, {540, 100});
    Send(UIPointerPhase::Move, {540, 0});
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 800.f);
    // The normalized position runs the other way from the content's y: 0 is the bottom and 1 the
    // top.
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.f);
    Send(UIPointerPhase::Move, {540, 1900});
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0.f);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.f);
    Send(UIPointerPhase::Up, {540, 1900});

    // A touch stops the glide.
    scroll->SetVelocity({0.f, 2000.f});
    engine.Step(1.f / 60.f);
    EXPECT_GT(content->anchoredPosition.y, 0.f);
    Send(UIPointerPhase::Down, {540, 900});
    // Pressing is enough to stop it; no drag is needed.
    EXPECT_EQ(scroll->velocity(), (Vec2{0.f, 0.f}));
    Send(UIPointerPhase::Up, {540, 900});

    scroll->SetVerticalNormalizedPosition(0.5f);
    // Half of the 800 unit range.
    EXPECT_NEAR(content->anchoredPosition.y, 400.f, 1e-3);
}

}  // namespace
