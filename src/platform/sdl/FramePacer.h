// Decides when the window steps the game and when it draws, so that a still screen costs
// next to nothing and a moving one at most one frame per display refresh.
//
// Every step ends with the picture's signature (a hash of the frame's draw list). A frame is
// drawn only when that signature changed, or when the window lost its picture (exposed,
// resized). The next step is due:
//  - one display frame later while the player interacts (an input in the last second) or an
//    animation with an end runs (a tween that does not loop forever, a burst of particles);
//  - one ambient frame later (30 a second) while only ambient motion changes the picture
//    (a rocking title, a pulsing button);
//  - an idle interval later once the picture has stood still for a moment: the game still
//    steps, ten times a second, so timers and countdowns keep running and motion that starts
//    by itself is seen within a tenth of a second; any input brings the next step forward.
//
// Times are seconds on one monotonic clock; the class reads no clock itself.
#pragma once

#include <cstdint>

namespace eng {

struct FramePacerRates {
    double frame = 1.0 / 60.0;     // seconds of one display frame
    double ambient = 1.0 / 30.0;   // seconds between frames of ambient motion
    double idle = 0.1;             // seconds between steps of a still screen
    double settle = 0.25;          // a picture unchanged this long counts as still
    double interaction = 1.0;      // full rate this long after an input
};

class FramePacer {
public:
    using Rates = FramePacerRates;

    explicit FramePacer(Rates rates = {}) : rates_(rates) {}

    const Rates& rates() const { return rates_; }
    // The display's refresh changed (another monitor, another mode).
    void SetFramePeriod(double seconds);

    // An input arrived at `now`: the next step comes no later than one frame after the last.
    void OnInput(double now);
    // The window lost its picture: the next step draws whatever its signature.
    void Invalidate() { invalid_ = true; }

    // The step at `now` ended with `signature`; `animating` when something with an end is
    // moving. Returns whether to draw this frame, and plans the next step.
    bool AfterStep(double now, uint64_t signature, bool animating);

    // When the next step is due.
    double nextStep() const { return next_; }
    // Whether `now` is still inside the full-rate time after the last input.
    bool interacting(double now) const { return hadInput_ && now - lastInput_ < rates_.interaction; }

private:
    Rates rates_;
    double next_ = 0.0;
    double lastStep_ = 0.0;
    double lastChange_ = 0.0;
    double lastInput_ = 0.0;
    uint64_t shown_ = 0;
    bool hadInput_ = false;
    bool stepped_ = false;
    bool invalid_ = true;  // nothing shown yet
};

}  // namespace eng
