/*
 * Moves a content rect within its parent rect as drags, wheel steps, page steps and focus ask, and
 * lets it glide after a flick. These moves all go through SetContentPosition, which holds a locked
 * axis still, clamps against ComputeBounds and reports the result. OnBeginDrag records the start,
 * OnDrag follows the pointer, and Update samples velocity_ during the drag, then spends it once
 * the drag ends. Measurements are in the viewport's local space, with y growing upwards.
 */
#include "engine/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/UI.h"

namespace eng {

namespace {

// Null when there is no content, the content has no parent, or the parent has no RectTransform.
RectTransform* ViewportOf(const RectTransform* content) {
    const GameObject* parent = content ? content->gameObject()->parent() : nullptr;
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

// Offset along one axis that keeps [cmin, cmax] covering [vmin, vmax]; content smaller than
// the view sticks to `alignHigh` (top) or low (left) end.
float AxisOffset(float vmin, float vmax, float cmin, float cmax, bool alignHigh) {
    if (cmax - cmin <= vmax - vmin) return alignHigh ? vmax - cmax : vmin - cmin;
    // Past the size check at most one end can show a gap. With a view of 0..100, content at
    // 20..220 gives -20, and content at -150..90 gives +10.
    if (cmin > vmin) return vmin - cmin;
    if (cmax < vmax) return vmax - cmax;
    return 0.f;
}

}  // namespace

void ScrollRect::Awake() { RequireRectTransform(*gameObject()); }

// ComputeBounds, SetContentPosition and PointerInViewport dereference the content or its viewport
// unchecked, so callers must pass this test, or at least its content and viewport part, first.
bool ScrollRect::Ready() const { return isActiveAndEnabled() && content && ViewportOf(content.get()); }

ScrollRect::Bounds ScrollRect::ComputeBounds() const {
    RectTransform* c = content.get();
    RectTransform* view = ViewportOf(c);
    c->Sync();
    const Rect v = view->rect();
    const Rect r = c->rect();
    const Vec3 s = c->gameObject()->localScale();
    const Vec2 p = c->gameObject()->localPosition().xy();
    Bounds b;
    b.viewMin = {v.xMin(), v.yMin()};
    b.viewMax = {v.xMax(), v.yMax()};
    // Scaling and then shifting by the local position puts the content's corners in the same space
    // as the view's. A yMin of -500 at scale 2 and p.y 100 becomes -900. Rotation is not taken
    // into account.
    b.contentMin = {p.x + r.xMin() * s.x, p.y + r.yMin() * s.y};
    b.contentMax = {p.x + r.xMax() * s.x, p.y + r.yMax() * s.y};
    return b;
}

Vec2 ScrollRect::ClampOffset() const {
    if (movementType != MovementType::Clamped) return {0.f, 0.f};
    const Bounds b = ComputeBounds();
    Vec2 offset;
    if (horizontal) offset.x = AxisOffset(b.viewMin.x, b.viewMax.x, b.contentMin.x, b.contentMax.x, false);
    if (vertical) offset.y = AxisOffset(b.viewMin.y, b.viewMax.y, b.contentMin.y, b.contentMax.y, true);
    return offset;
}

// Moves first and clamps afterwards, because ClampOffset measures the content where it now stands.
void ScrollRect::SetContentPosition(Vec2 position) {
    RectTransform* c = content.get();
    if (!horizontal) position.x = c->anchoredPosition.x;
    if (!vertical) position.y = c->anchoredPosition.y;
    // An unchanged position returns here, with neither clamping nor a callback.
    if (position == c->anchoredPosition) return;
    c->anchoredPosition = position;
    c->Sync();
    const Vec2 offset = ClampOffset();
    if (offset.x != 0.f || offset.y != 0.f) {
        c->anchoredPosition = c->anchoredPosition + offset;
        c->Sync();
        // Hitting an end stops the glide on that axis only; the other axis keeps its speed.
        if (offset.x != 0.f) velocity_.x = 0.f;
        if (offset.y != 0.f) velocity_.y = 0.f;
    }
    // Also called when clamping has put the content back where it was, as when a drag pushes on
    // against an end.
    if (onValueChanged) onValueChanged(c->anchoredPosition);
}

Vec2 ScrollRect::PointerInViewport(Vec2 screen) const {
    return ViewportOf(content.get())->ScreenToLocalPoint(screen);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { StopMovement(); }

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    if (!Ready()) return;
    StopMovement();
    dragging_ = true;
    // From where the finger went down, so the content stays under it.
    pointerStart_ = PointerInViewport(data.pressPosition);
    contentStart_ = content->anchoredPosition;
    // The first Update of the drag then only records a position; velocity is sampled from the
    // second on.
    hasPrevious_ = false;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (!dragging_ || !Ready()) return;
    // Measured from the start of the drag, not from the last event, so clamping adds no drift: a
    // finger 50 units past an end must come back 50 before the content follows.
    const Vec2 delta = PointerInViewport(data.position) - pointerStart_;
    SetContentPosition(contentStart_ + delta);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::Update() {
    if (!Ready()) return;
    const float dt = engine().time().deltaTime;
    // The velocity sample below divides by dt, so a frame without time is skipped.
    if (dt <= 0.f) return;
    RectTransform* c = content.get();
    if (dragging_) {
        // Velocity follows the content while dragged, so a flick keeps gliding.
        if (hasPrevious_ && inertia) {
            const Vec2 now = (c->anchoredPosition - previousPosition_) / dt;
            // Blends towards the newest speed to smooth out jitter: at 60 frames a second about a
            // sixth of it is taken, and from dt = 0.1 on it replaces the old value.
            velocity_ = Lerp(Vec3{velocity_}, Vec3{now}, Clamp01(dt * 10.f)).xy();
        }
    } else if (velocity_.x != 0.f || velocity_.y != 0.f) {
        if (!inertia) {
            StopMovement();
        } else {
            SetContentPosition(c->anchoredPosition + velocity_ * dt);
            // The power makes the decay independent of frame rate: at 0.135, one second leaves
            // 13.5% of the speed whether it took 30 frames or 60.
            velocity_ = velocity_ * std::pow(decelerationRate, dt);
            if (std::fabs(velocity_.x) < 1.f) velocity_.x = 0.f;
            if (std::fabs(velocity_.y) < 1.f) velocity_.y = 0.f;
        }
    }
    previousPosition_ = c->anchoredPosition;
    hasPrevious_ = true;
}

bool ScrollRect::CanScroll() const {
    if (!Ready()) return false;
    const Bounds b = ComputeBounds();
    // The half unit of slack keeps a rounding difference from counting as overflow.
    const bool tall = b.contentMax.y - b.contentMin.y > b.viewMax.y - b.viewMin.y + 0.5f;
    const bool wide = b.contentMax.x - b.contentMin.x > b.viewMax.x - b.viewMin.x + 0.5f;
    return (vertical && tall) || (horizontal && wide);
}

void ScrollRect::ScrollWheel(Vec2 steps) {
    if (!Ready() || dragging_) return;
    StopMovement();
    // The content moves opposite to the scroll direction: one step up with the default wheelStep
    // lowers it by 120.
    SetContentPosition(content->anchoredPosition + Vec2{-steps.x * wheelStep, -steps.y * wheelStep});
}

void ScrollRect::ScrollPages(int pages) {
    if (!Ready() || dragging_ || pages == 0) return;
    StopMovement();
    constexpr float kPageShare = 0.85f;  // a little of the last page stays in sight
    const Bounds b = ComputeBounds();
    const float p = static_cast<float>(pages) * kPageShare;
    const Vec2 page{(b.viewMax.x - b.viewMin.x) * p, (b.viewMax.y - b.viewMin.y) * p};
    // The vertical axis wins when both are enabled. Two pages in a view 600 tall raise the content
    // by 1020.
    SetContentPosition(content->anchoredPosition + Vec2{vertical ? 0.f : -page.x, vertical ? page.y : 0.f});
}

void ScrollRect::ScrollIntoView(const RectTransform& target) {
    if (!Ready() || dragging_) return;
    RectTransform* view = ViewportOf(content.get());
    Vec2 corners[4];
    target.GetWorldCorners(corners);
    // The box is built from all four corners, so their order does not matter.
    Vec2 lo = view->ScreenToLocalPoint(corners[0]);
    Vec2 hi = lo;
    for (const Vec2& c : corners) {
        const Vec2 p = view->ScreenToLocalPoint(c);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    const Rect v = view->rect();
    // Near an edge of the view (where a bar over the list may hide it) or beyond it, the
    // target comes to the middle; larger than the view, its top (or left end) shows.
    const auto shift = [](float lo, float hi, float vlo, float vhi, bool keepHigh) {
        if (hi - lo > vhi - vlo) return keepHigh ? vhi - hi : vlo - lo;
        const float margin = (vhi - vlo) * kEdgeShare;
        // In a view of 0..100 the margin is 15, so a target at 80..90 is shifted by -35 to the
        // middle. A target filling over 70% of the view cannot clear both margins and is centred
        // too.
        if (lo >= vlo + margin && hi <= vhi - margin) return 0.f;
        return (vlo + vhi) * 0.5f - (lo + hi) * 0.5f;
    };
    Vec2 delta;
    if (vertical) delta.y = shift(lo.y, hi.y, v.yMin(), v.yMax(), true);
    if (horizontal) delta.x = shift(lo.x, hi.x, v.xMin(), v.xMax(), false);
    if (delta.x == 0.f && delta.y == 0.f) return;
    // Reached only when a move is needed, so a target already in view leaves a glide running.
    // Clamping may still stop a target near the list's ends short of the middle.
    StopMovement();
    SetContentPosition(content->anchoredPosition + delta);
}

float ScrollRect::verticalNormalizedPosition() const {
    if (!content || !ViewportOf(content.get())) return 0.f;
    const Bounds b = ComputeBounds();
    const float range = (b.contentMax.y - b.contentMin.y) - (b.viewMax.y - b.viewMin.y);
    // With no range to divide by, the answer is 1 if the content hangs below the view's bottom,
    // else 0.
    if (range <= 0.f) return b.viewMin.y > b.contentMin.y ? 1.f : 0.f;
    return Clamp01((b.viewMin.y - b.contentMin.y) / range);
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    if (!content || !ViewportOf(content.get())) return;
    const Bounds b = ComputeBounds();
    const float range = (b.contentMax.y - b.contentMin.y) - (b.viewMax.y - b.viewMin.y);
    if (range <= 0.f) return;
    // Where the content's bottom must lie: with viewMin 0 and a range of 600, 0.5 gives -300 and 1
    // gives -600, the top of the list.
    const float wantMin = b.viewMin.y - Clamp01(value) * range;
    const bool wasVertical = vertical;
    // SetContentPosition would hold a locked axis still, so it is unlocked for this call.
    // onValueChanged runs inside it and sees the flag set.
    vertical = true;
    SetContentPosition(content->anchoredPosition + Vec2{0.f, wantMin - b.contentMin.y});
    vertical = wasVertical;
}

float ScrollRect::horizontalNormalizedPosition() const {
    if (!content || !ViewportOf(content.get())) return 0.f;
    const Bounds b = ComputeBounds();
    const float range = (b.contentMax.x - b.contentMin.x) - (b.viewMax.x - b.viewMin.x);
    if (range <= 0.f) return 0.f;
    // With a range of 600, a left end 150 units left of the view's gives 0.25.
    return Clamp01((b.viewMin.x - b.contentMin.x) / range);
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    if (!content || !ViewportOf(content.get())) return;
    const Bounds b = ComputeBounds();
    const float range = (b.contentMax.x - b.contentMin.x) - (b.viewMax.x - b.viewMin.x);
    if (range <= 0.f) return;
    const float wantMin = b.viewMin.x - Clamp01(value) * range;
    const bool wasHorizontal = horizontal;
    horizontal = true;
    SetContentPosition(content->anchoredPosition + Vec2{wantMin - b.contentMin.x, 0.f});
    horizontal = wasHorizontal;
}

}  // namespace eng
