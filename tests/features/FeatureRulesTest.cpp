// The feature rules on plain coordinates against the board's components: the same cells
// cleared, the same carrier from the same generator, the same continue blast as the growing
// circle over the cells' areas.
#include <gtest/gtest.h>

#include <random>

#include "engine/Random.h"
#include "features/BlockSearch.h"
#include "features/FeatureFixture.h"
#include "features/FeatureRules.h"

namespace tenfold {
namespace {

using testing::CellSet;
using testing::FeatureFixture;
using F = CollectFeatureType;

class FeatureRulesTest : public FeatureFixture {};

CellSet SetOf(const CellList& cells) {
    CellSet out;
    for (const uint8_t c : cells) out.insert({c % 10, c / 10});
    return out;
}

CellSet SetOf(const Bitboard& cells) {
    CellSet out;
    for (Bitboard left = cells; left.Any();) {
        const int c = left.PopFirst();
        out.insert({c % 10, c / 10});
    }
    return out;
}

TEST_F(FeatureRulesTest, EveryFeatureShowsTheCellsOfItsRuleCleared) {
    const int carriers[][2] = {{4, 4}, {0, 0}, {9, 3}, {2, 8}};
    for (int f = 1; f <= COLLECT_FEATURE_COUNT; ++f) {
        for (const auto& at : carriers) {
            SCOPED_TRACE(::testing::Message() << "feature " << f << " at " << at[0] << "," << at[1]);
            FillAll();
            feature().Execute(static_cast<F>(f), At(at[0], at[1]));
            CellList cells;
            EXPECT_NE(FeatureRules::CellsOf(static_cast<F>(f), at[0], at[1], cells), FeatureRules::Shape::None);
            EXPECT_EQ(SetOf(cells), ShownCleared(1.0));
        }
    }
    CellList none;
    EXPECT_EQ(FeatureRules::CellsOf(F::None, 4, 4, none), FeatureRules::Shape::None);
    EXPECT_EQ(none.count, 0);
}

TEST(FeatureRulesOrderTest, ShapesListTheirCellsInClearOrder) {
    CellList cross;
    FeatureRules::CellsOf(F::Feature2, 1, 5, cross);
    // Step 1 right, down, left, up; step 2 the same with the left arm off the board.
    const int expected[] = {Bitboard::Index(2, 5), Bitboard::Index(1, 6), Bitboard::Index(0, 5), Bitboard::Index(1, 4),
                            Bitboard::Index(3, 5), Bitboard::Index(1, 7), Bitboard::Index(1, 3)};
    ASSERT_EQ(cross.count, 7);
    for (int i = 0; i < cross.count; ++i) EXPECT_EQ(cross.cells[static_cast<size_t>(i)], expected[i]) << i;
    // Three rows from row 8: rows 8 and 9, then row 7.
    CellList rows;
    EXPECT_EQ(FeatureRules::CellsOf(F::Feature6, 3, 8, rows), FeatureRules::Shape::Rows);
    ASSERT_EQ(rows.count, 30);
    EXPECT_EQ(rows.cells[0], Bitboard::Index(0, 8));
    EXPECT_EQ(rows.cells[10], Bitboard::Index(0, 9));
    EXPECT_EQ(rows.cells[20], Bitboard::Index(0, 7));
    // The square: the carrier first, then up and down its column.
    CellList square;
    FeatureRules::CellsOf(F::Feature8, 4, 4, square);
    EXPECT_EQ(square.cells[0], Bitboard::Index(4, 4));
    EXPECT_EQ(square.cells[1], Bitboard::Index(4, 3));
    EXPECT_EQ(square.cells[2], Bitboard::Index(4, 5));
}

// The board's filled and featured cells, given with the shared generator, choose the block
// the rule chooses on a plain copy of the board with a generator in the same state.
TEST_F(FeatureRulesTest, TheCarrierOfTheBoardIsTheRulesFromTheSameGenerator) {
    FillPicture({"##########", "#.#.#.#.#.", "..........", "...####...", "..#....#..", "..#.##.#..", "...####...",
                 "..........", "#........#", "##########"});
    Cell(3, 3)->AttachSpecialFeature(F::Feature1);
    Bitboard filled;
    Bitboard featured;
    for (int i = 0; i < Bitboard::CELLS; ++i) {
        const BoardCell* c = Cell(i % 10, i / 10);
        if (c->isPut) filled.Set(i);
        if (c->isFeatured()) featured.Set(i);
    }
    for (int f = 1; f <= COLLECT_FEATURE_COUNT; ++f) {
        for (uint64_t seed = 1; seed <= 20; ++seed) {
            SCOPED_TRACE(::testing::Message() << "feature " << f << " seed " << seed);
            eng::Random::Seed(seed);
            const int scene = FeatureRules::SelectCarrier(board->occupancy(), board->featured(), static_cast<F>(f), false,
                                                          eng::Random::Generator());
            RuleRandom random(seed);
            const int rule = FeatureRules::SelectCarrier(filled, featured, static_cast<F>(f), false, random);
            ASSERT_GE(scene, 0);
            EXPECT_EQ(rule, scene);
        }
    }
    EXPECT_EQ(FeatureRules::SelectCarrier({}, {}, F::Feature1, false, eng::Random::Generator()), -1);
}

TEST_F(FeatureRulesTest, TheContinueBlastClearsTheCellsTheGrowingCircleReachesFirst) {
    // The scene's way: a circle growing over the cells' areas from the blast's centre; a cell
    // reached while the circle is still within the clear radius is cleared.
    BlockSearch* search = feature().search();
    ASSERT_NE(search, nullptr);
    Bitboard reached;
    search->pos = Cell(4, 4)->gameObject()->position() + eng::Vec3{FeatureRules::BLAST_OFFSET_X, 0.f, 0.f};
    search->startRadius = 0.f;
    search->radius = BlockSpecialFeature::BLAST_RADIUS;
    search->duration = BlockSpecialFeature::BLAST_DURATION;
    search->onSearch = [&reached](eng::GameObject* object, float progress) {
        const auto* cell = object->GetComponent<BoardCell>();
        if (cell && progress < BlockSpecialFeature::BLAST_CLEAR_RADIUS / BlockSpecialFeature::BLAST_RADIUS) {
            reached.Set(Bitboard::Index(cell->x, cell->y));
        }
    };
    search->Search();
    for (int i = 0; i < 60; ++i) engine.Step(1.f / 60.f);
    EXPECT_EQ(SetOf(FeatureRules::BlastCells(board->cellScale(), board->cellPitch())), SetOf(reached));
    // The design geometry is this board's.
    EXPECT_EQ(FeatureRules::BlastCells(), FeatureRules::BlastCells(board->cellScale(), board->cellPitch()));
    EXPECT_GT(reached.Count(), 9);

    // And the board's blast shows the clear of exactly those as its circle reaches them (the
    // session empties them; the look empties none).
    FillAll();
    feature().Blast(FeatureRules::BlastCells());
    for (int i = 0; i < 60; ++i) engine.Step(1.f / 60.f);
    EXPECT_EQ(FadedCells(), SetOf(FeatureRules::BlastCells()));
    EXPECT_TRUE(EmptyCells().empty());
}

TEST(FeatureRulesOwnedTest, RandomOwnedIsTheOnlyOneOrNoneAndCoversAllOwned) {
    RuleRandom random(5);
    EXPECT_EQ(FeatureRules::RandomOwned(0, random), F::None);
    EXPECT_EQ(FeatureRules::RandomOwned(1u << 6, random), F::Feature7);
    bool seen[3] = {};
    for (int i = 0; i < 200; ++i) {
        const F f = FeatureRules::RandomOwned((1u << 0) | (1u << 4) | (1u << 11), random);
        seen[0] |= f == F::Feature1;
        seen[1] |= f == F::Feature5;
        seen[2] |= f == F::Feature12;
        EXPECT_TRUE(f == F::Feature1 || f == F::Feature5 || f == F::Feature12);
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

}  // namespace
}  // namespace tenfold
