// A device that can give a short vibration. A backend implements it when its hardware can
// (the SDL front end: a rumbling game controller or haptic device); the game reaches it
// through its haptic facade.
#pragma once

namespace eng {

class HapticDevice {
public:
    virtual ~HapticDevice() = default;
    // One short vibration. `kind` and `milliseconds` describe it as the game's haptic
    // plugin does (the game uses kind 3, 210 ms); a device may approximate both.
    virtual void Haptic(int kind, int milliseconds) = 0;
};

}  // namespace eng
