// The rules of the special features (the collectable animals) on plain board coordinates:
// which cells each feature clears and in what order, the shake around it, which block carries
// a feature handed out, and the round blast of a continue. The board's components
// (BlockSpecialFeature) and the game without a scene (GameRules) both follow these.
#pragma once

#include <array>
#include <cstdint>

#include "board/Bitboard.h"
#include "core/GameTypes.h"
#include "core/RuleRandom.h"

namespace tenfold {

// Board cells in an order (indices y * 10 + x), at most the whole board; no allocation.
struct CellList {
    std::array<uint8_t, Bitboard::CELLS> cells{};
    int count = 0;

    void Add(int index) { cells[static_cast<size_t>(count++)] = static_cast<uint8_t>(index); }
    const uint8_t* begin() const { return cells.data(); }
    const uint8_t* end() const { return cells.data() + count; }
};

class FeatureRules {
public:
    // How a feature clears: a cross of arms around its carrier (the carrier stays), whole rows
    // or columns (the carrier's line first), or a square around the carrier.
    enum class Shape { None, Cross, Rows, Columns, Square };

    // The blast of a continue: a circle around cell (4, 4), BLAST_OFFSET_X to the right of its
    // middle; every cell whose area lies nearer than BLAST_CLEAR_RADIUS (world units) is
    // cleared. The board's cells are CELL_SIZE wide at CELL_PITCH from each other on the
    // design width (ScreenUtil::DEFAULT_SAFE_X 4.6: 4.6 / 10 - 0.05 and that + 0.01).
    static constexpr float BLAST_OFFSET_X = 0.25f;
    // Final radius (world units) of the shake around a feature that goes off.
    static constexpr float SHAKE_RADIUS_CROSS_1 = 0.6f;
    static constexpr float SHAKE_RADIUS_CROSS_2 = 0.9f;
    static constexpr float SHAKE_RADIUS_CROSS_3 = 1.3f;
    static constexpr float SHAKE_RADIUS_SQUARE_3 = 0.8f;
    static constexpr float SHAKE_RADIUS_LARGE = 1.5f;
    static constexpr float BLAST_CLEAR_RADIUS = 1.f;
    static constexpr float DESIGN_CELL_SIZE = 0.41f;
    static constexpr float DESIGN_CELL_PITCH = 0.42f;

    // Features 10 to 12 go off as soon as they land on a block.
    static bool GoesOffOnLanding(CollectFeatureType type) { return IsInstantFeature(type); }
    // Inclusive range that both the carrier's column and row must lie in for `type`.
    static int CarrierMin(CollectFeatureType type);
    static int CarrierMax(CollectFeatureType type);

    // The cells feature `type` fired at (x, y) clears, in the order they go; Shape::None (and
    // no cell) for None or a value out of range.
    static Shape CellsOf(CollectFeatureType type, int x, int y, CellList& out);
    // The shapes themselves, added to `out` in clear order (cells off the board are left out).
    static void CrossCells(int count, int x, int y, CellList& out);
    static void LineCells(bool rows, int count, int x, int y, CellList& out);
    static void Square3Cells(int x, int y, CellList& out);
    static void Square5Cells(int x, int y, CellList& out);

    // The radius (world units) within which blocks shake when `type` goes off; 0: none.
    static float ShakeRadius(CollectFeatureType type);

    // The cells the continue blast clears, for cells `cellSize` wide at `cellPitch`.
    static Bitboard BlastCells(float cellSize = DESIGN_CELL_SIZE, float cellPitch = DESIGN_CELL_PITCH);

    // The cell index of the block that carries `type`: a filled cell with no feature yet,
    // chosen at random (the filled cells shuffled, the first that suits). Unless
    // `alwaysRandom`, it must lie in the carrier range; when no cell does, the whole board is
    // tried with a new shuffle. -1 when no filled cell is free.
    static int SelectCarrier(const Bitboard& filled, const Bitboard& featured, CollectFeatureType type,
                             bool alwaysRandom, RuleRandom& random);
    // One pass of that choice: one shuffle, within the carrier range unless `alwaysRandom`.
    static int SelectCarrierOnce(const Bitboard& filled, const Bitboard& featured, CollectFeatureType type,
                                 bool alwaysRandom, RuleRandom& random);

    // A random feature among the `owned` (bit k: feature k + 1), each equally likely, drawn as
    // a shuffle of all twelve; None when none is owned. The collection's own draw
    // (UserCollect::RandomOwned), which the profile's record makes below the features.
    static CollectFeatureType RandomOwned(uint32_t owned, RuleRandom& random);
    // The lowest-numbered feature not `owned` whose cumulative-score threshold `score` reaches
    // (UserCollect::UnlockedByScore, the collection's own rule).
    static CollectFeatureType UnlockedByScore(uint32_t owned, uint64_t score);
};

}  // namespace tenfold
