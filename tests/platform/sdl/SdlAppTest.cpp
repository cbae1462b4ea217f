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
    for (const Case c : {Case{eng::SleepTimeout::NeverSleep, false}, Case{eng::SleepTimeout::SystemSetting, true},
                         Case{eng::SleepTimeout::NeverSleep, false}}) {
        engine.platform().SetSleepTimeout(c.timeout);
        app.PumpEvents();
        EXPECT_EQ(SDL_IsScreenSaverEnabled() == SDL_TRUE, c.saverEnabled);
    }
}

// The desktop matches the window to its launcher by the window's class: SDL 2 takes it from
// the environment when it makes the window, so opening puts the game's id there (unless the
// player chose another).
TEST(SdlAppTest, TheWindowClassIsTheDesktopEntrysId) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    struct Case {
        const char* before;  // the environment's value before opening, or null
        const char* after;
    };
    for (const Case c : {Case{nullptr, "io.github.tenfold.Tenfold"}, Case{"mine", "mine"}}) {
        SCOPED_TRACE(c.before ? c.before : "unset");
        for (const char* name : {"SDL_VIDEO_X11_WMCLASS", "SDL_VIDEO_WAYLAND_WMCLASS"}) {
            if (c.before) {
                setenv(name, c.before, 1);
            } else {
                unsetenv(name);
            }
        }
        eng::Engine engine;
        eng::SdlApp::Settings settings;
        settings.offscreen = true;
        settings.audio = false;
        settings.width = 90;
        settings.height = 195;
        EXPECT_EQ(settings.appId, "io.github.tenfold.Tenfold");
        eng::SdlApp app(engine, settings);
        if (!app.Open()) GTEST_SKIP() << "no offscreen window";
        for (const char* name : {"SDL_VIDEO_X11_WMCLASS", "SDL_VIDEO_WAYLAND_WMCLASS"}) {
            const char* value = std::getenv(name);
            EXPECT_STREQ(value ? value : "<unset>", c.after) << name;
        }
    }
    unsetenv("SDL_VIDEO_X11_WMCLASS");
    unsetenv("SDL_VIDEO_WAYLAND_WMCLASS");
}

}  // namespace
