/*
 * Button keeps a pressed and a hovered flag, set by pointer events and by SetHovered, and works
 * out its scale and tint from them whenever asked, with a press outranking a hover. EventTrigger
 * keeps a list of event kinds with callbacks and runs the matching ones in the order they were
 * added.
 */
#include "engine/UIWidgets.h"

#include "engine/GameObject.h"
#include "engine/UI.h"

namespace eng {

// ---- Button ----

void Button::Awake() { RequireRectTransform(*gameObject()); }

bool Button::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::Resolve(gameObject()).interactable;
}

void Button::OnPointerDown(PointerEventData&) {
    if (!IsInteractable() || pressed_) return;
    pressed_ = true;
}

float Button::LookScale() const {
    if (!scaleOnPress || !IsInteractable()) return 1.f;
    if (pressed_) return pressScale;
    return hovered_ ? hoverScale : 1.f;
}

Color Button::LookTint() const {
    if (!scaleOnPress || !pressed_ || !IsInteractable()) return Color::White();
    return pressTint;
}

void Button::OnPointerUp(PointerEventData&) { Release(); }

void Button::OnPointerClick(PointerEventData& data) {
    // Returning before Use leaves the click open to other handlers on the same object.
    if (!IsInteractable()) return;
    data.Use();
    onClick.Raise();
}

void Button::OnDisable() {
    // A disabled component no longer receives the up event, so the press must end here or the
    // button would still look pressed when enabled again.
    Release();
    hovered_ = false;
}

void Button::Release() { pressed_ = false; }

// ---- EventTrigger ----

void EventTrigger::Awake() { RequireRectTransform(*gameObject()); }

void EventTrigger::AddListener(PointerEventType type, Callback callback) {
    if (callback) entries_.emplace_back(type, std::move(callback));
}

void EventTrigger::RemoveListeners(PointerEventType type) {
    std::erase_if(entries_, [type](const auto& e) { return e.first == type; });
}

bool EventTrigger::Has(PointerEventType type) const {
    for (const auto& e : entries_) {
        if (e.first == type) return true;
    }
    return false;
}

void EventTrigger::Raise(PointerEventType type, PointerEventData& data) {
    // A copy: callbacks may add or remove entries (or destroy this object).
    std::vector<Callback> calls;
    for (const auto& e : entries_) {
        if (e.first == type) calls.push_back(e.second);
    }
    for (auto& call : calls) call(data);
}

}  // namespace eng
