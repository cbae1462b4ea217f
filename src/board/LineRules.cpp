#include "board/LineRules.h"

namespace tenfold {

namespace {
// The twenty lines as sets: rows 0 to 9, then columns 0 to 9.
constexpr std::array<Bitboard, LineClearPlan::MAX_LINES> LINES = [] {
    std::array<Bitboard, LineClearPlan::MAX_LINES> lines{};
    for (int i = 0; i < Bitboard::SIDE; ++i) {
        lines[static_cast<size_t>(i)] = Bitboard::Row(i);
        lines[static_cast<size_t>(Bitboard::SIDE + i)] = Bitboard::Column(i);
    }
    return lines;
}();
}  // namespace

LineClearPlan LineClearPlan::Of(const Bitboard& occupied, const Bitboard& put) {
    LineClearPlan plan;
    for (int pass = 0; pass < 2; ++pass) {
        const bool row = pass == 0;
        for (int idx = 0; idx < Bitboard::SIDE; ++idx) {
            const Bitboard& line = LINES[static_cast<size_t>(pass * Bitboard::SIDE + idx)];
            if ((occupied & line) != line) continue;
            Line l{row, idx, 0};
            // The last of the put's cells along the line is the ripple's origin.
            for (int k = 0; k < Bitboard::SIDE; ++k) {
                if (put.Test(l.Cell(k))) l.origin = k;
            }
            plan.lines[static_cast<size_t>(plan.count++)] = l;
            plan.cells |= line;
        }
    }
    return plan;
}

}  // namespace tenfold
