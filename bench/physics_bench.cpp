// Trigger contacts with 100 areas, 20 of them moving, and the circle query the board's
// expanding search runs every frame. Reports microseconds per frame and heap allocations
// per frame (expected 0 once the working storage has grown).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "engine/Collider2D.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Physics2D.h"
#include "engine/Scene.h"

namespace {
std::atomic<long long> g_allocations{0};
}  // namespace

// Counting replacements of the global allocation functions (kept out of line so the
// compiler does not pair an inlined malloc with a delete).
[[gnu::noinline]] void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

struct Counts : eng::Component {
    int enters = 0;
    void OnTriggerEnter2D(eng::Collider2D*) override { ++enters; }
};

// 80 board cells (10 x 8, unit squares) and 20 small sensors circling over them.
struct Field {
    eng::Engine engine;
    std::vector<eng::GameObject*> movers;
    Counts* counts = nullptr;

    Field() {
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 10; ++x) {
                eng::GameObject* cell = engine.scene().CreateObject("cell");
                cell->SetLocalPosition({static_cast<float>(x), static_cast<float>(y), 0.f});
                auto* box = cell->AddComponent<eng::BoxCollider2D>();
                box->isTrigger = true;
                box->SetLayer("BoardCell");
            }
        }
        for (int i = 0; i < 20; ++i) {
            eng::GameObject* sensor = engine.scene().CreateObject("sensor");
            if (i % 2 == 0) {
                sensor->AddComponent<eng::BoxCollider2D>()->size = {0.3f, 0.3f};
            } else {
                sensor->AddComponent<eng::CircleCollider2D>()->radius = 0.2f;
            }
            if (!counts) counts = sensor->AddComponent<Counts>();
            movers.push_back(sensor);
        }
        Move(0);
    }

    void Move(long frame) {
        for (size_t i = 0; i < movers.size(); ++i) {
            const float t = static_cast<float>(frame) * 0.05f + static_cast<float>(i);
            movers[i]->SetPosition({4.5f + 4.f * std::cos(t * 0.7f), 3.5f + 3.f * std::sin(t), 0.f});
        }
    }
};

void Report(benchmark::State& state, long long allocations) {
    state.counters["us_per_frame"] = benchmark::Counter(
        static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
        benchmark::Counter::OneK::kIs1000);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

void BM_PhysicsStep100Colliders20Moving(benchmark::State& state) {
    Field field;
    long frame = 0;
    for (int i = 0; i < 200; ++i) {  // let the working storage reach its size
        field.Move(++frame);
        field.engine.physics().Step();
    }
    const long long before = g_allocations.load();
    for (auto _ : state) {
        field.Move(++frame);
        field.engine.physics().Step();
    }
    Report(state, g_allocations.load() - before);
    benchmark::DoNotOptimize(field.counts->enters);
}
BENCHMARK(BM_PhysicsStep100Colliders20Moving)->Unit(benchmark::kMicrosecond);

void BM_PhysicsCircleQueryOverBoardCells(benchmark::State& state) {
    Field field;
    const auto cells = eng::LayerMask::Of({"BoardCell"});
    std::vector<eng::Collider2D*> found;
    found.reserve(128);
    float radius = 0.f;
    field.engine.physics().OverlapCircleAll({4.5f, 3.5f}, 10.f, cells, found);
    const long long before = g_allocations.load();
    for (auto _ : state) {
        radius = radius > 3.f ? 0.f : radius + 0.05f;
        field.engine.physics().OverlapCircleAll({4.5f, 3.5f}, radius, cells, found);
        benchmark::DoNotOptimize(found.data());
    }
    Report(state, g_allocations.load() - before);
}
BENCHMARK(BM_PhysicsCircleQueryOverBoardCells)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
