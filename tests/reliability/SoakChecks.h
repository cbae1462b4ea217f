// The invariants a soak game holds the live session to, each as a check that returns what is
// wrong (empty when all is well). They read the session's logical state only, so that they
// can run after every put and every frame of a clear.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tenfold {
class Board;
class GameManagerImpl;
}  // namespace tenfold

namespace tenfold::reliability {

class SoakChecks {
public:
    // No cell is empty while it carries a feature.
    static std::vector<std::string> Board(const tenfold::Board& board);
    // The five pieces of the generator's pool are all accounted for, each in one place: in the
    // tray (slots 0 to 2), in the spare slot (slot 3, held by the spare controller too) or back
    // in the pool; never more than four are dealt; dealt pieces are shown, pooled ones hidden.
    static std::vector<std::string> Pieces(const GameManagerImpl& game);

    // The points of one put: the piece's blocks, and for a put that clears lines 10, 30, 60 ...
    // for 1, 2, 3 ... lines plus 2 for each earlier put since (and including) the last put that
    // cleared nothing.
    struct ScoreBook {
        uint64_t total = 0;
        int streak = 0;
        void AddPut(int lines, int blockCount);
    };

    // The lines a put of `cells` (x, y pairs) onto `board` completes.
    static int LinesCompleted(const tenfold::Board& board, const std::vector<std::pair<int, int>>& cells);
};

}  // namespace tenfold::reliability
