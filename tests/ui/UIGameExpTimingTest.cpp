// The rules' feature flight with the HUD lasts as long as the experience bar's flight does.
#include <gtest/gtest.h>

#include "game/GameRules.h"
#include "ui/UIGameExp.h"

namespace tenfold {
namespace {

TEST(UIGameExpTimingTest, TheRulesFeatureFlightIsTheBarsFlight) {
    EXPECT_FLOAT_EQ(GameRules::HUD_FEATURE_FLIGHT, UIGameExp::TRIGGING_TIME + UIGameExp::PUTTING_TIME);
}

}  // namespace
}  // namespace tenfold
