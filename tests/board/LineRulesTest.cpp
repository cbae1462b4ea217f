// Which lines a put completes, their order and the ripple of their cells, on plain masks.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "board/LineRules.h"

namespace tenfold {
namespace {

Bitboard Cells(std::initializer_list<std::pair<int, int>> cells) {
    Bitboard b;
    for (const auto& [x, y] : cells) b.Set(Bitboard::Index(x, y));
    return b;
}

TEST(LineRulesTest, RowsThenColumnsEachInIndexOrderWithTheirOrigins) {
    // Rows 7 and 2 and columns 5 and 0 full; the put filled (3, 7), (5, 7) and (5, 2).
    const Bitboard occupied = Bitboard::Row(7) | Bitboard::Row(2) | Bitboard::Column(5) | Bitboard::Column(0);
    const Bitboard put = Cells({{3, 7}, {5, 7}, {5, 2}});
    const LineClearPlan plan = LineClearPlan::Of(occupied, put);
    ASSERT_EQ(plan.count, 4);
    struct Expected {
        bool row;
        int index;
        int origin;
    };
    const Expected expected[] = {{true, 2, 5}, {true, 7, 5}, {false, 0, 0}, {false, 5, 7}};
    for (int i = 0; i < plan.count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(plan.lines[static_cast<size_t>(i)].row, expected[i].row);
        EXPECT_EQ(plan.lines[static_cast<size_t>(i)].index, expected[i].index);
        EXPECT_EQ(plan.lines[static_cast<size_t>(i)].origin, expected[i].origin);
    }
    EXPECT_EQ(plan.cells, occupied);
    // Cells by index along the line; the ripple grows 0.06 s a cell from the origin.
    const LineClearPlan::Line& row7 = plan.lines[1];
    EXPECT_EQ(row7.Cell(0), Bitboard::Index(0, 7));
    EXPECT_EQ(row7.Cell(9), Bitboard::Index(9, 7));
    EXPECT_FLOAT_EQ(row7.Delay(5), 0.f);
    EXPECT_FLOAT_EQ(row7.Delay(0), 0.3f);
    EXPECT_FLOAT_EQ(row7.Delay(9), 0.24f);
    const LineClearPlan::Line& col5 = plan.lines[3];
    EXPECT_EQ(col5.Cell(2), Bitboard::Index(5, 2));
    EXPECT_FLOAT_EQ(col5.Delay(2), 0.3f);
}

TEST(LineRulesTest, NothingFullNothingCleared) {
    Bitboard almost = Bitboard::Row(4) | Bitboard::Column(8);
    almost.Reset(Bitboard::Index(8, 4));
    const LineClearPlan plan = LineClearPlan::Of(almost, Cells({{1, 4}}));
    EXPECT_EQ(plan.count, 0);
    EXPECT_TRUE(plan.cells.None());
    // A full board clears ten rows and ten columns.
    EXPECT_EQ(LineClearPlan::Of(Bitboard::All(), {}).count, LineClearPlan::MAX_LINES);
}

}  // namespace
}  // namespace tenfold
