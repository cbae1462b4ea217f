// What a piece let go of by the finger asks of the game: the put, the park in the spare slot
// and the quarter turn go through the game's own commands (the same ones the keyboard, the
// automation and the simulator use), not straight to the piece.
#pragma once

namespace tenfold {

class BlockSet;

class IPieceMoves {
public:
    virtual ~IPieceMoves() = default;
    // The piece was let go with its pivot block over board cell (col, row), where it fits.
    // False when the game did not take the put (the piece then goes back).
    virtual bool PutPiece(BlockSet& piece, int col, int row) = 0;
    // The piece was let go over the free spare slot.
    virtual bool ParkPiece(BlockSet& piece) = 0;
    // The piece, in rotate mode, was tapped.
    virtual bool TurnPiece(BlockSet& piece) = 0;
};

}  // namespace tenfold
