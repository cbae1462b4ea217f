#include "cli/BotGreedy.h"

#include <tuple>

#include "board/Board.h"
#include "board/BoardCell.h"
#include "game/GameManager.h"

namespace tenfold::cli {

int BotGreedy::PlaceAndClear(Grid& grid, const std::vector<std::pair<int, int>>& cells) {
    for (const auto& [x, y] : cells) grid[static_cast<size_t>(y)][static_cast<size_t>(x)] = true;
    std::array<bool, SIZE> fullRow{};
    std::array<bool, SIZE> fullCol{};
    int lines = 0;
    for (size_t i = 0; i < SIZE; ++i) {
        bool row = true;
        bool col = true;
        for (size_t j = 0; j < SIZE; ++j) {
            row = row && grid[i][j];
            col = col && grid[j][i];
        }
        fullRow[i] = row;
        fullCol[i] = col;
        lines += (row ? 1 : 0) + (col ? 1 : 0);
    }
    for (size_t i = 0; i < SIZE; ++i) {
        for (size_t j = 0; j < SIZE; ++j) {
            if (fullRow[i]) grid[i][j] = false;
            if (fullCol[i]) grid[j][i] = false;
        }
    }
    return lines;
}

int BotGreedy::HolePenalty(const Grid& grid) {
    auto closed = [&grid](int x, int y) {
        return x < 0 || y < 0 || x >= SIZE || y >= SIZE || grid[static_cast<size_t>(y)][static_cast<size_t>(x)];
    };
    int penalty = 0;
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            if (grid[static_cast<size_t>(y)][static_cast<size_t>(x)]) continue;
            const int sides = (closed(x - 1, y) ? 1 : 0) + (closed(x + 1, y) ? 1 : 0) + (closed(x, y - 1) ? 1 : 0) +
                              (closed(x, y + 1) ? 1 : 0);
            if (sides == 4) penalty += ISOLATED_PENALTY;
            else if (sides == 3) penalty += NOOK_PENALTY;
        }
    }
    return penalty;
}

BotMove BotGreedy::Choose(GameManager& game) {
    const std::vector<PutOption> options = PutOptions(game);
    if (options.empty()) return SpareMove(game);

    Grid board{};
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            const BoardCell* cell = game.board->FindCell(y, x);
            board[static_cast<size_t>(y)][static_cast<size_t>(x)] = cell && cell->isPut;
        }
    }

    const PutOption* best = nullptr;
    // Compared as a tuple: more lines, then a smaller penalty, then fewer turns.
    std::tuple<int, int, int> bestKey{-1, 0, 0};
    std::vector<std::pair<int, int>> cells;
    for (const PutOption& option : options) {
        cells.clear();
        for (const BoardCell* c : option.cells) cells.emplace_back(c->x, c->y);
        Grid after = board;
        const int lines = PlaceAndClear(after, cells);
        const std::tuple<int, int, int> key{lines, -HolePenalty(after), -option.turns};
        if (!best || key > bestKey) {
            best = &option;
            bestKey = key;
        }
    }
    return {BotMove::Kind::Put, best->slot, best->turns, best->x, best->y};
}

}  // namespace tenfold::cli
