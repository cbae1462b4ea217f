/*
 * Checks one cell of an initialised board at a time: puts, previews, indicators, features, clears
 * and their effects, and at the end the colours of the block groups. A cell has a logical state
 * (isPut, group, isFeatured) and a shown one (sprites, colours, scale, sorting order), and the two
 * do not change together: a clear only animates, while Reset only changes the logic. Timed effects
 * move with the engine's clock, so the tests advance it before they read them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/BlockColor.h"
#include "board/BoardFixture.h"
#include "content/GameResLoader.h"
#include "engine/Particles.h"

namespace tenfold {
namespace {

using testing::BoardFixture;

class BoardCellTest : public BoardFixture {
protected:
    BoardCell* cell() const { return Cell(4, 4); }
    // Scale of the block's own object, which rests at 1; the cell object around it carries the
    // board's cell scale.
    float cellScale() const { return cell()->spCell->gameObject()->localScale().x; }
};

TEST_F(BoardCellTest, PutShowsTheGroupSkinAndRemembersTheGroup) {
    BoardCell* c = cell();
    EXPECT_EQ(c->spCell->sprite, "");
    c->Put(3);
    EXPECT_TRUE(c->isPut);
    EXPECT_EQ(c->group, 3);
    EXPECT_EQ(c->spCell->sprite, GameResLoader::BlockSkinPath(3));
    EXPECT_EQ(c->spCell->color, eng::Color::White());
    EXPECT_FALSE(c->isPreviewPut);
    c->Put(3);  // a second put keeps the state
    EXPECT_EQ(c->group, 3);

    c->Put(100);  // the bomb shows its skin but keeps the colour group
    EXPECT_EQ(c->group, 3);
    EXPECT_EQ(c->spCell->sprite, GameResLoader::BlockSkinPath(100));

    // This cell has no colour group to keep, so the bomb's number leaves it at 0.
    BoardCell* empty = Cell(0, 0);
    empty->Put(100);
    empty->ReturnToPrevState();  // re-put with group 0: tinted red
    EXPECT_EQ(empty->group, 0);
    EXPECT_EQ(empty->spCell->color, eng::Color(1.f, 0.f, 0.f, 1.f));
}

TEST_F(BoardCellTest, UnPutAndPreviewIgnoreAnOccupiedCellUnlessForced) {
    BoardCell* c = cell();
    c->Put(2);
    // UnPut takes back a preview, not a block that was put; Reset is what empties an occupied
    // cell.
    c->UnPut();
    EXPECT_TRUE(c->isPut);
    EXPECT_EQ(c->spCell->sprite, GameResLoader::BlockSkinPath(2));

    c->PreviewPut(true, 5, false);
    EXPECT_FALSE(c->placeholder);
    EXPECT_EQ(c->spCell->sprite, GameResLoader::BlockSkinPath(2));

    // Forcing shows the preview over the block at half brightness, but isPreviewPut stays false.
    // An unforced preview on an empty cell, as further down, sets both flags.
    c->PreviewPut(true, 5, true);
    EXPECT_TRUE(c->placeholder);
    EXPECT_FALSE(c->isPreviewPut);
    EXPECT_EQ(c->spCell->sprite, GameResLoader::BlockSkinPath(5));
    EXPECT_EQ(c->spCell->color, eng::Color(0.5f, 0.5f, 0.5f, 1.f));

    BoardCell* e = Cell(1, 1);
    e->PreviewPut(true, 6, false);
    EXPECT_TRUE(e->placeholder);
    EXPECT_TRUE(e->isPreviewPut);
    e->PreviewPut(false, 0, false);
    EXPECT_FALSE(e->placeholder);
    EXPECT_FALSE(e->isPreviewPut);
    EXPECT_EQ(e->spCell->sprite, "");
}

TEST_F(BoardCellTest, IndicatorActsOnceAndNotOnFeaturedOrPreviewedCells) {
    BoardCell* c = cell();
    c->Put(1);
    // Only the sprite takes the line's group; the cell keeps group 1, which is how switching the
    // indicator off can bring the old skin back.
    c->Indicator(true, 5);
    EXPECT_TRUE(c->isIndicator);
    EXPECT_EQ(c->spCell->sprite, GameResLoader::BlockSkinPath(5));
    // To change the colour of a lit cell, the indicator has to be switched off first.
    c->Indicator(true, 7);  // same state: nothing
    EXPECT_EQ(c->spCell->sprite, GameResLoader::BlockSkinPath(5));
    c->Indicator(false, 0);
    EXPECT_FALSE(c->isIndicator);
    EXPECT_EQ(c->spCell->sprite, GameResLoader::BlockSkinPath(1));

    BoardCell* featured = Cell(0, 0);
    featured->Put(2);
    featured->AttachSpecialFeature(CollectFeatureType::Feature2);
    featured->Indicator(true, 5);
    EXPECT_FALSE(featured->isIndicator);
    EXPECT_EQ(featured->spCell->sprite, GameResLoader::CollectBlockSkinPath());

    BoardCell* previewed = Cell(1, 0);
    // An unforced preview sets isPreviewPut and keeps the indicator off. The forced previews used
    // with the board's line preview do not.
    previewed->PreviewPut(true, 3, false);
    previewed->Indicator(true, 5);
    EXPECT_FALSE(previewed->isIndicator);
}

TEST_F(BoardCellTest, ClearDelayGrowsWithTheDistanceAlongTheLine) {
    struct Case {
        int x, y;
        eng::Vec2 origin;
        bool row;
        float delay;
    };
    // The delay is 0.06 s for each cell between this one and the origin, measured on x for a row
    // and on y for a column. Column 9 with origin 4 gives 5 * 0.06 = 0.30. In the last case the
    // origin is six columns away but in the same row, so the column clear starts at 0.
    const std::vector<Case> cases = {
        {9, 0, {4, 0}, true, 0.30f}, {0, 0, {4, 0}, true, 0.24f}, {4, 0, {4, 0}, true, 0.f},
        {3, 9, {3, 0}, false, 0.54f}, {3, 2, {0, 7}, false, 0.30f}, {3, 2, {9, 2}, false, 0.f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Cell(c.x, c.y)->GetClearDelayAtOrigin(c.origin, c.row), c.delay, 1e-5f) << c.x << "," << c.y;
    }
}

TEST_F(BoardCellTest, TimedClearFadesAfterItsDelayAndRunsOnClearOnce) {
    BoardCell* c = Cell(9, 0);
    c->Put(3);
    int cleared = 0;
    // At column 9 with origin 4 the fade waits 0.30 s: the block is still opaque at 0.29, fading
    // at 0.34, and the callback has run by 0.84.
    EXPECT_EQ(c->Clear({4.f, 0.f}, true, [&] { ++cleared; }), c);
    engine.Advance(0.29);
    EXPECT_FLOAT_EQ(c->spCell->color.a, 1.f);
    EXPECT_EQ(cleared, 0);
    engine.Advance(0.05);
    EXPECT_LT(c->spCell->color.a, 1.f);
    engine.Advance(0.5);
    EXPECT_EQ(cleared, 1);
    // The callback is dropped once it has run, so nothing it captured lives on in the cell.
    EXPECT_FALSE(c->onClear);
    // The clear family leaves the logical state alone.
    EXPECT_TRUE(c->isPut);
    // Each overload returns the cell itself, which is what allows this chain.
    EXPECT_EQ(c->Clear()->Clear(2)->Clear(3, {0.f, 0.f}, false), c);
}

TEST_F(BoardCellTest, FeatureAttachRemoveAndTrigger) {
    // The capture has to exist before the feature is attached, since the message is logged during
    // that call.
    testing::LogCapture log;
    BoardCell* c = cell();
    c->Put(4);
    c->AttachSpecialFeature(CollectFeatureType::Feature2);
    EXPECT_TRUE(log.Contains("AttachSpecialFeature : Feature2"));
    EXPECT_TRUE(c->isFeatured());
    EXPECT_EQ(c->specialFeature(), CollectFeatureType::Feature2);
    EXPECT_TRUE(c->spCollect->visible);
    EXPECT_EQ(c->spCollect->sprite, GameResLoader::CollectAnimalPath(true, 2));

    // While it triggers, the block is drawn at order 1 and its collect sprite at 2, so the sprite
    // stays in front of its own block; the end puts the block back to 0.
    c->TriggingStart(0.1f);
    EXPECT_EQ(c->spCell->sortingOrder, 1);
    EXPECT_EQ(c->spCollect->sortingOrder, 2);
    int ended = 0;
    c->TriggingEnd([&] { ++ended; });
    engine.Advance(0.2);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(c->spCell->sortingOrder, 0);

    c->RemoveSpecialFeature();
    EXPECT_FALSE(c->isFeatured());
    EXPECT_EQ(c->specialFeature(), CollectFeatureType::None);
    EXPECT_TRUE(c->spCollect->visible);  // hidden by the following clear

    // A put takes a feature away.
    c->AttachSpecialFeature(CollectFeatureType::Feature5);
    c->Put(4);
    EXPECT_FALSE(c->isFeatured());
}

TEST_F(BoardCellTest, ResetIsLogicalOnly) {
    BoardCell* c = cell();
    c->Put(6);
    c->AttachSpecialFeature(CollectFeatureType::Feature1);
    // The feature type and the sprite outlive Reset, unlike RemoveSpecialFeature, which sets the
    // type to None. Whether a cell still has a feature is therefore a question for isFeatured, not
    // for specialFeature.
    c->Reset();
    EXPECT_FALSE(c->isPut);
    EXPECT_EQ(c->group, 0);
    EXPECT_FALSE(c->isFeatured());
    EXPECT_EQ(c->specialFeature(), CollectFeatureType::Feature1);
    EXPECT_EQ(c->spCell->sprite, GameResLoader::CollectBlockSkinPath());
}

TEST_F(BoardCellTest, GameOverGreysOnlyOccupiedCellsAndTheHintIsSeparate) {
    Cell(0, 0)->GameOver();
    EXPECT_FALSE(Cell(0, 0)->blockGray->visible);
    Fill(1, 0);
    Cell(1, 0)->GameOver();
    EXPECT_TRUE(Cell(1, 0)->blockGray->visible);
    // The hint has its own visibility; isIndicator tracks only the highlight that Indicator
    // switches.
    Cell(2, 0)->VisibleIndicator(true);
    EXPECT_TRUE(Cell(2, 0)->indicatorVisible());
    EXPECT_FALSE(Cell(2, 0)->isIndicator);
}

TEST_F(BoardCellTest, PutPopsTheBlockOnceAndTheClearEffectsTakeTheGroupColour) {
    BoardCell* c = cell();
    c->Put(3);
    // A put on an empty cell starts the block at 0.85, and it has grown to 1 within 0.45 s. A
    // second pop would show as 0.85 again right after the next put.
    EXPECT_FLOAT_EQ(cellScale(), 0.85f);
    engine.Advance(0.45);
    EXPECT_FLOAT_EQ(cellScale(), 1.f);
    c->Put(3);  // already occupied: no pop
    EXPECT_FLOAT_EQ(cellScale(), 1.f);

    // Takes the start colour of each direct child that has the name and a ParticleBurst, in child
    // order, so the size of the result is the number of such bursts.
    const auto burstColours = [](BoardCell* cell, const std::string& name) {
        std::vector<eng::Color> colours;
        for (const auto& child : cell->gameObject()->children()) {
            if (child->name() != name) continue;
            if (auto* burst = child->GetComponent<eng::ParticleBurst>()) colours.push_back(burst->startColor);
        }
        return colours;
    };
    c->Clear();
    engine.Step(0.01f);
    EXPECT_EQ(burstColours(c, BoardCell::CLEAR_EFFECT), std::vector<eng::Color>{BlockColor::GetColor(3)});
    EXPECT_EQ(burstColours(c, BoardCell::CLEAR_EFFECT_1).size(), 1u);
    EXPECT_TRUE(burstColours(c, BoardCell::CLEAR_EFFECT_2).empty());  // 0.15 s later
    // 0.01 + 0.16 = 0.17 s since the clear, just past the 0.15 s at which the second effect
    // starts.
    engine.Advance(0.16);
    EXPECT_EQ(burstColours(c, BoardCell::CLEAR_EFFECT_2), std::vector<eng::Color>{BlockColor::GetColor(3)});

    // A cell that never held a block has group 0, and its burst takes the colour of group 1.
    BoardCell* empty = Cell(0, 0);
    empty->Clear();
    engine.Step(0.01f);
    EXPECT_EQ(burstColours(empty, BoardCell::CLEAR_EFFECT), std::vector<eng::Color>{BlockColor::GetColor(1)});
}

TEST_F(BoardCellTest, FiringAFeatureShowsTheTriggerEffectOnItsCell) {
    // Index takes the column first; the mirrored cell (6, 3) is checked too, so swapped
    // coordinates would be caught. The effect shows even for type None.
    board->ShowFeatureFired(CollectFeatureType::None, Bitboard::Index(3, 6));
    EXPECT_NE(Cell(3, 6)->gameObject()->Find("BombFeatureBlockEffect"), nullptr);
    EXPECT_EQ(Cell(6, 3)->gameObject()->Find("BombFeatureBlockEffect"), nullptr);
}

TEST(BlockColorTest, GroupsMapToTheirColours) {
    struct Case {
        int group;
        const char* hex;
    };
    // The bomb's 100 and the empty group 0 share the colour of group 1.
    for (const Case& c : std::vector<Case>{{1, "#fc1a1c"}, {3, "#baf283"}, {9, "#f6df3a"}, {100, "#fc1a1c"}, {0, "#fc1a1c"}}) {
        eng::Color expected;
        ASSERT_TRUE(eng::Color::FromHtml(c.hex, expected));
        EXPECT_EQ(BlockColor::GetColor(c.group), expected) << c.group;
    }
}

}  // namespace
}  // namespace tenfold
