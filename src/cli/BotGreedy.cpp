#include "cli/BotGreedy.h"

#include <bit>
#include <cstdint>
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
    // Rows as bit masks (bit x: cell x filled); the walls count as closed sides.
    constexpr size_t N = SIZE;
    constexpr uint32_t ALL = (1u << N) - 1u;
    std::array<uint32_t, N> rows{};
    for (size_t y = 0; y < N; ++y) {
        for (size_t x = 0; x < N; ++x) rows[y] |= grid[y][x] ? 1u << x : 0u;
    }
    int penalty = 0;
    for (size_t y = 0; y < N; ++y) {
        const uint32_t row = rows[y];
        const uint32_t empty = ~row & ALL;
        if (!empty) continue;
        const uint32_t left = (row << 1) | 1u;
        const uint32_t right = (row >> 1) | (1u << (N - 1));
        const uint32_t up = y == 0 ? ALL : rows[y - 1];
        const uint32_t down = y + 1 == N ? ALL : rows[y + 1];
        const uint32_t four = empty & left & right & up & down;
        const uint32_t three = empty & ~four &
                               ((left & right & (up | down)) | ((left | right) & up & down));
        penalty += ISOLATED_PENALTY * std::popcount(four) + NOOK_PENALTY * std::popcount(three);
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
