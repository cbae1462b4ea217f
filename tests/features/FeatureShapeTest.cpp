/*
 * Tests which cells each feature shows cleared, when they fade and which blocks shake around them.
 * A table gives each feature's position and shape, a helper works out the expected cells from
 * that, and the test compares them with the cells whose colour has begun to fade. The board is
 * filled again before each case, because the fades of one case would otherwise count in the next.
 * The remaining tests cover odd input, empty cells and the timing of the row and column bands.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "features/FeatureFixture.h"

namespace tenfold {
namespace {

using testing::CellSet;
using testing::FeatureFixture;
using F = CollectFeatureType;

enum class Shape { Cross, Rows, Cols, Square };

// size matters only for crosses and squares, lines only for bands; the other one stays 0 or empty.
// count is written by hand, so a slip in the helper that builds the expected cells shows up as
// well.
struct ShapeCase {
    F type;
    int x;
    int y;
    Shape shape;
    int size;                // cross: cells per direction; square: half side
    std::vector<int> lines;  // rows or columns, for the bands
    size_t count;            // cells cleared
};

// Builds the cells from the table entry alone, without asking the feature code. The result is a
// set, so the order in which cells are added plays no part.
CellSet Expected(const ShapeCase& c) {
    CellSet out;
    // Drops cells off the board, which is how crosses and squares get cut at the edges.
    auto add = [&out](int x, int y) {
        if (x >= 0 && y >= 0 && x < BOARD_SIZE && y < BOARD_SIZE) out.insert({x, y});
    };
    switch (c.shape) {
        case Shape::Cross:
            // Starts at 1 because a cross leaves out its carrier. Size 2 at (1, 0) gives two cells
            // to the right, one to the left, two down and none up: 5.
            for (int i = 1; i <= c.size; ++i) {
                add(c.x + i, c.y);
                add(c.x - i, c.y);
                add(c.x, c.y + i);
                add(c.x, c.y - i);
            }
            break;
        case Shape::Rows:
            for (int line : c.lines) {
                for (int x = 0; x < BOARD_SIZE; ++x) add(x, line);
            }
            break;
        case Shape::Cols:
            for (int line : c.lines) {
                for (int y = 0; y < BOARD_SIZE; ++y) add(line, y);
            }
            break;
        case Shape::Square:
            // Unlike the cross, the square includes its carrier. Half side 2 at (7, 9) keeps
            // columns 5 to 9 and rows 7 to 9, so 15 cells.
            for (int dy = -c.size; dy <= c.size; ++dy) {
                for (int dx = -c.size; dx <= c.size; ++dx) add(c.x + dx, c.y + dy);
            }
            break;
    }
    return out;
}

std::string Name(const ShapeCase& c) {
    return std::string(ToString(c.type)) + " at " + std::to_string(c.x) + "," + std::to_string(c.y);
}

// Built on the first call and shared afterwards. Bands are not cut at the edge but shift inwards:
// a pair takes the next line, or the one before when the carrier is on the last, and three lines
// from 9 become 9, 8 and 7. They therefore keep their full 20 or 30 cells.
const std::vector<ShapeCase>& Cases() {
    static const std::vector<ShapeCase> cases{
        {F::Feature1, 4, 4, Shape::Cross, 1, {}, 4},
        {F::Feature1, 0, 0, Shape::Cross, 1, {}, 2},
        {F::Feature1, 9, 9, Shape::Cross, 1, {}, 2},
        {F::Feature1, 9, 5, Shape::Cross, 1, {}, 3},
        {F::Feature2, 4, 4, Shape::Cross, 2, {}, 8},
        {F::Feature2, 1, 0, Shape::Cross, 2, {}, 5},
        {F::Feature3, 4, 4, Shape::Cross, 3, {}, 12},
        {F::Feature3, 8, 9, Shape::Cross, 3, {}, 7},
        {F::Feature4, 3, 4, Shape::Rows, 0, {4, 5}, 20},
        {F::Feature4, 0, 9, Shape::Rows, 0, {9, 8}, 20},
        {F::Feature5, 4, 4, Shape::Cols, 0, {4, 5}, 20},
        {F::Feature5, 9, 0, Shape::Cols, 0, {9, 8}, 20},
        {F::Feature6, 4, 8, Shape::Rows, 0, {8, 9, 7}, 30},
        {F::Feature6, 4, 9, Shape::Rows, 0, {9, 8, 7}, 30},
        {F::Feature6, 4, 0, Shape::Rows, 0, {0, 1, 2}, 30},
        {F::Feature7, 9, 3, Shape::Cols, 0, {9, 8, 7}, 30},
        {F::Feature7, 8, 3, Shape::Cols, 0, {8, 9, 7}, 30},
        {F::Feature8, 4, 4, Shape::Square, 1, {}, 9},
        {F::Feature8, 1, 8, Shape::Square, 1, {}, 9},
        {F::Feature8, 0, 0, Shape::Square, 1, {}, 4},
        {F::Feature9, 4, 4, Shape::Square, 2, {}, 25},
        {F::Feature9, 9, 0, Shape::Square, 2, {}, 9},
        {F::Feature10, 8, 8, Shape::Square, 1, {}, 9},
        {F::Feature10, 9, 9, Shape::Square, 1, {}, 4},
        {F::Feature11, 9, 9, Shape::Cols, 0, {9, 8, 7}, 30},
        {F::Feature11, 0, 5, Shape::Cols, 0, {0, 1, 2}, 30},
        {F::Feature12, 2, 7, Shape::Square, 2, {}, 25},
        {F::Feature12, 7, 9, Shape::Square, 2, {}, 15},
    };
    return cases;
}

class FeatureShapeTest : public FeatureFixture {};

TEST_F(FeatureShapeTest, EachFeatureShowsItsShapeClearedCutAtTheEdges) {
    for (const ShapeCase& c : Cases()) {
        SCOPED_TRACE(Name(c));
        // Must come before each case so that every block starts out opaque.
        FillAll();

        feature().Execute(c.type, At(c.x, c.y));
        // Only the look: the session empties the cells.
        EXPECT_TRUE(EmptyCells().empty());
        const CellSet cleared = ShownCleared();
        EXPECT_EQ(cleared.size(), c.count);
        EXPECT_EQ(cleared, Expected(c));
        // Nothing more shows later: the shape is done.
        EXPECT_EQ(ShownCleared(), cleared);
    }
}

TEST_F(FeatureShapeTest, FractionalCoordinatesAreTruncatedAndUnknownTypesDoNothing) {
    FillAll();
    // Both coordinates become 4; rounding 4.9 up would centre the cross on (5, 4) and clear other
    // cells.
    feature().Execute(F::Feature1, {4.9f, 4.2f});
    EXPECT_EQ(ShownCleared(), (CellSet{{5, 4}, {3, 4}, {4, 5}, {4, 3}}));

    FillAll();
    for (F type : {F::None, static_cast<F>(13), static_cast<F>(-1)}) feature().Execute(type, At(4, 4));
    // A carrier just off either side drops the whole shape, even though part of the square would
    // still lie on the board.
    feature().Execute(F::Feature8, {-1.f, 4.f});
    feature().Execute(F::Feature8, At(10, 4));
    EXPECT_TRUE(ShownCleared(1.0).empty());
}

TEST_F(FeatureShapeTest, EveryCellInTheShapeRunsTheClearAnimationAnEmptyOneToo) {
    FillAll();
    Cell(5, 5)->Reset();
    Cell(5, 5)->UnPut();
    ASSERT_FALSE(Cell(5, 5)->isPut);
    // The emptied cell must start opaque, or the fade seen below would prove nothing.
    ASSERT_FLOAT_EQ(Cell(5, 5)->spCell->color.a, 1.f);

    feature().Execute(F::Feature8, At(4, 4));
    // A single frame is enough: the cells of a square all start to fade at once, without the delay
    // that bands have.
    engine.Step(1.f / 60.f);
    for (int y = 3; y <= 5; ++y) {
        for (int x = 3; x <= 5; ++x) {
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
            EXPECT_EQ(Cell(x, y)->isPut, x != 5 || y != 5);  // the look empties nothing
            EXPECT_LT(Cell(x, y)->spCell->color.a, 1.f);  // the fade has begun
        }
    }
    EXPECT_FLOAT_EQ(Cell(6, 4)->spCell->color.a, 1.f);
}

TEST_F(FeatureShapeTest, BandCellsRippleFromTheCarrierAndShakeTheirNeighboursAcross) {
    FillAll();
    feature().Execute(F::Feature4, At(0, 5));  // rows 5 and 6
    // The look follows 0.06 s per cell of distance from column 0 (the cells are the session's
    // to empty).
    EXPECT_TRUE(Cell(9, 5)->isPut);
    // At 0.1 s column 1 has started, at 0.06 s, while column 5 waits until 0.3 s.
    engine.Advance(0.1);
    EXPECT_LT(Cell(1, 5)->spCell->color.a, 1.f);
    EXPECT_LT(Cell(1, 6)->spCell->color.a, 1.f);
    EXPECT_FLOAT_EQ(Cell(5, 5)->spCell->color.a, 1.f);
    EXPECT_TRUE(ShakenCells().empty());

    // Now at 0.9 s in total. Column 9 started at 0.54 s, which leaves it 0.36 s to fade out
    // completely.
    engine.Advance(0.8);
    for (int x = 0; x < BOARD_SIZE; ++x) {
        EXPECT_FLOAT_EQ(Cell(x, 5)->spCell->color.a, 0.f) << x;
        EXPECT_FLOAT_EQ(Cell(x, 6)->spCell->color.a, 0.f) << x;
    }
    CellSet rowsAround;
    for (int x = 0; x < BOARD_SIZE; ++x) {
        // The band itself is rows 5 and 6; rows 4 and 7 are the neighbours that shake without
        // fading.
        for (int y : {4, 5, 6, 7}) rowsAround.insert({x, y});
    }
    EXPECT_EQ(ShakenCells(), rowsAround);
}

TEST_F(FeatureShapeTest, ColumnBandShakesTheColumnsBesideIt) {
    FillAll();
    feature().Execute(F::Feature5, At(9, 2));  // columns 9 and 8
    engine.Advance(1.0);
    CellSet expected;
    for (int y = 0; y < BOARD_SIZE; ++y) {
        // Column 10 would be off the board, so the band has a neighbour on one side only, column
        // 7.
        for (int x : {7, 8, 9}) expected.insert({x, y});
    }
    EXPECT_EQ(ShakenCells(), expected);
}

}  // namespace
}  // namespace tenfold
