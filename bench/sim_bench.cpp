// Simulated games per second on one core: whole greedy-bot games through the game session,
// start-up and teardown of each game's engine included, as `tenfold sim` plays them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "cli/Bot.h"
#include "cli/SimGame.h"
#include "engine/Log.h"

namespace {

void BM_SimulatedGame(benchmark::State& state) {
    eng::log::SetQuiet(true);
    tenfold::cli::SimSettings settings;
    settings.continues = static_cast<int>(state.range(0));
    tenfold::cli::SimGame::PrepareProcess(settings);
    std::unique_ptr<tenfold::cli::Bot> bot = tenfold::cli::Bot::Create("greedy");
    uint64_t index = 0;
    int64_t puts = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        const tenfold::cli::SimRecord record = tenfold::cli::SimGame::Play(settings, *bot, 3, index++);
        puts += record.puts;
        frames += record.frames;
    }
    state.counters["games_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["puts_per_game"] = static_cast<double>(puts) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    state.counters["frames_per_game"] = static_cast<double>(frames) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}
BENCHMARK(BM_SimulatedGame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
