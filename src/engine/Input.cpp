#include "engine/Input.h"

#include <utility>

namespace eng {

Input::Input(Engine& engine) : engine_(engine) {
    pending_.reserve(64);
    frameEvents_.reserve(64);
    pendingKeys_.reserve(16);
}

void Input::PushPointer(const PointerEvent& event) { pending_.push_back(event); }

void Input::PushKey(KeyCode key, bool down) {
    if (key == KeyCode::None || key >= KeyCode::Count) return;
    pendingKeys_.emplace_back(key, down);
}

void Input::ReleaseAll() {
    if (touchActive_ && touch_.phase != TouchPhase::Ended && touch_.phase != TouchPhase::Canceled) {
        PushPointer(PointerEvent{PointerPhase::Cancel, touch_.position, touchId_, true});
    } else {
        for (int b = 0; b < kMouseButtons; ++b) {
            if (held_[static_cast<size_t>(b)]) PushPointer(PointerEvent{PointerPhase::Up, mousePosition_, b, false});
        }
    }
}

// ---- frame --------------------------------------------------------------------------------

void Input::BeginFrame() {
    size_t used = 0;
    for (; used < pending_.size(); ++used) {
        const PointerEvent& e = pending_[used];
        const Apply result = e.isTouch ? ApplyTouch(e) : ApplyMouse(e);
        if (result == Apply::Wait) break;
        if (result == Apply::Applied) frameEvents_.push_back(e);
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(used));

    size_t keysUsed = 0;
    for (; keysUsed < pendingKeys_.size(); ++keysUsed) {
        const auto [key, down] = pendingKeys_[keysUsed];
        const size_t k = KeyIndex(key);
        if (down == keyHeld_[k]) continue;             // repeat, or release of a key not held
        if (keyPressed_[k] || keyReleased_[k]) break;  // one edge per key and frame
        keyHeld_[k] = down;
        (down ? keyPressed_ : keyReleased_)[k] = true;
    }
    pendingKeys_.erase(pendingKeys_.begin(), pendingKeys_.begin() + static_cast<std::ptrdiff_t>(keysUsed));
}

void Input::EndFrame() {
    const bool touchReleased = touchActive_ && (touch_.phase == TouchPhase::Ended || touch_.phase == TouchPhase::Canceled);
    if (touchReleased || released_[0]) pointerOverUI_ = false;

    if (touchReleased) {
        touchActive_ = false;
        touch_ = Touch{};
    } else if (touchActive_) {
        touch_.phase = TouchPhase::Stationary;
        touch_.deltaPosition = {};
    }
    touchEdge_ = touchMoved_ = false;
    pressed_.fill(false);
    released_.fill(false);
    mouseEdge_ = mouseDragged_ = false;
    frameEvents_.clear();
    keyPressed_.fill(false);
    keyReleased_.fill(false);
}

// ---- touch ----------------------------------------------------------------------------------

Input::Apply Input::ApplyTouch(const PointerEvent& e) {
    const bool down = touchActive_ && touch_.phase != TouchPhase::Ended && touch_.phase != TouchPhase::Canceled;
    if (down && e.id != touchId_) return Apply::Dropped;  // a second finger
    if (!down && e.phase != PointerPhase::Down) return Apply::Dropped;  // nothing to move or lift

    const bool edge = touchEdge_ || mouseEdge_;
    PointerPhase phase = e.phase;
    if (phase == PointerPhase::Down && down) phase = PointerPhase::Move;  // lost lift: keep following

    switch (phase) {
        case PointerPhase::Down:
            if (edge) return Apply::Wait;
            touchActive_ = true;
            touchId_ = e.id;
            touch_ = Touch{0, e.position, {}, TouchPhase::Began};
            touchEdge_ = true;
            held_[0] = true;
            pressed_[0] = true;
            mouseEdge_ = true;
            break;
        case PointerPhase::Move:
            if (edge) return Apply::Wait;
            touch_.deltaPosition = touch_.deltaPosition + (e.position - touch_.position);
            if (e.position != touch_.position) touch_.phase = TouchPhase::Moved;
            touch_.position = e.position;
            touchMoved_ = true;
            mouseDragged_ = true;
            break;
        case PointerPhase::Up:
        case PointerPhase::Cancel:
            if (edge || touchMoved_) return Apply::Wait;
            touch_.deltaPosition = touch_.deltaPosition + (e.position - touch_.position);
            touch_.position = e.position;
            touch_.phase = phase == PointerPhase::Up ? TouchPhase::Ended : TouchPhase::Canceled;
            touchEdge_ = true;
            held_[0] = false;
            released_[0] = true;
            mouseEdge_ = true;
            break;
    }
    mousePosition_ = e.position;
    return Apply::Applied;
}

// ---- mouse ----------------------------------------------------------------------------------

Input::Apply Input::ApplyMouse(const PointerEvent& e) {
    if (e.phase == PointerPhase::Move) {
        if (mouseEdge_) return Apply::Wait;  // keep the press or release position for this frame
        bool anyHeld = false;
        for (bool h : held_) anyHeld = anyHeld || h;
        mouseDragged_ = mouseDragged_ || anyHeld;
        mousePosition_ = e.position;
        return Apply::Applied;
    }
    if (!ValidButton(static_cast<int>(e.id))) return Apply::Dropped;
    const size_t b = static_cast<size_t>(e.id);
    const bool press = e.phase == PointerPhase::Down;
    if (held_[b] == press) return Apply::Dropped;  // already down, or not down to release
    if (b == 0 && touchActive_) return Apply::Dropped;  // button 0 belongs to the touch now
    if (mouseEdge_ || mouseDragged_) return Apply::Wait;
    held_[b] = press;
    (press ? pressed_ : released_)[b] = true;
    mouseEdge_ = true;
    mousePosition_ = e.position;
    return Apply::Applied;
}

// ---- reads ----------------------------------------------------------------------------------

Touch Input::GetTouch(int index) const {
    if (index != 0 || !touchActive_) return Touch{};
    return touch_;
}

bool Input::GetMouseButtonDown(int button) const { return ValidButton(button) && pressed_[static_cast<size_t>(button)]; }
bool Input::GetMouseButton(int button) const { return ValidButton(button) && held_[static_cast<size_t>(button)]; }
bool Input::GetMouseButtonUp(int button) const { return ValidButton(button) && released_[static_cast<size_t>(button)]; }

bool Input::GetKeyDown(KeyCode key) const { return key < KeyCode::Count && keyPressed_[KeyIndex(key)]; }
bool Input::GetKey(KeyCode key) const { return key < KeyCode::Count && keyHeld_[KeyIndex(key)]; }
bool Input::GetKeyUp(KeyCode key) const { return key < KeyCode::Count && keyReleased_[KeyIndex(key)]; }

}  // namespace eng
