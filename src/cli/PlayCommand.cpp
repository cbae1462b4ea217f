/*
 * Plays the game in a window and parses the options for that. RunPlay makes its checks before the
 * costly work: arguments, record file and display variables come first, then the engine and the
 * SDL window, and the first failure ends it with an exit status. Once the window is open it
 * installs the haptics and reminder hooks, loads the game scene and hands control to SdlApp::Run.
 * A native build gets control back when the window closes, while a browser build gives up
 * ownership of its objects beforehand. ParsePlayArgs prints nothing and returns faults as text, so
 * its callers decide how to report them.
 */
#include "cli/PlayCommand.h"

#include <charconv>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "app/AppMain.h"
#include "services/HapticFeedback.h"
#include "services/ReminderTimer.h"
#include "cli/Cli.h"
#include "cli/DriveMain.h"
#include "cli/EngineSetup.h"
#include "cli/GameRecorder.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "platform/sdl/RasterCache.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/SdlHaptics.h"

#ifdef __EMSCRIPTEN__
#include "cli/web/PageProbe.h"
#endif

namespace tenfold::cli {

namespace {

// Both bounds are inclusive, and the --window error text is built from them.
constexpr int kMinSide = 64;
constexpr int kMaxSide = 16384;

std::optional<int> ParseSide(std::string_view text) {
    // 16384 has five digits, so longer text is refused before parsing; that also rules out padded
    // forms such as 000064.
    if (text.empty() || text.size() > 5) return std::nullopt;
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end check refuses 1080px. A
    // minus sign does parse, and the range check below refuses the negative number.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value < kMinSide || value > kMaxSide) return std::nullopt;
    return value;
}

}  // namespace

std::string NoDisplayReason() {
#ifdef __EMSCRIPTEN__
    return {};  // the page is the display
#endif
    // A variable that is set but empty counts as not set.
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    // Looked at before the desktop variables, because a driver named here can work without either
    // of them.
    if (const char* driver = std::getenv("SDL_VIDEODRIVER"); driver && *driver) {
        const std::string_view name(driver);
        if (name == "dummy" || name == "offscreen") return "SDL_VIDEODRIVER=" + std::string(name);
        return {};  // a driver chosen on purpose (kmsdrm on a console, ...)
    }
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY")) return "neither DISPLAY nor WAYLAND_DISPLAY is set";
    return {};
}

std::optional<WindowSize> ParseWindowSize(std::string_view text) {
    // 1080x2340 splits at index 4 into 1080 and 2340. Only the first x splits: 100x200x300 leaves
    // 200x300 as the height, which ParseSide refuses, and 1080x leaves an empty height, refused as
    // well.
    const size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return std::nullopt;
    const auto w = ParseSide(text.substr(0, x));
    const auto h = ParseSide(text.substr(x + 1));
    if (!w || !h) return std::nullopt;
    return WindowSize{*w, *h};
}

// Stops at the first fault with `error` set. Options read before it stay filled in, so a caller
// must look at `error` first. A repeated option overwrites the earlier one.
PlayArgs ParsePlayArgs(const std::vector<std::string>& args, bool allowDrive) {
    PlayArgs result;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        // --window=1080x2340 becomes the name --window and the value 1080x2340. Only the first =
        // splits, so a value may contain more of them.
        if (const size_t eq = name.find('='); eq != std::string::npos && name.rfind("--", 0) == 0) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        // Uses up the next argument only when no value was attached with =. It advances the loop's
        // own index, so it may run once per option at most.
        const auto take = [&]() -> std::optional<std::string> {
            if (value) return value;
            if (i + 1 < args.size()) return args[++i];
            return std::nullopt;
        };
        // This option takes no value, so --fullscreen=1 falls through to the unknown argument
        // error.
        if (name == "--fullscreen" && !value) {
            result.fullscreen = true;
        } else if (name == "--window") {
            const auto text = take();
            const auto size = text ? ParseWindowSize(*text) : std::nullopt;
            if (!size) {
                result.error = "--window takes WIDTHxHEIGHT, each " + std::to_string(kMinSide) + " to " +
                               std::to_string(kMaxSide) + " (like 1080x2340), not '" + text.value_or("") + "'";
                return result;
            }
            result.window = size;
        } else if (name == "--drive" && allowDrive) {
            const auto text = take();
            if (!text || text->empty()) {
                result.error = "--drive needs a script file";
                return result;
            }
            result.drive = *text;
        } else {
            // Quotes args[i] and not `name`, which may have lost its value part. `take` has not
            // run on this path, so the index still points at the faulty argument.
            result.error = "unknown argument '" + args[i] + "'";
            return result;
        }
    }
    return result;
}

int RunPlay(const Options& options) {
    const PlayArgs args = ParsePlayArgs(options.commandArgs, false);
    if (!args.error.empty()) {
        std::cerr << "tenfold: " << args.error << "\n";
        return kExitUsage;
    }
    // Made before the engine, so that it outlives the games: they tell it their end as the
    // engine goes.
    std::unique_ptr<GameRecorder> recorder;
    if (!options.record.empty()) {
        // A refused record path ends the command before an engine or a window exists.
        if (GameRecorder::Refuses(options.record, std::cerr)) return kExitUsage;
        recorder = std::make_unique<GameRecorder>(options.record, options.seed, 1.f / AppMain::TARGET_FRAME_RATE);
    }
    if (const std::string problem = NoDisplayReason(); !problem.empty()) {
        std::cerr << "tenfold: no display to play on (" << problem
                  << "); use --screenshot FILE to draw offscreen, or drive or sim to play without a window\n";
        return kExitUsage;
    }

    // On the heap: in the browser the page's animation loop goes on running the game after
    // this function has left (SdlApp::Run does not return there), so the engine and the
    // window must outlive its stack.
    auto engine = std::make_unique<eng::Engine>();
    ConfigureEngine(options, *engine);
    eng::SdlApp::Settings settings;
    settings.fullscreen = args.fullscreen;
    // share/tenfold's neighbour: the icon installed for the desktop (linked in a build tree).
    if (const auto share = eng::Platform::ShareDir(); !share.empty()) {
        // With a share directory of /usr/share/tenfold this gives
        // /usr/share/icons/hicolor/scalable/apps/, followed by the application id and .svg.
        settings.icon = share.parent_path() / "icons" / "hicolor" / "scalable" / "apps" / (settings.appId + ".svg");
    }
    settings.rasterCacheDir = eng::RasterCache::DefaultDir();
    if (args.window) {
        settings.width = args.window->width;
        settings.height = args.window->height;
    }
    // Declared after the engine it is given: locals are destroyed in reverse order, so the window
    // goes first, then the engine, then the recorder.
    auto app = std::make_unique<eng::SdlApp>(*engine, settings);
    std::string error;
    if (!app->Open(&error)) {
        std::cerr << "tenfold: " << error << "\n";
        return kExitFailure;
    }
    // SDL falls back to drivers that show nothing; a window nobody sees cannot be played.
    if (const std::string driver = app->videoDriver(); driver == "offscreen" || driver == "dummy") {
        // NoDisplayReason reads only the environment, so a driver that SDL picked by itself can be
        // known only after Open.
        std::cerr << "tenfold: no display to play on (SDL chose its " << driver << " video driver)\n";
        return kExitUsage;
    }
    // Set before LoadGameScene, so that the device and the timer factory are in place when the
    // scene is loaded.
    HapticFeedback::SetDevice(eng::CreateSdlHaptics());
#ifndef __EMSCRIPTEN__
    // In a window on the player's desktop, the reminders switch installs the user timer.
    AppMain::SetReminderTimerFactory([] { return std::make_unique<SystemdUserTimer>(); });
#endif
    LoadGameScene(*engine);
#ifdef __EMSCRIPTEN__
    ExposePageProbe(*engine, *app);
    // They live as long as the page.
    eng::SdlApp* page = app.release();
    engine.release();
    // Without --record this pointer is null, and releasing it does nothing.
    recorder.release();
    page->Run();
    return kExitOk;
#else
    const uint64_t frames = app->Run();
    eng::log::Info("window: closed after " + std::to_string(frames) + " frames");
    return kExitOk;
#endif
}

void RegisterPlayCommand(CommandRegistry& registry) {
    // The help text spells the exit status out as a number while RunPlay returns kExitUsage, so
    // the two have to be kept in agreement.
    registry.RegisterCommand("play", "play the game in a window (the default)", RunPlay,
                             {.synopsis = "",
                              .details = "arguments:\n"
                                         "  --fullscreen      start in full screen (F11 switches at any time)\n"
                                         "  --window WxH      window size (default: 9 : 19.5, fitted to the desktop)\n"
                                         "\nWithout a display (DISPLAY or WAYLAND_DISPLAY) it exits with status 2.\n",
                              .hidden = true});
}

}  // namespace tenfold::cli
