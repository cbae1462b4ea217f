// The headless backend: the game with no window and no audio device, run frame by frame.
// Tests, the automation driver and the simulation drive it; time moves only when they step
// it, so a run is as fast as the machine and the same run after run for a fixed seed.
//
// Screen coordinates are pixels with the origin at the top-left corner, as in a window.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/Input.h"
#include "engine/Math.h"

namespace eng {

class Engine;
class RecordingAudioBackend;

struct HeadlessSettings {
    int screenWidth = 1080;
    int screenHeight = 2340;
    // Pointer events as a finger (true) or as the primary mouse button (false).
    bool touch = true;
};

class HeadlessBackend {
public:
    static constexpr float kFrameSeconds = 1.f / 60.f;
    using Settings = HeadlessSettings;

    // With an engine of its own.
    HeadlessBackend();
    explicit HeadlessBackend(Settings settings);
    // Driving an engine that lives elsewhere (it must outlive the backend).
    explicit HeadlessBackend(Engine& engine, Settings settings = {});
    ~HeadlessBackend();
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;

    Engine& engine() { return *engine_; }

    // Sets the screen in pixels for the platform services and the main camera.
    void SetScreenSize(int width, int height);
    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }

    // One frame of `dt` seconds.
    void Step(float dt = kFrameSeconds);
    // `seconds` of game time in frames of 1/60 s (the last one shorter).
    void Advance(double seconds);
    void StepFrames(int frames);
    // Frames stepped through this backend.
    uint64_t framesStepped() const { return frames_; }

    // Pointer input in screen pixels. Events reach the game at the start of the next frame.
    void PointerDown(Vec2 screen);
    void PointerMove(Vec2 screen);
    void PointerUp(Vec2 screen);
    void PointerCancel();
    // A press and release at one point, each followed by a frame.
    void Tap(Vec2 screen);
    // A press at `from`, moves to `to` over `seconds` of game time (one per frame), a
    // release at `to`, and a frame after it.
    void Drag(Vec2 from, Vec2 to, double seconds);

    // Keys: a press and release, each followed by a frame (with Shift held around it when
    // asked: Shift+Tab). Down and Up alone reach the game at the next frame.
    void PressKey(KeyCode key, bool shift = false);
    void KeyDown(KeyCode key, bool repeat = false);
    void KeyUp(KeyCode key);
    // A gamepad: plugged in (pad 0 unless told), a button pressed and released with a frame
    // after each, the left stick pushed all the way one way and let go again the same way.
    // PressPad plugs pad 0 in when no pad is.
    static constexpr int kPad = 0;
    void ConnectPad(int pad = kPad);
    void DisconnectPad(int pad = kPad);
    void PressPad(PadButton button);
    void PushStick(PadButton direction);
    // Mouse-wheel steps with the mouse at `screen`, followed by a frame.
    void Wheel(Vec2 steps, Vec2 screen);

    // The app going to the background (false) and coming back (true). Held pointers are
    // released when focus goes, as a window would.
    void SetFocus(bool focused);

    // What the game played; null if someone installed another audio backend.
    RecordingAudioBackend* audio();

private:
    void Init(Settings settings);
    void Push(PointerPhase phase, Vec2 screen);

    std::unique_ptr<Engine> owned_;
    Engine* engine_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    bool touch_ = true;
    Vec2 lastPointer_;
    uint64_t frames_ = 0;
};

}  // namespace eng
