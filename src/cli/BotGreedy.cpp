#include "cli/BotGreedy.h"

#include <cstdint>
#include <algorithm>
#include <tuple>

#include "board/Board.h"
#include "board/BoardCell.h"
#include "game/GameManager.h"

namespace tenfold::cli {

namespace {
constexpr size_t N = BotGreedy::SIZE;
constexpr uint32_t ALL = (1u << N) - 1u;

// Set bits of a row mask, from a table: without a popcount instruction in the target,
// std::popcount is a library call, and the look-ahead counts bits for every place it tries.
constexpr std::array<uint8_t, 1u << N> BIT_COUNTS = [] {
    std::array<uint8_t, 1u << N> counts{};
    for (size_t i = 1; i < counts.size(); ++i) counts[i] = static_cast<uint8_t>(counts[i >> 1] + (i & 1u));
    return counts;
}();
int Bits(uint32_t row) { return BIT_COUNTS[row & ALL]; }
}  // namespace

BotGreedy::Rows BotGreedy::ToRows(const Grid& grid) {
    Rows rows{};
    for (size_t y = 0; y < N; ++y) {
        for (size_t x = 0; x < N; ++x) rows[y] |= grid[y][x] ? 1u << x : 0u;
    }
    return rows;
}

BotGreedy::Grid BotGreedy::ToGrid(const Rows& rows) {
    Grid grid{};
    for (size_t y = 0; y < N; ++y) {
        for (size_t x = 0; x < N; ++x) grid[y][x] = (rows[y] >> x & 1u) != 0;
    }
    return grid;
}

int BotGreedy::PlaceAndClear(Grid& grid, const std::vector<std::pair<int, int>>& cells) {
    Rows rows = ToRows(grid);
    for (const auto& [x, y] : cells) rows[static_cast<size_t>(y)] |= 1u << x;
    const int lines = PlaceAndClear(rows);
    grid = ToGrid(rows);
    return lines;
}

int BotGreedy::PlaceAndClear(Rows& rows) {
    // Full rows and full columns are found first, then emptied together.
    uint32_t fullCols = ALL;
    int fullRows = 0;
    for (const uint32_t row : rows) {
        fullCols &= row;
        fullRows += row == ALL ? 1 : 0;
    }
    if (fullRows == 0 && fullCols == 0) return 0;
    for (uint32_t& row : rows) row = row == ALL ? 0u : row & ~fullCols;
    return fullRows + Bits(fullCols);
}

int BotGreedy::HolePenalty(const Grid& grid) { return HolePenalty(ToRows(grid)); }

int BotGreedy::HolePenalty(const Rows& rows) {
    int penalty = 0;
    for (size_t y = 0; y < N; ++y) penalty += RowPenalty(rows, y);
    return penalty;
}

int BotGreedy::RowPenalty(const Rows& rows, size_t y) {
    const uint32_t row = rows[y];
    const uint32_t empty = ~row & ALL;
    if (!empty) return 0;
    // A side is closed when the neighbour there is filled or is the wall.
    const uint32_t left = (row << 1) | 1u;
    const uint32_t right = (row >> 1) | (1u << (N - 1));
    const uint32_t up = y == 0 ? ALL : rows[y - 1];
    const uint32_t down = y + 1 == N ? ALL : rows[y + 1];
    const uint32_t four = empty & left & right & up & down;
    const uint32_t three = empty & ~four & ((left & right & (up | down)) | ((left | right) & up & down));
    return ISOLATED_PENALTY * Bits(four) + NOOK_PENALTY * Bits(three);
}

BotMove BotGreedy::Choose(GameManager& game) {
    const std::vector<PutOption> options = PutOptions(game);
    if (options.empty()) return SpareMove(game);

    Rows board{};
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            const BoardCell* cell = game.board->FindCell(y, x);
            if (cell && cell->isPut) board[static_cast<size_t>(y)] |= 1u << x;
        }
    }

    const PutOption* best = nullptr;
    // Compared as a tuple: more lines, then a smaller penalty, then fewer turns.
    std::tuple<int, int, int> bestKey{-1, 0, 0};
    for (const PutOption& option : options) {
        Rows after = board;
        for (const BoardCell* c : option.cells) after[static_cast<size_t>(c->y)] |= 1u << c->x;
        const int lines = PlaceAndClear(after);
        const std::tuple<int, int, int> key{lines, -HolePenalty(after), -option.turns};
        if (!best || key > bestKey) {
            best = &option;
            bestKey = key;
        }
    }
    return {BotMove::Kind::Put, best->slot, best->turns, best->x, best->y};
}

BotMove BotGreedy::Choose(const GameRules& game) {
    const Bitboard& occupied = game.occupied();
    Rows board{};
    for (size_t y = 0; y < N; ++y) board[y] = static_cast<uint32_t>(occupied.Shifted(-static_cast<int>(y * N)).low()) & ALL;
    // Per row: its penalty now; the rows above and below any place as one "and" (for the
    // full columns).
    std::array<int, N> rowPenalty{};
    int basePenalty = 0;
    for (size_t y = 0; y < N; ++y) basePenalty += rowPenalty[y] = RowPenalty(board, y);
    std::array<uint32_t, N + 1> andAbove{};  // rows 0 .. y-1
    std::array<uint32_t, N + 1> andBelow{};  // rows y .. 9
    andAbove[0] = ALL;
    for (size_t y = 0; y < N; ++y) andAbove[y + 1] = andAbove[y] & board[y];
    andBelow[N] = ALL;
    for (size_t y = N; y-- > 0;) andBelow[y] = andBelow[y + 1] & board[y];

    BotMove best;
    std::tuple<int, int, int> bestKey{-1, 0, 0};
    const WalkMask* shapeOf = nullptr;
    std::array<uint32_t, N> shape{};  // the walk's rows from its top-left corner
    int height = 0;
    ForEachPutOption(game, [&](int slot, int turns, const WalkMask& walk, int origin) {
        if (shapeOf != &walk) {
            shapeOf = &walk;
            height = 0;
            for (size_t r = 0; r < N; ++r) {
                shape[r] = static_cast<uint32_t>(walk.footprint().Shifted(-static_cast<int>(r * N)).low()) & ALL;
                if (shape[r]) height = static_cast<int>(r) + 1;
            }
        }
        const int corner = origin + walk.anchor();
        const size_t bx = static_cast<size_t>(corner % SIZE);
        const size_t by = static_cast<size_t>(corner / SIZE);
        const size_t h = static_cast<size_t>(height);
        Rows after = board;
        uint32_t cols = andAbove[by] & andBelow[by + h];
        int fullRows = 0;
        for (size_t r = 0; r < h; ++r) {
            after[by + r] |= shape[r] << bx;
            cols &= after[by + r];
            fullRows += after[by + r] == ALL ? 1 : 0;
        }
        int lines = 0;
        int penalty = 0;
        if (fullRows == 0 && cols == 0) {
            if (std::get<0>(bestKey) > 0) return;  // another place clears lines: this one loses
            // Only the rows of the place and the two beside it change their penalty.
            penalty = basePenalty;
            const size_t from = by == 0 ? 0 : by - 1;
            const size_t to = std::min(N, by + h + 1);
            for (size_t y = from; y < to; ++y) penalty += RowPenalty(after, y) - rowPenalty[y];
        } else {
            lines = PlaceAndClear(after);
            penalty = HolePenalty(after);
        }
        const std::tuple<int, int, int> key{lines, -penalty, -turns};
        if (best.kind == BotMove::Kind::None || key > bestKey) {
            best = {BotMove::Kind::Put, slot, turns, origin % SIZE, origin / SIZE};
            bestKey = key;
        }
    });
    return best.kind == BotMove::Kind::None ? SpareMove(game) : best;
}

}  // namespace tenfold::cli
