// A pattern walk as bit masks: the cells it covers from an origin, and the origins from which it
// stays on the board. Fitting a walk on an occupancy is then a handful of shifts and ands, with
// the same answer as following the walk cell by cell (BoardCell::ValidatingPattern):
//
//   a walk fits at origin O  <=>  every cell it visits from O is on the board and empty.
//
// The walk moves one neighbour at a time, so "every visited cell is on the board" is the same as
// "no step leaves the board". The origin is among the visited cells, which matches the board's
// scans trying only empty origins. A walk that reads a code other than a direction before its
// end fits nowhere. Building one reads the walk once; checking allocates nothing.
#pragma once

#include <span>

#include "board/Bitboard.h"

namespace tenfold {

class WalkMask {
public:
    // Fits nowhere (no origins).
    constexpr WalkMask() = default;

    // Follows the walk as the board does: entries 0 to N-2 are steps, -1 ends the walk early.
    // `turns` turns every direction that many quarter turns clockwise first, as turning the
    // piece does (1 right -> 2 down -> 3 left -> 4 up -> 1), without copying the walk.
    static WalkMask FromWalk(std::span<const int> navi, int turns = 0);

    // Origins from which every visited cell is on the board (whatever is on it).
    constexpr const Bitboard& origins() const { return origins_; }
    // The distinct cells the walk covers, anchored with its bounding box at cell (0, 0).
    constexpr const Bitboard& footprint() const { return footprint_; }
    constexpr int cellCount() const { return footprint_.Count(); }
    // Index offset from an origin to the footprint's top-left corner (the cell of footprint
    // bit 0 when the walk starts at the origin; at most 0).
    constexpr int anchor() const { return anchor_; }

    // The cells covered from `origin` (an index in origins()).
    constexpr Bitboard CellsAt(int origin) const { return footprint_.Shifted(origin + anchor_); }

    // Every origin where the walk fits on `occupied`, as a set (row-major order = index order).
    constexpr Bitboard FitOrigins(const Bitboard& occupied) const {
        const Bitboard empty = ~occupied;
        Bitboard fit = origins_;
        Bitboard cells = footprint_;
        while (fit.Any() && cells.Any()) fit &= empty.Shifted(-(cells.PopFirst() + anchor_));
        return fit;
    }
    constexpr bool FitsAnywhere(const Bitboard& occupied) const { return FitOrigins(occupied).Any(); }

private:
    Bitboard footprint_;
    Bitboard origins_;
    int anchor_ = 0;  // index offset from an origin to the footprint's top-left corner (<= 0)
};

}  // namespace tenfold
