// Pointer, keyboard, gamepad and mouse-wheel input, fed by a backend and read by the game
// once per frame.
//
// One touch: the first finger down is tracked until it lifts; other fingers are ignored
// (multi-touch is off). A touch also drives mouse button 0 and the mouse position, so code
// that reads the mouse works on touch screens; code that reads touches first and falls back
// to the mouse when there is none handles each physical pointer once. Real mouse events only
// drive the mouse, so a backend drops the mouse events its platform makes up from touches.
// Screen positions are in pixels from the top-left corner.
//
// Events pushed between frames are applied at BeginFrame, in order. A frame shows at most one
// press or release per pointer or key: when a press and its release (or a release and a new
// press, or a press and a drag) arrive in the same frame, the later events wait for the next
// frame, so a quick tap is seen as Began on one frame and Ended on the next. EndFrame clears
// the per-frame flags (button and key down/up, the frame's pointer events).
//
// Keys and gamepad buttons also give a list of the frame's presses, in order, including the
// repeats of a held key (the platform's auto-repeat) and of a held direction on a gamepad
// (the input module repeats the D-pad and the left stick itself). Menus and keyboard play read
// that list; a consumer that acts on a press can mark it used so that later readers skip it.
// Gamepads are counted together: a button is held while any connected pad holds it. The left
// stick acts as the D-pad once it is pushed past half way.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace eng {

class Engine;

enum class PointerPhase { Down, Move, Up, Cancel };

// One raw event from the backend. For a touch, `id` is the finger; for the mouse it is the
// button (0 primary, 1 right, 2 middle; ignored for Move).
struct PointerEvent {
    PointerPhase phase = PointerPhase::Down;
    Vec2 position;
    int64_t id = 0;
    bool isTouch = false;
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = -1;  // 0 for the tracked touch
    Vec2 position;
    Vec2 deltaPosition;  // since the previous frame; zero on Began
    TouchPhase phase = TouchPhase::Canceled;
};

enum class KeyCode : uint8_t {
    None,
    Escape,
    Back,  // the Android back button
    Enter,
    Space,
    Backspace,
    Tab,
    Up,
    Down,
    Left,
    Right,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Shift,  // either shift key
    PageUp,
    PageDown,
    Home,
    End,
    Count
};

// Gamepad buttons, named by position as on the common layout (A is the bottom face button).
enum class PadButton : uint8_t {
    A, B, X, Y,
    Back, Start,
    LeftShoulder, RightShoulder,
    DpadUp, DpadDown, DpadLeft, DpadRight,
    LeftTrigger, RightTrigger,  // the analogue triggers, pressed as buttons past half travel
    Count
};

// The left stick's two axes (-1 to 1) and the triggers (0 to 1).
enum class PadAxis : uint8_t { LeftX, LeftY, LeftTrigger, RightTrigger, Count };

// One press of the frame: a key or a gamepad button going down, or a repeat while held.
struct ButtonPress {
    enum class Device : uint8_t { Keyboard, Gamepad };
    Device device = Device::Keyboard;
    KeyCode key = KeyCode::None;           // Keyboard
    PadButton pad = PadButton::Count;      // Gamepad
    bool repeat = false;                   // an auto-repeat of a held key or direction
    bool shift = false;                    // Keyboard: a shift key was held
    bool used = false;                     // a reader has acted on it

    bool Is(KeyCode k) const { return device == Device::Keyboard && key == k; }
    bool Is(PadButton b) const { return device == Device::Gamepad && pad == b; }
};

class Input {
public:
    static constexpr int kMouseButtons = 3;

    explicit Input(Engine& engine);

    // Backend side.
    void PushPointer(const PointerEvent& event);
    // A key going down or up; `repeat` marks the platform's auto-repeat of a held key.
    void PushKey(KeyCode key, bool down, bool repeat = false);
    // Gamepads by the backend's id: connecting, leaving (its held buttons are let go),
    // buttons, and the left stick's axes from -1 to 1 (y grows downward).
    void PadConnected(int pad);
    void PadDisconnected(int pad);
    void PushPadButton(int pad, PadButton button, bool down);
    void PushPadAxis(int pad, PadAxis axis, float value);
    // Mouse-wheel steps: y > 0 scrolls up (away from the user), x > 0 to the right.
    void PushWheel(Vec2 steps);
    // Ends every held pointer (focus lost, window closed): the touch is cancelled and held
    // mouse buttons are released on the next frame.
    void ReleaseAll();

    // Engine side: start and end of each frame.
    void BeginFrame();
    void EndFrame();

    // Touches (at most one).
    int touchCount() const { return touchActive_ ? 1 : 0; }
    // The touch at `index`; an out-of-range index gives a Touch with fingerId -1, phase Canceled.
    Touch GetTouch(int index) const;

    // Mouse (or the touch that drives it).
    bool GetMouseButtonDown(int button) const;  // pressed this frame
    bool GetMouseButton(int button) const;      // held
    bool GetMouseButtonUp(int button) const;    // released this frame
    Vec2 mousePosition() const { return mousePosition_; }

    // Keyboard.
    bool GetKeyDown(KeyCode key) const;
    bool GetKey(KeyCode key) const;
    bool GetKeyUp(KeyCode key) const;

    // Gamepads (all connected pads together).
    int padCount() const { return static_cast<int>(pads_.size()); }
    bool GetPadButtonDown(PadButton button) const;
    bool GetPadButton(PadButton button) const;
    bool GetPadButtonUp(PadButton button) const;

    // The frame's presses of keys and pad buttons, repeats included, in order.
    std::vector<ButtonPress>& FramePresses() { return framePresses_; }
    const std::vector<ButtonPress>& FramePresses() const { return framePresses_; }
    // Wheel steps of this frame (the mouse position says where).
    Vec2 wheel() const { return wheel_; }
    // Marks the wheel as handled for this frame.
    void UseWheel() { wheel_ = {}; }

    // Repeat timing of a held gamepad direction, in seconds.
    static constexpr float kPadRepeatDelay = 0.4f;
    static constexpr float kPadRepeatInterval = 0.12f;
    // Stick (or trigger) travel that presses a direction (a trigger), and the travel below
    // which it lets go.
    static constexpr float kStickPress = 0.5f;
    static constexpr float kStickRelease = 0.3f;

    // For the UI router: the raw events applied this frame, in order (ignored fingers and
    // stray events left out), and whether the current pointer belongs to the UI. The flag
    // stays as set until changed, and clears itself at the end of the frame in which the
    // pointer is released, so the whole press-drag-release reads as UI.
    const std::vector<PointerEvent>& FramePointerEvents() const { return frameEvents_; }
    void SetPointerOverUI(bool over) { pointerOverUI_ = over; }
    bool IsPointerOverUI() const { return pointerOverUI_; }

private:
    enum class Apply { Applied, Dropped, Wait };
    Apply ApplyTouch(const PointerEvent& e);
    Apply ApplyMouse(const PointerEvent& e);
    bool ValidButton(int button) const { return button >= 0 && button < kMouseButtons; }
    static size_t KeyIndex(KeyCode key) { return static_cast<size_t>(key); }
    static size_t PadIndex(PadButton b) { return static_cast<size_t>(b); }
    static constexpr size_t kPadButtons = static_cast<size_t>(PadButton::Count);

    struct KeyEvent {
        KeyCode key = KeyCode::None;
        bool down = false;
        bool repeat = false;
    };
    // PadButton::Count as the button: the pad itself leaves.
    struct PadEvent {
        int pad = 0;
        PadButton button = PadButton::A;
        bool down = false;
        bool stick = false;  // a direction of the left stick
    };
    struct Pad {
        int id = 0;
        std::array<bool, kPadButtons> held{};         // applied: the buttons themselves
        std::array<bool, kPadButtons> stick{};        // applied: directions the stick holds
        std::array<bool, kPadButtons> stickPushed{};  // the stick as last pushed (pending)
        bool leaving = false;
    };
    Pad* FindPad(int id);
    bool AnyPadHolds(PadButton button) const;
    void ApplyPadEvents();
    void RepeatPadDirections();

    [[maybe_unused]] Engine& engine_;
    std::vector<PointerEvent> pending_;
    std::vector<PointerEvent> frameEvents_;

    // The tracked touch.
    bool touchActive_ = false;
    int64_t touchId_ = 0;
    Touch touch_;
    bool touchEdge_ = false;   // began or ended this frame
    bool touchMoved_ = false;  // moved this frame

    // Mouse buttons.
    std::array<bool, kMouseButtons> held_{};
    std::array<bool, kMouseButtons> pressed_{};
    std::array<bool, kMouseButtons> released_{};
    Vec2 mousePosition_;
    bool mouseEdge_ = false;
    bool mouseDragged_ = false;  // moved with a button held this frame

    bool pointerOverUI_ = false;

    // Keyboard.
    static constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);
    std::vector<KeyEvent> pendingKeys_;
    std::array<bool, kKeys> keyHeld_{};
    std::array<bool, kKeys> keyPressed_{};
    std::array<bool, kKeys> keyReleased_{};

    // Gamepads.
    std::vector<Pad> pads_;
    std::vector<PadEvent> pendingPad_;
    std::array<bool, kPadButtons> padHeld_{};
    std::array<bool, kPadButtons> padPressed_{};
    std::array<bool, kPadButtons> padReleased_{};
    std::array<float, kPadButtons> padRepeatAt_{};  // hold time of the next repeat
    std::array<float, kPadButtons> padHeldFor_{};

    std::vector<ButtonPress> framePresses_;
    Vec2 pendingWheel_;
    Vec2 wheel_;
};

}  // namespace eng
