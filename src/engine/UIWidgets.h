// Interactive UI widgets: a push button and a trigger that maps pointer events to callbacks.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/UIEvents.h"

namespace eng {

// A button: clicks raise onClick while it is interactable (and every opacity group above
// lets it interact). While pressed it shrinks a little as feedback.
// A clickable element. Its look follows its state, drawn over the button and everything on
// it (its caption, its icon) around the button's centre, without touching its transform (so
// the look never fights a tween on the same object): a mouse over it lifts it (hoverScale), a
// press pushes it in and shades it (pressScale, pressTint).
class Button : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    Event<> onClick;
    bool interactable = true;
    bool scaleOnPress = true;  // false: no pressed or hover look at all
    float pressScale = 0.93f;
    float hoverScale = 1.04f;
    Color pressTint{0.8f, 0.8f, 0.82f, 1.f};

    Button() = default;
    explicit Button(std::function<void()> handler) { onClick.Subscribe(std::move(handler)); }

    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }
    bool isHovered() const { return hovered_; }
    // The mouse is over the button (the UI system keeps this up to date; touches never hover).
    void SetHovered(bool hovered) { hovered_ = hovered; }

    // The state's look: the scale and the colour that multiply the button's drawing.
    float LookScale() const;
    Color LookTint() const;

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerClick(PointerEventData& data) override;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void Release();

    bool pressed_ = false;
    bool hovered_ = false;
};

// Callbacks per pointer event kind. Only the kinds that have an entry are taken by the
// trigger: a trigger with just a click entry lets drags pass on to a list behind it.
class EventTrigger : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    using Callback = std::function<void(PointerEventData&)>;

    void AddListener(PointerEventType type, Callback callback);
    void RemoveListeners(PointerEventType type);
    void Clear() { entries_.clear(); }
    bool Has(PointerEventType type) const;

    void OnPointerDown(PointerEventData& data) override { Raise(PointerEventType::PointerDown, data); }
    void OnPointerUp(PointerEventData& data) override { Raise(PointerEventType::PointerUp, data); }
    void OnPointerClick(PointerEventData& data) override { Raise(PointerEventType::PointerClick, data); }
    void OnBeginDrag(PointerEventData& data) override { Raise(PointerEventType::BeginDrag, data); }
    void OnDrag(PointerEventData& data) override { Raise(PointerEventType::Drag, data); }
    void OnEndDrag(PointerEventData& data) override { Raise(PointerEventType::EndDrag, data); }

protected:
    void Awake() override;

private:
    void Raise(PointerEventType type, PointerEventData& data);

    std::vector<std::pair<PointerEventType, Callback>> entries_;
};

}  // namespace eng
