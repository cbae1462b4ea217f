#include "cli/ScreenshotCommand.h"

#include <cstdlib>
#include <iostream>

#include "cli/Cli.h"
#include "cli/EngineSetup.h"
#include "cli/PlayCommand.h"
#include "cli/DriveMain.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "platform/sdl/RasterCache.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/ViewLayout.h"

namespace tenfold::cli {

bool RenderScreenshot(eng::Engine& engine, int width, int height, const std::filesystem::path& file,
                      std::string* error, int warmupFrames, const std::filesystem::path& rasterCacheDir) {
    eng::SdlApp::Settings settings;
    settings.rasterCacheDir = rasterCacheDir;
    settings.offscreen = true;
    settings.audio = false;
    settings.width = width;
    settings.height = height;
    eng::SdlApp app(engine, settings);
    if (!app.Open(error)) return false;
    // The first frames run Start (the camera fits itself to the screen) and first updates.
    for (int i = 0; i < warmupFrames; ++i) {
        app.PumpEvents();
        engine.Step(1.f / 60.f);
    }
    return app.SaveScreenshot(file, error);
}

int RunScreenshot(const Options& options) {
    const PlayArgs args = ParsePlayArgs(options.commandArgs, true);
    if (!args.error.empty()) {
        std::cerr << "tenfold: " << args.error << "\n";
        return kExitUsage;
    }
    if (options.screenshot.empty()) {
        std::cerr << "tenfold: --screenshot needs a file name\n";
        return kExitUsage;
    }
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "dummy", 1);

    eng::Engine engine;
    ConfigureEngine(options, engine);
    const int width = args.window ? args.window->width : eng::Camera::kDefaultWidth;
    const int height = args.window ? args.window->height : eng::Camera::kDefaultHeight;
    // The camera and UI lay out for the final size before the scene is built: the game's
    // part of the window (letterboxed on a wide one), so a drive script taps what is drawn.
    const eng::ViewRect game = eng::ViewLayout::FitGame(width, height);
    engine.camera().SetScreenSize(game.width, game.height);
    LoadGameScene(engine);
    std::string error;
    if (!args.drive.empty()) {
        // The script's answers go to standard error: standard output names the image.
        if (!RunDriveScriptFile(engine, args.drive, std::cerr, &error)) {
            std::cerr << "tenfold: " << error << "\n";
            return kExitFailure;
        }
    }
    if (!RenderScreenshot(engine, width, height, options.screenshot, &error, kScreenshotWarmupFrames,
                          eng::RasterCache::DefaultDir())) {
        std::cerr << "tenfold: " << error << "\n";
        return kExitFailure;
    }
    std::cout << options.screenshot.string() << "\n";
    return kExitOk;
}

void RegisterScreenshotCommand(CommandRegistry& registry) {
    registry.RegisterCommand(
        "screenshot", "draw the game offscreen and save one frame as a PNG image", RunScreenshot,
        {.synopsis = "--screenshot FILE",
         .details = "arguments:\n"
                    "  --window WxH      size of the image in pixels (default: 1080x2340)\n"
                    "  --drive SCRIPT    play an automation script before the frame is taken\n",
         .hidden = false});
}

}  // namespace tenfold::cli
