// A board for the special-feature tests, with helpers to fill it and read what was cleared.
#pragma once

#include <set>
#include <utility>

#include "board/Bitboard.h"
#include "board/BlockAni.h"
#include "board/BoardFixture.h"
#include "features/BlockSpecialFeature.h"

namespace tenfold::testing {

using CellSet = std::set<std::pair<int, int>>;  // (x, y)

class FeatureFixture : public BoardFixture {
protected:
    void AttachToBoard(Board& b) override { BlockSpecialFeature::AttachTo(b); }  // as the game's board is built

    void FillAll() const {
        for (int y = 0; y < BOARD_SIZE; ++y) FillRow(y);
    }
    BlockSpecialFeature& feature() const { return *board->GetSpecialFeature(); }

    CellSet EmptyCells() const {
        CellSet out;
        for (BoardCell* c : board->GetEmptyBoardCells(false)) out.insert({c->x, c->y});
        return out;
    }
    // The cells whose block shows its clear (its fade has begun) `after` seconds from now.
    CellSet ShownCleared(double after = 1.5) {
        engine.Advance(after);
        CellSet out;
        for (int y = 0; y < BOARD_SIZE; ++y) {
            for (int x = 0; x < BOARD_SIZE; ++x) {
                if (Cell(x, y)->spCell->color.a < 1.f) out.insert({x, y});
            }
        }
        return out;
    }
    // Cells whose block has been shaken at least once (a shake remembers the rest position).
    CellSet ShakenCells() const {
        CellSet out;
        for (int y = 0; y < BOARD_SIZE; ++y) {
            for (int x = 0; x < BOARD_SIZE; ++x) {
                if (Cell(x, y)->blockAni()->orgPos() != eng::Vec3::Zero()) out.insert({x, y});
            }
        }
        return out;
    }
    // Cells whose block has faded out (the look of a clear, whether or not the cell was emptied).
    CellSet FadedCells() const {
        CellSet out;
        for (int y = 0; y < BOARD_SIZE; ++y) {
            for (int x = 0; x < BOARD_SIZE; ++x) {
                if (Cell(x, y)->spCell->color.a < 0.01f) out.insert({x, y});
            }
        }
        return out;
    }
    static CellSet CellSetOf(const Bitboard& cells) {
        CellSet out;
        for (Bitboard left = cells; left.Any();) {
            const int index = left.PopFirst();
            out.insert({index % BOARD_SIZE, index / BOARD_SIZE});
        }
        return out;
    }
    static eng::Vec2 At(int x, int y) { return {static_cast<float>(x), static_cast<float>(y)}; }
};

}  // namespace tenfold::testing
