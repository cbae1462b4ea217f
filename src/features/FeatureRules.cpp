/*
 * Computes which cells a feature clears, how far it shakes the board, which block carries it and
 * what a continue blast removes, as static functions that hold no state. CellsOf empties the
 * caller's list and picks a cross, line or square helper, which appends cell indices in the order
 * the cells go. SelectCarrier makes one or two passes of SelectCarrierOnce, limited by CarrierMin
 * and CarrierMax. Randomness comes in through the caller's RuleRandom, so an extra shuffle shifts
 * what later draws from it return.
 */
#include "features/FeatureRules.h"

#include <algorithm>
#include <cmath>

#include "data/UserCollect.h"

namespace tenfold {

namespace {
constexpr int N = Bitboard::SIDE;

bool OnBoard(int x, int y) { return x >= 0 && y >= 0 && x < N && y < N; }

void AddIfOnBoard(CellList& out, int x, int y) {
    if (OnBoard(x, y)) out.Add(Bitboard::Index(x, y));
}

}  // namespace

void FeatureRules::CrossCells(int count, int x, int y, CellList& out) {
    // Step by step, the four arms in turn: right, down, left, up.
    constexpr std::array<std::array<int, 2>, 4> dirs{{{1, 0}, {0, 1}, {-1, 0}, {0, -1}}};
    // The step loop is the outer one, so the arms grow together instead of one after another. In
    // the corner (0, 0) with count 2 the left and up arms fall off the board and the result is 1,
    // 10, 2, 20.
    for (int step = 1; step <= count; ++step) {
        for (const auto& d : dirs) AddIfOnBoard(out, x + d[0] * step, y + d[1] * step);
    }
}

void FeatureRules::LineCells(bool rows, int count, int x, int y, CellList& out) {
    // Lines toward index 9 first, then below the carrier's toward index 0.
    const int first = rows ? y : x;
    // Shared by both loops below, so the second one only makes up what the first could not find
    // before the board's edge.
    int taken = 0;
    const auto line = [&](int idx) {
        for (int k = 0; k < N; ++k) out.Add(rows ? Bitboard::Index(k, idx) : Bitboard::Index(idx, k));
        ++taken;
    };
    for (int i = first; i < N && taken < count; ++i) line(i);
    for (int i = first - 1; i >= 0 && taken < count; --i) line(i);
}

void FeatureRules::Square3Cells(int x, int y, CellList& out) {
    // The carrier and its column, then the column to the right and the one to the left.
    constexpr std::array<std::array<int, 2>, 9> order{{
        {0, 0}, {0, -1}, {0, 1}, {1, 0}, {-1, 0}, {1, -1}, {1, 1}, {-1, -1}, {-1, 1}}};
    // The order survives clipping: from the corner (0, 0) the list is 0, 10, 1, 11.
    for (const auto& d : order) AddIfOnBoard(out, x + d[0], y + d[1]);
}

void FeatureRules::Square5Cells(int x, int y, CellList& out) {
    // Columns: the carrier's, one and two to the right, one and two to the left; in each,
    // the cell in the carrier's row, then two up, then two down.
    constexpr std::array<int, 5> columns{0, 1, 2, -1, -2};
    constexpr std::array<int, 5> rows{0, -1, -2, 1, 2};
    for (int dx : columns) {
        for (int dy : rows) AddIfOnBoard(out, x + dx, y + dy);
    }
}

// The margin equals the reach of the feature's square, so a carrier inside the range has its whole
// square on the board. Crosses and lines get 0, which allows every cell.
int FeatureRules::CarrierMin(CollectFeatureType type) {
    switch (type) {
        case CollectFeatureType::Feature8:
        case CollectFeatureType::Feature10: return 1;
        case CollectFeatureType::Feature9:
        case CollectFeatureType::Feature12: return 2;
        default: return 0;
    }
}

// Mirrors the lower margin: a minimum of 2 gives 10 - 1 - 2 = 7, so columns and rows 2 to 7
// qualify.
int FeatureRules::CarrierMax(CollectFeatureType type) { return N - 1 - CarrierMin(type); }

FeatureRules::Shape FeatureRules::CellsOf(CollectFeatureType type, int x, int y, CellList& out) {
    // Reset before the board check, so a reused list comes back empty when nothing is cleared.
    out.count = 0;
    if (!OnBoard(x, y)) return Shape::None;
    switch (type) {
        case CollectFeatureType::Feature1: CrossCells(1, x, y, out); return Shape::Cross;
        case CollectFeatureType::Feature2: CrossCells(2, x, y, out); return Shape::Cross;
        case CollectFeatureType::Feature3: CrossCells(3, x, y, out); return Shape::Cross;
        case CollectFeatureType::Feature4: LineCells(true, 2, x, y, out); return Shape::Rows;
        case CollectFeatureType::Feature5: LineCells(false, 2, x, y, out); return Shape::Columns;
        case CollectFeatureType::Feature6: LineCells(true, 3, x, y, out); return Shape::Rows;
        case CollectFeatureType::Feature7:
        case CollectFeatureType::Feature11: LineCells(false, 3, x, y, out); return Shape::Columns;
        case CollectFeatureType::Feature8:
        case CollectFeatureType::Feature10: Square3Cells(x, y, out); return Shape::Square;
        case CollectFeatureType::Feature9:
        case CollectFeatureType::Feature12: Square5Cells(x, y, out); return Shape::Square;
        default: return Shape::None;
    }
}

// Does not follow the cleared shape strictly: Feature10 clears the same 3 by 3 square as Feature8
// but shakes with the large radius. The row and column features fall to the default and shake
// nothing.
float FeatureRules::ShakeRadius(CollectFeatureType type) {
    switch (type) {
        case CollectFeatureType::Feature1: return SHAKE_RADIUS_CROSS_1;
        case CollectFeatureType::Feature2: return SHAKE_RADIUS_CROSS_2;
        case CollectFeatureType::Feature3: return SHAKE_RADIUS_CROSS_3;
        case CollectFeatureType::Feature8: return SHAKE_RADIUS_SQUARE_3;
        case CollectFeatureType::Feature9:
        case CollectFeatureType::Feature10:
        case CollectFeatureType::Feature12: return SHAKE_RADIUS_LARGE;
        default: return 0.f;
    }
}

Bitboard FeatureRules::BlastCells(float cellSize, float cellPitch) {
    Bitboard cells;
    const float half = cellSize * 0.5f;
    for (int y = 0; y < N; ++y) {
        for (int x = 0; x < N; ++x) {
            // Distance from the blast's centre to the nearest point of the cell's area.
            const float dx = std::fabs(static_cast<float>(x - 4) * cellPitch - BLAST_OFFSET_X);
            const float dy = std::fabs(static_cast<float>(y - 4) * cellPitch);
            // Clamping to 0 covers a centre that lies within the cell's span on this axis. With
            // the default sizes, cell (7, 4) has dx = 3 * 0.42 - 0.25 = 1.01 and ex = 0.805, so it
            // is cleared; cell (8, 4) has ex = 1.225 and stays.
            const float ex = std::max(0.f, dx - half);
            const float ey = std::max(0.f, dy - half);
            if (std::sqrt(ex * ex + ey * ey) < BLAST_CLEAR_RADIUS) cells.Set(Bitboard::Index(x, y));
        }
    }
    return cells;
}

int FeatureRules::SelectCarrier(const Bitboard& filled, const Bitboard& featured, CollectFeatureType type,
                                bool alwaysRandom, RuleRandom& random) {
    if (filled.None()) return -1;
    const int carrier = SelectCarrierOnce(filled, featured, type, alwaysRandom, random);
    // A second pass is pointless with `alwaysRandom`, since the first already covered the whole
    // board. Otherwise the retry drops only the range limit; cells that already have a feature
    // stay excluded, so the result can still be -1.
    return carrier >= 0 || alwaysRandom ? carrier : SelectCarrierOnce(filled, featured, type, true, random);
}

int FeatureRules::SelectCarrierOnce(const Bitboard& filled, const Bitboard& featured, CollectFeatureType type,
                                    bool alwaysRandom, RuleRandom& random) {
    std::array<uint8_t, Bitboard::CELLS> order{};
    int n = 0;
    // Pops from a copy, because `filled` must stay as it is for a possible second pass.
    for (Bitboard left = filled; left.Any();) order[static_cast<size_t>(n++)] = static_cast<uint8_t>(left.PopFirst());
    if (n == 0) return -1;
    RandomShuffle(random, std::span<uint8_t>(order.data(), static_cast<size_t>(n)));
    const int lo = alwaysRandom ? 0 : CarrierMin(type);
    const int hi = alwaysRandom ? N - 1 : CarrierMax(type);
    for (int i = 0; i < n; ++i) {
        const int cell = order[static_cast<size_t>(i)];
        const int x = cell % N;
        const int y = cell / N;
        // The cells are already shuffled, so taking the first that passes is a random pick without
        // counting the suitable ones beforehand.
        if (featured.Test(cell) || x < lo || x > hi || y < lo || y > hi) continue;
        return cell;
    }
    return -1;
}

CollectFeatureType FeatureRules::RandomOwned(uint32_t owned, RuleRandom& random) {
    return UserCollect::RandomOwned(owned, random);
}

CollectFeatureType FeatureRules::UnlockedByScore(uint32_t owned, uint64_t score) {
    return UserCollect::UnlockedByScore(owned, score);
}

}  // namespace tenfold
