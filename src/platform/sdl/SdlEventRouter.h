// Turns SDL events into the engine's input and focus. Mouse and touch both become pointer
// events, each physical pointer once: the mouse events SDL makes up for a touch are skipped.
// Escape (and the Android back button) go to the input module, where the game opens its
// pause popup. Losing focus, or the window being hidden, sends the game to the background.
#pragma once

#include <SDL.h>

#include "engine/Input.h"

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

    SdlEventRouter(Engine& engine, const ViewLayout& layout) : engine_(engine), layout_(layout) {}

    // Handles one event; what the window must do about it comes back.
    Result Handle(const SDL_Event& event);

    bool hidden() const { return hidden_; }
    bool focused() const { return focused_; }

    static KeyCode MapKey(SDL_Keycode key);

private:
    void SetFocus(bool focused);

    Engine& engine_;
    const ViewLayout& layout_;
    bool hidden_ = false;
    bool focused_ = true;
};

}  // namespace eng
