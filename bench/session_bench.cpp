// The game session under load, headless: the tray availability check and one whole put
// (fit, fill, clear, score) on a half-full board, and frames of a game in progress.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "board/BoardAPI.h"
#include "cli/Bot.h"
#include "cli/SimGame.h"
#include "cli/SimHost.h"
#include "cli/SimRecord.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "game/GameManager.h"
#include "pieces/BlockSet.h"
#include "pieces/GameInput.h"

namespace {

using tenfold::cli::Bot;
using tenfold::cli::BotMove;
using tenfold::cli::SimHost;

constexpr float kFrame = 1.f / 60.f;

// A live session at 60 frames a second, driven by the greedy bot.
struct Session {
    explicit Session(uint64_t seed) {
        eng::log::SetQuiet(true);
        settings.frame = kFrame;
        tenfold::cli::SimGame::PrepareProcess(settings);
        eng::Random::Seed(seed);
        bot = Bot::Create("greedy");
        bot->NewGame(seed);
        host = std::make_unique<SimHost>(settings, *bot, record);
        started = host->Start();
    }
    tenfold::GameManager& game() { return host->game(); }
    bool Locked() {
        const tenfold::GameInput* input = game().gameInput();
        return !game().IsPlaying() || (input && input->isInputLock());
    }
    // Nearly half the board filled (the left half below the top two rows, and the bottom
    // row but its last two cells): every piece fits on the right, and most pieces can
    // complete the bottom row in the corner.
    void HalfFill() {
        for (int y = 0; y < tenfold::BOARD_SIZE; ++y) {
            for (int x = 0; x < tenfold::BOARD_SIZE; ++x) {
                const bool fill = y == 9 ? x < 8 : y > 1 && x < 5;
                game().SetCell(x, y, fill ? 1 : 0);
            }
        }
    }

    tenfold::cli::SimSettings settings;
    tenfold::cli::SimRecord record;
    std::unique_ptr<Bot> bot;
    std::unique_ptr<SimHost> host;
    bool started = false;
};

void BM_TrayAvailabilityCheck(benchmark::State& state) {
    Session session(7);
    if (!session.started) return state.SkipWithError("the session did not start");
    session.HalfFill();
    for (auto _ : state) {
        benchmark::DoNotOptimize(session.game().JudgeTray(false));
        // Each check tints every piece with a 0.3 s colour tween; let them end, as the game's
        // frames between two checks do, so that checks do not pile up tweens.
        state.PauseTiming();
        session.host->engine().Advance(0.35, kFrame);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TrayAvailabilityCheck);

// One put chosen by the greedy bot (the bot's choice is outside the timing) and carried
// out through the session: the fit, the fill, the line clear it starts and the score.
void BM_OnePutHalfFullBoard(benchmark::State& state) {
    auto session = std::make_unique<Session>(7);
    if (!session->started) return state.SkipWithError("the session did not start");
    uint64_t restarts = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A session that has ended, or whose last piece finds no place even on this board,
        // gives way to a new one.
        BotMove move;
        for (int attempt = 0; attempt < 10 && move.kind != BotMove::Kind::Put; ++attempt) {
            if (attempt > 0 || !session->host->AwaitTurn()) {
                session = std::make_unique<Session>(8 + restarts++);
                if (!session->started || !session->host->AwaitTurn()) continue;
            }
            session->HalfFill();
            move = session->bot->Choose(session->game());
        }
        if (move.kind != BotMove::Kind::Put) {
            state.ResumeTiming();
            state.SkipWithError("no session offered a put");
            break;
        }
        state.ResumeTiming();
        const bool done = session->host->Execute(move);
        if (!done) {
            state.SkipWithError("the put failed");
            break;
        }
    }
    state.counters["restarts"] = static_cast<double>(restarts);
    // Lines the timed puts cleared, per put (each put's lines are counted at the next put).
    state.counters["lines_per_put"] =
        static_cast<double>(session->record.linesCleared) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}
BENCHMARK(BM_OnePutHalfFullBoard);

// Frames of a game in progress: the bot moves whenever the session takes input, so clears,
// particles, shakes and flights run in most frames. Moves and restarts are outside the timing.
void BM_HeadlessFrameInGame(benchmark::State& state) {
    auto session = std::make_unique<Session>(11);
    if (!session->started) return state.SkipWithError("the session did not start");
    uint64_t games = 0;
    int held = 0;
    for (auto _ : state) {
        held = session->Locked() ? held + 1 : 0;
        if (held > 300) {
            // Held for five seconds: a popup waits for an answer.
            state.PauseTiming();
            if (!session->host->AwaitTurn()) session = std::make_unique<Session>(12 + games++);
            held = 0;
            state.ResumeTiming();
        }
        if (!session->Locked()) {
            state.PauseTiming();
            const BotMove move = session->bot->Choose(session->game());
            if (move.kind == BotMove::Kind::None || !session->host->Execute(move) || session->game().gameOver()) {
                session = std::make_unique<Session>(12 + games++);
            }
            state.ResumeTiming();
        }
        session->host->engine().Step(kFrame);
    }
    state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessFrameInGame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
