// When the window steps and draws: a still picture is not drawn again and the steps slow to
// the idle beat, input brings the next step forward at once, animations with an end run at
// the display's rate and ambient motion alone at 30 frames a second.
#include "platform/sdl/FramePacer.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kAmbient = 1.0 / 30.0;
constexpr double kIdle = 0.1;

// Steps the pacer as the window does: each step runs when it is due, with the picture that
// `picture(step)` gives; returns the number of frames drawn within `seconds`.
template <typename Picture>
int Play(FramePacer& pacer, double& now, double seconds, Picture picture, bool animating = false) {
    int drawn = 0;
    const double end = now + seconds;
    int step = 0;
    while (pacer.nextStep() < end) {
        now = std::max(now, pacer.nextStep());
        if (pacer.AfterStep(now, picture(step++), animating)) ++drawn;
    }
    now = end;
    return drawn;
}

TEST(FramePacerTest, StillPictureIsDrawnOnceAndStepsSlowToTheIdleBeat) {
    FramePacer pacer;
    double now = 10.0;
    EXPECT_TRUE(pacer.AfterStep(now, 7, false));   // the first frame is always drawn
    EXPECT_FALSE(pacer.AfterStep(now + kAmbient, 7, false));
    EXPECT_EQ(Play(pacer, now, 5.0, [](int) { return uint64_t{7}; }), 0);
    // Settled: one step per idle interval.
    const double before = pacer.nextStep();
    pacer.AfterStep(before, 7, false);
    EXPECT_NEAR(pacer.nextStep() - before, kIdle, 1e-9);
}

TEST(FramePacerTest, InputBringsTheNextStepForwardAndHoldsTheFullRate) {
    FramePacer pacer;
    double now = 0.0;
    pacer.AfterStep(now, 1, false);
    Play(pacer, now, 2.0, [](int) { return uint64_t{1}; });
    ASSERT_GT(pacer.nextStep() - now, kFrame);  // idle: the next step is a while off

    pacer.OnInput(now);
    EXPECT_LE(pacer.nextStep(), now + kFrame + 1e-9);
    EXPECT_TRUE(pacer.interacting(now + 0.5));
    EXPECT_FALSE(pacer.interacting(now + 1.5));
    // A picture that changes every step while the player acts: one frame per display frame.
    uint64_t signature = 100;
    EXPECT_NEAR(Play(pacer, now, 0.5, [&](int) { return ++signature; }), 30, 1);
}

TEST(FramePacerTest, FrameRatesOfEachKindOfMotion) {
    struct Case {
        const char* name;
        bool animating;
        int expectedPerSecond;
    };
    for (const Case& c : {Case{"animation with an end", true, 60}, Case{"ambient motion only", false, 30}}) {
        SCOPED_TRACE(c.name);
        FramePacer pacer;
        double now = 3.0;
        uint64_t signature = 0;
        EXPECT_NEAR(Play(pacer, now, 2.0, [&](int) { return ++signature; }, c.animating), 2 * c.expectedPerSecond, 2);
    }
}

TEST(FramePacerTest, InvalidatedPictureIsDrawnEvenWhenUnchanged) {
    FramePacer pacer;
    EXPECT_TRUE(pacer.AfterStep(1.0, 5, false));
    EXPECT_FALSE(pacer.AfterStep(1.1, 5, false));
    pacer.Invalidate();
    EXPECT_TRUE(pacer.AfterStep(1.2, 5, false));
    EXPECT_FALSE(pacer.AfterStep(1.3, 5, false));
}

TEST(FramePacerTest, LateStepsRunAtOnceWithoutCatchingUp) {
    FramePacer pacer;
    uint64_t signature = 0;
    pacer.AfterStep(0.0, ++signature, true);
    // A step that took half a second: the next one is due now, not thirty frames in a row.
    pacer.AfterStep(0.5, ++signature, true);
    EXPECT_DOUBLE_EQ(pacer.nextStep(), 0.5);
    pacer.AfterStep(0.5, ++signature, true);
    EXPECT_NEAR(pacer.nextStep(), 0.5 + kFrame, 1e-9);
}

TEST(FramePacerTest, SlowerDisplayLowersTheFullRate) {
    FramePacer pacer;
    pacer.SetFramePeriod(1.0 / 24.0);
    EXPECT_DOUBLE_EQ(pacer.rates().frame, 1.0 / 24.0);
    EXPECT_GE(pacer.rates().ambient, pacer.rates().frame);  // ambient never faster than the display
    double now = 0.0;
    uint64_t signature = 0;
    EXPECT_NEAR(Play(pacer, now, 1.0, [&](int) { return ++signature; }, true), 24, 1);
}

}  // namespace
}  // namespace eng
