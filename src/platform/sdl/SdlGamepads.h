// The game controllers SDL knows, opened as they are plugged in and closed as they go, with
// their buttons and left stick turned into the engine's gamepad input. SDL's game controller
// layer maps every known pad onto one layout, so A is always the bottom face button.
#pragma once

#include <SDL.h>

#include <vector>

#include "engine/Input.h"

namespace eng {

class SdlGamepads {
public:
    explicit SdlGamepads(Input& input) : input_(input) {}
    ~SdlGamepads();
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;

    // Handles a controller event (added, removed, button, axis); false for any other event.
    bool Handle(const SDL_Event& event);
    // Opens every controller already plugged in that is not open yet (SDL also announces
    // those with an added event once its controller subsystem starts).
    void OpenAll();
    int openCount() const { return static_cast<int>(open_.size()); }

    static PadButton MapButton(Uint8 button);

private:
    void Open(int deviceIndex);
    void Close(SDL_JoystickID id);

    Input& input_;
    std::vector<std::pair<SDL_JoystickID, SDL_GameController*>> open_;
};

}  // namespace eng
