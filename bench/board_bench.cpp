// Fit tests and line clears of the board, in nanoseconds per call.
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "board/Board.h"
#include "board/BoardCell.h"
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

// Checks a tray of three pieces (an L, a 3 x 3 square and a long bar) in each of three
// orientations on a board whose cells are half filled at random, as the session does after
// every put.
void BM_TrayFitCheck(benchmark::State& state) {
    BoardSetup setup;
    eng::Random::Seed(42);
    for (BoardCell* cell : setup.board->GetEmptyBoardCells(true)) {
        if (setup.board->GetPuttedBoardCells(false).size() >= 50) break;
        cell->Put(1);
    }
    const std::vector<std::vector<int>> tray = {
        {3, 4, 4, -1}, {1, 1, 2, 3, 3, 2, 1, 1, -1}, {2, 2, 2, 2, -1}};
    std::vector<std::vector<int>> walks;
    for (const auto& navi : tray) {
        auto turned = navi;
        for (int r = 0; r < 3; ++r) {
            walks.push_back(turned);
            tenfold::Pattern::RotateNavi(turned, 1);
        }
    }
    for (auto _ : state) {
        int fits = 0;
        for (const auto& walk : walks) fits += setup.board->IsPutEnable(walk) ? 1 : 0;
        benchmark::DoNotOptimize(fits);
    }
    state.SetLabel("9 walks per iteration");
}
BENCHMARK(BM_TrayFitCheck);

// Clears two full rows and two full columns.
void BM_LineClearTwoRowsTwoColumns(benchmark::State& state) {
    BoardSetup setup;
    Board* board = setup.board;
    std::vector<BoardCell*> matched = {board->FindCell(2, 3), board->FindCell(7, 6)};
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < tenfold::BOARD_SIZE; ++i) {
            for (BoardCell* c : {board->FindCell(2, i), board->FindCell(7, i), board->FindCell(i, 3), board->FindCell(i, 6)}) {
                if (!c->isPut) c->Put(2);
            }
        }
        setup.engine.Step(1.f);  // run out the previous clear's timers
        state.ResumeTiming();
        benchmark::DoNotOptimize(board->LineClear(2, matched, nullptr, nullptr));
    }
}
BENCHMARK(BM_LineClearTwoRowsTwoColumns);

}  // namespace

BENCHMARK_MAIN();
