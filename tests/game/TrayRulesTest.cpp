// The judgement of the tray and the help-bomb offer on plain masks, no scene.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "board/WalkMask.h"
#include "game/TrayRules.h"

namespace tenfold {
namespace {

// A horizontal bar of `n` blocks (walk: right n - 1 times), in its four turns.
struct Piece {
    explicit Piece(int n, bool bomb = false) : blocks(n), bomb(bomb) {
        std::vector<int> walk(static_cast<size_t>(n - 1), 1);
        walk.push_back(-1);
        for (int t = 0; t < 4; ++t) masks[static_cast<size_t>(t)] = WalkMask::FromWalk(walk, t);
    }
    TrayRules::Slot slot() const {
        TrayRules::Slot s;
        for (int t = 0; t < 4; ++t) s.turned[t] = &masks[static_cast<size_t>(t)];
        s.blockCount = blocks;
        s.bomb = bomb;
        return s;
    }
    std::array<WalkMask, 4> masks;
    int blocks;
    bool bomb;
};

// Every cell filled but column 0 (a vertical gap of ten).
Bitboard ColumnGap() { return Bitboard::All() ^ Bitboard::Column(0); }

TEST(TrayRulesTest, VerdictsInTheOrderOfTheRescues) {
    const Piece bar3(3);
    const Piece one(1);
    const Piece bomb(3, true);
    using V = TrayRules::Verdict;
    struct Case {
        const char* name;
        Bitboard board;
        std::vector<const Piece*> tray;
        TrayRules::Rescues rescues;
        bool mayEnd;
        V verdict;
    };
    const Bitboard full = Bitboard::All();
    const std::vector<Case> cases = {
        {"a piece fits", ColumnGap(), {&one}, {}, true, V::Fits},
        {"the bomb fits anywhere", full, {&bomb}, {}, true, V::Fits},
        {"spare hint: one piece left, a free spare slot", ColumnGap(), {&bar3}, {true, 1, 0, 0}, true, V::SpareHint},
        {"no spare hint with two pieces left", ColumnGap(), {&bar3}, {true, 2, 0, 0}, true, V::Blocked},
        {"forced rotate: a turn fits and a Rotate item is left", ColumnGap(), {&bar3}, {false, 1, 1, 0}, true, V::ForcedRotate},
        {"only one forced rotate a game", ColumnGap(), {&bar3}, {false, 1, 1, 1}, true, V::Blocked},
        {"no Rotate item", ColumnGap(), {&bar3}, {false, 1, 0, 0}, true, V::Blocked},
        {"a check that may not end the game leaves it open", full, {&bar3}, {}, false, V::Open},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<TrayRules::Slot, TrayRules::SLOTS> slots{};
        for (size_t i = 0; i < c.tray.size(); ++i) slots[i] = c.tray[i]->slot();
        const TrayRules::Judgement j = TrayRules::Judge(c.board, slots, c.rescues, c.mayEnd);
        EXPECT_EQ(j.verdict, c.verdict);
    }
}

TEST(TrayRulesTest, HelpIsWantedAndOfferedOverTheBiggestPieceThatFitsNowhere) {
    const Piece one(1);
    const Piece bar2(2);
    const Piece bar3(3);
    std::array<TrayRules::Slot, TrayRules::SLOTS> slots{};
    slots[0] = one.slot();
    slots[1] = bar3.slot();
    slots[2] = bar2.slot();
    const Bitboard board = ColumnGap();  // only the single block fits
    const TrayRules::Judgement j = TrayRules::Judge(board, slots, {}, true);
    EXPECT_TRUE(j.anyFit);
    EXPECT_TRUE(j.fits[0]);
    EXPECT_FALSE(j.fits[1]);
    EXPECT_TRUE(TrayRules::WantsHelp(board, slots, j.anyFit));
    EXPECT_EQ(TrayRules::HelpSlot(board, slots, 10), 1);
    // From 76 puts on the biggest of all is offered, fitting or not; equal sizes: the lower slot.
    std::array<TrayRules::Slot, TrayRules::SLOTS> equal{};
    equal[0] = one.slot();
    equal[2] = one.slot();
    EXPECT_EQ(TrayRules::HelpSlot(board, equal, 10), -1);
    EXPECT_EQ(TrayRules::HelpSlot(board, equal, 76), 0);
    // Nothing fits: no help is wanted (the rescues come instead).
    EXPECT_FALSE(TrayRules::WantsHelp(Bitboard::All(), slots, false));
}

}  // namespace
}  // namespace tenfold
