/*
 * Keeps the open controllers in a list keyed by SDL instance id and feeds their state to the
 * engine's input. Device events and the scan in OpenAll share one way to open a pad, so the handle
 * list and the pads reported to the input module stay in step. Button and axis events are
 * translated and pushed under the id that was reported at connection.
 */
#include "platform/sdl/SdlGamepads.h"

#include <algorithm>
#include <string>

#include "engine/Log.h"

namespace eng {

// Closes the handles still open, without reporting those pads as disconnected.
SdlGamepads::~SdlGamepads() {
    for (auto& [id, controller] : open_) SDL_GameControllerClose(controller);
}

// Count doubles as the answer for buttons with no engine counterpart, such as the guide button or
// the stick clicks; Handle drops those.
PadButton SdlGamepads::MapButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
        case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DpadRight;
        default: return PadButton::Count;
    }
}

void SdlGamepads::OpenAll() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_IsGameController(i)) Open(i);
    }
}

void SdlGamepads::Open(int deviceIndex) {
    // Device indices shift as pads come and go, so the lasting instance id is the key. It is
    // negative when the index is not valid.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (id < 0) return;
    // A pad can arrive both from OpenAll and from an added event; the second time it is ignored,
    // so it is neither opened nor reported twice.
    if (std::any_of(open_.begin(), open_.end(), [id](const auto& p) { return p.first == id; })) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        log::Warning(std::string("gamepad: cannot open controller: ") + SDL_GetError());
        return;
    }
    open_.emplace_back(id, controller);
    input_.PadConnected(static_cast<int>(id));
    const char* name = SDL_GameControllerName(controller);
    log::Info(std::string("gamepad: connected ") + (name ? name : "(unnamed)"));
}

void SdlGamepads::Close(SDL_JoystickID id) {
    const auto it = std::find_if(open_.begin(), open_.end(), [id](const auto& p) { return p.first == id; });
    // A pad that never opened was never reported as connected, so its removal is not reported
    // either.
    if (it == open_.end()) return;
    SDL_GameControllerClose(it->second);
    open_.erase(it);
    input_.PadDisconnected(static_cast<int>(id));
    log::Info("gamepad: disconnected");
}

bool SdlGamepads::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            Open(e.cdevice.which);  // a device index here
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            Close(e.cdevice.which);  // an instance id here
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const PadButton button = MapButton(e.cbutton.button);
            if (button != PadButton::Count) {
                input_.PushPadButton(static_cast<int>(e.cbutton.which), button, e.type == SDL_CONTROLLERBUTTONDOWN);
            }
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            // SDL's range is -32768 to 32767, so without the clamp the lowest value would give
            // slightly less than -1. 16384 becomes about 0.5.
            const float value = std::clamp(static_cast<float>(e.caxis.value) / 32767.f, -1.f, 1.f);
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                input_.PushPadAxis(static_cast<int>(e.caxis.which), PadAxis::LeftX, value);
            } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                input_.PushPadAxis(static_cast<int>(e.caxis.which), PadAxis::LeftY, value);
            } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT) {
                input_.PushPadAxis(static_cast<int>(e.caxis.which), PadAxis::LeftTrigger, value);
            } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
                input_.PushPadAxis(static_cast<int>(e.caxis.which), PadAxis::RightTrigger, value);
            }
            return true;
        }
        default:
            return false;
    }
}

}  // namespace eng
