// Runs a special feature on the board: what each animal clears around its cell.
#pragma once

#include "board/GameTypes.h"
#include "engine/Math.h"

namespace tenfold {

class BoardAPI;

class BlockSpecialFeature {
public:
    explicit BlockSpecialFeature(BoardAPI* board) : board_(board) {}

    // Fires feature `type` at board coordinate `coord` (x = column, y = row).
    // The clearing patterns of the twelve features are filled in by the features work;
    // for now every type does nothing.
    void Execute(CollectFeatureType type, eng::Vec2 coord);

    BoardAPI* board() const { return board_; }

private:
    BoardAPI* board_;
};

}  // namespace tenfold
