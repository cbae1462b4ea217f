/*
 * Tests a circle search that grows from a centre over a set time and reports each collider it
 * reaches, then the blasts that show their effect on a full board. The search tests lay four
 * colliders on a line and step the engine by hand, so time passes only through Advance. The blast
 * tests start a blast, let it play out and compare the faded and shaken cells with each cell's
 * distance from the blast's centre. That distance is measured to the collider's nearest edge, not
 * its middle. The blasts are a look only, so the cells stay filled.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/Collider2D.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "board/Bitboard.h"
#include "features/BlockSearch.h"
#include "features/FeatureFixture.h"
#include "features/FeatureRules.h"

namespace tenfold {
namespace {

using testing::CellSet;
using testing::FeatureFixture;

// Unit squares on a line along x, on the search layer, plus one on another layer.
class BlockSearchTest : public ::testing::Test {
protected:
    // Cell i spans i - 0.5 to i + 0.5, so from x = 0 the nearest edges lie at 0, 0.5, 1.5 and 2.5.
    // The radii used in the tests are chosen against these four distances.
    void SetUp() override {
        for (int i = 0; i < 4; ++i) {
            eng::GameObject* o = engine.scene().CreateObject("cell" + std::to_string(i));
            o->SetLocalPosition({static_cast<float>(i), 0.f, 0.f});
            o->AddComponent<eng::BoxCollider2D>()->SetLayer(BlockSearch::LAYER);
            cells.push_back(o);
        }
        // Sits exactly on cell1 but on another layer: a search that ignored the layer would report
        // one entry too many and break the size checks.
        eng::GameObject* other = engine.scene().CreateObject("spare");
        other->SetLocalPosition({1.f, 0.f, 0.f});
        other->AddComponent<eng::BoxCollider2D>()->SetLayer("Spare");
        search = engine.scene().CreateObject("search")->AddComponent<BlockSearch>();
    }

    // Sets the parameters and callbacks without starting anything. It leaves reached and completed
    // as they are, so a test that runs several searches must account for earlier results or clear
    // them itself.
    void Prepare(float radius, float duration) {
        search->pos = {0.f, 0.f, 0.f};
        search->startRadius = 0.f;
        search->radius = radius;
        search->duration = duration;
        // The progress is the fraction of the growth at which the object was reached; with a start
        // radius of 0, progress times radius gives its distance.
        search->onSearch = [this](eng::GameObject* o, float progress) { reached.emplace_back(o->name(), progress); };
        search->onComplete = [this] { ++completed; };
    }

    eng::Engine engine;
    // The scene creates and destroys these objects; the fixture only borrows the pointers, and
    // search must not be used once its object is destroyed.
    std::vector<eng::GameObject*> cells;
    BlockSearch* search = nullptr;
    std::vector<std::pair<std::string, float>> reached;
    int completed = 0;
};

TEST_F(BlockSearchTest, ReportsEachCellOnceInOrderOfDistanceThenCompletes) {
    Prepare(2.f, 1.f);
    search->Search();
    // Half of the 1 s growth, so the circle has radius 1 and cell 2, at 1.5, is still out of
    // reach. The next step brings the total to 1.1 s, past the end.
    engine.Advance(0.5);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(search->isSearching());
    engine.Advance(0.6);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(search->isSearching());

    // Radius 2 reaches the squares whose nearest edge is within 2: cells 0, 1 and 2.
    ASSERT_EQ(reached.size(), 3u);
    EXPECT_EQ(reached[0].first, "cell0");
    EXPECT_EQ(reached[1].first, "cell1");
    EXPECT_EQ(reached[2].first, "cell2");
    float last = 0.f;
    for (const auto& [name, progress] : reached) {
        EXPECT_GE(progress, last) << name;
        EXPECT_LE(progress, 1.f) << name;
        last = progress;
    }
    // Cell 2's nearest edge is 1.5 away: first reached once the radius passed 1.5.
    EXPECT_GE(reached[2].second, 0.75f);
    // More time after the end must not call the completion callback a second time.
    engine.Advance(1.0);
    EXPECT_EQ(completed, 1);
}

TEST_F(BlockSearchTest, NewSearchReplacesARunningOneAndCompletesIt) {
    Prepare(3.f, 1.f);
    search->Search();
    // At 0.3 s of a growth to radius 3 the circle is at 0.9, so the first search has already
    // reported cells 0 and 1.
    engine.Advance(0.3);
    const size_t firstRun = reached.size();
    ASSERT_GT(firstRun, 0u);

    int secondCompleted = 0;
    // The callback is swapped while the first search still runs. The old counter must still go up,
    // so a running search has to release the callback it was started with, not the one now in the
    // field.
    search->onComplete = [&secondCompleted] { ++secondCompleted; };
    search->radius = 1.f;
    search->Search();
    EXPECT_EQ(completed, 1);  // the replaced search's waiter is released at once
    engine.Advance(1.2);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(secondCompleted, 1);
    // The found set started over: cell 0 was reported by both searches.
    int cell0 = 0;
    for (const auto& r : reached) cell0 += r.first == "cell0" ? 1 : 0;
    EXPECT_EQ(cell0, 2);
}

TEST_F(BlockSearchTest, DisposeStopsTheReports) {
    Prepare(3.f, 1.f);
    search->Search();
    // The circle is only at radius 0.15 here, so cells 1 to 3 are still to come and would show up
    // if the search went on.
    engine.Advance(0.05);
    const size_t before = reached.size();
    // Disposing drops the found set and stops further reports, yet the waiter is still released,
    // once.
    search->Dispose();
    EXPECT_EQ(search->foundCount(), 0u);
    engine.Advance(1.2);
    EXPECT_EQ(reached.size(), before);
    EXPECT_EQ(completed, 1);
}

TEST_F(BlockSearchTest, ZeroDurationReportsAtOnceAndADestroyedSearchNeverCompletes) {
    Prepare(1.f, 0.f);
    // With no duration the whole search runs inside this call, without any Advance. Radius 1 takes
    // in cells 0 and 1, at 0 and 0.5, but not cell 2 at 1.5.
    search->Search();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(reached.size(), 2u);

    Prepare(3.f, 1.f);
    search->Search();
    // Unlike Dispose, destroying the object drops the waiter: the count stays at the 1 left by the
    // first search.
    engine.scene().Destroy(search->gameObject());
    engine.Advance(1.5);
    EXPECT_EQ(completed, 1);
}

class ContinueBlastTest : public FeatureFixture {};

TEST_F(ContinueBlastTest, ShowsTheClearOfTheCellsBelowOneAndShakesTheRestEmptyingNone) {
    FillAll();
    int completed = 0;
    feature().Blast(FeatureRules::BlastCells(), [&completed] { ++completed; });
    engine.Advance(0.25);
    EXPECT_EQ(completed, 0);
    engine.Advance(0.1);
    EXPECT_EQ(completed, 1);
    engine.Advance(0.4);  // the last clears fade out

    const eng::Vec3 middle = Cell(4, 4)->gameObject()->position();
    // The blast is centred 0.25 to the right of cell (4, 4), so distances taken from the cell's
    // own middle would misjudge the cells near the limits.
    const eng::Vec2 centre{middle.x + 0.25f, middle.y};
    const CellSet faded = FadedCells();
    int cleared = 0;
    int shakenOnly = 0;
    for (int y = 0; y < BOARD_SIZE; ++y) {
        for (int x = 0; x < BOARD_SIZE; ++x) {
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
            BoardCell* c = Cell(x, y);
            EXPECT_TRUE(c->isPut);  // the look empties nothing
            const float d = c->col->WorldShape().DistanceTo(centre);
            // The rest position stays zero until the first shake stores it.
            const bool shaken = c->blockAni()->orgPos() != eng::Vec3::Zero();
            const bool clearShown = faded.count({x, y}) > 0;
            if (d > 2.f) {
                EXPECT_FALSE(shaken);
                EXPECT_FALSE(clearShown);
                continue;
            }
            EXPECT_TRUE(shaken);
            // Between 0.8 and 1 either outcome passes here; the frame-length test further down
            // checks the exact limit.
            if (d < 0.8f) {
                EXPECT_TRUE(clearShown);
            }
            if (d >= 1.f) {
                EXPECT_FALSE(clearShown);
            }
            if (clearShown) {
                EXPECT_LT(d, 1.f);
                ++cleared;
            } else {
                ++shakenOnly;
            }
        }
    }
    // Guards against the loop passing on a board where hardly any cell falls within the two radii.
    EXPECT_GT(cleared, 8);
    EXPECT_GT(shakenOnly, 20);
}

TEST_F(ContinueBlastTest, ACellTheCircleNeverReachesShowsItsClearWhenTheGrowthEnds) {
    // On a board laid out at another size the blast's cells and the circle part: every cell
    // the blast empties still shows its clear, the last ones when the growth ends.
    FillAll();
    Bitboard cells = FeatureRules::BlastCells();
    // The corner lies outside the circle, so no report from the search can trigger its clear; only
    // the end of the growth can.
    cells.Set(Bitboard::Index(0, 0));
    int completed = 0;
    feature().Blast(cells, [&completed] { ++completed; });
    engine.Advance(0.25);
    EXPECT_EQ(FadedCells().count({0, 0}), 0u);
    engine.Advance(0.5);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(FadedCells(), CellSetOf(cells));
    // Shakes come from the circle reaching a cell, so the corner fades without ever being shaken.
    EXPECT_EQ(ShakenCells().count({0, 0}), 0u);
}

TEST_F(ContinueBlastTest, TheBombPiecesBlastShowsItsSquareAndShakesAroundItEmptyingNone) {
    FillAll();
    feature().ShowBombBlast(0, 4);
    engine.Advance(0.7);
    // The bomb stands in column 0, so the 3 by 3 square loses its left column and keeps six cells.
    const CellSet square = {{0, 3}, {1, 3}, {0, 4}, {1, 4}, {0, 5}, {1, 5}};
    EXPECT_EQ(FadedCells(), square);  // the square's part on the board
    EXPECT_TRUE(EmptyCells().empty());
    const eng::Vec3 middle = Cell(0, 4)->gameObject()->position();
    CellSet near;
    for (int y = 0; y < BOARD_SIZE; ++y) {
        for (int x = 0; x < BOARD_SIZE; ++x) {
            // The shake circle is centred on the bomb's cell itself, with no sideways offset, and
            // a cell exactly at the radius counts as reached.
            if (Cell(x, y)->col->WorldShape().DistanceTo({middle.x, middle.y}) <= BlockSpecialFeature::BOMB_SHAKE_RADIUS) {
                near.insert({x, y});
            }
        }
    }
    EXPECT_EQ(ShakenCells(), near);
    EXPECT_GT(near.size(), square.size());
}

TEST_F(BlockSearchTest, ReportsTheRadiusThatReachedEachCellWhateverTheFrameLength) {
    // Cells 0, 1 and 2 have their nearest edges 0, 0.5 and 1.5 from the centre.
    const std::vector<std::pair<std::string, float>> expected = {{"cell0", 0.f}, {"cell1", 0.25f}, {"cell2", 0.75f}};
    // The 2 s frame is longer than the whole 1 s search, so the progress has to come from each
    // cell's distance: 0.5 / 2 = 0.25 and 1.5 / 2 = 0.75.
    for (const float frame : {1.f / 60.f, 0.1f, 0.25f, 0.5f, 2.f}) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        reached.clear();
        completed = 0;
        Prepare(2.f, 1.f);
        search->Search();
        engine.Advance(1.5, frame);
        EXPECT_EQ(completed, 1);
        ASSERT_EQ(reached.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(reached[i].first, expected[i].first);
            EXPECT_FLOAT_EQ(reached[i].second, expected[i].second) << expected[i].first;
        }
    }
}

// A slow device steps the game in long frames: the blast must show the same clears and shakes.
class ContinueBlastFrameTest : public FeatureFixture, public ::testing::WithParamInterface<float> {};

TEST_P(ContinueBlastFrameTest, ShowsClearsBelowRadiusOneAndShakesUpToTwoWhateverTheFrameLength) {
    FillAll();
    int completed = 0;
    feature().Blast(FeatureRules::BlastCells(), [&completed] { ++completed; });
    engine.Advance(1.0, GetParam());
    EXPECT_EQ(completed, 1);

    const eng::Vec3 middle = Cell(4, 4)->gameObject()->position();
    const eng::Vec2 centre{middle.x + 0.25f, middle.y};
    CellSet cleared;
    CellSet shaken;
    for (int y = 0; y < BOARD_SIZE; ++y) {
        for (int x = 0; x < BOARD_SIZE; ++x) {
            const float d = Cell(x, y)->col->WorldShape().DistanceTo(centre);
            // The clear limit is exclusive and the shake limit inclusive: a cell exactly at the
            // clear radius shakes but does not fade.
            if (d < BlockSpecialFeature::BLAST_CLEAR_RADIUS) cleared.insert({x, y});
            if (d <= BlockSpecialFeature::BLAST_RADIUS) shaken.insert({x, y});
        }
    }
    EXPECT_EQ(FadedCells(), cleared);
    EXPECT_TRUE(EmptyCells().empty());
    EXPECT_EQ(ShakenCells(), shaken);
}

// The blast has completed by 0.35 s in the test above, so a 0.5 s frame covers the whole growth in
// one step.
INSTANTIATE_TEST_SUITE_P(FrameLengths, ContinueBlastFrameTest, ::testing::Values(1.f / 60.f, 1.f / 30.f, 0.1f, 0.2f, 0.5f));

}  // namespace
}  // namespace tenfold
