/*
 * Checks the easing curves as plain functions from time to progress, with no engine and no state
 * shared between tests. One table of curves feeds the checks that hold for each entry, namely the
 * end values and the round trip through names. The other tests pin exact values in mid-curve and
 * the overall shapes, such as bounces, overshoot and steady growth.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/Ease.h"

namespace {

using eng::Ease;
using eng::Evaluate;

// Kept by hand: a new curve is not covered by the loops below until it is added here.
constexpr Ease kAll[] = {
    Ease::Linear,    Ease::InQuad,   Ease::OutQuad,   Ease::InOutQuad,   Ease::InCubic,  Ease::OutCubic,
    Ease::InOutCubic, Ease::InExpo,  Ease::OutExpo,   Ease::InOutExpo,   Ease::InBounce, Ease::OutBounce,
    Ease::InOutBounce, Ease::InBack, Ease::OutBack,   Ease::InOutBack,   Ease::OutElastic, Ease::InSine,
    Ease::OutSine,   Ease::InOutSine,
};

TEST(EaseTest, EveryCurveStartsAtZeroEndsAtOneAndClampsTime) {
    for (Ease e : kAll) {
        SCOPED_TRACE(std::string(eng::EaseName(e)));
        // Exact equality is on purpose, so that a finished ease lands on its target. A bare 2^(10t
        // - 10), which fits the InExpo value tested below, would give 1/1024 at t = 0, not 0.
        EXPECT_EQ(Evaluate(e, 0.f), 0.f);
        EXPECT_EQ(Evaluate(e, 1.f), 1.f);
        EXPECT_EQ(Evaluate(e, -0.5f), 0.f);
        EXPECT_EQ(Evaluate(e, 2.f), 1.f);
        // Continuous near the ends: no jump at t = 0 or t = 1.
        EXPECT_NEAR(Evaluate(e, 1e-4f), 0.f, 0.02f);
        EXPECT_NEAR(Evaluate(e, 1.f - 1e-4f), 1.f, 0.02f);
    }
}

TEST(EaseTest, KnownValues) {
    // The values follow from the formulas: OutQuad at 0.5 is 1 - 0.5^2 = 0.75, InOutCubic at 0.25
    // is 4 * 0.25^3 = 0.0625, and OutExpo at 0.5 is 1 - 2^-5. In-out curves pass through 0.5 at
    // half time.
    struct Case {
        Ease ease;
        float t;
        float expected;
    } cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.5f, 0.5f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::OutExpo, 0.5f, 1.f - 1.f / 32.f},
        {Ease::InExpo, 0.5f, 1.f / 32.f},
        {Ease::InOutExpo, 0.5f, 0.5f},
        {Ease::OutBounce, 1.f / 2.75f, 1.f},  // the first landing touches the end value
        {Ease::OutSine, 0.5f, 0.70710678f},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InOutBounce, 0.5f, 0.5f},
        {Ease::InOutBack, 0.5f, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(eng::EaseName(c.ease)) + " at " + std::to_string(c.t));
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST(EaseTest, CurveShapes) {
    // Out-bounce stays within [0, 1], lands on 1 four times and falls back in between.
    float lowestAfterFirstLanding = 1.f;
    for (int i = 0; i <= 1000; ++i) {
        const float t = i / 1000.f;
        const float v = Evaluate(Ease::OutBounce, t);
        EXPECT_GE(v, 0.f);
        EXPECT_LE(v, 1.f + 1e-6f);
        // The deepest dip after the first landing is the one right behind it, down to 0.75; later
        // bounces are shallower.
        if (t > 1.f / 2.75f) lowestAfterFirstLanding = std::min(lowestAfterFirstLanding, v);
        // InBounce is OutBounce turned around in both time and value.
        EXPECT_NEAR(Evaluate(Ease::InBounce, t), 1.f - Evaluate(Ease::OutBounce, 1.f - t), 1e-6f);
    }
    EXPECT_NEAR(lowestAfterFirstLanding, 0.75f, 1e-3f);

    // The back curves overshoot, the elastic one rings past the end, the others stay in range
    // and never go backwards.
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.f);
    // Callers have to cope with progress outside 0..1, here below 0 at the start.
    EXPECT_LT(Evaluate(Ease::InBack, 0.3f), 0.f);
    EXPECT_GT(Evaluate(Ease::OutElastic, 0.1f), 1.f);
    for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,
                   Ease::InOutCubic, Ease::InExpo, Ease::OutExpo, Ease::InOutExpo, Ease::InSine, Ease::OutSine,
                   Ease::InOutSine}) {
        // No separate range check is needed: a curve that starts at 0, ends at 1 and never drops
        // stays between them.
        float previous = 0.f;
        for (int i = 1; i <= 100; ++i) {
            const float v = Evaluate(e, i / 100.f);
            EXPECT_GE(v, previous - 1e-6f) << eng::EaseName(e);
            previous = v;
        }
    }
}

TEST(EaseTest, NamesRoundTrip) {
    for (Ease e : kAll) {
        Ease parsed = Ease::Linear;
        ASSERT_TRUE(eng::EaseFromName(eng::EaseName(e), parsed)) << eng::EaseName(e);
        EXPECT_EQ(parsed, e);
    }
    Ease untouched = Ease::OutBounce;
    // Names are matched with their case, and a failed lookup leaves the output argument alone.
    EXPECT_FALSE(eng::EaseFromName("outquad", untouched));
    EXPECT_FALSE(eng::EaseFromName("", untouched));
    EXPECT_EQ(untouched, Ease::OutBounce);
}

}  // namespace
