/*
 * Checks that the sleep rule the game sets on the engine's platform reaches SDL's screen saver
 * switch. The app must be open first, and each new rule is followed by a PumpEvents call before
 * the switch is read.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "engine/Engine.h"
#include "engine/Platform.h"
#include "engine/Resources.h"
#include "platform/sdl/SdlApp.h"

namespace {

TEST(SdlAppTest, TheWindowFollowsTheGamesScreenSleepRule) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    eng::Engine engine;
    engine.resources().SetRoot(TENFOLD_TEST_ASSETS);
    eng::SdlApp::Settings settings;
    settings.offscreen = true;
    settings.audio = false;
    settings.width = 90;
    settings.height = 195;
    eng::SdlApp app(engine, settings);
    if (!app.Open()) GTEST_SKIP() << "no offscreen window";
    // Until the game says otherwise the system decides (SDL's own default holds it off).
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    struct Case {
        eng::SleepTimeout timeout;
        bool saverEnabled;
    };
    // Going to NeverSleep, back to the system setting and to NeverSleep again covers a change in
    // both directions, not just the first one.
    for (const Case c : {Case{eng::SleepTimeout::NeverSleep, false}, Case{eng::SleepTimeout::SystemSetting, true},
                         Case{eng::SleepTimeout::NeverSleep, false}}) {
        engine.platform().SetSleepTimeout(c.timeout);
        app.PumpEvents();
        EXPECT_EQ(SDL_IsScreenSaverEnabled() == SDL_TRUE, c.saverEnabled);
    }
}

}  // namespace
