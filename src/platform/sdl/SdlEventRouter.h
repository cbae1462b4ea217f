// Turns SDL events into the engine's input and focus. Mouse and touch both become pointer
// events, each physical pointer once: the mouse events SDL makes up for a touch are skipped.
// Keys go to the input module with the platform's auto-repeat marked, the mouse wheel as
// wheel steps, game controllers (plugged in or out at any time) as gamepad input. Losing
// focus, or the window being hidden, sends the game to the background.
#pragma once

#include <SDL.h>

#include "engine/Input.h"
#include "platform/sdl/SdlGamepads.h"

namespace eng {

class Engine;
class ViewLayout;

class SdlEventRouter {
public:
    struct Result {
        bool quit = false;
        bool resized = false;
        bool toggleFullscreen = false;
    };

    SdlEventRouter(Engine& engine, const ViewLayout& layout);

    // Handles one event; what the window must do about it comes back.
    Result Handle(const SDL_Event& event);

    bool hidden() const { return hidden_; }
    bool focused() const { return focused_; }

    SdlGamepads& gamepads() { return gamepads_; }

    static KeyCode MapKey(SDL_Keycode key);
    // Lines a wheel event scrolls, up and right positive (a flipped wheel is turned back).
    static Vec2 WheelSteps(const SDL_MouseWheelEvent& wheel);

private:
    void SetFocus(bool focused);

    Engine& engine_;
    const ViewLayout& layout_;
    SdlGamepads gamepads_;
    bool hidden_ = false;
    bool focused_ = true;
};

}  // namespace eng
