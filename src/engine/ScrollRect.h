// A scrolling list: dragging moves its content rect (vertically and/or horizontally), with
// inertia after release and clamping so the content never leaves the viewport. The viewport
// is the content's parent rect. Drags that start on buttons inside the content reach the
// list too (a button has no drag handler, so the drag goes on up the parents). The mouse
// wheel, Page Up / Page Down and keyboard focus scroll it too (see UIFocus).
#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/UIEvents.h"

namespace eng {

class RectTransform;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Clamped };

    Ref<RectTransform> content;
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Clamped;
    bool inertia = true;
    // Fraction of the velocity kept after one second of gliding.
    float decelerationRate = 0.135f;
    // Called with the content's anchored position whenever it moves.
    std::function<void(Vec2)> onValueChanged;

    Vec2 velocity() const { return velocity_; }
    void SetVelocity(Vec2 v) { velocity_ = v; }
    bool isDragging() const { return dragging_; }
    // Stops any gliding at once.
    void StopMovement() { velocity_ = {0.f, 0.f}; }

    // Canvas units one wheel step scrolls.
    float wheelStep = 120.f;

    // Scrolls by wheel steps (y > 0 towards the top of the list, x > 0 towards its right end).
    void ScrollWheel(Vec2 steps);
    // Scrolls by pages of most of the viewport (> 0 down the list / to the right).
    void ScrollPages(int pages);
    // Brings `target` (inside the content) into view: to the middle when it is beyond the
    // view or within kEdgeShare of its edges, else nothing moves.
    static constexpr float kEdgeShare = 0.15f;
    void ScrollIntoView(const RectTransform& target);
    // Whether the content is larger than the viewport along a scrolling axis.
    bool CanScroll() const;

    // Scroll position along an axis: 0 = bottom / left end, 1 = top / right end.
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value);

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

protected:
    void Awake() override;
    void Update() override;

private:
    struct Bounds {
        Vec2 viewMin, viewMax, contentMin, contentMax;
    };
    bool Ready() const;
    Bounds ComputeBounds() const;
    // Offset that brings the content back inside the viewport (zero when it is inside).
    Vec2 ClampOffset() const;
    void SetContentPosition(Vec2 position);
    Vec2 PointerInViewport(Vec2 screen) const;

    Vec2 velocity_{0.f, 0.f};
    bool dragging_ = false;
    Vec2 pointerStart_{};
    Vec2 contentStart_{};
    Vec2 previousPosition_{};
    bool hasPrevious_ = false;
};

}  // namespace eng
