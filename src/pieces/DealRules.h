// How pieces are dealt: the size drawn by the level's weights, a pattern of that size that
// passes the repeat rules, its resting turn, and the small helper piece a Regen may start
// with. The generator's component (BlockGenerator) and the game without a scene (GameRules)
// both deal through these, each with its own random generator handed in.
//
// `Table` is anything with the patterns of the current level by size (`AtSize(n)`: a vector of
// PatternPtr, or null) and all of them (`All()`): the loaded BlockPattern, or a DealTable.
#pragma once

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "board/Bitboard.h"
#include "core/RuleRandom.h"
#include "board/WalkMask.h"
#include "pieces/GameLevel.h"
#include "pieces/Pattern.h"

namespace tenfold {

class DealRules {
public:
    static constexpr int TRAY_SIZE = 3;
    // Draws after which the repeat rules give way, so that a broken table cannot hang a deal.
    static constexpr int MAX_DRAWS = 10000;
    // Pieces of this many blocks or more are not dealt twice in one tray.
    static constexpr int NO_REPEAT_SIZE = 4;

    // The size of the next piece: a draw of 1 to 100 against the level's weights.
    static int PickBlockCount(std::span<const int> weights, int level, bool blockLevel5, RuleRandom& random) {
        const int r = RandomRange(random, 1, 101);
        return GameLevel::PickBlockCount(weights, r, level, blockLevel5);
    }

    // The resting turn of a dealt piece: 0 to 3 quarter turns clockwise.
    static int RandomTurns(RuleRandom& random) { return RandomRange(random, 0, 4); }

    // A pattern for the next piece (an entry of `table`; null only for an empty table): a drawn size, a pattern of it at random, again while it is
    // above the level, the previous piece's, or a big one already in this tray. `fellBack` is
    // set when MAX_DRAWS draws found none and any pattern of the table was taken instead.
    template <typename Table>
    static const PatternPtr* Draw(const Table& table, std::span<const int> weights, int level, bool blockLevel5,
                           std::string_view prevPatternId, std::span<const std::string, TRAY_SIZE> trayIds,
                           RuleRandom& random, bool* fellBack = nullptr) {
        if (fellBack) *fellBack = false;
        for (int draw = 0; draw < MAX_DRAWS; ++draw) {
            const std::vector<PatternPtr>* list = table.AtSize(PickBlockCount(weights, level, blockLevel5, random));
            if (!list) continue;
            const PatternPtr& p = (*list)[static_cast<size_t>(RandomRange(random, 0, static_cast<int>(list->size())))];
            if (p->level > level) continue;
            if (p->id == prevPatternId) continue;
            if (p->blockCount >= NO_REPEAT_SIZE && std::find(trayIds.begin(), trayIds.end(), p->id) != trayIds.end()) continue;
            return &p;
        }
        if (fellBack) *fellBack = true;
        const std::vector<PatternPtr>& all = table.All();
        if (all.empty()) return nullptr;
        const int index = RandomRange(random, 1, static_cast<int>(all.size()) + 1) - 1;
        return &all[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(all.size()) - 1))];
    }

    // The helper a Regen's tray starts with: the empty cells in random order, at each three
    // tries of a random piece of two or three blocks, the first that fits with its pivot
    // block there (an entry of `table`). Null when none did.
    template <typename Table>
    static const PatternPtr* Helper(const Table& table, const Bitboard& occupied, RuleRandom& random) {
        std::array<uint8_t, Bitboard::CELLS> empty{};
        int n = 0;
        for (Bitboard left = ~occupied; left.Any();) empty[static_cast<size_t>(n++)] = static_cast<uint8_t>(left.PopFirst());
        RandomShuffle(random, std::span<uint8_t>(empty.data(), static_cast<size_t>(n)));
        for (int i = 0; i < n; ++i) {
            for (int attempt = 0; attempt < 3; ++attempt) {
                const std::vector<PatternPtr>* list = table.AtSize(RandomRange(random, 2, 4));
                if (!list) continue;
                const PatternPtr& p = (*list)[static_cast<size_t>(RandomRange(random, 0, static_cast<int>(list->size())))];
                if (WalkMask::FromWalk(p->navi).FitOrigins(occupied).Test(empty[static_cast<size_t>(i)])) return &p;
            }
        }
        return nullptr;
    }
};

}  // namespace tenfold
