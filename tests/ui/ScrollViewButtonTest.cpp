/*
 * Checks that a button inside a scrolling list tells a tap from a drag. The fixture builds canvas,
 * list, content and button in one scene and keeps pointers to the components, while Send plays one
 * pointer event per frame. Two counters separate the outcomes: clicks counts the callback of
 * UIScrollViewButtonEvent, triggerClicks the EventTrigger's own listener.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ScrollRect.h"
#include "engine/UI.h"
#include "engine/UISystem.h"
#include "engine/UIWidgets.h"
#include "ui/UIScrollViewButtonEvent.h"

namespace {

using namespace eng;
using tenfold::UIScrollViewButtonEvent;

// A 400 x 400 list in the middle of a 1080 x 1920 screen with tall content and one button
// row at its top, wired through UIScrollViewButtonEvent.
class ScrollViewButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.ui().SetScreenSize({1080.f, 1920.f});
        GameObject* canvas = engine.scene().CreateObject("canvas");
        canvas->AddComponent<Canvas>();
        GameObject* list = engine.scene().CreateObject("list", canvas);
        list->AddComponent<RectTransform>()->sizeDelta = {400, 400};  // screen y 760..1160
        list->AddComponent<UIImage>();
        scroll = list->AddComponent<ScrollRect>();
        // Keeps the content's position a matter of pointer moves alone, so the drag test can
        // expect an exact value.
        scroll->inertia = false;
        GameObject* contentObject = engine.scene().CreateObject("content", list);
        content = contentObject->AddComponent<RectTransform>();
        // Anchored along the list's top edge with its pivot there, the content starts at y 0, and
        // its y grows as it scrolls up.
        content->anchorMin = {0.f, 1.f};
        content->anchorMax = {1.f, 1.f};
        content->pivot = {0.5f, 1.f};
        content->sizeDelta = {0.f, 1200.f};
        scroll->content = content;

        GameObject* button = engine.scene().CreateObject("button", contentObject);
        auto* rt = button->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0.5f, 1.f};
        // Centred 200 below the content's top and 400 high, the button spans 0 to 400, the list's
        // full height.
        rt->anchoredPosition = {0.f, -200.f};
        rt->sizeDelta = {400.f, 400.f};  // covers the whole list at first
        button->AddComponent<UIImage>();
        trigger = button->AddComponent<EventTrigger>();
        trigger->AddListener(PointerEventType::PointerClick, [this](PointerEventData&) { ++triggerClicks; });
        event = button->AddComponent<UIScrollViewButtonEvent>();
        event->onClick = [this] { ++clicks; };
        engine.Step(1.f / 60.f);  // first frame: the event finds its list and trigger
    }
    // Step handles the queued event, so its effects can be checked as soon as this returns.
    void Send(UIPointerPhase phase, Vec2 at) {
        engine.ui().QueuePointer(UIPointer{phase, at, 0});
        engine.Step(1.f / 60.f);
    }

    Engine engine;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    EventTrigger* trigger = nullptr;
    UIScrollViewButtonEvent* event = nullptr;
    int clicks = 0;
    int triggerClicks = 0;
};

TEST_F(ScrollViewButtonTest, FindsItsListAndTrigger) {
    EXPECT_EQ(event->sc.get(), scroll);
    EXPECT_EQ(event->eventTrigger.get(), trigger);
}

TEST_F(ScrollViewButtonTest, TapClicksAndDragScrollsWithoutClicking) {
    Send(UIPointerPhase::Down, {540, 900});
    Send(UIPointerPhase::Up, {540, 900});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(triggerClicks, 1);

    Send(UIPointerPhase::Down, {540, 1100});
    // This move of 40 is enough to start a drag.
    Send(UIPointerPhase::Move, {540, 1060});
    EXPECT_TRUE(event->dragging);
    EXPECT_FALSE(trigger->enabled());  // the button's own actions are held back
    for (int y = 1040; y >= 900; y -= 20) Send(UIPointerPhase::Move, {540, static_cast<float>(y)});
    EXPECT_TRUE(scroll->isDragging());
    // The finger went from 1100 to 900, so the content moved the full 200, including the 40 that
    // began the drag.
    EXPECT_NEAR(content->anchoredPosition.y, 200.f, 1e-3);  // the list moved with the finger
    Send(UIPointerPhase::Up, {540, 900});
    EXPECT_FALSE(event->dragging);
    EXPECT_TRUE(trigger->enabled());
    EXPECT_FALSE(scroll->isDragging());
    // The button now spans screen y 560 to 960, so the release at 900 was still over it, yet
    // neither counter rose.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(triggerClicks, 1);
}

TEST_F(ScrollViewButtonTest, WithoutAListOrCallbackNothingBreaks) {
    // The handlers are called directly, without the UI system, to reach each one with both the
    // list and the callback unset.
    event->sc = nullptr;
    event->onClick = nullptr;
    PointerEventData data;
    event->OnBeginDrag(data);
    event->OnDrag(data);
    event->OnEndDrag(data);
    event->OnPointerClick(data);
    EXPECT_FALSE(event->dragging);
    EXPECT_EQ(clicks, 0);
}

}  // namespace
