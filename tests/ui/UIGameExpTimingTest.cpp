// The feature flight the session and the rules time with the HUD lasts as long as the
// experience bar's flight does.
#include <gtest/gtest.h>

#include "game/GameManager.h"
#include "game/GameRules.h"
#include "ui/UIGameExp.h"

namespace tenfold {
namespace {

TEST(UIGameExpTimingTest, TheRulesFeatureFlightIsTheBarsFlight) {
    EXPECT_FLOAT_EQ(GameRules::HUD_FEATURE_FLIGHT, UIGameExp::TRIGGING_TIME + UIGameExp::PUTTING_TIME);
    EXPECT_FLOAT_EQ(GameManager::HUD_FEATURE_FLIGHT, UIGameExp::TRIGGING_TIME + UIGameExp::PUTTING_TIME);
}

}  // namespace
}  // namespace tenfold
