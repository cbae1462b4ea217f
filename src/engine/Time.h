// Game time: advanced frame by frame by the engine, standing still while the app is in the
// background. Everything timed in the game is measured in these seconds.
#pragma once

#include <cstdint>

namespace eng {

struct Time {
    double time = 0.0;           // seconds of game time since the engine started
    float deltaTime = 0.f;       // seconds of the current frame
    uint64_t frameCount = 0;     // frames stepped so far
    double unscaledTime = 0.0;   // seconds stepped including time spent in the background
};

}  // namespace eng
