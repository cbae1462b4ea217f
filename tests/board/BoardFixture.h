// An engine with one initialised board, and helpers to fill it, shared by the board, the
// pieces and the features tests. The board alone runs no feature: a fixture of a layer that
// has them attaches them (`AttachToBoard`) as the game's board is built.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/Board.h"
#include "board/LineRules.h"
#include "board/BoardCell.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "core/ScreenUtil.h"
#include "support/LogCapture.h"

namespace tenfold::testing {

class BoardFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ScreenUtil::ResetShared();
        boardObject = engine.scene().CreateObject("Board");
        board = boardObject->AddComponent<Board>();
        AttachToBoard(*board);
        board->Init();
    }

    // What the board gets before its Init (the features fixture attaches the features).
    virtual void AttachToBoard(Board&) {}

    BoardCell* Cell(int x, int y) const { return board->FindCell(y, x); }
    void Fill(int x, int y, int group = 1) const { Cell(x, y)->Put(group); }
    void FillRow(int y, int except = -1) const {
        for (int x = 0; x < BOARD_SIZE; ++x) {
            if (x != except) Fill(x, y);
        }
    }
    void FillCol(int x, int except = -1) const {
        for (int y = 0; y < BOARD_SIZE; ++y) {
            if (y != except) Fill(x, y);
        }
    }
    // Fills every cell where `pattern` has '#': ten strings of ten characters, row 0 first.
    void FillPicture(const std::vector<std::string>& rows) const {
        for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
            for (int x = 0; x < static_cast<int>(rows[y].size()); ++x) {
                if (rows[y][x] == '#') Fill(x, y);
            }
        }
    }

    // A put's clear as the session runs it on the board: the lines `put` (the put's cells)
    // completes are shown cleared in `group`'s colour and their cells emptied. The number of
    // lines.
    int ClearLines(const std::vector<BoardCell*>& put, int group) const {
        Bitboard cells;
        for (const BoardCell* c : put) cells.Set(Bitboard::Index(c->x, c->y));
        const LineClearPlan plan = LineClearPlan::Of(board->occupancy(), cells);
        board->ShowLineClear(plan, group);
        board->EmptyCells(plan.cells);
        return plan.count;
    }

    eng::Engine engine;
    eng::GameObject* boardObject = nullptr;
    Board* board = nullptr;
};

}  // namespace tenfold::testing
