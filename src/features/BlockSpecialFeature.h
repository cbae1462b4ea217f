// Shows the special features (the collectable animals) going off on the board as the game
// fires them: the clear of each feature's shape around its block (a cross, a band of rows or
// columns, a square: the cells FeatureRules::CellsOf gives), shaking the blocks nearby. Also
// shows the two bomb blasts (the bomb piece's square and the round blast of a continue). It
// empties no cell: the session does, as its rules say.
#pragma once

#include <functional>

#include "core/GameTypes.h"
#include "engine/Math.h"
#include "features/FeatureRules.h"
#include "engine/Object.h"

namespace tenfold {

class Board;
class BoardAPI;
class BoardCell;
class BlockSearch;

class BlockSpecialFeature {
public:
    // Final radius of the shake searches, in world units, and their growth time.
    static constexpr float SHAKE_DURATION = 0.4f;
    static constexpr float SHAKE_RADIUS_CROSS_1 = FeatureRules::SHAKE_RADIUS_CROSS_1;
    static constexpr float SHAKE_RADIUS_CROSS_2 = FeatureRules::SHAKE_RADIUS_CROSS_2;
    static constexpr float SHAKE_RADIUS_CROSS_3 = FeatureRules::SHAKE_RADIUS_CROSS_3;
    static constexpr float SHAKE_RADIUS_SQUARE_3 = FeatureRules::SHAKE_RADIUS_SQUARE_3;
    static constexpr float SHAKE_RADIUS_LARGE = FeatureRules::SHAKE_RADIUS_LARGE;
    // The continue blast: centre offset from cell (4, 4), radius and time of its growth, and
    // the radius below which a reached cell is cleared rather than only shaken.
    static constexpr float BLAST_OFFSET_X = FeatureRules::BLAST_OFFSET_X;
    static constexpr float BLAST_RADIUS = 2.f;
    static constexpr float BLAST_DURATION = 0.3f;
    static constexpr float BLAST_CLEAR_RADIUS = FeatureRules::BLAST_CLEAR_RADIUS;
    // The shake around the bomb piece's blast: its final radius and its growth time.
    static constexpr float BOMB_SHAKE_RADIUS = 2.f;
    static constexpr float BOMB_SHAKE_DURATION = 0.3f;

    explicit BlockSpecialFeature(BoardAPI* board) : boardAPI(board) {}
    BlockSpecialFeature(const BlockSpecialFeature&) = delete;
    BlockSpecialFeature& operator=(const BlockSpecialFeature&) = delete;

    BoardAPI* boardAPI;

    // The special features of `board`: made and kept with the board on first use, they run
    // every feature the board fires (Board::onFireSpecialFeature).
    static BlockSpecialFeature& AttachTo(Board& board);

    // Features 10 to 12 go off as soon as they are attached to a block.
    static bool IsImmediatelyFeature(CollectFeatureType type);
    // Inclusive range that both the carrier's column and row must lie in for `type`.
    static int CarrierMin(CollectFeatureType type);
    static int CarrierMax(CollectFeatureType type);

    // The look of feature `type` going off at board coordinate `coord` (x = column, y = row,
    // fractions dropped): the clear of each cell of its shape (FeatureRules::CellsOf), a band
    // rippling out from the carrier and shaking the blocks beside it, and the shake around the
    // carrier. It empties nothing: call it before the session empties the shape's cells, so
    // that each clear shows its block's colour.
    void Execute(CollectFeatureType type, eng::Vec2 coord);

    // The look of a continue's round blast: a circle grows from near the middle of the board,
    // shakes every block it reaches and plays the clear of each of `cells` (the cells the
    // blast empties, FeatureRules::BlastCells) as it gets to it; any of them it has not
    // reached by its end (a board laid out at another size) plays then. It empties nothing:
    // call it before the cells are emptied, so that each clear shows its block's colour.
    // `onComplete` runs when the growth ends.
    void Blast(const Bitboard& cells, std::function<void()> onComplete = nullptr);
    // The look of the bomb piece's blast around cell (x, y): the clear of its 3 x 3 square
    // (FeatureRules::Square3Cells) and a shake of every block within BOMB_SHAKE_RADIUS. It
    // empties nothing either: call it before the square is emptied.
    void ShowBombBlast(int x, int y);

    // The search shared by every shake and blast (created on first use).
    BlockSearch* search();

    BoardCell* GetBoardCellAtCoord(eng::Vec2 coord) const;
    BoardCell* GetBoardCellAt(int x, int y) const;
    // Shakes every block within `radius` of the carrier's centre, the radius growing over 0.4 s.
    void AnimationEffectToNearbyBlocks(eng::Vec2 coord, float radius);


private:
    // The clear's look of the cells of a cross or a square; of whole rows or columns, rippling
    // out from the carrier at `coord` and shaking the blocks beside each cell.
    void ShowCellsCleared(const CellList& cells);
    void ShowLineCellsCleared(bool row, const CellList& cells, eng::Vec2 coord);
    void StartSearch(eng::Vec3 centre, float radius, float duration,
                     std::function<void(BoardCell*, float)> onCell, std::function<void()> onComplete);

    eng::Ref<BlockSearch> search_;
};

}  // namespace tenfold
