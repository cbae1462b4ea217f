// The bit-mask fit tests against the walk they stand for: on random boards, every shipped
// pattern in every turn and a set of odd walks must fit at exactly the origins where following
// the walk from an empty cell (BoardCell::ValidatingPattern) succeeds.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "board/Bitboard.h"
#include "board/BoardFixture.h"
#include "board/WalkMask.h"
#include "pieces/BlockPattern.h"
#include "pieces/Pattern.h"

namespace tenfold {
namespace {

using testing::BoardFixture;

TEST(BitboardTest, CellsShiftsAndCounts) {
    // A cell's index is y * 10 + x, so (9, 9) is 99. Cells 63 and 64 are adjacent indexes on
    // either side of a 64-bit boundary, which a board of 100 bits has to cross.
    Bitboard b = Bitboard::Cell(3, 0) | Bitboard::Cell(9, 9) | Bitboard::Cell(63) | Bitboard::Cell(64);
    EXPECT_EQ(b.Count(), 4);
    EXPECT_EQ(b.First(), 3);
    EXPECT_TRUE(b.Test(99));
    EXPECT_TRUE(b.Test(63) && b.Test(64));
    EXPECT_FALSE(b.Test(65));

    struct ShiftCase {
        int from;
        int by;
        int to;  // -1: shifted out
    };
    // Shifts work on the index alone and reach across the 64-bit boundary both ways: 1 by 70 is
    // 71, and 99 by -64 is 35. Distances of 64 and more matter because shifting a 64-bit integer
    // that far is undefined in C++. A cell pushed below 0 or above 99 disappears.
    const ShiftCase cases[] = {{0, 99, 99}, {0, 100, -1}, {63, 1, 64}, {64, -1, 63}, {1, 70, 71},
                               {99, -99, 0}, {99, -64, 35}, {5, -6, -1}, {99, 1, -1}, {40, 0, 40}};
    for (const auto& c : cases) {
        const Bitboard s = Bitboard::Cell(c.from).Shifted(c.by);
        EXPECT_EQ(s.First(), c.to) << c.from << " by " << c.by;
        EXPECT_LE(s.Count(), 1);
    }
    EXPECT_EQ(Bitboard::All().Count(), 100);
    EXPECT_EQ((~Bitboard{}).Count(), 100) << "complement stays inside the board";
    // The five highest cells, 95 to 99, fall off the end and nothing comes in at the bottom.
    EXPECT_EQ(Bitboard::All().Shifted(5).Count(), 95);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(Bitboard::Row(i).Count(), 10);
        EXPECT_EQ(Bitboard::Row(i).First(), i * 10);
        EXPECT_EQ(Bitboard::Column(i).First(), i);
        EXPECT_TRUE(Bitboard::Column(i).Test(90 + i));
    }
    Bitboard pop = Bitboard::Cell(70) | Bitboard::Cell(2);
    // Cells come out by rising index, not in the order they were added.
    EXPECT_EQ(pop.PopFirst(), 2);
    EXPECT_EQ(pop.PopFirst(), 70);
    EXPECT_TRUE(pop.None());
    EXPECT_EQ(pop.First(), -1);
}

TEST(WalkMaskTest, ShapesAndOrigins) {
    struct Case {
        const char* name;
        std::vector<int> navi;
        int cells;
        int origins;
    };
    // Origins count the starting cells from which the walk stays on the board: a bar of three has
    // 8 columns in 10 rows, so 80, and a 3x3 square has 8 by 8, so 64. The walk 1, 3, 2 goes
    // right, back and down, so it covers 3 cells in a 2x2 box with 9 by 9 origins. In the walk 1,
    // 2 the last entry is not followed, which leaves two cells side by side and 9 by 10 origins.
    const Case cases[] = {
        {"single block", {-1}, 1, 100},
        {"empty walk", {}, 1, 100},
        {"bar of three", {1, 1, -1}, 3, 80},
        {"bar of ten", {1, 1, 1, 1, 1, 1, 1, 1, 1, -1}, 10, 10},
        {"bar of eleven", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, -1}, 0, 0},
        {"square 3x3", {1, 1, 2, 3, 3, 2, 1, 1, -1}, 9, 64},
        {"step back lists a cell twice", {1, 3, 2, -1}, 3, 81},
        {"last entry is never a step", {1, 2}, 2, 90},
        {"early end marker", {2, -1, 1, 1, 1}, 2, 90},
        {"not a direction", {1, 7, 2, -1}, 0, 0},
        {"zero is not a direction", {0, -1}, 0, 0},
        {"code after the end is not read", {1, -1, 9, -1}, 2, 90},
    };
    for (const auto& c : cases) {
        const WalkMask mask = WalkMask::FromWalk(c.navi);
        EXPECT_EQ(mask.origins().Count(), c.origins) << c.name;
        // A walk that fits nowhere has no meaningful cell count, so the 0 in its row is not
        // compared.
        if (c.origins > 0) {
            EXPECT_EQ(mask.cellCount(), c.cells) << c.name;
        }
        EXPECT_EQ(mask.FitOrigins(Bitboard{}), mask.origins()) << c.name << ": on an empty board";
        // Even the empty walk needs its starting cell free, so a full board leaves no origin for
        // it.
        EXPECT_TRUE(mask.FitOrigins(Bitboard::All()).None()) << c.name << ": on a full board";
    }
    // Turning while building is the same as turning the walk first.
    std::vector<int> l = {3, 4, 4, -1};
    for (int turns = 0; turns < 4; ++turns) {
        const WalkMask built = WalkMask::FromWalk(std::vector<int>{3, 4, 4, -1}, turns);
        const WalkMask turned = WalkMask::FromWalk(l);
        EXPECT_EQ(built.footprint(), turned.footprint()) << turns;
        EXPECT_EQ(built.origins(), turned.origins()) << turns;
        // One more quarter turn per round, so round 2 compares a mask built with turns 2 against a
        // walk turned twice.
        Pattern::RotateNavi(l, 1);
    }
}

std::vector<std::vector<int>> ShippedWalks() {
    std::vector<std::vector<int>> walks;
    for (const char* path : {BlockPattern::PATH, BlockPattern::PATH_LV5}) {
        std::ifstream in(std::string(TENFOLD_TEST_ASSETS) + "/" + path + ".json");
        std::ostringstream text;
        text << in.rdbuf();
        for (const PatternPtr& p : BlockPattern::ParseRecords(text.str(), path)) {
            std::vector<int> navi = p->navi;
            for (int turn = 0; turn < 4; ++turn) {
                // The walk is stored before it is turned, so each pattern adds its original and
                // three turned walks; the fourth turn goes unused.
                walks.push_back(navi);
                Pattern::RotateNavi(navi, 1);
            }
        }
    }
    return walks;
}

// Random walks: steps in every direction (so some step back over cells), now and then an end
// marker in the middle, a code that is not a direction, or a run long enough to leave the board.
std::vector<std::vector<int>> RandomWalks(std::mt19937& rng, int count) {
    std::vector<std::vector<int>> walks;
    for (int i = 0; i < count; ++i) {
        std::vector<int> navi;
        const int length = std::uniform_int_distribution<int>(0, 14)(rng);
        for (int k = 0; k < length; ++k) {
            const int roll = std::uniform_int_distribution<int>(0, 99)(rng);
            // Out of 100 rolls, 0 to 2 give an end marker, 3 and 4 the code 5, and 5 the code 0,
            // neither of which is a direction. The other 94 give a step from 1 to 4; a roll of 6,
            // for example, gives 1 + 2 = 3.
            navi.push_back(roll < 3 ? -1 : roll < 5 ? 5 : roll < 6 ? 0 : 1 + roll % 4);
        }
        // Every third walk gets no closing marker, so walks that simply run out are covered as
        // well. With length 0 that is the empty walk.
        if (i % 3 != 0) navi.push_back(-1);
        walks.push_back(std::move(navi));
    }
    return walks;
}

class WalkMaskBoardTest : public BoardFixture {
protected:
    // The fit tests as they were written before the masks: the walk from every empty cell.
    int WalkCount(const std::vector<int>& navi, int searchCount) {
        int count = 0;
        if (searchCount <= 0) return 0;
        for (int y = 0; y < BOARD_SIZE; ++y) {
            for (int x = 0; x < BOARD_SIZE; ++x) {
                BoardCell* cell = Cell(x, y);
                // The count goes up only when the cell is free and the walk succeeds, and the
                // search stops at the limit: with searchCount 2 the result is 2 even if fifty
                // origins fit.
                if (!cell->isPut && cell->ValidatingPattern(navi, false) && ++count >= searchCount) return count;
            }
        }
        return count;
    }

    void FillRandomly(std::mt19937& rng, int percent) {
        for (int y = 0; y < BOARD_SIZE; ++y) {
            for (int x = 0; x < BOARD_SIZE; ++x) {
                const bool full = std::uniform_int_distribution<int>(0, 99)(rng) < percent;
                // Put and Reset run only where the state changes, so each board grows out of the
                // previous one and the occupancy must survive long runs of mixed updates. The
                // value put in is between 1 and 8.
                if (full && !Cell(x, y)->isPut) Cell(x, y)->Put(1 + (x + y) % 8);
                if (!full && Cell(x, y)->isPut) Cell(x, y)->Reset();
            }
        }
    }

    Bitboard CellsOccupied() const {
        Bitboard b;
        // The reverse of the index formula: index 23 is column 3, row 2.
        for (int i = 0; i < Bitboard::CELLS; ++i) b.Assign(i, Cell(i % BOARD_SIZE, i / BOARD_SIZE)->isPut);
        return b;
    }
};

TEST_F(WalkMaskBoardTest, FitsWhereTheWalkFitsOnRandomBoards) {
    // The fixed seed makes a failing board come up again on the next run of the same build.
    std::mt19937 rng(24);
    std::vector<std::vector<int>> walks = ShippedWalks();
    // Without this check the test could pass on the random walks alone if the shipped tables gave
    // next to nothing.
    ASSERT_GT(walks.size(), 40u) << "both shipped tables, four turns each";
    const auto odd = RandomWalks(rng, 300);
    walks.insert(walks.end(), odd.begin(), odd.end());

    int boards = 0;
    // At 0 and 100 percent the boards are exactly empty and exactly full, since rolls run from 0
    // to 99. Eight fill levels with six rounds each make the 48 boards counted at the end.
    for (int percent : {0, 10, 30, 45, 60, 80, 95, 100}) {
        for (int round = 0; round < 6; ++round, ++boards) {
            FillRandomly(rng, percent);
            ASSERT_EQ(board->occupancy(), CellsOccupied()) << "the board's occupancy follows its cells";
            for (const auto& navi : walks) {
                const WalkMask mask = WalkMask::FromWalk(navi);
                const Bitboard fits = mask.FitOrigins(board->occupancy());
                for (int origin = 0; origin < Bitboard::CELLS; ++origin) {
                    BoardCell* cell = Cell(origin % BOARD_SIZE, origin / BOARD_SIZE);
                    // ValidatingPattern is not asked about an occupied starting cell; that counts
                    // as no fit, the rule WalkCount follows too.
                    const auto* walk = cell->isPut ? nullptr : cell->ValidatingPattern(navi, false);
                    ASSERT_EQ(fits.Test(origin), walk != nullptr) << "walk of " << navi.size() << " at " << origin;
                    if (!walk) continue;
                    Bitboard visited;
                    for (const BoardCell* c : *walk) visited.Set(Bitboard::Index(c->x, c->y));
                    // Cells the walk visits twice are set once in visited, matching the mask,
                    // which holds a covered cell once.
                    ASSERT_EQ(mask.CellsAt(origin), visited) << "cells covered from " << origin;
                }
                // A limit of 0 must give 0, and 1000 is beyond the 100 possible origins, so it
                // yields the full count.
                for (int searchCount : {0, 1, 2, 5, 1000}) {
                    ASSERT_EQ(board->IsPutEnableCount(navi, searchCount), WalkCount(navi, searchCount));
                }
                ASSERT_EQ(board->IsPutEnable(navi), WalkCount(navi, 1) == 1);
            }
        }
    }
    EXPECT_EQ(boards, 48);
}

TEST_F(WalkMaskBoardTest, OccupancyFollowsPutsClearsAndResets) {
    EXPECT_TRUE(board->occupancy().None());
    FillRow(3);
    FillCol(6, 3);
    Fill(0, 0);
    EXPECT_EQ(board->occupancy(), CellsOccupied());
    // Row 3 gives 10 cells, column 6 adds 9 because (6, 3) is shared, and (0, 0) makes 20.
    EXPECT_EQ(board->occupancy().Count(), 20);
    std::vector<BoardCell*> matched = {Cell(6, 3)};
    // The matched cell lies on both full lines, so one call clears the row and the column and
    // leaves just (0, 0).
    EXPECT_EQ(ClearLines(matched, 1), 2);
    EXPECT_EQ(board->occupancy(), CellsOccupied());
    EXPECT_EQ(board->occupancy(), Bitboard::Cell(0, 0));
    Cell(0, 0)->Reset();
    EXPECT_TRUE(board->occupancy().None());
}

TEST(WalkMaskUnbuiltBoardTest, NothingFitsBeforeTheCellsExist) {
    eng::Engine engine;
    Board* board = engine.scene().CreateObject("Board")->AddComponent<Board>();
    // A single block fits on any free cell, so false here can only come from the board having no
    // cells yet.
    EXPECT_FALSE(board->IsPutEnable(std::vector<int>{-1}));
    EXPECT_EQ(board->IsPutEnableCount(std::vector<int>{-1}, 5), 0);
}

}  // namespace
}  // namespace tenfold
