/*
 * Plays rumble pulses through a game controller or, failing that, another haptic device. The first
 * Haptic call searches with Find, which keeps at most one device open; later pulses reuse it, and
 * the destructor closes it.
 */
#include "platform/sdl/SdlHaptics.h"

#include <SDL.h>

#include <algorithm>

#include "engine/Log.h"

namespace eng {
namespace {

class SdlHaptics : public HapticDevice {
public:
    // Devices are closed before their subsystems shut down, and the subsystems are released only
    // if Find started them.
    ~SdlHaptics() override {
        if (haptic_) SDL_HapticClose(haptic_);
        if (controller_) SDL_GameControllerClose(controller_);
        if (initialised_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC);
    }

    void Haptic(int /*kind*/, int milliseconds) override {
        if (!looked_) Find();
        // Zero or negative lengths become 1 ms; without the clamp, -1 would turn into a huge
        // unsigned duration.
        const Uint32 length = static_cast<Uint32>(std::max(1, milliseconds));
        if (controller_) {
            SDL_GameControllerRumble(controller_, 0x8000, 0xC000, length);
        } else if (haptic_) {
            SDL_HapticRumblePlay(haptic_, 0.6f, length);
        }
    }

private:
    void Find() {
        // Set before anything can fail, so the search happens once and a device connected later is
        // not picked up.
        looked_ = true;
        initialised_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC) == 0;
        if (!initialised_) {
            log::Info(std::string("Haptics: SDL cannot look for devices: ") + SDL_GetError());
            return;
        }
        for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i) {
            if (!SDL_IsGameController(i)) continue;
            if (SDL_GameController* c = SDL_GameControllerOpen(i)) {
                if (SDL_GameControllerHasRumble(c)) {
                    controller_ = c;
                } else {
                    SDL_GameControllerClose(c);
                }
            }
        }
        // Opens devices only when no controller was kept. A device must also pass rumble
        // initialisation, which SDL requires before SDL_HapticRumblePlay.
        for (int i = 0; i < SDL_NumHaptics() && !controller_ && !haptic_; ++i) {
            SDL_Haptic* h = SDL_HapticOpen(i);
            if (!h) continue;
            if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
                haptic_ = h;
            } else {
                SDL_HapticClose(h);
            }
        }
        if (!controller_ && !haptic_) log::Info("Haptics: no device that can rumble; pulses are skipped");
    }

    bool looked_ = false;
    bool initialised_ = false;
    SDL_GameController* controller_ = nullptr;
    SDL_Haptic* haptic_ = nullptr;
};

}  // namespace

std::unique_ptr<HapticDevice> CreateSdlHaptics() { return std::make_unique<SdlHaptics>(); }

}  // namespace eng
