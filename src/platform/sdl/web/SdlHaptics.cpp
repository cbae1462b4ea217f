// Vibration in the browser: navigator.vibrate where the browser has it (phones, mostly);
// elsewhere pulses do nothing (and the first one says so in the log).
#include "platform/sdl/SdlHaptics.h"

#include <emscripten.h>

#include <algorithm>

#include "engine/Log.h"

namespace eng {
namespace {

EM_JS(int, tenfold_can_vibrate, (), { return typeof navigator !== "undefined" && "vibrate" in navigator ? 1 : 0; });

// False when the browser ignores the request (no user gesture yet, or vibration turned off).
EM_JS(int, tenfold_vibrate, (int milliseconds), {
    try {
        return navigator.vibrate(milliseconds) ? 1 : 0;
    } catch (e) {
        return 0;
    }
});

class BrowserHaptics : public HapticDevice {
public:
    void Haptic(int /*kind*/, int milliseconds) override {
        if (!looked_) {
            looked_ = true;
            available_ = tenfold_can_vibrate() != 0;
            if (!available_) log::Info("Haptics: this browser cannot vibrate; pulses are skipped");
        }
        if (available_) tenfold_vibrate(std::max(1, milliseconds));
    }

private:
    bool looked_ = false;
    bool available_ = false;
};

}  // namespace

std::unique_ptr<HapticDevice> CreateSdlHaptics() { return std::make_unique<BrowserHaptics>(); }

}  // namespace eng
