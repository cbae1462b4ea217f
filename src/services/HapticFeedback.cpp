/*
 * Counts each requested pulse and passes it to the shared device, putting a silent one in place
 * when none is installed.
 */
#include "services/HapticFeedback.h"

#include "engine/Log.h"

namespace tenfold {
namespace {

// No vibration here: logs the first request and ignores the rest.
class SilentHapticDevice : public eng::HapticDevice {
public:
    void Haptic(int, int) override {
        if (logged_) return;
        logged_ = true;
        eng::log::Info("Haptic feedback: this device cannot vibrate; pulses are skipped");
    }

private:
    bool logged_ = false;
};

struct State {
    std::unique_ptr<eng::HapticDevice> device;
    int calls = 0;
};

State& Shared() {
    static State state;
    return state;
}

}  // namespace

eng::HapticDevice& HapticFeedback::Device() {
    // A reference to the shared slot, so the silent device created below is kept and its message
    // is logged once, not at every pulse.
    auto& device = Shared().device;
    if (!device) device = std::make_unique<SilentHapticDevice>();
    return *device;
}

void HapticFeedback::Haptic() {
    // Counted whichever device is in place, the silent one included.
    ++Shared().calls;
    Device().Haptic(HAPTIC_KIND, HAPTIC_MILLISECONDS);
}

void HapticFeedback::SetDevice(std::unique_ptr<eng::HapticDevice> device) {
    Shared().device = std::move(device);
    Shared().calls = 0;
}

int HapticFeedback::callCount() { return Shared().calls; }

}  // namespace tenfold
