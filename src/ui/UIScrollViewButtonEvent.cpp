/*
 * Uses the dragging flag to tell a tap from a drag, and passes each drag event on to the
 * ScrollRect that Start looked up among the parents.
 */
#include "ui/UIScrollViewButtonEvent.h"

#include "engine/GameObject.h"

namespace tenfold {

void UIScrollViewButtonEvent::Start() {
    // The list is one of the button's parents (not the button itself).
    if (!sc && gameObject()->parent()) sc = gameObject()->parent()->GetComponentInParent<eng::ScrollRect>();
    // A trigger set beforehand is kept.
    if (!eventTrigger) eventTrigger = gameObject()->GetComponent<eng::EventTrigger>();
}

void UIScrollViewButtonEvent::OnPointerClick(eng::PointerEventData&) {
    // onClick may be empty, and calling an empty std::function throws.
    if (!dragging && onClick) onClick();
}

void UIScrollViewButtonEvent::OnBeginDrag(eng::PointerEventData& data) {
    dragging = true;
    if (auto* trigger = eventTrigger.get()) trigger->SetEnabled(false);
    if (auto* list = sc.get()) list->OnBeginDrag(data);
}

void UIScrollViewButtonEvent::OnDrag(eng::PointerEventData& data) {
    if (auto* list = sc.get()) list->OnDrag(data);
}

void UIScrollViewButtonEvent::OnEndDrag(eng::PointerEventData& data) {
    dragging = false;
    // Undoes the switch-off in OnBeginDrag, even when no list was found.
    if (auto* trigger = eventTrigger.get()) trigger->SetEnabled(true);
    if (auto* list = sc.get()) list->OnEndDrag(data);
}

}  // namespace tenfold
