// Pointer events delivered by the UI system to components that implement these handler
// interfaces (mixed into a Component). Down, up and click go to the nearest handler of that
// kind on the touched element or its parents; begin-drag, drag and end-drag go to the
// nearest drag handler up the parents, so a drag that starts on a button inside a scrolling
// list moves the list.
#pragma once

#include "engine/Math.h"
#include "engine/Object.h"

namespace eng {

class GameObject;

enum class PointerEventType { PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag };

struct PointerEventData {
    int pointerId = 0;
    Vec2 position;       // screen pixels, y down
    Vec2 delta;          // movement since the previous event of this pointer
    Vec2 pressPosition;  // where the pointer went down
    bool dragging = false;
    // The element under the pointer, the one that took the press and the one being dragged.
    Ref<GameObject> pointerEnter;
    Ref<GameObject> pointerPress;
    Ref<GameObject> pointerDrag;
    bool used = false;

    // Marks the event as handled: other handlers on the same object are not called.
    void Use() { used = true; }
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};

}  // namespace eng

namespace eng {

// Told when a pointer goes down on something it may start dragging (a scrolling list stops
// gliding when touched).
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};

}  // namespace eng
