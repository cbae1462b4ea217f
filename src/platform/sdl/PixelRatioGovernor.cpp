/*
 * Collects frame times until a window is full, takes their median and, when that is slower than
 * the aim, moves the ratio down one rung and skips frames while the new size settles.
 */
#include "platform/sdl/PixelRatioGovernor.h"

#include <algorithm>
#include <array>

namespace eng {

namespace {

constexpr std::array<double, 3> kRungs{2.0, 1.5, 1.0};
// Ratios this close count as the same rung.
constexpr double kSame = 0.01;

}  // namespace

PixelRatioGovernor::PixelRatioGovernor(double deviceRatio, Settings settings)
    : settings_(settings), device_(std::max(deviceRatio, 0.1)), ratio_(device_) {
    samples_.reserve(settings_.window);
}

double PixelRatioGovernor::NextRung() const {
    for (const double rung : kRungs) {
        // From a ratio of 1.5 the test is rung < 1.49, so 1.5 itself is passed over and 1 is
        // chosen.
        if (rung < ratio_ - kSame && rung >= settings_.floor - kSame) return rung;
    }
    return 0.0;
}

bool PixelRatioGovernor::OnFrame(double seconds) {
    if (settling_ > 0) {
        --settling_;
        return false;
    }
    if (seconds <= 0.0) return false;
    samples_.push_back(seconds);
    if (samples_.size() < settings_.window) return false;
    const auto middle = samples_.begin() + static_cast<std::ptrdiff_t>(samples_.size() / 2);
    // Puts only the middle value in its place; the shuffled samples are dropped right after.
    std::nth_element(samples_.begin(), middle, samples_.end());
    lastMedian_ = *middle;
    samples_.clear();
    const double next = NextRung();
    if (lastMedian_ <= settings_.slowFrame || next <= 0.0) return false;
    ratio_ = next;
    settling_ = settings_.settleFrames;
    return true;
}

}  // namespace eng
