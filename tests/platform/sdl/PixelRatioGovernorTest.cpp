// How the browser's canvas gives up pixels: it keeps the screen's ratio while frames keep up,
// steps down one rung per slow window (the screen's own, 2, 1.5, 1), waits for the new size
// to settle before measuring again, and never goes below CSS pixels or back up.
#include "platform/sdl/PixelRatioGovernor.h"

#include <gtest/gtest.h>

#include <vector>

namespace eng {
namespace {

constexpr double kFast = 1.0 / 60.0;
constexpr double kSlow = 1.0 / 12.0;

// Feeds `count` frames of `seconds` each; returns how many of them lowered the ratio.
int Feed(PixelRatioGovernor& governor, int count, double seconds) {
    int lowered = 0;
    for (int i = 0; i < count; ++i) lowered += governor.OnFrame(seconds) ? 1 : 0;
    return lowered;
}

TEST(PixelRatioGovernorTest, KeepsTheScreensRatioWhileFramesKeepUp) {
    PixelRatioGovernor governor(2.625);
    EXPECT_EQ(Feed(governor, 600, kFast), 0);
    EXPECT_DOUBLE_EQ(governor.ratio(), 2.625);
    EXPECT_NEAR(governor.lastMedian(), kFast, 1e-12);
    // A few slow frames among fast ones (a stall, a hiccup) are not the device's pace.
    for (int i = 0; i < 300; ++i) governor.OnFrame(i % 4 == 0 ? kSlow : kFast);
    EXPECT_DOUBLE_EQ(governor.ratio(), 2.625);
}

TEST(PixelRatioGovernorTest, StepsDownOneRungPerSlowWindowAndStopsAtCssPixels) {
    const PixelRatioGovernorSettings settings;
    PixelRatioGovernor governor(2.625, settings);
    std::vector<double> seen;
    for (int window = 0; window < 10; ++window) {
        if (Feed(governor, static_cast<int>(settings.window) + settings.settleFrames, kSlow) > 0) {
            seen.push_back(governor.ratio());
        }
    }
    EXPECT_EQ(seen, (std::vector<double>{2.0, 1.5, 1.0}));
    EXPECT_FALSE(governor.canStepDown());
    // Fast again: it stays where it is (a ratio that was too slow once would be again).
    Feed(governor, 600, kFast);
    EXPECT_DOUBLE_EQ(governor.ratio(), 1.0);
}

TEST(PixelRatioGovernorTest, WaitsForTheNewSizeToSettleBeforeMeasuringAgain) {
    const PixelRatioGovernorSettings settings;
    PixelRatioGovernor governor(3.0, settings);
    ASSERT_EQ(Feed(governor, static_cast<int>(settings.window), kSlow), 1);
    EXPECT_DOUBLE_EQ(governor.ratio(), 2.0);
    // The frames right after the change (new rasters, a new layout) do not count, however
    // slow: only a whole window measured after them does.
    EXPECT_EQ(Feed(governor, settings.settleFrames + static_cast<int>(settings.window) - 1, kSlow), 0);
    EXPECT_EQ(Feed(governor, 1, kSlow), 1);
    EXPECT_DOUBLE_EQ(governor.ratio(), 1.5);
}

TEST(PixelRatioGovernorTest, ScreensWithFewPixelsHaveNothingToGiveUp) {
    for (const double device : {1.0, 0.75}) {
        PixelRatioGovernor governor(device);
        EXPECT_FALSE(governor.canStepDown()) << device;
        EXPECT_EQ(Feed(governor, 300, kSlow), 0) << device;
        EXPECT_DOUBLE_EQ(governor.ratio(), device);
    }
    // A 1.25 screen can only go to 1.
    PixelRatioGovernor governor(1.25);
    Feed(governor, 300, kSlow);
    EXPECT_DOUBLE_EQ(governor.ratio(), 1.0);
}

}  // namespace
}  // namespace eng
