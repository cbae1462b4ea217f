// One frame of a busy scene: objects, tweens and trigger areas.
#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace {

void BM_EmptyFrame500Objects(benchmark::State& state) {
    eng::Engine engine;
    for (int i = 0; i < 500; ++i) engine.scene().CreateObject("o" + std::to_string(i));
    for (auto _ : state) engine.Step(1.f / 60);
    state.counters["us_per_frame"] = benchmark::Counter(
        static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
        benchmark::Counter::OneK::kIs1000);
}
BENCHMARK(BM_EmptyFrame500Objects)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
