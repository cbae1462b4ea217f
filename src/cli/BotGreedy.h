// The greedy bot: of every place each piece fits, it takes the put that clears the most
// lines; ties go to the board left in better shape (fewest holes), then to the put with
// fewer turns (Rotate items are kept), then to the first in slot and row-major order.
// Turns are considered only while the player has Rotate items. When nothing fits it parks
// a piece in the spare slot if it can.
#pragma once

#include <array>
#include <cstdint>

#include "cli/Bot.h"

namespace tenfold::cli {

class BotGreedy : public Bot {
public:
    static constexpr int SIZE = 10;
    using Grid = std::array<std::array<bool, SIZE>, SIZE>;  // [y][x], true: filled

    // Penalties of the board-quality score (lower is better).
    static constexpr int ISOLATED_PENALTY = 3;  // an empty cell closed in on all four sides
    static constexpr int NOOK_PENALTY = 1;      // an empty cell closed in on three sides

    std::string name() const override { return "greedy"; }
    BotMove Choose(GameManager& game) override;
    // The same choice on the board's row masks, looking only at the rows a place changes
    // unless it completes a line.
    BotMove Choose(const GameRules& game) override;

    // Fills `cells` into `grid`, empties every full row and column, returns how many lines
    // were full. Used to look ahead; the game's own clear decides what really happens.
    static int PlaceAndClear(Grid& grid, const std::vector<std::pair<int, int>>& cells);
    // How badly the empty cells are boxed in (walls count as closed sides).
    static int HolePenalty(const Grid& grid);

private:
    // The look-ahead works on rows as bit masks (bit x: cell x filled).
    using Rows = std::array<uint32_t, SIZE>;
    static Rows ToRows(const Grid& grid);
    static Grid ToGrid(const Rows& rows);
    static int PlaceAndClear(Rows& rows);
    static int HolePenalty(const Rows& rows);
    static int RowPenalty(const Rows& rows, size_t y);
};

}  // namespace tenfold::cli
