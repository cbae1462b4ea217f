// Cost of the tween manager in a busy frame: 200 running tweens spread over 500 objects.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Tween.h"

namespace {

// Turns the iteration count into time per iteration by inverting a rate, so it must run after the
// timed loop, when the count is final. For example, 1000 frames in 0.02 s give 2e-5 s, or 20
// microseconds a frame.
void ReportPerFrame(benchmark::State& state) {
    state.counters["us_per_frame"] = benchmark::Counter(
        static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
        benchmark::Counter::OneK::kIs1000);
}

// Endless tweens so that the count stays at 200 however long the benchmark runs: moves,
// scales, colour values, shakes and a few sequences, as a game screen has them.
void StartTweens(std::vector<eng::GameObject*>& objects, std::vector<eng::Color>& colors) {
    using namespace eng;
    for (int i = 0; i < 200; ++i) {
        // Steps of five wrap at the end of the list: with 500 objects, i = 99 lands on 495 and i =
        // 100 on 0 again. So 100 objects carry two tweens each, both of the same kind since 100 is
        // a multiple of 5. The list must not be empty.
        GameObject* o = objects[static_cast<size_t>(i) * 5 % objects.size()];
        switch (i % 5) {
            case 0: tween::Move(o, {1.f, 2.f, 0.f}, 0.5f)->SetLoops(-1, LoopType::Yoyo); break;
            case 1: tween::Scale(o, 1.07f, 0.3f)->SetEase(Ease::OutBounce)->SetLoops(-1, LoopType::Yoyo); break;
            case 2: {
                // The tween's getter and setter keep this raw pointer, so the vector must hold an
                // entry for each i used here (up to 197) and must not be resized while the tweens
                // run.
                Color* c = &colors[static_cast<size_t>(i)];
                tween::To(o, [c] { return *c; }, [c](Color v) { *c = v; }, Color(0.f, 0.f, 1.f, 0.5f), 0.4f)
                    ->SetLoops(-1, LoopType::Yoyo);
                break;
            }
            case 3: tween::ShakePosition(o, 1.f, 0.05f)->SetLoops(-1); break;
            case 4: {
                // The move and the turn share the first 0.2 s, then 0.1 s of waiting leads to the
                // callback, so one pass lasts 0.3 s.
                auto seq = tween::NewSequence(o);
                seq->Append(tween::MoveX(o, 1.f, 0.2f))
                    ->Join(tween::Rotate(o, 90.f, 0.2f))
                    ->AppendInterval(0.1f)
                    ->AppendCallback([] {})
                    ->SetLoops(-1, LoopType::Yoyo);
                break;
            }
        }
    }
}

void BM_Tweens200On500Objects(benchmark::State& state) {
    eng::Random::Seed(1);
    eng::Engine engine;
    std::vector<eng::GameObject*> objects;
    for (int i = 0; i < 500; ++i) objects.push_back(engine.scene().CreateObject("o" + std::to_string(i)));
    std::vector<eng::Color> colors(200);
    StartTweens(objects, colors);
    // One full step before timing, so that the loop measures tweens already under way.
    engine.Step(1.f / 60);
    for (auto _ : state) engine.tweens().Update(1.f / 60);
    // Each sequence has to count as one tween here, whatever it contains: 160 single tweens and 40
    // sequences make 200.
    if (engine.tweens().ActiveCount() != 200) state.SkipWithError("tweens ended during the benchmark");
    ReportPerFrame(state);
}
BENCHMARK(BM_Tweens200On500Objects)->Unit(benchmark::kMicrosecond);

// The same with the whole engine frame around it.
void BM_FrameWith200Tweens(benchmark::State& state) {
    eng::Random::Seed(1);
    eng::Engine engine;
    std::vector<eng::GameObject*> objects;
    for (int i = 0; i < 500; ++i) objects.push_back(engine.scene().CreateObject("o" + std::to_string(i)));
    std::vector<eng::Color> colors(200);
    StartTweens(objects, colors);
    for (auto _ : state) engine.Step(1.f / 60);
    ReportPerFrame(state);
}
BENCHMARK(BM_FrameWith200Tweens)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
