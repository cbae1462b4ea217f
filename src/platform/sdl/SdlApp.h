// The game in an SDL2 window: opens the window and renderer, steps the engine and draws its
// scene, feeds it mouse, touch, keys and focus and plays its sound through SDL2_mixer. A frame
// is drawn only when the picture changed (FramePacer decides, at most one per display
// refresh); between steps the window sleeps in SDL_WaitEventTimeout, so a still screen costs
// next to nothing. While the window is hidden or minimised it waits for events only.
// In the browser the page's animation frames drive the same pacer, and the canvas gives up
// pixels when the device cannot draw them fast enough (PixelRatioGovernor).
//
// Offscreen mode (screenshots, benchmarks, tests) uses SDL's dummy video driver with the
// software renderer: no display is needed and frames are the same run after run.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Platform.h"
#include "platform/sdl/FramePacer.h"
#include "platform/sdl/ViewLayout.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace eng {

class Engine;
class PixelRatioGovernor;
class RasterCache;
class SceneRenderer;
class SdlEventRouter;

struct SdlAppSettings {
    // Window size in window units; 0 picks a 9 : 19.5 window that fits the desktop.
    int width = 0;
    int height = 0;
    bool fullscreen = false;
    // Dummy video driver, software renderer, hidden window; no audio device.
    bool offscreen = false;
    bool audio = true;
    std::string title = "Tenfold";
    // The window's class for the desktop (X11 WM_CLASS, Wayland app id): the desktop entry's
    // name and StartupWMClass, so the desktop matches the window to its entry and icon.
    std::string appId = "io.github.tenfold.Tenfold";
    // The window's icon (any image SDL_image reads, SVG included); none when empty or missing.
    std::filesystem::path icon;
    // Where SVG rasters are kept between runs (RasterCache::DefaultDir() for the game);
    // empty: rasterised every run.
    std::filesystem::path rasterCacheDir;
};

class SdlApp {
public:
    using Settings = SdlAppSettings;

    SdlApp(Engine& engine, Settings settings);
    ~SdlApp();
    SdlApp(const SdlApp&) = delete;
    SdlApp& operator=(const SdlApp&) = delete;

    // Opens everything; false (with `error` filled) when there is no window to be had.
    bool Open(std::string* error = nullptr);
    bool isOpen() const { return renderer_ != nullptr; }

    // Plays until the window is closed (or `keepRunning` says stop, asked before each step).
    // Returns frames shown. In the browser it hands the frames to the page's animation loop
    // and does not return.
    uint64_t Run(const std::function<bool()>& keepRunning = nullptr);

    // Handles pending events; false once the window was asked to close.
    bool PumpEvents();
    // Draws the scene into the back buffer (no present).
    void Render();
    void Present();
    // Renders one frame and writes it as a PNG (pixels read before present).
    bool SaveScreenshot(const std::filesystem::path& file, std::string* error = nullptr);

    void SetFullscreen(bool fullscreen);
    bool fullscreen() const { return fullscreen_; }
    bool vsync() const { return vsync_; }
    // The video driver SDL runs on ("x11", "wayland", "offscreen"...); empty before Open.
    std::string videoDriver() const;

    const ViewLayout& layout() const { return layout_; }
    SceneRenderer& sceneRenderer() { return *scene_; }
    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    Engine& engine() { return engine_; }

    // Reads the window and output size and tells the engine the game's screen size.
    void UpdateLayout();
    // Gives the window the screen-sleep rule the game asked for: with NeverSleep the screen
    // saver is held off while the game runs, otherwise the system decides. Called by
    // PumpEvents, so a change takes effect within a frame.
    void ApplySleepTimeout();

private:
    void HandleEvent(const SDL_Event& event);
    // In the browser: one step of the page's animation loop (false once it should stop).
    bool BrowserFrame();
    // In the browser: measures the frame the last animation frame drew and lowers the
    // canvas's pixel ratio when the device cannot keep up (PixelRatioGovernor).
    void GovernPixelRatio(double now);
    // Sleeps until `deadline` (seconds on Seconds()' clock) or an input that brings the next
    // step forward, handling the events that come meanwhile. False once the window closes.
    bool WaitUntil(double deadline);
    void UpdateFramePeriod();
    void SetIcon();
    double Seconds() const;

    Engine& engine_;
    Settings settings_;
    ViewLayout layout_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<RasterCache> rasterCache_;  // outlives the scene renderer that reads it
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<SdlEventRouter> events_;
    bool sdlStarted_ = false;
    bool ttfStarted_ = false;
    bool fullscreen_ = false;
    bool vsync_ = false;
    bool quit_ = false;
    std::optional<SleepTimeout> appliedSleep_;
    FramePacer pacer_;
    int frameRate_ = 0;
    // The browser's loop: the last step's time, and what the last animation frame did.
    struct BrowserLoop {
        std::function<bool()> keepRunning;
        double lastStep = 0.0;
        double lastBeat = 0.0;     // milliseconds, the page's clock
        double lastWork = 0.0;     // milliseconds of the last frame's step and draw list
        bool drewCleanly = false;  // drew, and made no textures and changed no size
        bool ratioPending = false;
    };
    BrowserLoop browser_;
    std::unique_ptr<PixelRatioGovernor> pixelRatio_;
};

}  // namespace eng
