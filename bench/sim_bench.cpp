// Simulated games per second on one core: whole greedy-bot games on the game's rules alone, as
// `tenfold sim` plays them, and through the whole game session (`tenfold sim --scene`),
// start-up and teardown of each game's engine included.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "cli/Bot.h"
#include "cli/SimGame.h"
#include "cli/SimRules.h"
#include "engine/Log.h"

namespace {

// Plays one whole game per iteration, so the reported time is the cost of a game. The settings and
// the bot are made once, before timing, and the same bot object plays every game of the run.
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
        // The index grows by one per iteration while the 3 stays fixed, so each iteration asks for
        // a different game and the averages cover many games, not one repeated.
        const tenfold::cli::SimRecord record = tenfold::cli::SimGame::Play(settings, *bot, 3, index++);
        puts += record.puts;
        frames += record.frames;
    }
    state.counters["games_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // The max with 1 keeps the divisor from being zero.
    state.counters["puts_per_game"] = static_cast<double>(puts) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    state.counters["frames_per_game"] = static_cast<double>(frames) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}
BENCHMARK(BM_SimulatedGame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_RulesGame(benchmark::State& state) {
    tenfold::cli::SimSettings settings;
    settings.continues = static_cast<int>(state.range(0));
    // Fetched before the loop, so its cost stays out of the per-game time; every game then reads
    // the same table by reference.
    const tenfold::DealTable& table = tenfold::cli::SimRules::Table(settings);
    std::unique_ptr<tenfold::cli::Bot> bot = tenfold::cli::Bot::Create("greedy");
    uint64_t index = 0;
    int64_t puts = 0;
    for (auto _ : state) {
        const tenfold::cli::SimRecord record = tenfold::cli::SimRules::Play(settings, table, *bot, 3, index++);
        puts += record.puts;
    }
    state.counters["games_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["puts_per_game"] = static_cast<double>(puts) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    // Rate and invert together give measured time divided by puts, in seconds: 2000 puts in 0.01 s
    // give 5e-6, which is 5 microseconds a put.
    state.counters["us_per_put"] = benchmark::Counter(static_cast<double>(puts), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RulesGame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
