#include "platform/sdl/FramePacer.h"

#include <algorithm>

namespace eng {

void FramePacer::SetFramePeriod(double seconds) {
    if (seconds > 0.0) rates_.frame = seconds;
    rates_.ambient = std::max(rates_.ambient, rates_.frame);
}

void FramePacer::OnInput(double now) {
    lastInput_ = now;
    hadInput_ = true;
    next_ = std::min(next_, std::max(now, lastStep_ + rates_.frame));
}

bool FramePacer::AfterStep(double now, uint64_t signature, bool animating) {
    const bool draw = invalid_ || signature != shown_;
    invalid_ = false;
    if (draw) {
        shown_ = signature;
        lastChange_ = now;
    }
    double period = rates_.idle;
    if (animating || interacting(now)) {
        period = rates_.frame;
    } else if (draw || now - lastChange_ < rates_.settle) {
        period = rates_.ambient;
    }
    // Deadlines follow each other at the period, so frames keep an even beat whatever the
    // step itself cost; a step that is late runs at once, and a stall is not caught up.
    const double base = stepped_ ? next_ : now;
    next_ = std::max(base + period, now);
    stepped_ = true;
    lastStep_ = now;
    return draw;
}

}  // namespace eng
