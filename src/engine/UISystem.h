// UI pointer routing. Each frame, right after input, the raw pointer events of the frame
// are hit-tested against the UI (the overlay part of the draw list, front-most first) and
// delivered to the handler interfaces of UIEvents.h:
//  - down goes to the nearest down handler of the touched element or its parents;
//  - up goes to the element that took the down;
//  - click goes to the nearest click handler when the pointer is released over the same
//    click handler that it went down on, without having moved past the drag threshold;
//  - once the pointer has moved past the threshold, begin-drag, drag and end-drag go to the
//    nearest drag handler up the parents (the press then loses the pointer: it gets its up
//    and no click).
// A raycast target without any handler still catches the pointer (a dimmed backdrop blocks
// what is below it). The input module is told whether the pointer is over UI, so the game's
// own touch handling can leave it alone.
#pragma once

#include <map>
#include <vector>

#include "engine/Math.h"
#include "engine/RenderQueue.h"
#include "engine/UIEvents.h"
#include "engine/UIFocus.h"
#include "engine/UIWidgets.h"

namespace eng {


class Engine;
class GameObject;

enum class UIPointerPhase { Down, Move, Up, Cancel };

struct UIPointer {
    UIPointerPhase phase = UIPointerPhase::Down;
    Vec2 position;  // screen pixels, y down
    int id = 0;
};

class UISystem {
public:
    explicit UISystem(Engine& engine);

    // Reads the frame's pointer events and routes them (called by Engine::Step).
    void ProcessPointer();
    // Queues an event to be routed at the next ProcessPointer, after the input module's
    // events of that frame (automation; these never count as the game's pointer).
    void QueuePointer(UIPointer pointer);
    // Routes one event now.
    void Dispatch(const UIPointer& pointer);

    // The front-most raycast target under a screen point, or null.
    GameObject* Raycast(Vec2 screen);
    // Whether the pointer was over UI this frame (went down on UI, or is held after that).
    bool IsPointerOverUI() const { return overUIThisFrame_; }
    // The mouse is at `screen` (a touch is at none: null): the button under it, if any, gets
    // its hover look and the one before loses it. ProcessPointer calls it for the mouse.
    void Hover(const Vec2* screen);
    // The button the mouse is over, or null.
    Button* hovered() const { return hovered_.get(); }

    // A click delivered as a real pointer would deliver it, at the centre of `object`'s
    // rect: down, up and click through the hit test. False (and nothing happens) when the
    // object is not clickable.
    bool Click(GameObject* object);
    // Active in the hierarchy, visible, interactable, has a click handler and is not
    // covered by another element at its centre.
    bool IsClickable(GameObject* object);

    // Screen size the UI lays out for, in pixels (the backend sets it).
    Vec2 screenSize() const;
    // Screen size is the main camera's pixel size; this sets it (tests, tools).
    void SetScreenSize(Vec2 pixels);
    // Movement in pixels (before the DPI factor) beyond which a press becomes a drag.
    // The display density factor is the platform's.
    float dragThreshold() const;
    void SetDragThreshold(float pixels) { dragThreshold_ = pixels; }
    void SetDpiScale(float scale);
    // Screen pixel to world point (for world-space canvases).
    Vec3 ScreenToWorld(Vec2 screen) const;

    // Keyboard and gamepad focus over the UI.
    UIFocus& focus() { return focus_; }

    // The draw list of the last hit test (rebuilt on every hit test).
    const RenderQueue& queue() const { return queue_; }

private:
    struct PointerState {
        PointerEventData data;
        Ref<GameObject> clickTarget;
        bool eligibleForClick = false;
        bool overUI = false;
    };

    void Down(PointerState& state, Vec2 position);
    void Move(PointerState& state, Vec2 position);
    void Release(PointerState& state, Vec2 position, bool cancelled);

    Engine& engine_;
    RenderQueue queue_;
    Ref<Button> hovered_;
    UIFocus focus_;
    std::map<int, PointerState> pointers_;
    std::vector<UIPointer> queued_;
    float dragThreshold_ = 10.f;
    bool overUIThisFrame_ = false;
};

}  // namespace eng
