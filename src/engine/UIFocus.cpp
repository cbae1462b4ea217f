/*
 * Moves a focus among buttons by keyboard and gamepad, presses them, scrolls lists and draws a
 * ring around the focused one. Process() turns each unused press into an action, finds the scope
 * in front from the draw order, and lets Apply() scroll, cancel, press or move. The current scope
 * and focused object are shared by all these steps, so SyncScope() has to run before SetFocused(),
 * which also stores the object in the current scope as the one to return to. LateUpdate() then
 * places the ring from the target's screen rect. The front scope is looked up anew for each press,
 * because handling one may open or close a screen.
 */
#include "engine/UIFocus.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ScrollRect.h"
#include "engine/UI.h"
#include "engine/UISystem.h"
#include "engine/UIWidgets.h"

namespace eng {

namespace {

bool Live(const GameObject* o) { return o && !o->isDestroyed() && o->activeInHierarchy(); }

// The search includes the object itself and stops at the nearest active scope, so a scope nested
// in another owns the buttons below it.
FocusScope* ScopeOf(const GameObject* object) {
    for (const GameObject* o = object; o; o = o->parent()) {
        if (auto* scope = o->GetComponent<FocusScope>(); scope && scope->isActiveAndEnabled()) return scope;
    }
    return nullptr;
}

// An object counts as inside itself, and a null object is inside nothing.
bool Inside(const GameObject* object, const GameObject* root) {
    for (const GameObject* o = object; o; o = o->parent()) {
        if (o == root) return true;
    }
    return false;
}

// The list whose content holds `object`, or null.
ScrollRect* ListHolding(const GameObject* object) {
    for (const GameObject* o = object ? object->parent() : nullptr; o; o = o->parent()) {
        if (auto* list = o->GetComponent<ScrollRect>(); list && list->isActiveAndEnabled()) {
            const RectTransform* content = list->content.get();
            // Being below the list is not enough: a button beside the content, such as one in a
            // fixed header, is not moved by this list, and the search goes on to an outer one.
            if (content && Inside(object, content->gameObject())) return list;
        }
    }
    return nullptr;
}

Rect ScreenRect(const GameObject* object) {
    const auto* rt = object->GetComponent<RectTransform>();
    return rt ? rt->GetWorldRect() : Rect{};
}

void Collect(GameObject* object, std::vector<GameObject*>& out) {
    // activeSelf() is enough below the start, because an inactive parent already ends the descent.
    // A disabled button is left out, but its children are still visited.
    if (!object->activeSelf()) return;
    if (auto* button = object->GetComponent<Button>(); button && button->enabled()) out.push_back(object);
    for (const auto& child : object->children()) Collect(child.get(), out);
}

}  // namespace

// Arrow keys, Tab and the paging keys act again while held, but submit and cancel do not: a repeat
// maps to None, so holding Enter cannot press a button over and over.
NavAction NavActionOf(const ButtonPress& p) {
    if (p.device == ButtonPress::Device::Keyboard) {
        switch (p.key) {
            case KeyCode::Up: return NavAction::Up;
            case KeyCode::Down: return NavAction::Down;
            case KeyCode::Left: return NavAction::Left;
            case KeyCode::Right: return NavAction::Right;
            case KeyCode::Tab: return p.shift ? NavAction::Previous : NavAction::Next;
            case KeyCode::Enter:
            case KeyCode::Space: return p.repeat ? NavAction::None : NavAction::Submit;
            case KeyCode::Escape:
            case KeyCode::Back: return p.repeat ? NavAction::None : NavAction::Cancel;
            case KeyCode::PageUp: return NavAction::PageUp;
            case KeyCode::PageDown: return NavAction::PageDown;
            case KeyCode::Home: return NavAction::Home;
            case KeyCode::End: return NavAction::End;
            default: return NavAction::None;
        }
    }
    switch (p.pad) {
        case PadButton::DpadUp: return NavAction::Up;
        case PadButton::DpadDown: return NavAction::Down;
        case PadButton::DpadLeft: return NavAction::Left;
        case PadButton::DpadRight: return NavAction::Right;
        case PadButton::RightShoulder: return NavAction::Next;
        case PadButton::LeftShoulder: return NavAction::Previous;
        case PadButton::A: return NavAction::Submit;
        case PadButton::B: return NavAction::Cancel;
        default: return NavAction::None;
    }
}

UIFocus::UIFocus(Engine& engine) : engine_(engine) {}

// ---- scopes and order -------------------------------------------------------------------

FocusScope* UIFocus::FrontScope() {
    // The queue is rebuilt on each call and read from its end, where the topmost items are, down
    // to the world items at its start. The first visible item with a scope above it decides; items
    // without one are passed over, so they do not hide the scope behind them.
    queue_.Build(engine_);
    const auto& items = queue_.items();
    for (size_t i = items.size(); i > queue_.worldCount(); --i) {
        const DrawItem& item = items[i - 1];
        // An almost transparent item does not count, so a screen that has faded out cannot hold
        // the focus.
        if (item.space != DrawSpace::Screen || item.color.a <= 0.01f) continue;
        if (FocusScope* scope = ScopeOf(item.object)) return scope;
    }
    return nullptr;
}

bool UIFocus::IsFocusable(GameObject* object) {
    if (!Live(object)) return false;
    const auto* button = object->GetComponent<Button>();
    if (button && !button->IsInteractable()) return false;
    if (engine_.ui().IsClickable(object)) return true;
    // Out of sight in a list: focusing scrolls it in.
    if (ScrollRect* list = ListHolding(object); list && list->CanScroll()) {
        const CanvasGroup::State group = CanvasGroup::Resolve(object);
        // The normal click test has already failed here, so the groups are checked separately: a
        // button in a disabled or untouchable group stays out of reach even though its list could
        // scroll to it.
        return group.interactable && group.blocksRaycasts;
    }
    return false;
}

// An explicit order is used as given, without the entries that cannot take focus now, and its
// close button is not moved. Otherwise the order is worked out from the buttons' present places on
// screen, so it can change as the layout does.
std::vector<GameObject*> UIFocus::Order(FocusScope& scope) {
    std::vector<GameObject*> found;
    if (!scope.order.empty()) {
        for (const auto& ref : scope.order) {
            if (GameObject* o = ref.get(); o && IsFocusable(o)) found.push_back(o);
        }
        return found;
    }
    std::vector<GameObject*> all;
    Collect(scope.gameObject(), all);
    for (GameObject* o : all) {
        // Collect() also descends into nested scopes, whose buttons are dropped here because they
        // belong to the inner scope.
        if (ScopeOf(o) == &scope && IsFocusable(o)) found.push_back(o);
    }
    // Reading order: rows from the top, each from the left. A row starts at its highest
    // button and takes every next one whose centre lies within half that button's height.
    std::vector<std::pair<Rect, GameObject*>> placed;
    placed.reserve(found.size());
    // Each rect is measured once, before sorting, so the comparisons do not lay out the chain of
    // parents again and again.
    for (GameObject* o : found) placed.emplace_back(ScreenRect(o), o);
    std::stable_sort(placed.begin(), placed.end(),
                     [](const auto& a, const auto& b) { return a.first.center.y < b.first.center.y; });
    for (size_t start = 0; start < placed.size();) {
        // Screen y grows downward, so the limit lies below the first centre. With a centre at 100
        // and a height of 40 it is 120: a button centred at 115 joins the row, one at 125 starts
        // the next. The limit stays with the first button, so a slanting line of buttons cannot
        // stretch a row without end.
        const float limit = placed[start].first.center.y + placed[start].first.size.y * 0.5f;
        size_t end = start + 1;
        while (end < placed.size() && placed[end].first.center.y <= limit) ++end;
        std::stable_sort(placed.begin() + static_cast<std::ptrdiff_t>(start), placed.begin() + static_cast<std::ptrdiff_t>(end),
                         [](const auto& a, const auto& b) { return a.first.center.x < b.first.center.x; });
        start = end;
    }
    for (size_t i = 0; i < placed.size(); ++i) found[i] = placed[i].second;
    // The way out comes last: a popup's close button sits in its top corner.
    if (GameObject* close = scope.cancelButton.get()) {
        if (const auto it = std::find(found.begin(), found.end(), close); it != found.end()) {
            found.erase(it);
            found.push_back(close);
        }
    }
    return found;
}

// The object focused last in this scope comes first, then the configured default, then the first
// in order. Each must be focusable now; null means the scope has nothing to focus.
GameObject* UIFocus::DefaultOf(FocusScope& scope) {
    if (GameObject* o = scope.remembered.get(); o && IsFocusable(o)) return o;
    if (GameObject* o = scope.defaultFocus.get(); o && IsFocusable(o)) return o;
    const auto order = Order(scope);
    return order.empty() ? nullptr : order.front();
}

GameObject* UIFocus::Step(FocusScope& scope, GameObject* from, int delta) {
    const auto order = Order(scope);
    if (order.empty()) return nullptr;
    const auto it = std::find(order.begin(), order.end(), from);
    // A starting object that is not in the order enters at the near end: the first going forward,
    // the last going back.
    if (it == order.end()) return delta > 0 ? order.front() : order.back();
    const auto n = static_cast<std::ptrdiff_t>(order.size());
    // Adding n keeps the value from going negative before the last remainder. With five entries, a
    // step of -1 from index 0 gives (0 - 1 + 5) % 5 = 4, and a step of 1 from index 4 wraps to 0.
    const std::ptrdiff_t at = ((it - order.begin()) + delta % n + n) % n;
    return order[static_cast<size_t>(at)];
}

// Picks the button with the lowest score in the given direction, or null if none lies that way.
// Unlike Step() it does not wrap around. The starting object must not be null, since its rect is
// read at once.
GameObject* UIFocus::Toward(FocusScope& scope, GameObject* from, NavAction direction) {
    const Rect here = ScreenRect(from);
    Vec2 axis;  // screen pixels, y down
    switch (direction) {
        case NavAction::Up: axis = {0.f, -1.f}; break;
        case NavAction::Down: axis = {0.f, 1.f}; break;
        case NavAction::Left: axis = {-1.f, 0.f}; break;
        default: axis = {1.f, 0.f}; break;
    }
    GameObject* best = nullptr;
    float bestScore = 0.f;
    for (GameObject* o : Order(scope)) {
        if (o == from) continue;
        const Rect there = ScreenRect(o);
        const Vec2 d = there.center - here.center;
        const float along = d.x * axis.x + d.y * axis.y;
        // A candidate must be more than one pixel ahead, which rules out those behind and those
        // level with the start, even if rounding shifts them slightly.
        if (along <= 1.f) continue;
        // Sideways distance counts double, and nothing if the two overlap across the move.
        // Among those, the nearest centre wins.
        const float offset = std::fabs(d.x * axis.y) + std::fabs(d.y * axis.x);
        const float reach = axis.x != 0.f ? (here.size.y + there.size.y) * 0.5f : (here.size.x + there.size.x) * 0.5f;
        const float across = std::max(0.f, offset - reach);
        // Moving right between buttons 40 high, one at (200, 30) overlaps sideways and scores 200
        // + 0 + 7.5 = 207.5. One at (150, 100) is 60 beyond the reach of 40 and scores 150 + 120 +
        // 25 = 295, so the first wins though it is further along. On equal scores the earlier in
        // reading order stays.
        const float score = along + 2.f * across + 0.25f * offset;
        if (!best || score < bestScore) {
            best = o;
            bestScore = score;
        }
    }
    return best;
}

// ---- actions ----------------------------------------------------------------------------

void UIFocus::SetFocused(GameObject* object) {
    focused_ = object;
    if (FocusScope* scope = scope_.get()) scope->remembered = object;
    if (object) {
        if (ScrollRect* list = ListHolding(object)) {
            if (const auto* rt = object->GetComponent<RectTransform>()) list->ScrollIntoView(*rt);
        }
    }
}

void UIFocus::Focus(GameObject* object) {
    // Done first, because a later change of scope would replace the requested object with the new
    // scope's default.
    SyncScope(FrontScope());
    SetFocused(object);
    ringVisible_ = object != nullptr;
}

bool UIFocus::Submit(FocusScope& scope) {
    GameObject* target = focused();
    if (!target || !IsFocusable(target) || !Inside(target, scope.gameObject())) target = DefaultOf(scope);
    if (!target) return false;
    // Focus is set before the press, so the scope already remembers this button if the click
    // brings another screen to the front.
    SetFocused(target);
    return Press(target);
}

bool UIFocus::Press(GameObject* button) {
    // Raised for the length of the click, so it is still set in whatever the click calls.
    pressing_ = true;
    const bool pressed = engine_.ui().Click(button);
    pressing_ = false;
    return pressed;
}

bool UIFocus::Cancel(FocusScope& scope) {
    // The close button has to be clickable at this moment; otherwise the callback is asked, and
    // its result decides whether the press counts as handled. With no callback it does not.
    if (GameObject* close = scope.cancelButton.get(); close && engine_.ui().IsClickable(close)) return Press(close);
    return scope.onCancel && scope.onCancel();
}

// Returns true even when the focus stays where it is, so a key at the edge of a screen is used up
// here. It returns false when there is nothing to focus.
bool UIFocus::Navigate(FocusScope& scope, NavAction action) {
    GameObject* now = focused();
    const bool usable = now && IsFocusable(now) && Inside(now, scope.gameObject());
    if (!ringVisible_ || !usable) {
        // The first key shows where the focus is before it moves anything.
        SetFocused(usable ? now : DefaultOf(scope));
        ringVisible_ = focused() != nullptr;
        return ringVisible_;
    }
    GameObject* next = nullptr;
    switch (action) {
        case NavAction::Next: next = Step(scope, now, 1); break;
        case NavAction::Previous: next = Step(scope, now, -1); break;
        // Apply() has dealt with the other actions before this call, so the four directions are
        // what is left here.
        default: next = Toward(scope, now, action); break;
    }
    if (!next) {
        // Nothing further that way: a list at its edge scrolls on.
        if (ScrollRect* list = ListHolding(now); list && (action == NavAction::Up || action == NavAction::Down)) {
            list->ScrollWheel({0.f, action == NavAction::Up ? 1.f : -1.f});
        }
        return true;
    }
    SetFocused(next);
    return true;
}

// A list that holds the given object wins, whether or not it can scroll. Otherwise the first
// scrollable list belonging to the scope itself is taken, not one in a nested scope. Both
// arguments may be null.
ScrollRect* UIFocus::ListFor(FocusScope* scope, GameObject* near) {
    if (ScrollRect* list = ListHolding(near)) return list;
    if (!scope) return nullptr;
    std::vector<ScrollRect*> lists;
    scope->gameObject()->GetComponentsInChildren(lists, false);
    for (ScrollRect* list : lists) {
        if (list->isActiveAndEnabled() && ScopeOf(list->gameObject()) == scope && list->CanScroll()) return list;
    }
    return nullptr;
}

void UIFocus::Scroll(FocusScope* scope, NavAction action) {
    ScrollRect* list = ListFor(scope, focused());
    if (!list) return;
    switch (action) {
        case NavAction::PageUp: list->ScrollPages(-1); break;
        case NavAction::PageDown: list->ScrollPages(1); break;
        // The vertical position runs from 1 at the top to 0 at the bottom, hence 1 for Home.
        case NavAction::Home: list->SetVerticalNormalizedPosition(1.f); break;
        case NavAction::End: list->SetVerticalNormalizedPosition(0.f); break;
        default: break;
    }
}

bool UIFocus::Wheel(Vec2 steps) {
    // The list under the pointer, else the front screen's list.
    GameObject* hit = engine_.ui().Raycast(engine_.input().mousePosition());
    ScrollRect* list = nullptr;
    for (GameObject* o = hit; o && !list; o = o->parent()) {
        if (auto* s = o->GetComponent<ScrollRect>(); s && s->isActiveAndEnabled()) list = s;
    }
    // No object is passed, so the focused button has no say in which list the wheel moves.
    if (!list) list = ListFor(FrontScope(), nullptr);
    if (!list) return false;
    list->ScrollWheel(steps);
    return true;
}

void UIFocus::SyncScope(FocusScope* front) {
    // While the scope is unchanged the focus is left alone, which makes this cheap to call before
    // each action.
    if (front == scope_.get()) return;
    scope_ = front;
    focused_ = nullptr;
    // Assigned directly and not through SetFocused(), so taking up a scope neither overwrites what
    // it remembers nor scrolls its list.
    if (front && front->navigation) focused_ = DefaultOf(*front);
}

// Returns whether the action was handled, and Process() marks the press as used on that basis.
// Scrolling and cancelling come before the navigation check, so they also work in a scope that has
// navigation turned off.
bool UIFocus::Apply(NavAction action) {
    if (action == NavAction::None) return false;
    FocusScope* front = FrontScope();
    SyncScope(front);
    switch (action) {
        case NavAction::PageUp:
        case NavAction::PageDown:
        case NavAction::Home:
        case NavAction::End:
            Scroll(front, action);
            // With a scope in front the press counts as handled even if no list was found to
            // scroll.
            return front != nullptr;
        case NavAction::Cancel:
            return front && Cancel(*front);
        default:
            break;
    }
    if (!front || !front->navigation) return false;
    if (action == NavAction::Submit) {
        const bool pressed = Submit(*front);
        if (pressed && !ringVisible_) ringVisible_ = focused() != nullptr;
        return pressed;
    }
    return Navigate(*front, action);
}

void UIFocus::Process() {
    Input& input = engine_.input();
    if (input.wheel().x != 0.f || input.wheel().y != 0.f) {
        if (Wheel(input.wheel())) input.UseWheel();
    }
    for (ButtonPress& press : input.FramePresses()) {
        // A press that something else has already taken is not acted on again.
        if (press.used) continue;
        if (Apply(NavActionOf(press))) press.used = true;
    }
    // While the ring shows it follows the screens as they open and close.
    if (ringVisible_) {
        FocusScope* front = FrontScope();
        SyncScope(front);
        if (!front || !front->navigation) {
            ringVisible_ = false;
        } else if (!IsFocusable(focused())) {
            // The focused button may have been disabled, hidden or destroyed since the last frame;
            // the scope's default then takes over. A null focus fails the test too and is filled
            // the same way.
            SetFocused(DefaultOf(*front));
        }
    }
}

// ---- the ring ---------------------------------------------------------------------------

void UIFocus::EnsureRing() {
    if (ring_) return;
    // If an earlier ring was destroyed, its bar references are dropped, so the indices used by
    // LateUpdate() start from zero again.
    bars_.clear();
    GameObject* root = engine_.scene().CreateObject("FocusRing");
    auto* canvas = root->AddComponent<Canvas>();
    canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
    canvas->constantScaleFactor = 1.f;
    canvas->sortingOrder = kRingSortingOrder;
    for (int i = 0; i < 8; ++i) {
        GameObject* bar = engine_.scene().CreateObject(i < 4 ? "Outline" : "Ring", root);
        auto& rt = RequireRectTransform(*bar);
        // With anchors and pivot at the bottom-left corner, a bar's anchored position is the
        // screen pixel of its own bottom-left corner.
        rt.SetAnchors({0.f, 0.f}, {0.f, 0.f});
        rt.pivot = {0.f, 0.f};
        auto* image = bar->AddComponent<UIImage>();
        image->color = i < 4 ? kRingOutlineColor : kRingColor;
        // The bars lie around and close to the button, and must not catch the pointer in its
        // place.
        image->raycastTarget = false;
        bars_.emplace_back(image);
    }
    ring_ = root;
    root->SetActive(false);
}

void UIFocus::HideRing() {
    if (GameObject* ring = ring_.get(); ring && ring->activeSelf()) ring->SetActive(false);
}

void UIFocus::LateUpdate() {
    GameObject* target = focused();
    if (!ringVisible_ || !Live(target)) {
        HideRing();
        return;
    }
    EnsureRing();
    GameObject* ring = ring_.get();
    if (!ring) return;
    if (!ring->activeSelf()) ring->SetActive(true);
    const Vec2 screen = engine_.ui().screenSize();
    // The ring is designed for a height of 1920 and scales with the screen, but not below half: a
    // height of 2880 gives 1.5, one of 640 gives 0.5.
    const float unit = std::max(0.5f, screen.y / 1920.f);
    const Rect r = ScreenRect(target);
    const float gap = kRingGap * unit;
    // Canvas units are screen pixels here, with y up from the bottom.
    const float x = r.xMin() - gap;
    // The target rect has y growing downward, so its yMax is the lower edge. On a screen 1920
    // high, a lower edge at 500 lies 1420 above the bottom, and the gap then moves the ring
    // further down.
    const float y = screen.y - r.yMax() - gap;
    const float w = r.size.x + 2.f * gap;
    const float h = r.size.y + 2.f * gap;
    const auto place = [](UIImage* bar, float bx, float by, float bw, float bh) {
        if (!bar) return;
        auto* rt = bar->rectTransform();
        rt->anchoredPosition = {bx, by};
        rt->sizeDelta = {bw, bh};
    };
    for (int layer = 0; layer < 2; ++layer) {
        const float o = layer == 0 ? kRingOutline * unit : 0.f;
        // The outline bars start o further out and are 2 * o thicker, so they show on both sides
        // of the ring. For a thickness of 6 and an outline of 2 they span -2 to 8 around a ring
        // bar from 0 to 6.
        const float t = kRingThickness * unit + 2.f * o;
        const float lx = x - o, ly = y - o, lw = w + 2.f * o, lh = h + 2.f * o;
        // Matches the creation order in EnsureRing(): bars 0 to 3 are the outline, 4 to 7 the
        // ring.
        const size_t base = static_cast<size_t>(layer) * 4;
        place(bars_[base + 0].get(), lx, ly + lh - t, lw, t);  // top
        place(bars_[base + 1].get(), lx, ly, lw, t);           // bottom
        place(bars_[base + 2].get(), lx, ly, t, lh);           // left
        place(bars_[base + 3].get(), lx + lw - t, ly, t, lh);  // right
    }
}

}  // namespace eng
