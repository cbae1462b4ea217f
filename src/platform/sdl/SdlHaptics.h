// Vibration through SDL: the first game controller that can rumble, else the first haptic
// device with rumble support. Devices are looked for at the first pulse; with none, pulses
// do nothing (and the first one says so in the log). In the browser: navigator.vibrate.
#pragma once

#include <memory>

#include "engine/Haptics.h"

namespace eng {

std::unique_ptr<HapticDevice> CreateSdlHaptics();

}  // namespace eng
