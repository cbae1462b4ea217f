// The haptic pulse of the game: one short vibration per call, through the device the front
// end installs. Until one is installed (headless runs, machines without a rumble device)
// calls do nothing but say so once in the log. Whether to call at all is the caller's
// choice (the haptic switch of the settings).
#pragma once

#include <memory>

#include "engine/Haptics.h"

namespace tenfold {

class HapticFeedback {
public:
    // The two arguments of every pulse, as the haptic plugin takes them.
    static constexpr int HAPTIC_KIND = 3;
    static constexpr int HAPTIC_MILLISECONDS = 210;

    static void Haptic();
    // Installs the device (null: back to the silent default) and clears the count.
    static void SetDevice(std::unique_ptr<eng::HapticDevice> device);
    // Pulses asked for since the last SetDevice.
    static int callCount();

private:
    // The device, creating the silent default on first use.
    static eng::HapticDevice& Device();
};

}  // namespace tenfold
