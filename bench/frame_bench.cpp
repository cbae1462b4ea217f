// Drawing cost of the window front end with the software renderer at 1080 x 2340 (the
// offscreen mode of screenshots): CPU time per frame while a line clear with particles plays,
// and the time from nothing to the first presented frame. The frame benchmark runs with the
// kept picture of the unchanged start of the frame (argument 1, the default of the software
// renderer) and without it (argument 0: every item drawn every frame).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <ctime>
#include <string>
#include <vector>

#include <stdlib.h>

#include "app/AppMain.h"
#include "cli/DriveMain.h"
#include "cli/PlayScene.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Particles.h"
#include "engine/Render.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/SdlApp.h"
#include "ui/UIViewManager.h"

namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 2340;
constexpr float kFrame = 1.f / 60.f;

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

eng::SdlApp::Settings Offscreen() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    eng::SdlApp::Settings settings;
    settings.offscreen = true;
    settings.audio = false;
    settings.width = kWidth;
    settings.height = kHeight;
    return settings;
}

// A row of the board clearing: ten blocks shrink and fade while each throws a burst of
// star particles; when it has played out it starts again.
class LineClearLoop : public eng::Component {
public:
    static constexpr float kDuration = 0.9f;

protected:
    void Start() override { Spawn(); }
    void Update() override {
        elapsed_ += engine().time().deltaTime;
        const float t = elapsed_ / kDuration;
        for (size_t i = 0; i < blocks_.size(); ++i) {
            eng::GameObject* block = blocks_[i].get();
            if (!block) continue;
            const float local = std::min(1.f, std::max(0.f, t * 1.6f - 0.06f * static_cast<float>(i)));
            block->SetLocalScale(0.41f * (1.f - local));
            block->GetComponent<eng::SpriteRenderer>()->SetAlpha(1.f - local);
        }
        if (elapsed_ >= kDuration) {
            for (auto& b : blocks_) {
                if (b) engine().scene().Destroy(b.get());
            }
            blocks_.clear();
            elapsed_ = 0.f;
            Spawn();
        }
    }

private:
    void Spawn() {
        auto& scene = engine().scene();
        for (int x = 0; x < 10; ++x) {
            eng::GameObject* block = scene.CreateObject("clear" + std::to_string(x));
            block->SetLocalPosition({(static_cast<float>(x) - 4.5f) * 0.42f, 0.6f, -3.f});
            block->SetLocalScale(0.41f);
            auto* sr = block->AddComponent<eng::SpriteRenderer>("Img/Block/St_2/Block_Yellow");
            sr->sortingOrder = 5;
            auto* burst = block->AddComponent<eng::ParticleBurst>();
            burst->count = 14;
            burst->sprite = "Img/Effect/Particle_Star";
            burst->startSizeMin = 0.15f;
            burst->startSizeMax = 0.3f;
            burst->destroyWhenDone = false;
            blocks_.emplace_back(block);
        }
    }

    std::vector<eng::Ref<eng::GameObject>> blocks_;
    float elapsed_ = 0.f;
};

void BM_FrameLineClearWithParticles(benchmark::State& state) {
    eng::Engine engine;
    engine.resources().SetRoot(TENFOLD_SOURCE_ASSETS);
    eng::SdlApp app(engine, Offscreen());
    if (!app.Open()) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    app.sceneRenderer().SetFrameCacheEnabled(state.range(0) != 0);
    tenfold::cli::LoadFirstScene(engine);
    engine.scene().CreateObject("LineClear")->AddComponent<LineClearLoop>();
    for (int i = 0; i < 120; ++i) {  // warm the caches: every size of every art is rasterised
        engine.Step(kFrame);
        app.Render();
        app.Present();
    }
    const double cpuStart = CpuSeconds();
    for (auto _ : state) {
        engine.Step(kFrame);
        app.Render();
        app.Present();
    }
    const double cpu = CpuSeconds() - cpuStart;
    state.counters["cpu_ms_per_frame"] = 1e3 * cpu / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    state.counters["draw_items"] = static_cast<double>(app.sceneRenderer().queue().items().size());
    state.counters["items_from_picture"] = static_cast<double>(app.sceneRenderer().itemsFromCache());
}
BENCHMARK(BM_FrameLineClearWithParticles)->ArgName("picture")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The game's own screens as a player sees them, each frame drawn: the lobby with its ambient
// motion (rocking title, pulsing Play; the first weekly gift closed), and a game just dealt,
// standing still (what the window no longer draws at all: it only steps it).
void BM_FrameRealScreen(benchmark::State& state) {
    const bool inGame = state.range(0) != 0;
    std::string pattern = (std::filesystem::temp_directory_path() / "tenfold-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        state.SkipWithError("no scratch folder");
        return;
    }
    const std::filesystem::path data = pattern;
    {
        eng::Engine engine;
        engine.resources().SetRoot(TENFOLD_SOURCE_ASSETS);
        engine.platform().SetDataDir(data);
        eng::SdlApp app(engine, Offscreen());
        if (!app.Open()) {
            state.SkipWithError("no offscreen renderer");
            return;
        }
        tenfold::cli::LoadGameScene(engine);
        // Game time passes in whole steps; only the last frames are drawn (sanitizer builds
        // run this as a smoke test).
        const auto run = [&](double seconds) {
            engine.Advance(seconds - 0.25, kFrame);
            for (int i = 0; i < 15; ++i) {
                engine.Step(kFrame);
                app.Render();
                app.Present();
            }
        };
        run(4.0);  // the entrance, the first weekly gift
        if (tenfold::UIViewManager* views = tenfold::UIViewManager::instance()) {
            for (const std::string& name : views->OpenViews()) {
                if (inGame || name != "lobby") views->Close(name);
            }
        }
        if (inGame && tenfold::AppMain::instance()) tenfold::AppMain::instance()->GameStart();
        run(4.0);  // closing, the game's entrance and first deal; every raster made once
        // The frames that make the kept and prepared pictures again, once they are dropped
        // (as when the window loses them): the worst of them is the stall a player could see.
        app.sceneRenderer().InvalidateFrameCache();
        double worstRebuild = 0.0;
        for (int i = 0; i < 6; ++i) {
            const double start = CpuSeconds();
            engine.Step(kFrame);
            app.Render();
            app.Present();
            worstRebuild = std::max(worstRebuild, CpuSeconds() - start);
        }
        double worst = 0.0;
        const double cpuStart = CpuSeconds();
        for (auto _ : state) {
            const double start = CpuSeconds();
            engine.Step(kFrame);
            app.Render();
            app.Present();
            worst = std::max(worst, CpuSeconds() - start);
        }
        const double cpu = CpuSeconds() - cpuStart;
        state.counters["cpu_ms_per_frame"] =
            1e3 * cpu / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
        state.counters["worst_cpu_ms"] = 1e3 * worst;
        state.counters["worst_cpu_ms_rebuilding"] = 1e3 * worstRebuild;
        state.counters["draw_items"] = static_cast<double>(app.sceneRenderer().queue().items().size());
        state.counters["items_from_picture"] = static_cast<double>(app.sceneRenderer().itemsFromCache());
        state.counters["items_turned_as_one"] = static_cast<double>(app.sceneRenderer().itemsFromTurnedPictures());
    }
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}
BENCHMARK(BM_FrameRealScreen)->ArgName("game")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_StartupToFirstFrame(benchmark::State& state) {
    double total = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        eng::Engine engine;
        engine.resources().SetRoot(TENFOLD_SOURCE_ASSETS);
        eng::SdlApp app(engine, Offscreen());
        if (!app.Open()) {
            state.SkipWithError("no offscreen renderer");
            return;
        }
        tenfold::cli::LoadFirstScene(engine);
        engine.Step(kFrame);
        app.Render();
        app.Present();
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["ms_to_first_frame"] = total / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
