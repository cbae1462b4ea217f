/*
 * Collects raw pointer, key, gamepad and wheel input as it arrives and turns it into state that
 * holds still for one frame. The backend calls change no button or pointer state that the getters
 * read; BeginFrame drains the queues into it, and EndFrame drops the one-frame flags, so a frame
 * runs as BeginFrame, reads, EndFrame. An event that would hide something this frame already shows
 * stops its queue, and it waits there with those behind it. Touch and mouse share one queue and
 * button 0, while keys and pads have their own queues.
 */
#include "engine/Input.h"

#include <algorithm>
#include <utility>

#include "engine/Engine.h"

namespace eng {

Input::Input(Engine& engine) : engine_(engine) {
    pending_.reserve(64);
    frameEvents_.reserve(64);
    pendingKeys_.reserve(16);
}

void Input::PushPointer(const PointerEvent& event) { pending_.push_back(event); }

// The range check matters because BeginFrame later uses the key as an array index unchecked. A
// release loses its repeat flag, so a queued repeat is always a down.
void Input::PushKey(KeyCode key, bool down, bool repeat) {
    if (key == KeyCode::None || key >= KeyCode::Count) return;
    pendingKeys_.push_back(KeyEvent{key, down, repeat && down});
}

void Input::PushWheel(Vec2 steps) { pendingWheel_ = pendingWheel_ + steps; }

// ---- gamepads -------------------------------------------------------------------------------

Input::Pad* Input::FindPad(int id) {
    for (Pad& p : pads_) {
        if (p.id == id) return &p;
    }
    return nullptr;
}

// A known pad is left alone unless it is on its way out. In that case only the queued removal is
// erased, while the releases queued by PadDisconnected stay.
void Input::PadConnected(int pad) {
    if (Pad* p = FindPad(pad)) {
        if (!p->leaving) return;
        // Back before it was gone: it stays, with its buttons let go.
        std::erase_if(pendingPad_, [pad](const PadEvent& e) { return e.pad == pad && e.button == PadButton::Count; });
        p->leaving = false;
        // With the pushed directions forgotten, a stick still held over sends a fresh press with
        // its next axis value instead of looking unchanged.
        p->stickPushed = {};
        return;
    }
    pads_.push_back(Pad{pad, {}, {}, {}, false});
}

void Input::PadDisconnected(int pad) {
    // Its buttons let go at the next frame, like any release.
    const auto it = std::find_if(pads_.begin(), pads_.end(), [pad](const Pad& p) { return p.id == pad; });
    if (it == pads_.end()) return;
    // The releases come from the applied state. Button and stick hold a direction separately, so
    // if both hold left, two releases are queued.
    for (size_t b = 0; b < kPadButtons; ++b) {
        if (it->held[b]) pendingPad_.push_back(PadEvent{pad, static_cast<PadButton>(b), false, false});
        if (it->stick[b]) pendingPad_.push_back(PadEvent{pad, static_cast<PadButton>(b), false, true});
    }
    pendingPad_.push_back(PadEvent{pad, PadButton::Count, false, false});  // then it goes
    // From here PushPadButton and PushPadAxis ignore this pad, so they queue nothing behind its
    // removal.
    it->leaving = true;
}

void Input::PushPadButton(int pad, PadButton button, bool down) {
    if (button >= PadButton::Count) return;
    Pad* p = FindPad(pad);
    if (!p || p->leaving) return;
    pendingPad_.push_back(PadEvent{pad, button, down, false});
}

void Input::PushPadAxis(int pad, PadAxis axis, float value) {
    if (axis >= PadAxis::Count) return;
    Pad* p = FindPad(pad);
    if (!p || p->leaving) return;
    // The stick presses a direction past kStickPress and lets it go below kStickRelease, so
    // a stick resting near the threshold does not chatter; a trigger is a button pressed and
    // let go the same way (a button's event, not the stick's).
    auto update = [&](PadButton button, float travel, bool stick) {
        // Compares with the state last pushed, not the one applied, so only changes are queued.
        // Values 0.6, 0.4 and 0.25 give a press, nothing, and a release.
        bool& pushed = p->stickPushed[PadIndex(button)];
        const bool now = pushed ? travel > kStickRelease : travel > kStickPress;
        if (now == pushed) return;
        pushed = now;
        pendingPad_.push_back(PadEvent{pad, button, now, stick});
    };
    switch (axis) {
        case PadAxis::LeftTrigger: update(PadButton::LeftTrigger, value, false); break;
        case PadAxis::RightTrigger: update(PadButton::RightTrigger, value, false); break;
        // One axis feeds two opposite directions: at -0.6 the left sees a travel of 0.6 and the
        // right -0.6, which can only let go.
        case PadAxis::LeftX:
            update(PadButton::DpadLeft, -value, true);
            update(PadButton::DpadRight, value, true);
            break;
        // Only LeftY gets here, since Count was turned away above.
        default:
            update(PadButton::DpadUp, -value, true);
            update(PadButton::DpadDown, value, true);
            break;
    }
}

bool Input::AnyPadHolds(PadButton button) const {
    const size_t b = PadIndex(button);
    return std::any_of(pads_.begin(), pads_.end(), [b](const Pad& p) { return p.held[b] || p.stick[b]; });
}

// Applies queued pad events until one would give a button a second edge in this frame. Edges
// follow the combined hold: if one pad holds Start while another presses and releases it, no edge
// appears.
void Input::ApplyPadEvents() {
    size_t used = 0;
    for (; used < pendingPad_.size(); ++used) {
        const PadEvent& e = pendingPad_[used];
        if (e.button == PadButton::Count) {  // a pad that left
            std::erase_if(pads_, [&](const Pad& p) { return p.id == e.pad; });
            continue;
        }
        Pad* p = FindPad(e.pad);
        if (!p) continue;
        const size_t b = PadIndex(e.button);
        bool& slot = e.stick ? p->stick[b] : p->held[b];
        if (slot == e.down) continue;
        const bool before = padHeld_[b];
        slot = e.down;
        const bool after = AnyPadHolds(e.button);
        if (after == before) continue;  // another pad or the stick still holds it
        if (padPressed_[b] || padReleased_[b]) {  // one edge per button and frame
            // The slot was written early to learn the combined result, so it is put back; the
            // event stays queued and is tried afresh next frame.
            slot = !e.down;
            break;
        }
        padHeld_[b] = after;
        (after ? padPressed_ : padReleased_)[b] = true;
        if (after) {
            padHeldFor_[b] = 0.f;
            padRepeatAt_[b] = kPadRepeatDelay;
            framePresses_.push_back(ButtonPress{ButtonPress::Device::Gamepad, KeyCode::None, e.button, false, false});
        }
    }
    pendingPad_.erase(pendingPad_.begin(), pendingPad_.begin() + static_cast<std::ptrdiff_t>(used));
}

// Must run after ApplyPadEvents, which zeroes the hold time and sets the first repeat at 0.4 s.
// The frame of the press itself adds no hold time.
void Input::RepeatPadDirections() {
    const float dt = engine_.time().deltaTime;
    for (PadButton dir : {PadButton::DpadUp, PadButton::DpadDown, PadButton::DpadLeft, PadButton::DpadRight}) {
        const size_t b = PadIndex(dir);
        if (!padHeld_[b] || padPressed_[b]) continue;
        padHeldFor_[b] += dt;
        // The small tolerance lets a repeat fire when the summed float deltas fall just short of
        // the due time.
        if (padHeldFor_[b] + 1e-4f < padRepeatAt_[b]) continue;
        // Due times normally run 0.4, 0.52, 0.64. If a long frame ends at 1.0 s, the next is due
        // at 1.0 rather than 0.52, so missed repeats are not paid back one per frame.
        padRepeatAt_[b] = std::max(padRepeatAt_[b] + kPadRepeatInterval, padHeldFor_[b]);
        framePresses_.push_back(ButtonPress{ButtonPress::Device::Gamepad, KeyCode::None, dir, true, false});
    }
}

// The endings queue behind events already waiting and take effect in BeginFrame. An unfinished
// touch comes first because it holds mouse button 0 itself, and its cancel releases that button
// too.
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
        // Stops instead of skipping ahead, because a later event applied first would break the
        // order. Dropped events are consumed but stay out of the frame's list.
        if (result == Apply::Wait) break;
        if (result == Apply::Applied) frameEvents_.push_back(e);
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(used));

    size_t keysUsed = 0;
    for (; keysUsed < pendingKeys_.size(); ++keysUsed) {
        const KeyEvent e = pendingKeys_[keysUsed];
        const size_t k = KeyIndex(e.key);
        // Read before this event is applied: Shift then Tab in one frame marks the Tab as shifted,
        // while the Shift press itself carries false.
        const bool shift = keyHeld_[KeyIndex(KeyCode::Shift)];
        if (e.down && keyHeld_[k]) {
            // The platform's auto-repeat of a held key; a repeated down without the flag
            // (a lost release) is not a new press.
            if (e.repeat) framePresses_.push_back(ButtonPress{ButtonPress::Device::Keyboard, e.key, PadButton::Count, true, shift});
            continue;
        }
        if (!e.down && !keyHeld_[k]) continue;         // release of a key not held
        // This holds back the whole key queue, not just this key, so presses keep their order.
        if (keyPressed_[k] || keyReleased_[k]) break;  // one edge per key and frame
        keyHeld_[k] = e.down;
        (e.down ? keyPressed_ : keyReleased_)[k] = true;
        if (e.down) framePresses_.push_back(ButtonPress{ButtonPress::Device::Keyboard, e.key, PadButton::Count, false, shift});
    }
    pendingKeys_.erase(pendingKeys_.begin(), pendingKeys_.begin() + static_cast<std::ptrdiff_t>(keysUsed));

    ApplyPadEvents();
    RepeatPadDirections();

    wheel_ = pendingWheel_;
    pendingWheel_ = {};
}

void Input::EndFrame() {
    // Has to be worked out before the flags are cleared below, as it decides whether the UI gives
    // up the pointer.
    const bool touchReleased = touchActive_ && (touch_.phase == TouchPhase::Ended || touch_.phase == TouchPhase::Canceled);
    if (touchReleased || released_[0]) pointerOverUI_ = false;

    if (touchReleased) {
        // The lifted touch stayed active through its last frame so that readers could see Ended or
        // Canceled.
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
    padPressed_.fill(false);
    padReleased_.fill(false);
    framePresses_.clear();
    wheel_ = {};
}

// ---- touch ----------------------------------------------------------------------------------

Input::Apply Input::ApplyTouch(const PointerEvent& e) {
    // A touch that ended this frame is still active but no longer down, so a new Down gets as far
    // as the edge check and waits.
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
            // Readers see finger 0 whatever id the platform gave; touchId_ keeps the real one for
            // matching later events.
            touch_ = Touch{0, e.position, {}, TouchPhase::Began};
            touchEdge_ = true;
            held_[0] = true;
            pressed_[0] = true;
            mouseEdge_ = true;
            break;
        case PointerPhase::Move:
            if (edge) return Apply::Wait;
            // Moves within a frame add up: x going from 10 to 14 and then 20 gives a delta of 10.
            touch_.deltaPosition = touch_.deltaPosition + (e.position - touch_.position);
            if (e.position != touch_.position) touch_.phase = TouchPhase::Moved;
            touch_.position = e.position;
            touchMoved_ = true;
            mouseDragged_ = true;
            break;
        case PointerPhase::Up:
        case PointerPhase::Cancel:
            // Gives a drag its own frame: down, move, move, up arriving together read as Began,
            // Moved, Ended over three frames.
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
        // Only a move with a button held counts as a drag, so a hover and the press after it can
        // share a frame.
        mouseDragged_ = mouseDragged_ || anyHeld;
        mousePosition_ = e.position;
        return Apply::Applied;
    }
    if (!ValidButton(static_cast<int>(e.id))) return Apply::Dropped;
    const size_t b = static_cast<size_t>(e.id);
    // Any phase other than Down acts as a release here, Cancel included.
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

// The range check short-circuits, so an unknown button reads as false instead of indexing outside
// the array.
bool Input::GetMouseButtonDown(int button) const { return ValidButton(button) && pressed_[static_cast<size_t>(button)]; }
bool Input::GetMouseButton(int button) const { return ValidButton(button) && held_[static_cast<size_t>(button)]; }
bool Input::GetMouseButtonUp(int button) const { return ValidButton(button) && released_[static_cast<size_t>(button)]; }

// KeyCode::None passes the range check but reads false, because PushKey never queues it.
bool Input::GetKeyDown(KeyCode key) const { return key < KeyCode::Count && keyPressed_[KeyIndex(key)]; }
bool Input::GetKey(KeyCode key) const { return key < KeyCode::Count && keyHeld_[KeyIndex(key)]; }
bool Input::GetKeyUp(KeyCode key) const { return key < KeyCode::Count && keyReleased_[KeyIndex(key)]; }

// These read the combined arrays, so they cannot tell which pad holds the button.
bool Input::GetPadButtonDown(PadButton b) const { return b < PadButton::Count && padPressed_[PadIndex(b)]; }
bool Input::GetPadButton(PadButton b) const { return b < PadButton::Count && padHeld_[PadIndex(b)]; }
bool Input::GetPadButtonUp(PadButton b) const { return b < PadButton::Count && padReleased_[PadIndex(b)]; }

}  // namespace eng
