/*
 * Checks the board as a whole: the layout and links of its cells, the queries, the walks that
 * decide whether a piece fits, line clears with their ripple, features, the line preview and
 * delayed calls. A clear empties its cells at once, while their pictures follow over later frames;
 * so the tests read isPut right after the clear, but colours and scales only once the engine's
 * clock has moved. The fixture's helpers take x before y, whereas FindCell takes the row first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "board/BoardFixture.h"
#include "content/GameResLoader.h"
#include "engine/Random.h"
#include "engine/Scheduler.h"

namespace tenfold {
namespace {

using testing::BoardFixture;

class BoardTest : public BoardFixture {};

TEST_F(BoardTest, InitLaysOutNamedLinkedCellsForTheDefaultSafeWidth) {
    EXPECT_NEAR(board->cellScale(), 0.41f, 1e-5f);
    EXPECT_NEAR(board->cellPitch(), 0.42f, 1e-5f);
    EXPECT_NEAR(board->boardPanel->size.x, 4.26f, 1e-5f);
    EXPECT_EQ(Cell(3, 7)->gameObject()->name(), "3/7");
    EXPECT_EQ(Cell(3, 7)->x, 3);
    EXPECT_EQ(Cell(3, 7)->y, 7);
    // Row 0 is at the top. Nine pitches of 0.42 make 3.78, so y runs from 2.56 down to -1.22, and
    // x runs evenly around 0, from -4.5 * 0.42 = -1.89 to 1.89.
    EXPECT_NEAR(Cell(0, 0)->gameObject()->localPosition().y, 2.56f, 1e-4f);
    EXPECT_NEAR(Cell(0, 9)->gameObject()->localPosition().y, -1.22f, 1e-4f);
    EXPECT_NEAR(Cell(0, 0)->gameObject()->localPosition().x, -1.89f, 1e-4f);
    EXPECT_NEAR(Cell(9, 0)->gameObject()->localPosition().x, 1.89f, 1e-4f);
    EXPECT_FLOAT_EQ(Cell(9, 0)->gameObject()->localPosition().z, -1.f);
    EXPECT_NEAR(Cell(4, 4)->gameObject()->localScale().x, 0.41f, 1e-5f);

    for (int y = 0; y < BOARD_SIZE; ++y) {
        for (int x = 0; x < BOARD_SIZE; ++x) {
            BoardCell* c = Cell(x, y);
            // Link codes are 1 right, 2 down, 3 left and 4 up, the same codes that walks use. At
            // the edges FindCell gives null, so this loop also checks that border cells have no
            // link outwards.
            EXPECT_EQ(c->GetLink(1), board->FindCell(y, x + 1));
            EXPECT_EQ(c->GetLink(2), board->FindCell(y + 1, x));
            EXPECT_EQ(c->GetLink(3), board->FindCell(y, x - 1));
            EXPECT_EQ(c->GetLink(4), board->FindCell(y - 1, x));
        }
    }
    EXPECT_EQ(Cell(9, 9)->GetLink(1), nullptr);
    EXPECT_EQ(Cell(0, 0)->GetLink(4), nullptr);
    // Codes outside 1 to 4 give null, even though this corner has neighbours on its right and
    // below.
    EXPECT_EQ(Cell(0, 0)->GetLink(0), nullptr);
    EXPECT_EQ(Cell(0, 0)->GetLink(5), nullptr);
}

TEST_F(BoardTest, FindCellTakesRowFirstAndIsNullOffTheGrid) {
    EXPECT_EQ(board->FindCell(2, 7)->x, 7);
    EXPECT_EQ(board->FindCell(2, 7)->y, 2);
    // One step off each side, then far outside. {0, 10} matters most: a flat index of 0 * 10 + 10
    // would silently land on the first cell of row 1.
    for (auto [y, x] : std::vector<std::pair<int, int>>{{-1, 0}, {0, -1}, {10, 0}, {0, 10}, {99, 99}}) {
        EXPECT_EQ(board->FindCell(y, x), nullptr) << y << "," << x;
    }
}

TEST_F(BoardTest, QueriesListCellsInRowMajorOrderAndShuffleKeepsTheSet) {
    Fill(2, 0);
    Fill(5, 3);
    const auto empty = board->GetEmptyBoardCells(false);
    ASSERT_EQ(empty.size(), 98u);
    EXPECT_TRUE(std::is_sorted(empty.begin(), empty.end(), [](BoardCell* a, BoardCell* b) {
        return a->y * 10 + a->x < b->y * 10 + b->x;
    }));
    const auto put = board->GetPuttedBoardCells(false);
    ASSERT_EQ(put.size(), 2u);
    EXPECT_EQ(put[0], Cell(2, 0));
    EXPECT_EQ(put[1], Cell(5, 3));

    // A fixed seed gives the same shuffle on every run, so the check that the order changed cannot
    // fail by chance.
    eng::Random::Seed(7);
    auto shuffled = board->GetEmptyBoardCells(true);
    EXPECT_NE(shuffled, empty);
    // Both lists are sorted by pointer just to compare them as sets; this order has nothing to do
    // with places on the board.
    std::sort(shuffled.begin(), shuffled.end());
    auto sorted = empty;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(shuffled, sorted);

    const auto row = board->GetRowBoardCells(4);
    const auto col = board->GetColBoardCells(6);
    for (int i = 0; i < BOARD_SIZE; ++i) {
        EXPECT_EQ(row[i], Cell(i, 4));
        EXPECT_EQ(col[i], Cell(6, i));
    }
    // Each call returns the same grid rather than a copy, indexed by row and then column, so
    // [3][5] is the cell at x 5, y 3.
    EXPECT_EQ(&board->GetBoardCells(), &board->GetBoardCells());
    EXPECT_EQ(board->GetBoardCells()[3][5], Cell(5, 3));
}

// A walk by its direction codes and its origin, with the expected length. `cells` includes the
// origin and is only checked when the walk fits.
struct WalkCase {
    const char* name;
    std::vector<int> navi;
    int x, y;
    bool fits;
    int cells;
};

TEST_F(BoardTest, WalkFollowsDirectionCodesAndFailsOffTheBoardOrOnUnknownCodes) {
    // The origin is the first cell, each code adds one step, and -1 ends the walk. Four steps
    // right from column 5 end at column 9; from column 6 the fourth step would reach column 10.
    // The last entry is not read whatever it holds: with five 1s from column 5, a fifth step would
    // leave the board, yet the walk fits with five cells.
    const std::vector<WalkCase> cases = {
        {"single", {-1}, 9, 9, true, 1},
        {"five right from column 5", {1, 1, 1, 1, -1}, 5, 0, true, 5},
        {"five right from column 6", {1, 1, 1, 1, -1}, 6, 0, false, 0},
        {"last entry is never read", {1, 1, 1, 1, 1}, 5, 0, true, 5},
        {"early end", {2, -1, 1, 1, 1}, 9, 8, true, 2},
        {"up from the top row", {4, -1}, 3, 0, false, 0},
        {"left from column 0", {3, -1}, 0, 5, false, 0},
        {"down from the bottom row", {2, -1}, 5, 9, false, 0},
        {"steps back over a cell", {1, 3, 2, -1}, 0, 0, true, 4},
        {"code 0 fails", {0, -1}, 4, 4, false, 0},
        {"code 5 fails", {1, 5, -1}, 4, 4, false, 0},
        {"code -2 fails", {-2, -1}, 4, 4, false, 0},
        {"empty walk is the origin", {}, 4, 4, true, 1},
    };
    for (const auto& c : cases) {
        const auto* walk = Cell(c.x, c.y)->ValidatingPattern(c.navi, false);
        EXPECT_EQ(walk != nullptr, c.fits) << c.name;
        if (walk) {
            EXPECT_EQ(static_cast<int>(walk->size()), c.cells) << c.name;
            EXPECT_EQ((*walk)[0], Cell(c.x, c.y)) << c.name;
        }
    }
    // A cell visited twice is listed twice, so the length counts steps and not distinct cells.
    const auto* back = Cell(0, 0)->ValidatingPattern(std::vector<int>{1, 3, 2, -1}, false);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(*back, (std::vector<BoardCell*>{Cell(0, 0), Cell(1, 0), Cell(0, 0), Cell(0, 1)}));
}

TEST_F(BoardTest, WalkOverAnOccupiedCellFailsUnlessForced) {
    // The occupied cell is the third of the walk, so the unforced walk fails only at its last
    // step.
    Fill(2, 0);
    const std::vector<int> right3{1, 1, -1};
    EXPECT_EQ(Cell(0, 0)->ValidatingPattern(right3, false), nullptr);
    const auto* forced = Cell(0, 0)->ValidatingPattern(right3, true);
    ASSERT_NE(forced, nullptr);
    EXPECT_EQ(forced->back(), Cell(2, 0));
    // The walk list belongs to its origin and is reused by the next walk from it.
    EXPECT_EQ(forced, &Cell(0, 0)->naviCells());
}

TEST_F(BoardTest, FitTestsOnAnEmptyBoard) {
    const std::vector<int> single{-1};
    // Draws a 3 x 3 square as a snake: right, right, down, left, left, down, right, right. It
    // starts at the top left corner, which can lie in 8 columns and 8 rows, hence the 64 places
    // below.
    const std::vector<int> square3{1, 1, 2, 3, 3, 2, 1, 1, -1};
    const std::vector<int> tooLong{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, -1};  // eleven in a row
    EXPECT_TRUE(board->IsPutEnable(single));
    EXPECT_TRUE(board->IsPutEnable(square3));
    EXPECT_FALSE(board->IsPutEnable(tooLong));
    EXPECT_EQ(board->IsPutEnableCount(single, 1000), 100);
    EXPECT_EQ(board->IsPutEnableCount(square3, 1000), 64);
    // The second argument caps the count: 5 of the 64 places, and none at all for 0.
    EXPECT_EQ(board->IsPutEnableCount(square3, 5), 5);
    EXPECT_EQ(board->IsPutEnableCount(square3, 0), 0);
    // Nothing changed on the board.
    EXPECT_EQ(board->GetPuttedBoardCells(false).size(), 0u);
}

TEST_F(BoardTest, FitTestsOnACrowdedBoardCountPlacesAndSkipOccupiedOrigins) {
    // Everything filled but a 1 x 3 hole in row 5 and a lone cell at (9, 9).
    for (int y = 0; y < BOARD_SIZE; ++y) FillRow(y);
    // Reset is enough to open the holes, since the fit tests look at the logical state and not at
    // the sprites.
    for (int x = 2; x <= 4; ++x) Cell(x, 5)->Reset();
    Cell(9, 9)->Reset();
    const std::vector<int> right3{1, 1, -1};
    const std::vector<int> right2{1, -1};
    const std::vector<int> down2{2, -1};
    EXPECT_TRUE(board->IsPutEnable(right3));
    // Three in a row fit only from (2, 5), two in a row from (2, 5) and (3, 5). The single cell
    // has four places, but the limit cuts that to 2. Nothing fits downwards, as row 6 is full
    // under the hole and (9, 9) is in the last row.
    EXPECT_EQ(board->IsPutEnableCount(right3, 2), 1);
    EXPECT_EQ(board->IsPutEnableCount(right2, 5), 2);
    EXPECT_EQ(board->IsPutEnableCount(std::vector<int>{-1}, 2), 2);
    EXPECT_FALSE(board->IsPutEnable(down2));
    EXPECT_FALSE(board->IsPutEnable(std::vector<int>{1, 1, 1, -1}));
}

TEST_F(BoardTest, AClearOfNoLineShowsNothing) {
    // One gap at (7, 3) keeps the row from being complete. The scheduler's pending count must stay
    // the same too, so that not even an invisible timed clear is left behind.
    FillRow(3, 7);
    int lines = 0;
    board->onClearOneLine = [&](int) { ++lines; };
    const size_t pendingBefore = engine.scheduler().PendingCount();
    // The empty list does not matter here: full lines are found from the board's occupancy, and
    // the put's cells only decide where a ripple starts.
    EXPECT_EQ(ClearLines({}, 2), 0);
    EXPECT_EQ(lines, 0);
    EXPECT_EQ(engine.scheduler().PendingCount(), pendingBefore);
    EXPECT_TRUE(Cell(0, 3)->isPut);
    // With no listener the board shows it all the same.
    board->onClearOneLine = nullptr;
    FillRow(3);
    EXPECT_EQ(ClearLines({}, 2), 1);
}

TEST_F(BoardTest, CrossingLinesShowOncePerLineAndClearTheCrossingCellsTwice) {
    FillRow(1);
    FillRow(6);
    FillCol(4);
    Fill(0, 0);  // not in a full line
    std::vector<int> oneLine;
    board->onClearOneLine = [&](int size) { oneLine.push_back(size); };
    const size_t pendingBefore = engine.scheduler().PendingCount();
    // Rows 1 and 6 and column 4 cover 28 different cells; (4, 1) and (4, 6) lie on two lines each,
    // which makes 30 entries.
    EXPECT_EQ(ClearLines({}, 3), 3);
    EXPECT_EQ(oneLine, (std::vector<int>{10, 10, 10}));
    // One timed clear per cell entry: 30 entries, the two crossings among them twice.
    EXPECT_EQ(engine.scheduler().PendingCount() - pendingBefore, 30u);
    // The cleared lines count as empty at once; the rest stays.
    for (int i = 0; i < BOARD_SIZE; ++i) {
        EXPECT_FALSE(Cell(i, 1)->isPut);
        EXPECT_FALSE(Cell(i, 6)->isPut);
        EXPECT_FALSE(Cell(4, i)->isPut);
        EXPECT_EQ(Cell(4, i)->group, 0);
    }
    EXPECT_TRUE(Cell(0, 0)->isPut);
    // Column 4 blocked every row before the clear, so a piece ten cells wide fits only because the
    // cells were freed without waiting for the fade.
    EXPECT_TRUE(board->IsPutEnable(std::vector<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, -1}));
}

// When each cell of a cleared line starts to fade: the first frame its block is no longer opaque.
std::vector<double> FadeStartTimes(eng::Engine& engine, const std::vector<BoardCell*>& cells, double until) {
    // -1 means the cell has not begun to fade, and it stays -1 if that does not happen before
    // `until`.
    std::vector<double> starts(cells.size(), -1.0);
    // Times count from this call, so it has to follow the clear directly, with no frame in
    // between.
    const double t0 = engine.time().time;
    while (engine.time().time - t0 < until) {
        // A start is noticed at the end of a 0.01 s step, so it can read up to one step late; the
        // tests allow 0.015 for that.
        engine.Step(0.01f);
        for (size_t i = 0; i < cells.size(); ++i) {
            if (starts[i] < 0 && cells[i]->spCell->color.a < 1.f) starts[i] = engine.time().time - t0;
        }
    }
    return starts;
}

TEST_F(BoardTest, ClearRipplesOutwardsFromTheLastCellOfThePutPieceInTheLine) {
    FillRow(8);
    // (4, 9) is not in row 8, so the origin is the higher of the other two, column 4. From there
    // column 0 waits 4 * 0.06 = 0.24 s, column 9 waits 0.30 and column 3 waits 0.06. ClearLines
    // turns this list into a mask, so its order has no effect.
    std::vector<BoardCell*> matched = {Cell(3, 8), Cell(4, 8), Cell(4, 9)};
    ClearLines(matched, 1);
    const auto starts = FadeStartTimes(engine, {Cell(0, 8), Cell(4, 8), Cell(9, 8), Cell(3, 8)}, 0.6);
    EXPECT_NEAR(starts[0], 0.24, 0.015);
    EXPECT_NEAR(starts[1], 0.0, 0.015);
    EXPECT_NEAR(starts[2], 0.30, 0.015);
    EXPECT_NEAR(starts[3], 0.06, 0.015);
}

TEST_F(BoardTest, ColumnClearRipplesByRowAndALineWithoutPieceCellsStartsAtTheCorner) {
    FillCol(2);
    FillCol(7);
    // Column 2 starts at row 5, so row 0 waits 5 * 0.06 = 0.30 s and row 9 waits 0.24. Column 7
    // holds no cell of the put and starts at row 0, which leaves 9 * 0.06 = 0.54 for row 9.
    std::vector<BoardCell*> matched = {Cell(2, 5)};
    ClearLines(matched, 1);
    const auto starts = FadeStartTimes(engine, {Cell(2, 0), Cell(2, 9), Cell(7, 0), Cell(7, 9)}, 0.7);
    EXPECT_NEAR(starts[0], 0.30, 0.015);
    EXPECT_NEAR(starts[1], 0.24, 0.015);
    EXPECT_NEAR(starts[2], 0.0, 0.015);
    EXPECT_NEAR(starts[3], 0.54, 0.015);
}

TEST_F(BoardTest, AFeaturedBlockRisesWithItsLineThenSettlesAndClearsWhenAsked) {
    FillRow(4);
    Cell(6, 4)->AttachSpecialFeature(CollectFeatureType::Feature2);
    ASSERT_TRUE(Cell(6, 4)->isFeatured());
    EXPECT_EQ(board->featured(), Bitboard::Cell(6, 4));
    eng::GameObject* block = Cell(6, 4)->spCell->gameObject();
    EXPECT_EQ(ClearLines({}, 2), 1);
    // The cell counts as empty and without a feature right away, although its block is still on
    // show. A new piece could already go here while the old block is in the air.
    EXPECT_FALSE(Cell(6, 4)->isPut);
    EXPECT_FALSE(Cell(6, 4)->isFeatured());
    // Not cleared with its line: it rises, still opaque and still carrying its feature, well
    // after the ripple.
    engine.Advance(1.1);
    EXPECT_FLOAT_EQ(Cell(6, 4)->spCell->color.a, 1.f);
    EXPECT_NEAR(block->localScale().x, 1.8f, 1e-3f);
    EXPECT_EQ(Cell(6, 4)->specialFeature(), CollectFeatureType::Feature2);
    EXPECT_LT(Cell(0, 4)->spCell->color.a, 1.f);
    // Settling only brings the scale back to 1. The block stays opaque until ShowCellCleared is
    // called for its cell, so whoever runs a feature has to make both calls, in this order.
    board->ShowFeatureSettled(Bitboard::Index(6, 4));
    engine.Advance(0.2);
    EXPECT_NEAR(block->localScale().x, 1.f, 1e-3f);
    EXPECT_FLOAT_EQ(Cell(6, 4)->spCell->color.a, 1.f);
    board->ShowCellCleared(Bitboard::Index(6, 4));
    engine.Advance(0.5);
    EXPECT_LT(Cell(6, 4)->spCell->color.a, 1.f);
}

TEST_F(BoardTest, AFeatureGoingOffShowsItsBurstAndIsRaisedAtItsCell) {
    std::vector<std::pair<CollectFeatureType, eng::Vec2>> fired;
    // The event carries the cell's column and row as its vector, here (3, 6), and not a position
    // in the scene.
    board->onFireSpecialFeature.Subscribe([&](CollectFeatureType type, eng::Vec2 at) { fired.emplace_back(type, at); });
    board->ShowFeatureFired(CollectFeatureType::Feature3, Bitboard::Index(3, 6));
    EXPECT_NE(Cell(3, 6)->gameObject()->Find("BombFeatureBlockEffect"), nullptr);
    EXPECT_EQ(Cell(6, 3)->gameObject()->Find("BombFeatureBlockEffect"), nullptr);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0].first, CollectFeatureType::Feature3);
    EXPECT_FLOAT_EQ(fired[0].second.x, 3.f);
    EXPECT_FLOAT_EQ(fired[0].second.y, 6.f);
    // Off the grid nothing happens.
    board->ShowFeatureFired(CollectFeatureType::Feature1, 100);
    board->ShowFeatureFired(CollectFeatureType::Feature1, -1);
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(BoardTest, OverlappingClearsShowTheirOwnLines) {
    FillRow(0);
    // The featured block is not cleared with its line, so it must be the one cell of row 0 still
    // opaque at the end.
    Cell(1, 0)->AttachSpecialFeature(CollectFeatureType::Feature1);
    EXPECT_EQ(ClearLines({}, 1), 1);
    FillRow(9);
    FillRow(8);
    // No time has passed since the first clear, so both are running together. The result is 2 and
    // not 3, because row 0 was already emptied.
    EXPECT_EQ(ClearLines({}, 1), 2);
    // 0.8 s is longer than the longest delay of a line, 9 * 0.06 = 0.54 s, so the last cell has
    // begun to fade as well.
    engine.Advance(0.8);
    for (int x = 0; x < BOARD_SIZE; ++x) {
        EXPECT_LT(Cell(x, 9)->spCell->color.a, 1.f);
        EXPECT_LT(Cell(x, 8)->spCell->color.a, 1.f);
        EXPECT_EQ(Cell(x, 0)->spCell->color.a < 1.f, x != 1) << x;
    }
}

TEST_F(BoardTest, LinePreviewMarksCompletedLinesAndStopClearsEverything) {
    FillRow(3, 4);  // row 3 misses (4, 3) and (8, 3)
    Cell(8, 3)->Reset();
    FillCol(8, 3);  // column 8 misses (8, 3)
    // These two cells are the only gaps, so previewing them completes both lines without putting a
    // block.
    Cell(4, 3)->PreviewPut(true, 5, true);
    Cell(8, 3)->PreviewPut(true, 5, true);
    board->SimulateLinesMatch(5);
    int indicators = 0;
    for (int y = 0; y < BOARD_SIZE; ++y) {
        for (int x = 0; x < BOARD_SIZE; ++x) {
            const bool inLine = y == 3 || x == 8;
            // placeholder is set for whole completed lines, not just for the two previewed cells,
            // and for nothing outside them.
            EXPECT_EQ(Cell(x, y)->placeholder, inLine) << x << "," << y;
            indicators += Cell(x, y)->isIndicator ? 1 : 0;
        }
    }
    // Forced previews do not block the highlight: all 19 cells of the two lines light up.
    EXPECT_EQ(indicators, 19);
    EXPECT_EQ(Cell(0, 3)->spCell->sprite, GameResLoader::BlockSkinPath(5));

    // This also takes back the two previews made by hand above, so no separate PreviewPut(false,
    // ...) call is needed.
    board->StopSimulateLinesMatch();
    for (int y = 0; y < BOARD_SIZE; ++y) {
        for (int x = 0; x < BOARD_SIZE; ++x) {
            EXPECT_FALSE(Cell(x, y)->placeholder);
            EXPECT_FALSE(Cell(x, y)->isIndicator);
        }
    }
    // The filled cells kept their own group 1 under the highlight and show its skin again.
    EXPECT_EQ(Cell(0, 3)->spCell->sprite, GameResLoader::BlockSkinPath(1));
}

TEST_F(BoardTest, ExecuteAfterRunsOnGameTime) {
    int fired = 0;
    board->ExecuteAfter(0.5f, [&] { ++fired; });
    // A null callback is accepted and adds nothing to the count.
    board->ExecuteAfter(0.5f, nullptr);
    // Time moves only through Advance: nothing has run at 0.45 s, and the callback has run once by
    // 0.55 s.
    engine.Advance(0.45);
    EXPECT_EQ(fired, 0);
    engine.Advance(0.1);
    EXPECT_EQ(fired, 1);
}

}  // namespace
}  // namespace tenfold
