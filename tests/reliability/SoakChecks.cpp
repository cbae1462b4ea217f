/*
 * Compares records the session keeps twice, and works out points and completed lines apart from
 * the game. Board and Pieces walk the live objects without changing them and return one text per
 * broken rule. LinesCompleted and ScoreBook go together: the line count of a put, taken before it
 * is made, is what AddPut needs to keep the expected total.
 */
#include "reliability/SoakChecks.h"

#include <algorithm>
#include <array>

#include "board/Board.h"
#include "board/BoardCell.h"
#include "engine/GameObject.h"
#include "game/GameManagerImpl.h"
#include "pieces/BlockGenerator.h"
#include "pieces/BlockSet.h"
#include "pieces/BlockSetSpareController.h"

namespace tenfold::reliability {

namespace {
std::string CellName(const BoardCell& cell) {
    return "(" + std::to_string(cell.x) + "," + std::to_string(cell.y) + ")";
}
std::string PieceName(const BlockSet* piece) {
    return piece && piece->gameObject() ? "'" + piece->gameObject()->name() + "'" : "a piece";
}
}  // namespace

std::vector<std::string> SoakChecks::Board(const tenfold::Board& board) {
    std::vector<std::string> faults;
    for (const auto& row : board.GetBoardCells()) {
        for (const BoardCell* cell : row) {
            if (cell && !cell->isPut && cell->isFeatured()) {
                faults.push_back("cell " + CellName(*cell) + " is empty but carries feature " +
                                 std::to_string(static_cast<int>(cell->specialFeature())));
            }
            // The occupancy bitboard and the isPut flags record the same fact, so they have to
            // agree in both directions for each cell.
            if (cell && board.occupancy().Test(Bitboard::Index(cell->x, cell->y)) != cell->isPut) {
                faults.push_back("the board's occupancy disagrees with cell " + CellName(*cell));
            }
        }
    }
    return faults;
}

std::vector<std::string> SoakChecks::Pieces(const GameManagerImpl& game) {
    std::vector<std::string> faults;
    if (!game.blockGen) return {"the session has no generator"};
    std::vector<const BlockSet*> seen;
    // A repeated piece is reported and still added, so seen counts places and not distinct pieces.
    // If one piece is listed twice and another is lost, the total is still right and only the
    // repeat is reported.
    auto place = [&seen, &faults](const BlockSet* piece, const std::string& where) {
        if (std::find(seen.begin(), seen.end(), piece) != seen.end()) {
            faults.push_back(PieceName(piece) + " is in two places (again in " + where + ")");
        }
        seen.push_back(piece);
    };
    int dealt = 0;
    for (size_t slot = 0; slot < game.generateBlocks.size(); ++slot) {
        const BlockSet* piece = game.generateBlocks[slot];
        if (!piece) continue;
        ++dealt;
        place(piece, "slot " + std::to_string(slot));
        if (!piece->gameObject()->activeSelf()) {
            faults.push_back(PieceName(piece) + " in slot " + std::to_string(slot) + " is hidden");
        }
    }
    // The pointers are compared as they are, so two nulls agree. The parked piece was already
    // placed through its slot above and must not be placed again here, or it would count as a
    // repeat.
    if (const BlockSetSpareController* spare = game.blockSetSpare) {
        const BlockSet* parked = game.generateBlocks[GameManagerImpl::SPARE_SLOT];
        if (spare->addedBlockSet != parked) {
            faults.push_back("the spare slot holds " + PieceName(spare->addedBlockSet) + " but slot 3 holds " +
                             (parked ? PieceName(parked) : std::string("none")));
        }
    }
    for (const BlockSet* piece : game.blockGen->pool()) {
        place(piece, "the pool");
        if (piece->gameObject()->activeSelf()) faults.push_back(PieceName(piece) + " is in the pool but shown");
    }
    if (dealt > BlockGenerator::POOL_SIZE - 1) {
        faults.push_back(std::to_string(dealt) + " pieces are dealt (at most four can be)");
    }
    if (seen.size() != static_cast<size_t>(BlockGenerator::POOL_SIZE)) {
        faults.push_back(std::to_string(seen.size()) + " pieces are accounted for instead of " +
                         std::to_string(BlockGenerator::POOL_SIZE) + " (" + std::to_string(dealt) + " dealt, " +
                         std::to_string(game.blockGen->pool().size()) + " in the pool)");
    }
    return faults;
}

void SoakChecks::ScoreBook::AddPut(int lines, int blockCount) {
    // The bonus uses the streak from before this put. From a new book, a put of 4 blocks clearing
    // 2 lines earns 10 * 3 + 4 = 34 and sets the streak to 1; a next put of 3 blocks clearing 1
    // line earns 2 + 10 + 3 = 15. A put that clears nothing sets the streak to 1, not 0, as it
    // counts itself.
    const int bonus = lines > 0 ? 2 * streak + 10 * (lines * (lines + 1) / 2) : 0;
    total += static_cast<uint64_t>(bonus + blockCount);
    streak = lines > 0 ? streak + 1 : 1;
}

int SoakChecks::LinesCompleted(const tenfold::Board& board, const std::vector<std::pair<int, int>>& cells) {
    // The put is tried on a copy of the board's flags, so the board stays as it is. Call this
    // before the real put: afterwards completed lines may already be emptied. A missing cell
    // counts as not filled, and covered cells outside the board are ignored.
    std::array<std::array<bool, BOARD_SIZE>, BOARD_SIZE> filled{};
    for (int y = 0; y < BOARD_SIZE; ++y) {
        for (int x = 0; x < BOARD_SIZE; ++x) {
            const BoardCell* cell = board.FindCell(y, x);
            filled[static_cast<size_t>(y)][static_cast<size_t>(x)] = cell && cell->isPut;
        }
    }
    for (const auto& [x, y] : cells) {
        if (x >= 0 && y >= 0 && x < BOARD_SIZE && y < BOARD_SIZE) filled[static_cast<size_t>(y)][static_cast<size_t>(x)] = true;
    }
    int lines = 0;
    for (size_t i = 0; i < BOARD_SIZE; ++i) {
        bool row = true;
        bool col = true;
        for (size_t j = 0; j < BOARD_SIZE; ++j) {
            // One pass tests row i and column i together. A put that fills both counts as two
            // lines, although they share a cell.
            row = row && filled[i][j];
            col = col && filled[j][i];
        }
        lines += (row ? 1 : 0) + (col ? 1 : 0);
    }
    return lines;
}

}  // namespace tenfold::reliability
