#include "platform/sdl/SdlApp.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#ifdef __EMSCRIPTEN__
#include <GLES2/gl2.h>
#include <emscripten.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Resources.h"
#include "engine/TweenManager.h"
#include "platform/sdl/PixelRatioGovernor.h"
#include "platform/sdl/PngWriter.h"
#include "platform/sdl/RasterCache.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/SdlAudioBackend.h"
#include "platform/sdl/SdlEventRouter.h"

namespace eng {

namespace {

constexpr int kDefaultOffscreenWidth = Camera::kDefaultWidth;
constexpr int kDefaultOffscreenHeight = Camera::kDefaultHeight;
// A long stall is not replayed as game time; a little above the pacer's idle interval, so a
// still screen keeps game time whole.
constexpr float kMaxFrameSeconds = 0.15f;
#ifdef __EMSCRIPTEN__
// Art drawn smaller than this (longer side, pixels) is rasterised at this size in the browser.
constexpr int kSmallestBrowserRaster = 48;
#endif

void Fail(std::string* error, const std::string& message) {
    log::Error(message);
    if (error) *error = message;
}

#ifndef __EMSCRIPTEN__
// The name of the OpenGL implementation behind `renderer` ("" when it is not OpenGL).
std::string GlRendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return "";
    const std::string name = info.name;
    if (name != "opengl" && name != "opengles2" && name != "opengles") return "";
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* text = getString ? getString(kGlRenderer) : nullptr;
    return text ? reinterpret_cast<const char*>(text) : "";
}

// Whether OpenGL is drawn by the CPU (Mesa's llvmpipe and softpipe, as on a machine without a
// graphics driver or under Xvfb). SDL's own software renderer then costs far less: the game
// keeps its still parts as one picture there and redraws only what moves, where the GL
// rasteriser fills every pixel of every frame.
bool IsCpuOpenGl(const std::string& glRenderer) {
    for (const char* cpu : {"llvmpipe", "softpipe", "Software Rasterizer", "SwiftShader"}) {
        if (glRenderer.find(cpu) != std::string::npos) return true;
    }
    return false;
}
#endif

}  // namespace

SdlApp::SdlApp(Engine& engine, Settings settings) : engine_(engine), settings_(std::move(settings)) {}

SdlApp::~SdlApp() {
    scene_.reset();  // its textures belong to the renderer
    events_.reset();
    // The mixer backend must close before SDL quits: hand the engine a silent one again.
    if (settings_.audio && !settings_.offscreen && sdlStarted_) {
        Engine* engine = &engine_;
        engine_.audio().SetBackend(std::make_unique<RecordingAudioBackend>([engine] { return engine->time().time; }));
    }
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (ttfStarted_) TTF_Quit();
    if (sdlStarted_) {
        IMG_Quit();
        SDL_Quit();
    }
}

bool SdlApp::Open(std::string* error) {
    if (settings_.offscreen && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "dummy", 1);
    // Mouse events made up from touches are skipped by the event router; do not make touches
    // up from the mouse either.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (!settings_.appId.empty()) {
        // The window's class names the desktop entry (its StartupWMClass), so the desktop
        // groups the window with its launcher and shows its icon. SDL 2's X11 and Wayland
        // backends read it from the environment, not from the hints (which later versions
        // read): both are set, and a class the player set in the environment stays.
        setenv("SDL_VIDEO_X11_WMCLASS", settings_.appId.c_str(), 0);
        setenv("SDL_VIDEO_WAYLAND_WMCLASS", settings_.appId.c_str(), 0);
        SDL_SetHint("SDL_VIDEO_X11_WMCLASS", settings_.appId.c_str());
        SDL_SetHint("SDL_VIDEO_WAYLAND_WMCLASS", settings_.appId.c_str());
        SDL_SetHint(SDL_HINT_APP_NAME, settings_.title.c_str());
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Fail(error, std::string("window: cannot start SDL video: ") + SDL_GetError());
        return false;
    }
    sdlStarted_ = true;
    // Gamepads are welcome but not needed: the game plays on without them.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        log::Warning(std::string("gamepad: cannot start SDL's game controller support: ") + SDL_GetError());
    }
    IMG_Init(IMG_INIT_PNG);
    if (TTF_Init() != 0) {
        log::Warning(std::string("text: cannot start SDL_ttf: ") + TTF_GetError());
    } else {
        ttfStarted_ = true;
    }

    int width = settings_.width;
    int height = settings_.height;
    if (width <= 0 || height <= 0) {
        if (settings_.offscreen) {
            width = kDefaultOffscreenWidth;
            height = kDefaultOffscreenHeight;
        } else {
#ifdef __EMSCRIPTEN__
            // In the browser the window is the page's viewport (and follows it when it changes).
            width = EM_ASM_INT({ return window.innerWidth; });
            height = EM_ASM_INT({ return window.innerHeight; });
        }
        if (width <= 0 || height <= 0) {
#endif
            SDL_Rect usable{0, 0, 1280, 800};
            if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
            const ViewRect fit = ViewLayout::DefaultWindow(usable.w, usable.h);
            width = fit.width;
            height = fit.height;
        }
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= settings_.offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    window_ = SDL_CreateWindow(settings_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               flags);
    if (!window_) {
        Fail(error, std::string("window: cannot open a window: ") + SDL_GetError());
        return false;
    }
    // A player's window keeps a size the screens can be used at; an offscreen one (a
    // screenshot) has exactly the size asked for.
    if (!settings_.offscreen) SDL_SetWindowMinimumSize(window_, 180, 320);
    SetIcon();

    if (settings_.offscreen) {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    } else {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
#ifndef __EMSCRIPTEN__
        // A renderer asked for by name (SDL_RENDER_DRIVER) is kept as it is.
        const std::string gl = renderer_ && !SDL_GetHint(SDL_HINT_RENDER_DRIVER) ? GlRendererName(renderer_) : "";
        if (IsCpuOpenGl(gl)) {
            SDL_DestroyRenderer(renderer_);
            // The window's pixels then go to the display as they are (X11 shared memory),
            // not through one more OpenGL texture drawn by the same CPU rasteriser.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
            if (renderer_) {
                log::Info("window: OpenGL is drawn by the CPU here (" + gl + "); using the software renderer");
            } else {
                // No window surface of its own to draw in (SDL has none on some systems).
                SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
                renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
            }
        }
#endif
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) {
        Fail(error, std::string("window: cannot create a renderer: ") + SDL_GetError());
        return false;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0) vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

    scene_ = std::make_unique<SceneRenderer>(renderer_, engine_.resources());
#ifdef __EMSCRIPTEN__
    // In the browser every pixel drawn goes through WebGL and the page's compositor: the
    // unchanged start of the frame is kept as one picture there too (the page may switch it
    // off for measurements).
    if ((info.flags & SDL_RENDERER_TARGETTEXTURE) != 0) {
        scene_->SetFrameCacheEnabled(EM_ASM_INT({ return Module.tenfoldFrameCache === false ? 0 : 1; }) != 0);
    }
    // Small art (particles above all) shares a raster per art, so a burst is one batch
    // of one texture instead of a texture and a draw call per size.
    scene_->textures().SetSmallestRaster(kSmallestBrowserRaster);
    // WebGL draws runs of the same art in one call: bring them together.
    scene_->SetBatchOrder(true);
#endif
    if (!settings_.rasterCacheDir.empty()) {
        rasterCache_ = std::make_unique<RasterCache>(settings_.rasterCacheDir);
        scene_->textures().SetRasterCache(rasterCache_.get());
    }
    events_ = std::make_unique<SdlEventRouter>(engine_, layout_);
    if (settings_.fullscreen) SetFullscreen(true);
    UpdateLayout();
    ApplySleepTimeout();

    if (settings_.audio && !settings_.offscreen) {
        Resources* resources = &engine_.resources();
        engine_.audio().SetBackend(std::make_unique<SdlAudioBackend>(
            [resources](const std::string& path) { return resources->ResolveSound(path); }));
    }
    log::Info("window: " + std::to_string(layout_.outputWidth()) + "x" + std::to_string(layout_.outputHeight()) +
              " pixels, renderer " + (info.name ? info.name : "?") + (vsync_ ? " with vsync" : ""));
    return true;
}

std::string SdlApp::videoDriver() const {
    const char* name = sdlStarted_ ? SDL_GetCurrentVideoDriver() : nullptr;
    return name ? name : "";
}

void SdlApp::SetIcon() {
    std::error_code ec;
    if (settings_.icon.empty() || !std::filesystem::is_regular_file(settings_.icon, ec)) return;
    SDL_Surface* icon = IMG_Load(settings_.icon.string().c_str());
    if (!icon) {
        log::Warning("window: cannot read the icon " + settings_.icon.string() + ": " + IMG_GetError());
        return;
    }
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

void SdlApp::UpdateLayout() {
    if (!renderer_) return;
    int ow = 0;
    int oh = 0;
    int ww = 0;
    int wh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    SDL_GetWindowSize(window_, &ww, &wh);
    layout_.Update(ow, oh, ww, wh);
    const ViewRect& game = layout_.gameRect();
    engine_.platform().SetScreenSize(game.width, game.height);
    engine_.camera().SetScreenSize(game.width, game.height);
    engine_.platform().SetDpiScale(layout_.pixelRatio());
}

void SdlApp::SetFullscreen(bool fullscreen) {
    if (!window_) return;
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log::Warning(std::string("window: cannot change full screen: ") + SDL_GetError());
        return;
    }
    fullscreen_ = fullscreen;
    UpdateLayout();
}

void SdlApp::ApplySleepTimeout() {
    if (!window_) return;
    const SleepTimeout wanted = engine_.platform().sleepTimeout();
    if (appliedSleep_ == wanted) return;
    // SDL holds the screen saver off by default once a window is open; the system's own
    // setting applies only when it is enabled again.
    if (wanted == SleepTimeout::NeverSleep) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
    appliedSleep_ = wanted;
    log::Info(std::string("window: screen sleep ") +
              (wanted == SleepTimeout::NeverSleep ? "off while playing" : "as the system decides"));
}

void SdlApp::HandleEvent(const SDL_Event& e) {
    if ((e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) && scene_) {
        scene_->InvalidateFrameCache();  // the kept picture is gone with the targets
        pacer_.Invalidate();
    }
    const auto r = events_->Handle(e);
    if (r.quit) quit_ = true;
    if (r.toggleFullscreen) SetFullscreen(!fullscreen_);
    if (r.resized) UpdateLayout();
    switch (e.type) {
        case SDL_WINDOWEVENT:
            // Shown again, uncovered, resized or moved to another display: the picture on
            // screen is not ours any more.
            if (e.window.event != SDL_WINDOWEVENT_MOVED) pacer_.Invalidate();
            if (e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) UpdateFramePeriod();
            pacer_.OnInput(Seconds());
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
        case SDL_JOYAXISMOTION:
        case SDL_JOYHATMOTION:
            pacer_.OnInput(Seconds());
            break;
        default: break;
    }
}

bool SdlApp::PumpEvents() {
    ApplySleepTimeout();
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
    return !quit_;
}

void SdlApp::Render() {
    if (scene_) scene_->Draw(engine_, layout_);
}

void SdlApp::Present() {
    if (renderer_) SDL_RenderPresent(renderer_);
}

double SdlApp::Seconds() const {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

void SdlApp::UpdateFramePeriod() {
    // One frame per display refresh, and no more than the game asks for. SDL's software
    // renderer says it has vsync without waiting for anything, so the pacer keeps the beat.
    int rate = engine_.platform().targetFrameRate() > 0 ? engine_.platform().targetFrameRate() : 60;
    SDL_DisplayMode mode{};
    if (window_ && SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) {
        rate = std::min(rate, mode.refresh_rate);
    }
    if (rate != frameRate_) {
        frameRate_ = rate;
        pacer_.SetFramePeriod(1.0 / rate);
    }
}

bool SdlApp::WaitUntil(double deadline) {
    for (;;) {
        const double left = deadline - Seconds();
        if (left <= 0.0) return !quit_;
        // Whole milliseconds, rounded up: waking a little late is better than spinning.
        const int ms = std::max(1, static_cast<int>(std::ceil(left * 1000.0)));
        SDL_Event e;
        if (!SDL_WaitEventTimeout(&e, ms)) continue;
        HandleEvent(e);
        while (SDL_PollEvent(&e)) HandleEvent(e);
        if (quit_) return false;
        // An input may have brought the next step forward.
        deadline = std::min(deadline, pacer_.nextStep());
    }
}

#ifdef __EMSCRIPTEN__

// In the browser the page owns the loop: requestAnimationFrame calls it once per display
// frame (and not at all while the tab is hidden). The pacer decides as on desktop whether a
// frame's step is due (full rate while the player touches or an animation runs, 30 a second
// for ambient motion, ten steps a second on a still screen) and whether the step's picture is
// new enough to draw; an animation frame without a new picture leaves the canvas as it was.
// Run never returns; the engine and this app live on with the page.
uint64_t SdlApp::Run(const std::function<bool()>& keepRunning) {
    browser_ = BrowserLoop{};
    browser_.keepRunning = keepRunning;
    browser_.lastStep = Seconds();
    pacer_ = FramePacer();
    frameRate_ = 0;
    UpdateFramePeriod();
    pacer_.OnInput(browser_.lastStep);  // the launch plays its entrance at full rate
    // The page fixes the ratio itself when asked to (?pixelRatio=N); otherwise it is ours.
    const double device = EM_ASM_DOUBLE({ return (typeof devicePixelRatio === "number" && devicePixelRatio) || 1; });
    if (!EM_ASM_INT({ return Module.tenfoldRenderScale && Module.tenfoldRenderScale.fixed ? 1 : 0; })) {
        pixelRatio_ = std::make_unique<PixelRatioGovernor>(device);
    }
    emscripten_set_main_loop_arg(
        [](void* arg) {
            if (!static_cast<SdlApp*>(arg)->BrowserFrame()) emscripten_cancel_main_loop();
        },
        this, 0, 1);
    return 0;
}

void SdlApp::GovernPixelRatio(double now) {
    if (!pixelRatio_) return;
    // What the frame took beyond the game's own work (its step and draw list; a game slow on
    // the CPU is not helped by fewer pixels). The drawing calls stay in: where the GPU falls
    // behind, the browser makes them wait.
    const double beat = now - browser_.lastBeat - browser_.lastWork;
    if (browser_.drewCleanly && pixelRatio_->OnFrame(beat / 1000.0)) {
        browser_.ratioPending = true;
        log::Info("window: frames take " + std::to_string(static_cast<int>(pixelRatio_->lastMedian() * 1000.0)) +
                  " ms at this size; drawing at a pixel ratio of " + std::to_string(pixelRatio_->ratio()) +
                  " from now on");
    }
    // A new size lays the game out again: not while a finger is on the screen.
    if (browser_.ratioPending && engine_.input().touchCount() == 0) {
        browser_.ratioPending = false;
        EM_ASM(
            {
                Module.tenfoldRenderScale.ratio = $0;
                Module.tenfoldRenderScale.changes.push({ ratio : $0, frameMs : $1, at : performance.now() });
                window.dispatchEvent(new Event("resize"));
            },
            pixelRatio_->ratio(), pixelRatio_->lastMedian() * 1000.0);
    }
}

bool SdlApp::BrowserFrame() {
    const double t0 = emscripten_get_now();
    GovernPixelRatio(t0);
    browser_.lastBeat = t0;
    browser_.drewCleanly = false;
    const int outputBefore = layout_.outputWidth() * 65536 + layout_.outputHeight();
    if (!PumpEvents() || (browser_.keepRunning && !browser_.keepRunning())) return false;
    UpdateFramePeriod();
    const double now = Seconds();
    // Animation frames keep the display's beat, a little early or late: half a frame early
    // is on time.
    if (!scene_ || now + pacer_.rates().frame * 0.5 < pacer_.nextStep()) return true;
    const float dt = std::min(static_cast<float>(now - browser_.lastStep), kMaxFrameSeconds);
    browser_.lastStep = now;
    const double t1 = emscripten_get_now();
    engine_.Step(dt > 0.f ? dt : static_cast<float>(pacer_.rates().frame));
    const double t2 = emscripten_get_now();
    const uint64_t picture = scene_->Prepare(engine_, layout_);
    const double t3 = emscripten_get_now();
    const bool animating = engine_.tweens().EndingCount() > 0 || scene_->hasParticles();
    const bool draw = pacer_.AfterStep(now, picture, animating);
    const uint64_t itemsBefore = scene_->itemsDrawn();
    const uint64_t rastersBefore = scene_->textures().rasterCount();
    const uint64_t textsBefore = scene_->texts().builtCount();
    const double filledBefore = scene_->pixelsFilled();
    double t4 = t3;
    double t5 = t3;
    if (draw) {
        scene_->DrawPrepared(layout_);
        t4 = emscripten_get_now();
        Present();
        // Only while the page measures (Module.tenfoldTrace.finish): wait for the browser to
        // carry the frame's drawing out, so that its cost shows in this frame's figures.
        if (EM_ASM_INT({ return Module.tenfoldTrace && Module.tenfoldTrace.finish ? 1 : 0; })) {
            // Reading a pixel back waits for the frame's drawing (glFinish does not, in Chrome).
            unsigned char pixel[4];
            glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        }
        t5 = emscripten_get_now();
    }
    const double items = static_cast<double>(scene_->itemsDrawn() - itemsBefore);
    const uint64_t rasters = scene_->textures().rasterCount() - rastersBefore;
    const uint64_t texts = scene_->texts().builtCount() - textsBefore;
    const double screens = (scene_->pixelsFilled() - filledBefore) /
                           std::max(1.0, static_cast<double>(layout_.outputWidth()) * layout_.outputHeight());
    browser_.drewCleanly = draw && rasters == 0 && texts == 0 &&
                           outputBefore == layout_.outputWidth() * 65536 + layout_.outputHeight();
    browser_.lastWork = t3 - t1;
    // For the page: when the first frame was shown (ms since navigation began), how many
    // frames were drawn and how many steps were run; while Module.tenfoldTrace is set, each
    // step's times by phase (ms: events, engine step, draw list, drawing, present) with the
    // items drawn, the art rasterised, the texts made and the fill in whole screens.
    EM_ASM(
        {
            if ($0 && !Module.tenfoldFirstFrameMs) Module.tenfoldFirstFrameMs = performance.now();
            Module.tenfoldFrames = (Module.tenfoldFrames || 0) + $0;
            Module.tenfoldSteps = (Module.tenfoldSteps || 0) + 1;
            const trace = Module.tenfoldTrace;
            if (trace && trace.steps.length < 20000) trace.steps.push([$1, $0, $2, $3, $4, $5, $6, $7, $8, $9, $10]);
        },
        draw ? 1 : 0, t0, t1 - t0, t2 - t1, t3 - t2, t4 - t3, t5 - t4, items, static_cast<double>(rasters),
        static_cast<double>(texts), screens);
    return true;
}

#else

uint64_t SdlApp::Run(const std::function<bool()>& keepRunning) {
    uint64_t frames = 0;
    double last = Seconds();
    pacer_ = FramePacer();
    frameRate_ = 0;
    UpdateFramePeriod();
    pacer_.OnInput(last);  // the launch plays its entrance at full rate
    while (!quit_) {
        if (!PumpEvents()) break;
        if (keepRunning && !keepRunning()) break;
        if (events_->hidden()) {
            // Nothing to draw: sleep until something happens instead of spinning.
            SDL_Event e;
            if (SDL_WaitEventTimeout(&e, 250)) HandleEvent(e);
            last = Seconds();
            pacer_.Invalidate();
            continue;
        }
        if (!WaitUntil(pacer_.nextStep())) break;
        if (keepRunning && !keepRunning()) break;
        UpdateFramePeriod();
        const double now = Seconds();
        const float dt = std::min(static_cast<float>(now - last), kMaxFrameSeconds);
        last = now;
        engine_.Step(dt > 0.f ? dt : static_cast<float>(pacer_.rates().frame));
        if (!scene_) continue;
        const uint64_t picture = scene_->Prepare(engine_, layout_);
        const bool animating = engine_.tweens().EndingCount() > 0 || scene_->hasParticles();
        if (!pacer_.AfterStep(now, picture, animating)) continue;
        scene_->DrawPrepared(layout_);
        Present();
        ++frames;
    }
    return frames;
}

#endif

bool SdlApp::SaveScreenshot(const std::filesystem::path& file, std::string* error) {
    if (!renderer_) {
        Fail(error, "screenshot: no renderer");
        return false;
    }
    Render();
    const int w = layout_.outputWidth();
    const int h = layout_.outputHeight();
    // Read as the file stores it: 8-bit RGB.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    if (!surface) {
        Fail(error, std::string("screenshot: ") + SDL_GetError());
        return false;
    }
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, surface->pixels, surface->pitch) == 0;
    if (!ok) {
        Fail(error, std::string("screenshot: cannot read the frame: ") + SDL_GetError());
    } else if (std::string why; !WritePng(surface, file, &why)) {
        Fail(error, "screenshot: " + why);
        ok = false;
    }
    SDL_FreeSurface(surface);
    Present();
    return ok;
}

}  // namespace eng
