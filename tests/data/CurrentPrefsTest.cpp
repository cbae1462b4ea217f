/*
 * Checks that the calls without a store argument work on the running engine's preferences, for
 * plain settings and for SecurityPrefs alike.
 */
#include <gtest/gtest.h>

#include "data/CurrentPrefs.h"
#include "data/GameSettings.h"
#include "data/SecurityPrefs.h"
#include "engine/Engine.h"

namespace tenfold {
namespace {

TEST(CurrentPrefs, ConvenienceEntryPointsUseTheRunningEnginesStore) {
    eng::Engine engine;
    EXPECT_EQ(&CurrentPrefs(), &engine.prefs());

    GameSettings::SetHaptic(false);
    EXPECT_EQ(engine.prefs().FindInt("setting.haptic"), 0);
    EXPECT_FALSE(GameSettings::haptic());

    SecurityPrefs::Current().SetLong("reward.d.time", 638000000000000000LL);
    // A second object over the engine's store must read the value back, which shows where
    // Current() wrote it.
    SecurityPrefs direct(engine.prefs());
    EXPECT_EQ(direct.GetLong("reward.d.time", 0), 638000000000000000LL);
    EXPECT_TRUE(engine.prefs().HasKey(direct.StoredKey("reward.d.time")));
}

}  // namespace
}  // namespace tenfold
