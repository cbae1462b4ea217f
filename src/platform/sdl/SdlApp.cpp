#include "platform/sdl/SdlApp.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>

#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Resources.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/SdlAudioBackend.h"
#include "platform/sdl/SdlEventRouter.h"

namespace eng {

namespace {

constexpr int kDefaultOffscreenWidth = Camera::kDefaultWidth;
constexpr int kDefaultOffscreenHeight = Camera::kDefaultHeight;
constexpr float kMaxFrameSeconds = 0.1f;  // a long stall is not replayed as game time

void Fail(std::string* error, const std::string& message) {
    log::Error(message);
    if (error) *error = message;
}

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
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Fail(error, std::string("window: cannot start SDL video: ") + SDL_GetError());
        return false;
    }
    sdlStarted_ = true;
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
    SDL_SetWindowMinimumSize(window_, 180, 320);

    if (settings_.offscreen) {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    } else {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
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

bool SdlApp::PumpEvents() {
    ApplySleepTimeout();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if ((e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) && scene_) {
            scene_->InvalidateFrameCache();  // the kept picture is gone with the targets
        }
        const auto r = events_->Handle(e);
        if (r.quit) quit_ = true;
        if (r.toggleFullscreen) SetFullscreen(!fullscreen_);
        if (r.resized) UpdateLayout();
    }
    return !quit_;
}

void SdlApp::Render() {
    if (scene_) scene_->Draw(engine_, layout_);
}

void SdlApp::Present() {
    if (renderer_) SDL_RenderPresent(renderer_);
}

uint64_t SdlApp::Run(const std::function<bool()>& keepRunning) {
    uint64_t frames = 0;
    Uint64 last = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    while (!quit_) {
        if (!PumpEvents()) break;
        if (keepRunning && !keepRunning()) break;
        if (events_->hidden()) {
            // Nothing to draw: sleep until something happens instead of spinning.
            SDL_Event e;
            if (SDL_WaitEventTimeout(&e, 250)) {
                const auto r = events_->Handle(e);
                if (r.quit) quit_ = true;
                if (r.resized) UpdateLayout();
            }
            last = SDL_GetPerformanceCounter();
            continue;
        }
        const int fps = engine_.platform().targetFrameRate() > 0 ? engine_.platform().targetFrameRate() : 60;
        const double frameSeconds = 1.0 / fps;
        const Uint64 now = SDL_GetPerformanceCounter();
        const float dt = std::min(static_cast<float>(static_cast<double>(now - last) / frequency), kMaxFrameSeconds);
        last = now;
        engine_.Step(dt > 0.f ? dt : static_cast<float>(frameSeconds));
        Render();
        Present();
        ++frames;
        if (!vsync_) {
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
            if (spent < frameSeconds) SDL_Delay(static_cast<Uint32>((frameSeconds - spent) * 1000.0));
        }
    }
    return frames;
}

bool SdlApp::SaveScreenshot(const std::filesystem::path& file, std::string* error) {
    if (!renderer_) {
        Fail(error, "screenshot: no renderer");
        return false;
    }
    Render();
    const int w = layout_.outputWidth();
    const int h = layout_.outputHeight();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        Fail(error, std::string("screenshot: ") + SDL_GetError());
        return false;
    }
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) == 0;
    if (!ok) {
        Fail(error, std::string("screenshot: cannot read the frame: ") + SDL_GetError());
    } else if (IMG_SavePNG(surface, file.string().c_str()) != 0) {
        Fail(error, "screenshot: cannot write " + file.string() + ": " + IMG_GetError());
        ok = false;
    }
    SDL_FreeSurface(surface);
    Present();
    return ok;
}

}  // namespace eng
