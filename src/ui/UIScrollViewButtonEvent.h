// A button inside a scrolling list: a tap raises onClick, a drag that starts on the button
// scrolls the list instead (and the button's own trigger stays quiet meanwhile).
#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ScrollRect.h"
#include "engine/UIEvents.h"
#include "engine/UIWidgets.h"

namespace tenfold {

class UIScrollViewButtonEvent : public eng::Component,
                                public eng::IPointerClickHandler,
                                public eng::IBeginDragHandler,
                                public eng::IDragHandler,
                                public eng::IEndDragHandler {
public:
    eng::Ref<eng::ScrollRect> sc;
    bool dragging = false;
    eng::Ref<eng::EventTrigger> eventTrigger;
    std::function<void()> onClick;

    void OnPointerClick(eng::PointerEventData& data) override;
    void OnBeginDrag(eng::PointerEventData& data) override;
    void OnDrag(eng::PointerEventData& data) override;
    void OnEndDrag(eng::PointerEventData& data) override;

protected:
    void Start() override;
};

}  // namespace tenfold
