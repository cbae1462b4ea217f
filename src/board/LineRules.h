// Which lines a put completes, in the order they clear, and when each of their cells goes: the
// rule both the board's cells and the game without a scene follow. Plain values on bit masks.
//
// A put completes every full row and every full column of the board after it. They clear rows
// first (top to bottom), then columns (left to right), each line's cells in index order. A
// cell's clear starts CLEAR_DELAY_PER_CELL seconds per cell of distance from the line's origin
// (the put's last cell in that line, cell 0 when the put has none in it), a ripple out from
// where the piece went. A cell in a full row and a full column is listed in both lines.
#pragma once

#include <array>
#include <cstdlib>

#include "board/Bitboard.h"

namespace tenfold {

struct LineClearPlan {
    static constexpr int MAX_LINES = 2 * Bitboard::SIDE;
    static constexpr float CLEAR_DELAY_PER_CELL = 0.06f;
    // A cleared line's features rise for FEATURE_TRIGGER_WAIT seconds, then go off
    // FEATURE_FIRE_WAIT later, one after another in the order of the lines' cells; the put's
    // points follow them.
    static constexpr float FEATURE_TRIGGER_WAIT = 1.0f;
    static constexpr float FEATURE_FIRE_WAIT = 0.15f;

    struct Line {
        bool row = true;  // a row (index = y) or a column (index = x)
        int index = 0;
        int origin = 0;   // the origin's place along the line (x in a row, y in a column)

        // Cell k (0 to 9) of the line, as a board index.
        constexpr int Cell(int k) const { return row ? Bitboard::Index(k, index) : Bitboard::Index(index, k); }
        // Seconds after the clear begins that cell k starts going.
        float Delay(int k) const { return static_cast<float>(std::abs(k - origin)) * CLEAR_DELAY_PER_CELL; }
    };

    std::array<Line, MAX_LINES> lines{};
    int count = 0;
    Bitboard cells;  // every cell of the lines

    // The lines full on `occupied`; `put` holds the cells of the put that filled them.
    static LineClearPlan Of(const Bitboard& occupied, const Bitboard& put);
};

}  // namespace tenfold
