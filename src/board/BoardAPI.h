// The narrow view of the board that the generator and the special features work through.
#pragma once

#include <array>
#include <vector>

namespace tenfold {

class BoardCell;

constexpr int BOARD_SIZE = 10;

using BoardGrid = std::array<std::array<BoardCell*, BOARD_SIZE>, BOARD_SIZE>;  // [y][x]

class BoardAPI {
public:
    virtual ~BoardAPI() = default;

    // The grid itself, indexed [y][x].
    virtual const BoardGrid& GetBoardCells() const = 0;
    // Every empty cell in row-major order; shuffled in place when `shuffle` is set.
    virtual std::vector<BoardCell*> GetEmptyBoardCells(bool shuffle) const = 0;
    // Every occupied cell, in the same way.
    virtual std::vector<BoardCell*> GetPuttedBoardCells(bool shuffle) const = 0;
    // The ten cells of row `idx` by x, or of column `idx` by y.
    virtual std::array<BoardCell*, BOARD_SIZE> GetRowBoardCells(int idx) const = 0;
    virtual std::array<BoardCell*, BOARD_SIZE> GetColBoardCells(int idx) const = 0;
};

}  // namespace tenfold
