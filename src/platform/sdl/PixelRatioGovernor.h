// Chooses how many pixels the browser's canvas is drawn with. A page starts at the screen's
// own pixel ratio (as sharp as the screen can show); when the device cannot keep up with
// that, the frames show it: while the game draws frame after frame (an animation, a drag),
// the time from one drawn frame to the next animation frame, less the game's step and draw
// list in it, is the cost of that frame's drawing to the browser and its GPU. When the median of a window of such frames is slower than the aim,
// the ratio steps down one rung (the screen's own, then 2, 1.5 and 1: never fewer pixels than
// the page's CSS pixels) and measuring starts over once the new size has settled. It never
// steps back up within a visit: a ratio that was too slow once would be again.
//
// Frames that made textures (art rasterised, texts laid out) or followed a change of size
// are not fair measures of drawing and are not counted. Times are seconds; the class reads
// no clock itself.
#pragma once

#include <cstddef>
#include <vector>

namespace eng {

struct PixelRatioGovernorSettings {
    double slowFrame = 1.0 / 40.0;  // a window slower than this (median) steps down
    size_t window = 30;             // frames measured before deciding
    int settleFrames = 20;          // frames not counted after a change of ratio
    double floor = 1.0;             // the lowest ratio
};

class PixelRatioGovernor {
public:
    using Settings = PixelRatioGovernorSettings;

    explicit PixelRatioGovernor(double deviceRatio, Settings settings = {});

    // The ratio to draw at now.
    double ratio() const { return ratio_; }
    double deviceRatio() const { return device_; }
    // Whether a lower rung is left.
    bool canStepDown() const { return NextRung() > 0.0; }

    // A drawn frame took `seconds` to the next animation frame; returns true when this
    // lowered the ratio.
    bool OnFrame(double seconds);
    // The median of the last full window (0 before one was measured).
    double lastMedian() const { return lastMedian_; }

private:
    double NextRung() const;

    Settings settings_;
    double device_;
    double ratio_;
    std::vector<double> samples_;
    int settling_ = 0;
    double lastMedian_ = 0.0;
};

}  // namespace eng
