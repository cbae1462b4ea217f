// Pointer and keyboard input, fed by a backend and read by the game once per frame.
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
    Count
};

class Input {
public:
    static constexpr int kMouseButtons = 3;

    explicit Input(Engine& engine);

    // Backend side.
    void PushPointer(const PointerEvent& event);
    void PushKey(KeyCode key, bool down);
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
    std::vector<std::pair<KeyCode, bool>> pendingKeys_;
    std::array<bool, kKeys> keyHeld_{};
    std::array<bool, kKeys> keyPressed_{};
    std::array<bool, kKeys> keyReleased_{};
};

}  // namespace eng
