/*
 * Turns pointer events into calls on the handler components of UI objects. ProcessPointer passes
 * the frame's input events, then the queued ones, to Dispatch, which keeps one PointerState per
 * pointer id and hands it to Down, Move and Release. Those find their targets with Raycast and
 * FindHandler and call them through Execute. A press must begin with a Down: a Move, Up or Cancel
 * for an id without a state is dropped. Handlers may change or destroy objects while they run, so
 * targets are held as Refs and checked again between calls.
 */
#include "engine/UISystem.h"

#include <vector>

#include "engine/Engine.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/UI.h"
#include "engine/UIWidgets.h"

namespace eng {

namespace {

// Pointer id of clicks made by automation, apart from any real pointer.
constexpr int kAutomationPointer = -1000;

template <typename Handler>
bool Accepts(Component* c, PointerEventType type) {
    // The cast alone is not enough for an EventTrigger: it implements the down, up, click and drag
    // interfaces at once, so it counts only for kinds that have an entry.
    if (!c->isActiveAndEnabled() || !dynamic_cast<Handler*>(c)) return false;
    if (auto* trigger = dynamic_cast<EventTrigger*>(c)) return trigger->Has(type);
    return true;
}

// Whether a transparent hit area (a slot's invisible button) shows a face: a visible image
// it holds, such as a padlock. A label alone does not make a faded-out button shown.
bool ShowsImageInside(const GameObject* object) {
    for (const auto& child : object->children()) {
        if (!child->activeInHierarchy()) continue;
        const auto* image = child->GetComponent<UIImage>();
        if (image && image->enabled() && image->EffectiveAlpha() > 0.01f) return true;
        if (ShowsImageInside(child.get())) return true;
    }
    return false;
}

// The nearest object from `from` up its parents with a live handler of this kind.
template <typename Handler>
GameObject* FindHandler(GameObject* from, PointerEventType type) {
    // A disabled handler is passed over, but a Button that is merely not interactable is still
    // found, so it takes the click from any handler on its parents. A destroyed object ends the
    // search.
    for (GameObject* o = from; o; o = o->parent()) {
        if (o->isDestroyed()) return nullptr;
        for (const auto& c : o->components()) {
            if (Accepts<Handler>(c.get(), type)) return o;
        }
    }
    return nullptr;
}

// Calls `call` on every handler of this kind on `target`, until one uses the event.
template <typename Handler, typename F>
void Execute(const Ref<GameObject>& target, PointerEventType type, PointerEventData& data, F call) {
    GameObject* object = target.get();
    if (!object || object->isDestroyed()) return;
    // The handlers are listed before the first call because a call may add or remove components,
    // which would upset a loop over the live list. Each one is tested again just before its turn.
    std::vector<Ref<Component>> handlers;
    for (const auto& c : object->components()) {
        if (Accepts<Handler>(c.get(), type)) handlers.emplace_back(c.get());
    }
    // The same data serves the whole press, so a use left over from an earlier event would
    // otherwise stop this one after its first handler.
    data.used = false;
    for (auto& ref : handlers) {
        Component* c = ref.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        call(*dynamic_cast<Handler*>(c));
        if (data.used) break;
    }
}

}  // namespace

UISystem::UISystem(Engine& engine) : engine_(engine), focus_(engine) {}

Vec2 UISystem::screenSize() const {
    const Camera& camera = engine_.camera();
    return {static_cast<float>(camera.pixelWidth()), static_cast<float>(camera.pixelHeight())};
}

void UISystem::SetScreenSize(Vec2 pixels) {
    engine_.camera().SetScreenSize(static_cast<int>(pixels.x), static_cast<int>(pixels.y));
}

Vec3 UISystem::ScreenToWorld(Vec2 screen) const { return engine_.camera().ScreenToWorldPoint(screen); }

float UISystem::dragThreshold() const { return dragThreshold_ * engine_.platform().dpiScale(); }

void UISystem::SetDpiScale(float scale) { engine_.platform().SetDpiScale(scale); }

void UISystem::QueuePointer(UIPointer pointer) { queued_.push_back(pointer); }

void UISystem::ProcessPointer() {
    overUIThisFrame_ = false;
    Input& input = engine_.input();
    // The UI follows one pointer: the touch, or the primary mouse button.
    bool mouseMoved = false;
    bool touched = false;
    Vec2 mouseAt{};
    for (const PointerEvent& e : input.FramePointerEvents()) {
        if (e.isTouch) {
            touched = true;
        } else {
            mouseMoved = true;
            mouseAt = e.position;
        }
        // Presses of mouse buttons other than 0 stop here, after their position was noted for the
        // hover. What passes is sent on with pointer id 0 whatever e.id was, so touch and mouse
        // share one state.
        if (!e.isTouch && e.phase != PointerPhase::Move && e.id != 0) continue;
        UIPointer p;
        p.position = e.position;
        switch (e.phase) {
            case PointerPhase::Down: p.phase = UIPointerPhase::Down; break;
            case PointerPhase::Move: p.phase = UIPointerPhase::Move; break;
            case PointerPhase::Up: p.phase = UIPointerPhase::Up; break;
            case PointerPhase::Cancel: p.phase = UIPointerPhase::Cancel; break;
        }
        Dispatch(p);
        if (p.phase == UIPointerPhase::Down) {
            auto it = pointers_.find(0);
            input.SetPointerOverUI(it != pointers_.end() && it->second.overUI);
        }
    }
    // Taking the list out first means that an event queued by a handler during this loop waits for
    // the next frame and cannot disturb the iteration.
    std::vector<UIPointer> events = std::move(queued_);
    queued_.clear();
    for (const UIPointer& e : events) Dispatch(e);
    // Hover follows the mouse where it went last this frame; a finger hovers nothing.
    if (mouseMoved) {
        Hover(&mouseAt);
    } else if (touched) {
        Hover(nullptr);
    }
    // Covers pointers held down without an event this frame. Pointers that were pressed or
    // released this frame were already counted in Dispatch.
    for (const auto& [id, state] : pointers_) {
        if (id != kAutomationPointer && state.overUI) overUIThisFrame_ = true;
    }
}

GameObject* UISystem::Raycast(Vec2 screen) {
    // Rebuilt for each test, so changes that a handler has just made to the UI count for the next
    // hit.
    queue_.Build(engine_);
    const auto& items = queue_.items();
    // Later items are drawn in front, so the walk goes backwards and stops before the world items.
    // With 10 items and a worldCount of 4 it tests indices 9 down to 4; i stays one above the
    // index, so the unsigned counter cannot wrap.
    for (size_t i = items.size(); i > queue_.worldCount(); --i) {
        const DrawItem& item = items[i - 1];
        if (item.raycastTarget && item.space == DrawSpace::Screen && item.Contains(screen)) {
            return const_cast<GameObject*>(item.object);
        }
    }
    return nullptr;
}

void UISystem::Hover(const Vec2* screen) {
    Button* now = nullptr;
    if (screen) {
        if (GameObject* hit = Raycast(*screen)) {
            now = hit->GetComponentInParent<Button>();
            if (now && !now->IsInteractable()) now = nullptr;
        }
    }
    Button* was = hovered_.get();
    if (was == now) return;
    if (was) was->SetHovered(false);
    if (now) now->SetHovered(true);
    hovered_ = now;
}

void UISystem::Dispatch(const UIPointer& pointer) {
    auto it = pointers_.find(pointer.id);
    switch (pointer.phase) {
        case UIPointerPhase::Down: {
            // A second Down for an id that is still held ends the first press as cancelled: its
            // target gets the up, but no click.
            if (it != pointers_.end()) Release(it->second, it->second.data.position, true);
            focus_.OnPointerDown();  // a finger or click takes over from the keys
            // A handler may dispatch events for another id during Down; std::map keeps this
            // reference valid while other entries come and go.
            PointerState& state = pointers_[pointer.id];
            state = PointerState{};
            state.data.pointerId = pointer.id;
            Down(state, pointer.position);
            if (state.overUI && pointer.id != kAutomationPointer) overUIThisFrame_ = true;
            break;
        }
        case UIPointerPhase::Move:
            if (it != pointers_.end()) Move(it->second, pointer.position);
            break;
        case UIPointerPhase::Up:
        case UIPointerPhase::Cancel:
            if (it == pointers_.end()) break;
            {
                // The state leaves the map before any handler runs, so a handler that dispatches
                // the same id again starts a fresh press instead of changing this one.
                PointerState state = std::move(it->second);
                pointers_.erase(it);
                if (state.overUI && pointer.id != kAutomationPointer) overUIThisFrame_ = true;
                Release(state, pointer.position, pointer.phase == UIPointerPhase::Cancel);
            }
            break;
    }
}

void UISystem::Down(PointerState& state, Vec2 position) {
    PointerEventData& data = state.data;
    data.position = position;
    data.pressPosition = position;
    data.delta = {0.f, 0.f};
    data.dragging = false;
    GameObject* hit = Raycast(position);
    data.pointerEnter = hit;
    // Set even when no handler is found below, so a plain backdrop still counts as UI.
    state.overUI = hit != nullptr;
    if (!hit) return;
    Ref<GameObject> hitRef(hit);

    // The drag target is fixed at the press, although dragging starts only once Move passes the
    // threshold.
    GameObject* drag = FindHandler<IDragHandler>(hit, PointerEventType::Drag);
    data.pointerDrag = drag;
    if (drag) {
        Execute<IInitializePotentialDragHandler>(data.pointerDrag, PointerEventType::Drag, data,
                                                 [&](auto& h) { h.OnInitializePotentialDrag(data); });
    }
    // The handlers just called may have destroyed the hit object, and the next search starts from
    // it.
    if (!hitRef) return;
    Ref<GameObject> press(FindHandler<IPointerDownHandler>(hit, PointerEventType::PointerDown));
    Execute<IPointerDownHandler>(press, PointerEventType::PointerDown, data,
                                 [&](auto& h) { h.OnPointerDown(data); });
    if (!hitRef) return;
    Ref<GameObject> click(FindHandler<IPointerClickHandler>(hit, PointerEventType::PointerClick));
    // Without a down handler the click target stands in, so it can still receive the up.
    data.pointerPress = press ? press : click;
    state.clickTarget = click;
    state.eligibleForClick = true;
}

void UISystem::Move(PointerState& state, Vec2 position) {
    PointerEventData& data = state.data;
    data.delta = position - data.position;
    data.position = position;
    // Measured in a straight line from the press point, and strictly greater. With a threshold of
    // 10 and a press at (100, 100), (106, 108) is exactly 10 away and still a click, while (107,
    // 108) is about 10.6 and is not. Coming back afterwards does not restore the click.
    const bool beyond = Distance(position, data.pressPosition) > dragThreshold();
    if (beyond) state.eligibleForClick = false;
    if (!data.dragging && beyond && data.pointerDrag) {
        // The drag takes the pointer over from the press.
        if (data.pointerPress && data.pointerPress != data.pointerDrag) {
            Execute<IPointerUpHandler>(data.pointerPress, PointerEventType::PointerUp, data,
                                       [&](auto& h) { h.OnPointerUp(data); });
            data.pointerPress.reset();
        }
        state.clickTarget.reset();
        data.dragging = true;
        Execute<IBeginDragHandler>(data.pointerDrag, PointerEventType::BeginDrag, data,
                                   [&](auto& h) { h.OnBeginDrag(data); });
    }
    // The move that begins the drag also delivers its first OnDrag.
    if (data.dragging) {
        Execute<IDragHandler>(data.pointerDrag, PointerEventType::Drag, data, [&](auto& h) { h.OnDrag(data); });
    }
}

void UISystem::Release(PointerState& state, Vec2 position, bool cancelled) {
    PointerEventData& data = state.data;
    data.delta = position - data.position;
    data.position = position;
    if (data.pointerPress) {
        Execute<IPointerUpHandler>(data.pointerPress, PointerEventType::PointerUp, data,
                                   [&](auto& h) { h.OnPointerUp(data); });
    }
    // The hit test runs again after the up handlers, as the UI may have changed since the press.
    // Click handlers are compared, not hit elements, so pressing a button's caption and releasing
    // on its icon still clicks.
    if (!cancelled && state.eligibleForClick && state.clickTarget) {
        GameObject* now = Raycast(position);
        GameObject* click = now ? FindHandler<IPointerClickHandler>(now, PointerEventType::PointerClick) : nullptr;
        if (click && click == state.clickTarget.get()) {
            Execute<IPointerClickHandler>(state.clickTarget, PointerEventType::PointerClick, data,
                                          [&](auto& h) { h.OnPointerClick(data); });
        }
    }
    // Runs for a cancelled pointer too, so each drag that began gets its end while its target
    // lives.
    if (data.dragging && data.pointerDrag) {
        Execute<IEndDragHandler>(data.pointerDrag, PointerEventType::EndDrag, data,
                                 [&](auto& h) { h.OnEndDrag(data); });
    }
    data.dragging = false;
}

bool UISystem::IsClickable(GameObject* object) {
    if (!object || object->isDestroyed() || !object->activeInHierarchy()) return false;
    auto* rt = object->GetComponent<RectTransform>();
    if (!rt || !rt->isScreenSpace()) return false;
    // The handler may sit on a parent, so a caption inside a button counts as clickable through
    // that button.
    GameObject* click = FindHandler<IPointerClickHandler>(object, PointerEventType::PointerClick);
    if (!click) return false;
    if (const auto* button = click->GetComponent<Button>(); button && !button->IsInteractable()) return false;
    const CanvasGroup::State group = CanvasGroup::Resolve(object);
    if (!group.interactable || !group.blocksRaycasts) return false;
    const auto* graphic = object->GetComponent<Graphic>();
    const float alpha = graphic && graphic->enabled() ? graphic->EffectiveAlpha() : group.alpha;
    // A fully transparent element passes only if its group is not faded out and it holds a visible
    // image.
    if (alpha <= 0.01f && !(group.alpha > 0.01f && ShowsImageInside(object))) return false;
    const Vec2 center = rt->WorldCenter();
    const Vec2 screen = screenSize();
    if (center.x < 0.f || center.y < 0.f || center.x > screen.x || center.y > screen.y) return false;
    GameObject* hit = Raycast(center);
    return hit && FindHandler<IPointerClickHandler>(hit, PointerEventType::PointerClick) == click;
}

bool UISystem::Click(GameObject* object) {
    if (!IsClickable(object)) {
        log::Info("UI click ignored: '" + (object ? object->name() : std::string("null")) + "' is not clickable");
        return false;
    }
    const Vec2 center = object->GetComponent<RectTransform>()->WorldCenter();
    // Both events use the centre measured before the press, even if a down handler moves the
    // object. The true returned below means that they were sent, not that a click handler ran.
    Dispatch(UIPointer{UIPointerPhase::Down, center, kAutomationPointer});
    Dispatch(UIPointer{UIPointerPhase::Up, center, kAutomationPointer});
    return true;
}

}  // namespace eng
