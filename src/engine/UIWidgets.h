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
class Button : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    Event<> onClick;
    bool interactable = true;
    bool scaleOnPress = true;
    float pressScale = 0.95f;

    Button() = default;
    explicit Button(std::function<void()> handler) { onClick.Subscribe(std::move(handler)); }

    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerClick(PointerEventData& data) override;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void Release();

    bool pressed_ = false;
    Vec3 restScale_ = Vec3::One();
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
