// One frame of a busy scene: objects, tweens and trigger areas.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>

#include "engine/Collider2D.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Tween.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

// Steps frames for as long as the benchmark asks and reports the mean wall time of one
// frame in microseconds.
void StepFrames(benchmark::State& state, eng::Engine& engine) {
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) engine.Step(kFrame);
    const std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;
    state.counters["us_per_frame"] = elapsed.count() / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}

void BM_EmptyFrame500Objects(benchmark::State& state) {
    eng::Engine engine;
    for (int i = 0; i < 500; ++i) engine.scene().CreateObject("o" + std::to_string(i));
    StepFrames(state, engine);
}
BENCHMARK(BM_EmptyFrame500Objects)->Unit(benchmark::kMicrosecond);

// About what a game frame holds at its busiest: 500 objects, of which a 10 x 10 board of
// trigger cells (every fifth cell moving, so areas enter and leave each other) and 200
// running tweens in all.
void BM_BusyFrame(benchmark::State& state) {
    eng::Engine engine;
    auto& scene = engine.scene();
    int triggers = 0;
    int tweens = 0;
    for (int i = 0; i < 500; ++i) {
        eng::GameObject* object = scene.CreateObject("o" + std::to_string(i));
        const float x = static_cast<float>(i % 10) - 4.5f;
        const float y = static_cast<float>((i / 10) % 10) - 4.5f;
        object->SetLocalPosition({x, y, 0.f});
        const bool cell = i < 100;
        if (cell) {
            auto* box = object->AddComponent<eng::BoxCollider2D>();
            box->isTrigger = true;
            box->size = {0.9f, 0.9f};
            box->SetLayer("BoardCell");
            ++triggers;
        }
        const bool moves = cell ? i % 5 == 0 : (tweens < 200 && i % 2 == 0);
        if (moves) {
            eng::tween::Move(object, {x + 1.5f, y + 0.75f, 0.f}, 0.4f + 0.01f * static_cast<float>(i % 7))
                ->SetLoops(-1, eng::LoopType::Yoyo);
            ++tweens;
        }
    }
    engine.Step(kFrame);  // Start everything outside the timed loop
    state.counters["triggers"] = triggers;
    state.counters["tweens"] = tweens;
    StepFrames(state, engine);
}
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
