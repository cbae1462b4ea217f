/*
 * Tests which block is chosen to carry a feature, and the shake a feature sends out when it
 * executes. The choice works on two masks, the filled cells and the featured ones, and draws from
 * the shared random generator, which the tests seed where a draw matters. The shake tests execute
 * a feature on a full board and read the radius and state of the runner's one circle search, so a
 * search has to end before the next feature is tried.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Random.h"
#include "features/BlockSearch.h"
#include "features/FeatureFixture.h"
#include "features/FeatureRules.h"

namespace tenfold {
namespace {

using testing::CellSet;
using testing::FeatureFixture;
using testing::LogCapture;
using F = CollectFeatureType;

class FeatureCarrierTest : public FeatureFixture {
protected:
    // The block chosen to carry `type` on this board, from the shared generator (as the
    // session chooses it), or null.
    BoardCell* Carrier(F type, bool alwaysRandom) const {
        const int cell = FeatureRules::SelectCarrier(board->occupancy(), board->featured(), type, alwaysRandom, eng::Random::Generator());
        // The index counts along the rows: 47 is x = 7, y = 4. A negative index means that no
        // block can carry the feature.
        return cell < 0 ? nullptr : Cell(cell % BOARD_SIZE, cell / BOARD_SIZE);
    }
};

TEST_F(FeatureCarrierTest, OnlyTheFeaturesTenToTwelveGoOffWhenAttached) {
    // Runs from 0, below the first feature, up to and including the last one.
    for (int t = 0; t <= COLLECT_FEATURE_COUNT; ++t) {
        const F type = static_cast<F>(t);
        EXPECT_EQ(BlockSpecialFeature::IsImmediatelyFeature(type), t >= 10) << t;
    }
}

TEST_F(FeatureCarrierTest, BoundedChoiceKeepsTheSquareOnTheBoard) {
    // lo and hi are inclusive and hold for x and y alike.
    struct Case {
        F type;
        int lo;
        int hi;
    };
    // The limits follow the shapes: a square reaching one cell out needs a carrier in 1 to 8, one
    // reaching two cells out needs 2 to 7, and features that clear no square may sit anywhere.
    const std::vector<Case> cases{{F::Feature8, 1, 8}, {F::Feature10, 1, 8}, {F::Feature9, 2, 7},
                                  {F::Feature12, 2, 7}, {F::Feature1, 0, 9}, {F::Feature11, 0, 9}};
    FillAll();
    // Seeded once for all cases, so adding or moving a case changes the draws of those after it.
    eng::Random::Seed(11);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.type)));
        // Both start at the opposite end of the board, so the draws themselves must move them.
        int minSeen = 9;
        int maxSeen = 0;
        for (int i = 0; i < 400; ++i) {
            BoardCell* cell = Carrier(c.type, false);
            ASSERT_NE(cell, nullptr);
            ASSERT_TRUE(cell->isPut);
            for (int v : {cell->x, cell->y}) {
                EXPECT_GE(v, c.lo);
                EXPECT_LE(v, c.hi);
                minSeen = std::min(minSeen, v);
                maxSeen = std::max(maxSeen, v);
            }
        }
        // The limits must be reached as well as respected; a choice narrower than allowed fails
        // here.
        EXPECT_EQ(minSeen, c.lo);
        EXPECT_EQ(maxSeen, c.hi);
        // The unbounded choice reaches the whole board.
        for (int i = 0; i < 400; ++i) {
            BoardCell* cell = Carrier(c.type, true);
            minSeen = std::min({minSeen, cell->x, cell->y});
            maxSeen = std::max({maxSeen, cell->x, cell->y});
        }
        EXPECT_EQ(minSeen, 0);
        EXPECT_EQ(maxSeen, 9);
    }
}

TEST_F(FeatureCarrierTest, SecondChoiceTakesAnEdgeCellWhenNoneFitsTheBounds) {
    // The only filled cells are in row 0 and column 9, and one inner cell already featured.
    for (int x = 0; x < BOARD_SIZE; ++x) Fill(x, 0);
    for (int y = 0; y < BOARD_SIZE; ++y) Fill(9, y);
    Fill(4, 4);
    // This is the only filled cell inside the limits of 2 to 7, and carrying a feature rules it
    // out, which forces the second choice.
    Cell(4, 4)->AttachSpecialFeature(F::Feature1);
    eng::Random::Seed(3);
    BoardCell* carrier = Carrier(F::Feature9, false);
    ASSERT_NE(carrier, nullptr);
    EXPECT_TRUE(carrier->y == 0 || carrier->x == 9);
    EXPECT_NE(carrier, Cell(4, 4));
    EXPECT_TRUE(carrier->isPut);

    // Its square is cut at the edge.
    FillAll();
    feature().Execute(F::Feature9, At(9, 0));
    // From the corner (9, 0) the 5 by 5 square keeps columns 7 to 9 and rows 0 to 2.
    EXPECT_EQ(ShownCleared().size(), 9u);
}

TEST_F(FeatureCarrierTest, NoCarrierOnAnEmptyOrFullyFeaturedBoard) {
    EXPECT_EQ(Carrier(F::Feature3, false), nullptr);
    Fill(2, 2);
    Fill(7, 1);
    Cell(2, 2)->AttachSpecialFeature(F::Feature2);
    Cell(7, 1)->AttachSpecialFeature(F::Feature4);
    EXPECT_EQ(board->featured(), Bitboard::Cell(2, 2) | Bitboard::Cell(7, 1));
    EXPECT_EQ(Carrier(F::Feature8, false), nullptr);
    // The always-random choice lifts only the position limits; it still needs a filled block
    // without a feature.
    EXPECT_EQ(Carrier(F::Feature8, true), nullptr);
}

TEST_F(FeatureCarrierTest, AFeatureInsideAnotherOnesShapeDoesNotGoOffWithIt) {
    FillAll();
    Cell(5, 4)->AttachSpecialFeature(F::Feature3);  // its cross would reach (8, 4)
    // Started after the attach, so it holds only what the execution logs.
    LogCapture log;
    feature().Execute(F::Feature8, At(4, 4));
    const CellSet shown = ShownCleared(2.0);
    EXPECT_EQ(shown.size(), 9u);
    EXPECT_EQ(shown.count({8, 4}), 0u);
    EXPECT_FALSE(log.Contains("Feature Execute Feature3"));
}

TEST_F(FeatureCarrierTest, ShakeRadiusFollowsTheFeature) {
    struct Case {
        F type;
        float radius;  // 0: no shake
    };
    // The features that clear whole rows or columns have 0 because they do not use the circle
    // search; their shake runs along the band instead.
    const std::vector<Case> cases{{F::Feature1, 0.6f}, {F::Feature2, 0.9f},  {F::Feature3, 1.3f},
                                  {F::Feature4, 0.f},  {F::Feature5, 0.f},   {F::Feature6, 0.f},
                                  {F::Feature7, 0.f},  {F::Feature8, 0.8f},  {F::Feature9, 1.5f},
                                  {F::Feature10, 1.5f}, {F::Feature11, 0.f}, {F::Feature12, 1.5f}};
    BlockSearch* search = feature().search();
    ASSERT_NE(search, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.type)));
        FillAll();
        feature().Execute(c.type, At(4, 4));
        EXPECT_EQ(search->isSearching(), c.radius > 0.f);
        if (c.radius > 0.f) {
            // Checked only with a shake, since otherwise the field may still hold an earlier
            // case's radius.
            EXPECT_FLOAT_EQ(search->radius, c.radius);
            EXPECT_FLOAT_EQ(search->duration, 0.4f);
        }
        // Lets the 0.4 s search run out, so the next case does not find it still searching.
        engine.Advance(1.5);
        EXPECT_FALSE(search->isSearching());
    }
}

TEST_F(FeatureCarrierTest, CrossShakesTheBlocksAroundTheCarrier) {
    FillAll();
    feature().Execute(F::Feature1, At(4, 4));
    engine.Advance(0.2);
    EXPECT_TRUE(feature().search()->isSearching());
    engine.Advance(0.3);
    // Radius 0.6 reaches the eight cells around the carrier, not two cells away.
    CellSet around;
    // The expected set also holds the carrier, nine cells in all, although the cross clears only
    // four of them.
    for (int y = 3; y <= 5; ++y) {
        for (int x = 3; x <= 5; ++x) around.insert({x, y});
    }
    EXPECT_EQ(ShakenCells(), around);
}

}  // namespace
}  // namespace tenfold
