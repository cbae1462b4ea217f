/*
 * Drives an engine frame by frame with scripted input. The pointer, key and pad calls push events
 * into the engine's Input, and Step runs the frame that delivers them; the gesture helpers such as
 * Tap, Drag and PressKey do both. They put press and release into separate frames so that the game
 * sees each state. Every constructor ends in Init, which sets the screen size and the sound
 * recorder.
 */
#include "platform/headless/HeadlessBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Platform.h"

namespace eng {

HeadlessBackend::HeadlessBackend() : HeadlessBackend(Settings{}) {}

// engine_ can be set from owned_ because owned_ is declared first and so is built first.
HeadlessBackend::HeadlessBackend(Settings settings) : owned_(std::make_unique<Engine>()), engine_(owned_.get()) {
    Init(settings);
}

HeadlessBackend::HeadlessBackend(Engine& engine, Settings settings) : engine_(&engine) { Init(settings); }

// Defined here, where Engine is a complete type: the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
HeadlessBackend::~HeadlessBackend() = default;

void HeadlessBackend::Init(Settings settings) {
    touch_ = settings.touch;
    SetScreenSize(settings.screenWidth, settings.screenHeight);
    // No device: every sound is recorded instead, stamped with game time.
    if (!engine_->audio().recording()) {
        // The clock captures the engine pointer, not `this`, because an engine passed in by the
        // caller outlives this backend.
        Engine* engine = engine_;
        engine_->audio().SetBackend(std::make_unique<RecordingAudioBackend>([engine] { return engine->time().time; }));
    }
}

void HeadlessBackend::SetScreenSize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    engine_->platform().SetScreenSize(width_, height_);
    engine_->camera().SetScreenSize(width_, height_);
}

void HeadlessBackend::Step(float dt) {
    engine_->Step(dt);
    ++frames_;
}

void HeadlessBackend::Advance(double seconds) {
    double left = seconds;
    // Remainders up to a nanosecond are dropped, so rounding adds no tiny extra frame.
    // Advance(0.04) steps two full frames and one of about 0.0067 s; zero or negative time steps
    // none.
    while (left > 1e-9) {
        const float dt = left < kFrameSeconds ? static_cast<float>(left) : kFrameSeconds;
        Step(dt);
        left -= dt;
    }
}

void HeadlessBackend::StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) Step();
}

void HeadlessBackend::Push(PointerPhase phase, Vec2 screen) {
    PointerEvent event;
    event.phase = phase;
    event.position = screen;
    event.id = 0;  // the first finger, or the primary button
    event.isTouch = touch_;
    engine_->input().PushPointer(event);
    // Kept for PointerCancel, which is given no position of its own.
    lastPointer_ = screen;
}

void HeadlessBackend::PointerDown(Vec2 screen) { Push(PointerPhase::Down, screen); }
void HeadlessBackend::PointerMove(Vec2 screen) { Push(PointerPhase::Move, screen); }
void HeadlessBackend::PointerUp(Vec2 screen) { Push(PointerPhase::Up, screen); }
void HeadlessBackend::PointerCancel() { Push(PointerPhase::Cancel, lastPointer_); }

void HeadlessBackend::Tap(Vec2 screen) {
    PointerDown(screen);
    Step();
    PointerUp(screen);
    Step();
}

void HeadlessBackend::Drag(Vec2 from, Vec2 to, double seconds) {
    PointerDown(from);
    Step();
    // The 1e-6 keeps rounding from adding a frame, and at least one move is sent even for zero
    // seconds. For 0.05 s there are 3 moves, at 1/3, 2/3 and the end; with press and release that
    // makes 5 frames.
    const int frames = std::max(1, static_cast<int>(std::ceil(seconds / kFrameSeconds - 1e-6)));
    for (int i = 1; i <= frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        PointerMove(Vec2{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        Step();
    }
    PointerUp(to);
    Step();
}

void HeadlessBackend::KeyDown(KeyCode key, bool repeat) { engine_->input().PushKey(key, true, repeat); }
void HeadlessBackend::KeyUp(KeyCode key) { engine_->input().PushKey(key, false); }

void HeadlessBackend::PressKey(KeyCode key, bool shift) {
    Input& input = engine_->input();
    // Shift goes down before the key and up after it, so both key events fall inside it.
    if (shift) input.PushKey(KeyCode::Shift, true);
    input.PushKey(key, true);
    Step();
    input.PushKey(key, false);
    if (shift) input.PushKey(KeyCode::Shift, false);
    Step();
}

void HeadlessBackend::ConnectPad(int pad) { engine_->input().PadConnected(pad); }
void HeadlessBackend::DisconnectPad(int pad) { engine_->input().PadDisconnected(pad); }

void HeadlessBackend::PressPad(PadButton button) {
    Input& input = engine_->input();
    if (input.padCount() == 0) ConnectPad(kPad);
    // A trigger is pulled all the way and let go, as a controller reports it: on its axis.
    if (button == PadButton::LeftTrigger || button == PadButton::RightTrigger) {
        const PadAxis axis = button == PadButton::LeftTrigger ? PadAxis::LeftTrigger : PadAxis::RightTrigger;
        input.PushPadAxis(kPad, axis, 1.f);
        Step();
        input.PushPadAxis(kPad, axis, 0.f);
        Step();
        return;
    }
    input.PushPadButton(kPad, button, true);
    Step();
    input.PushPadButton(kPad, button, false);
    Step();
}

void HeadlessBackend::PushStick(PadButton direction) {
    Input& input = engine_->input();
    if (input.padCount() == 0) ConnectPad(kPad);
    const bool x = direction == PadButton::DpadLeft || direction == PadButton::DpadRight;
    // Left and up push the axis to -1, right and down to 1.
    const float value = direction == PadButton::DpadLeft || direction == PadButton::DpadUp ? -1.f : 1.f;
    const PadAxis axis = x ? PadAxis::LeftX : PadAxis::LeftY;
    input.PushPadAxis(kPad, axis, value);
    Step();
    input.PushPadAxis(kPad, axis, 0.f);
    Step();
}

void HeadlessBackend::Wheel(Vec2 steps, Vec2 screen) {
    // The move goes first so that the wheel steps arrive with the mouse already at `screen`; it is
    // sent as a mouse event whatever touch_ says.
    engine_->input().PushPointer(PointerEvent{PointerPhase::Move, screen, 0, false});
    engine_->input().PushWheel(steps);
    Step();
}

void HeadlessBackend::SetFocus(bool focused) {
    // ReleaseAll runs before the engine is told that focus has gone; gaining focus skips it.
    if (!focused) engine_->input().ReleaseAll();
    engine_->SetFocus(focused);
}

RecordingAudioBackend* HeadlessBackend::audio() { return engine_->audio().recording(); }

}  // namespace eng
