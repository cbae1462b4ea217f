// The game on its rules alone (GameRules, no scene): one put on a half-full board — the fit,
// the fill, the line clear, the score, the tray's judgement and, every third put, the deal of
// the next tray — and the greedy bot's choice of that put.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "cli/BotGreedy.h"
#include "cli/SimRules.h"
#include "game/GameRules.h"

namespace {

using tenfold::GameRules;
using tenfold::GameState;
using tenfold::cli::BotGreedy;
using tenfold::cli::BotMove;

// Counts the lines the timed puts clear.
class Lines : public tenfold::IRulesEvents {
public:
    void OnLineCleared(const tenfold::LineClearPlan::Line&) override { ++count; }
    int64_t count = 0;
};

// The bottom row nearly full, and five columns of the rows between: a put often completes the
// bottom row in the corner.
GameState HalfFull() {
    GameState s;
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            if (y == 9 ? x < 8 : y > 1 && x < 5) s.cell(x, y).group = 1 + (x + y) % 9;
        }
    }
    s.slots[0] = GameState::Piece{"i2", 1, 0, false};
    s.slots[1] = GameState::Piece{"l4", 0, 0, false};
    s.slots[2] = GameState::Piece{"v3", 2, 0, false};
    s.remainBlock = 3;
    s.generator.genIdx = 3;
    return s;
}

const tenfold::DealTable& Table() { return tenfold::cli::SimRules::Table(tenfold::cli::SimSettings{}); }

void BM_RulesPutHalfFullBoard(benchmark::State& state) {
    const GameState start = HalfFull();
    tenfold::RulesProfile profile;
    Lines lines;
    auto game = std::make_unique<GameRules>(Table(), profile, 1, tenfold::RulesConfig{}, &lines);
    BotGreedy bot;
    for (auto _ : state) {
        state.PauseTiming();
        // Three puts from each laid-out board, the third dealing the next tray.
        if (game->state().remainBlock == 3 || !game->movable()) {
            profile = {};
            game = std::make_unique<GameRules>(Table(), profile, static_cast<uint64_t>(state.iterations()) + 1,
                                               tenfold::RulesConfig{}, &lines);
            game->Restore(start);
        }
        const BotMove move = bot.Choose(*game);
        state.ResumeTiming();
        benchmark::DoNotOptimize(game->Put(move.slot, move.x, move.y));
        state.PauseTiming();
        game->Advance(2.0);  // every wait over
        state.ResumeTiming();
    }
    state.counters["lines_per_put"] = static_cast<double>(lines.count) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}
BENCHMARK(BM_RulesPutHalfFullBoard);

void BM_GreedyChoiceHalfFullBoard(benchmark::State& state) {
    tenfold::RulesProfile profile;
    profile.rotate = 3;  // every turn of every piece is looked at
    GameRules game(Table(), profile, 1);
    game.Restore(HalfFull());
    BotGreedy bot;
    for (auto _ : state) benchmark::DoNotOptimize(bot.Choose(game));
}
BENCHMARK(BM_GreedyChoiceHalfFullBoard);

}  // namespace

BENCHMARK_MAIN();
