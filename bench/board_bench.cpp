// Fit tests and line clears of the board, in nanoseconds per call.
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "board/Board.h"
#include "board/BoardCell.h"
#include "board/WalkMask.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "pieces/Pattern.h"

namespace {

using tenfold::Board;
using tenfold::BoardCell;

struct BoardSetup {
    BoardSetup() {
        eng::log::SetQuiet(true);
        board = engine.scene().CreateObject("Board")->AddComponent<Board>();
        board->Init();
    }
    eng::Engine engine;
    Board* board = nullptr;
};

// A board whose cells are half filled at random, and a tray of three pieces (an L, a 3 x 3
// square and a long bar) in each of their four turns: the 12 walks of one tray check.
struct TraySetup : BoardSetup {
    TraySetup() {
        eng::Random::Seed(42);
        for (BoardCell* cell : board->GetEmptyBoardCells(true)) {
            if (board->GetPuttedBoardCells(false).size() >= 50) break;
            cell->Put(1);
        }
        const std::vector<std::vector<int>> tray = {{3, 4, 4, -1}, {1, 1, 2, 3, 3, 2, 1, 1, -1}, {2, 2, 2, 2, -1}};
        for (const auto& navi : tray) {
            auto turned = navi;
            for (int r = 0; r < 4; ++r) {
                walks.push_back(turned);
                masks.push_back(tenfold::WalkMask::FromWalk(turned));
                tenfold::Pattern::RotateNavi(turned, 1);
            }
        }
    }
    std::vector<std::vector<int>> walks;
    std::vector<tenfold::WalkMask> masks;
};

// The tray check as the session runs it after every put: does each piece fit anywhere, in each
// of its four turns, on the board's occupancy bits (the pieces keep their turned masks).
void BM_TrayFitCheck(benchmark::State& state) {
    TraySetup setup;
    for (auto _ : state) {
        int fits = 0;
        for (const auto& mask : setup.masks) fits += setup.board->IsPutEnable(mask) ? 1 : 0;
        benchmark::DoNotOptimize(fits);
    }
    state.SetLabel("3 pieces x 4 turns = 12 walks per iteration, bit masks");
}
BENCHMARK(BM_TrayFitCheck);

// The same 12 checks by following each walk from every empty cell in row-major order (the
// rule the masks are tested against, and how the board checked before).
void BM_TrayFitCheckByWalk(benchmark::State& state) {
    TraySetup setup;
    for (auto _ : state) {
        int fits = 0;
        for (const auto& walk : setup.walks) {
            bool found = false;
            for (const auto& row : setup.board->GetBoardCells()) {
                for (BoardCell* cell : row) {
                    if (found || cell->isPut) continue;
                    found = cell->ValidatingPattern(walk, false) != nullptr;
                }
            }
            fits += found ? 1 : 0;
        }
        benchmark::DoNotOptimize(fits);
    }
    state.SetLabel("3 pieces x 4 turns = 12 walks per iteration, walked cell by cell");
}
BENCHMARK(BM_TrayFitCheckByWalk);

// Building the masks of one walk (done when a piece is dealt or turned, not per check).
void BM_WalkMaskFromWalk(benchmark::State& state) {
    const std::vector<int> square = {1, 1, 2, 3, 3, 2, 1, 1, -1};
    for (auto _ : state) benchmark::DoNotOptimize(tenfold::WalkMask::FromWalk(square));
}
BENCHMARK(BM_WalkMaskFromWalk);

// Clears two full rows and two full columns: the plan, its look and its cells emptied.
void BM_LineClearTwoRowsTwoColumns(benchmark::State& state) {
    BoardSetup setup;
    Board* board = setup.board;
    const tenfold::Bitboard matched = tenfold::Bitboard::Cell(3, 2) | tenfold::Bitboard::Cell(6, 7);
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < tenfold::BOARD_SIZE; ++i) {
            for (BoardCell* c : {board->FindCell(2, i), board->FindCell(7, i), board->FindCell(i, 3), board->FindCell(i, 6)}) {
                if (!c->isPut) c->Put(2);
            }
        }
        setup.engine.Step(1.f);  // run out the previous clear's timers
        state.ResumeTiming();
        const tenfold::LineClearPlan plan = tenfold::LineClearPlan::Of(board->occupancy(), matched);
        board->ShowLineClear(plan, 2);
        board->EmptyCells(plan.cells);
        benchmark::DoNotOptimize(plan.count);
    }
}
BENCHMARK(BM_LineClearTwoRowsTwoColumns);

}  // namespace

BENCHMARK_MAIN();
