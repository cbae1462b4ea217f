/*
 * Checks the piece itself, mostly by calling it directly instead of through touches. Dealing a
 * pattern lays out the blocks, the walk from the pivot and the turned masks, and every later turn,
 * bomb change or new deal has to keep these in step. Rotate mode turns away from a stored dealt
 * orientation and returns to it when cancelled. Putting a piece fills the matched cells, reports
 * them and then disposes of the piece, which clears its state and callbacks for reuse.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pieces/PieceFixture.h"

namespace tenfold {
namespace {

using testing::PieceFixture;

class BlockSetTest : public PieceFixture {};

TEST_F(BlockSetTest, BlocksAreLaidOutFromTheShapeAndCentredOnTheUsedArea) {
    BlockSet* piece = MakePiece("c3");  // 3 x 3 shape, blocks only in the top-left 2 x 2 corner
    ASSERT_EQ(piece->blocks.size(), 3u);
    ASSERT_NE(piece->pivotBlock, nullptr);
    EXPECT_EQ(piece->pivotBlock->gameObject()->name(), "pivot_0_0");
    EXPECT_EQ(piece->blocks[1]->gameObject()->name(), "block_1_0");
    EXPECT_EQ(piece->blocks[2]->gameObject()->name(), "block_0_1");
    // Centring uses the 2 x 2 area the blocks occupy: column 0 goes to 0 - 0.5 = -0.5 and row 0 to
    // +0.5, with rows running downwards. Centring on the full 3 x 3 shape would give -1 and 1
    // instead.
    EXPECT_EQ(piece->pivotBlock->gameObject()->localPosition(), eng::Vec3(-0.5f, 0.5f, -1.f));
    EXPECT_EQ(piece->blocks[1]->gameObject()->localPosition(), eng::Vec3(0.5f, 0.5f, -1.f));
    EXPECT_EQ(piece->blocks[2]->gameObject()->localPosition(), eng::Vec3(-0.5f, -0.5f, -1.f));
    for (size_t k = 0; k < piece->blocks.size(); ++k) {
        EXPECT_EQ(piece->blocks[k]->idx, static_cast<int>(k));
        EXPECT_EQ(piece->blocks[k]->gameObject()->parent(), piece->blockContainer);
        EXPECT_EQ(piece->blocks[k]->blockSp->sprite, GameResLoader::BlockSkinPath(8));
        // Block colliders stay off in the tray; the pivot's is switched on only while the piece is
        // held.
        EXPECT_FALSE(piece->blocks[k]->colliderEnable());
    }
    EXPECT_EQ(piece->group(), 8);
    EXPECT_EQ(piece->blockCount(), 3);
    EXPECT_EQ(piece->patternId(), "c3");
    EXPECT_NEAR(piece->gameObject()->localScale().x, 4.6f * 0.05f, 1e-5f);
}

TEST_F(BlockSetTest, RedealingWithASmallerPatternDeactivatesTheSurplusBlocks) {
    BlockSet* piece = MakePiece("o9");
    piece->Dispose();
    // Dispose leaves the piece inactive, so it has to be activated again before the new deal, as
    // when a used piece is taken back.
    piece->gameObject()->SetActive(true);
    piece->SetPattern(P("i2"));
    int active = 0;
    std::vector<Block*> all;
    // The true flag includes inactive children. All block objects stay attached to the piece, and
    // a deal only switches on as many as the pattern needs, here 2 of them.
    piece->gameObject()->GetComponentsInChildren(all, true);
    EXPECT_EQ(all.size(), static_cast<size_t>(BlockSet::BLOCK_OBJECT_COUNT));
    for (Block* b : all) active += b->gameObject()->activeSelf() ? 1 : 0;
    EXPECT_EQ(active, 2);
    EXPECT_EQ(piece->blocks.size(), 2u);
}

TEST_F(BlockSetTest, FourTurnsReturnTheWalkAndEachTurnCountsTheTurns) {
    BlockSet* piece = MakePiece("l4");
    const auto dealt = piece->patternNavi();
    const float rotation = piece->gameObject()->localRotation();
    for (int turn = 1; turn <= 4; ++turn) {
        piece->Rotate(1);
        EXPECT_EQ(piece->rotateIdx, turn % 4);
        EXPECT_EQ(piece->isRotated(), turn % 4 != 0) << turn;
        // The blocks turn against the piece, which is why they keep upright: after four turns the
        // piece stands at -360 degrees and the pivot block at +360. The angles add up without
        // wrapping, while rotateIdx wraps to 0.
        EXPECT_FLOAT_EQ(piece->pivotBlock->gameObject()->localRotation(), 90.f * turn);
    }
    EXPECT_EQ(piece->patternNavi(), dealt);
    EXPECT_FLOAT_EQ(piece->gameObject()->localRotation(), rotation - 360.f);
    // The fifth turn has to give the walk of a single turn, which shows that the four before it
    // left no drift.
    piece->Rotate(1);
    EXPECT_EQ(piece->patternNavi(), (std::vector<int>{4, 1, 1, -1}));
}

// The turned masks the board's fit tests read follow the walk through turns, the return to
// the dealt orientation, the bomb piece and a new deal.
TEST_F(BlockSetTest, TurnedMasksFollowTheWalk) {
    BlockSet* piece = MakePiece("l4");
    // Compares the piece's stored masks with masks built afresh from its current walk, for 0 to 3
    // further turns. Turns count from the present orientation, not from the dealt one.
    const auto expectMasks = [piece](const char* when) {
        for (int turns = 0; turns < 4; ++turns) {
            const WalkMask want = WalkMask::FromWalk(piece->patternNavi(), turns);
            EXPECT_EQ(piece->walkMask(turns).footprint(), want.footprint()) << when << ", " << turns << " turns on";
            EXPECT_EQ(piece->walkMask(turns).origins(), want.origins()) << when << ", " << turns << " turns on";
        }
    };
    expectMasks("dealt");
    piece->RotateMode();
    piece->Rotate(1);
    expectMasks("turned once");
    // After one turn the mask for no further turns must equal the dealt walk turned once, so this
    // ties the masks to the original walk as well as to the current one.
    EXPECT_EQ(piece->walkMask(0).footprint(), WalkMask::FromWalk(piece->orgPatternNavi, 1).footprint());
    piece->CancelRotateMode();
    expectMasks("back to the dealt orientation");
    piece->ChangeBombBlock();
    expectMasks("bomb piece");
    EXPECT_EQ(piece->walkMask().cellCount(), 9);
    piece->SetPattern(P("i4"));
    expectMasks("dealt again");
}

TEST_F(BlockSetTest, RotateModeTurnsFromTheDealtOrientationAndReturnsToIt) {
    BlockSet* piece = MakePiece("l4");
    piece->Rotate(1);
    // Makes the turned state the new dealt orientation and sets rotateIdx back to 0. Cancelling
    // rotate mode later returns here, not to the pattern's first orientation.
    piece->ConfirmCurrentRotateToDefault();
    const auto dealtWalk = piece->patternNavi();
    const float dealtRotation = piece->gameObject()->localRotation();
    EXPECT_EQ(piece->rotateIdx, 0);

    int rotated = 0;
    piece->onRotated = [&](BlockSet* p) {
        EXPECT_EQ(p, piece);
        ++rotated;
    };
    piece->RotateMode();
    EXPECT_TRUE(piece->isRotateMode());
    EXPECT_TRUE(piece->rotateIcon->activeSelf());
    // Drops whatever entering rotate mode reported, so that only the turns and the cancel are
    // counted.
    rotated = 0;
    piece->Rotate(1);
    piece->Rotate(1);
    EXPECT_NE(piece->patternNavi(), dealtWalk);
    piece->CancelRotateMode();
    // Two turns and the cancel make three reports: going back to the dealt orientation also counts
    // as a rotation for listeners.
    EXPECT_EQ(rotated, 3);
    EXPECT_EQ(piece->patternNavi(), dealtWalk);
    EXPECT_FLOAT_EQ(piece->gameObject()->localRotation(), dealtRotation);
    EXPECT_EQ(piece->rotateIdx, 0);
    EXPECT_FALSE(piece->rotateIcon->activeSelf());
    // Outside rotate mode a turn does not report.
    rotated = 0;
    piece->Rotate(1);
    EXPECT_EQ(rotated, 0);
}

TEST_F(BlockSetTest, RotateMarkIsHiddenForTheSquareAndTheSingleButFlagsStillCount) {
    for (auto [id, mark] : std::vector<std::pair<std::string, bool>>{{"o4", false}, {"1", false}, {"i2", true}}) {
        BlockSet* piece = MakePiece(id);
        piece->RotateMode();
        EXPECT_EQ(piece->rotateIcon->activeSelf(), mark) << id;
    }
    BlockSet* square = MakePiece("o4");
    square->RotateMode();
    square->Rotate(1);
    EXPECT_TRUE(square->isRotated());  // this table's o4 says a quarter turn counts
}

TEST_F(BlockSetTest, PutFillsTheCellsReportsAndThenGivesThePieceBack) {
    BlockSet* piece = MakePiece("v3");
    piece->SetIdx(2);
    std::vector<std::string> order;
    piece->onMatched = [&](BlockSet* p, const std::vector<BoardCell*>& cells) {
        order.push_back("matched");
        // The handler runs before the piece is disposed of, so pattern, group and index can still
        // be read, and the cells are already put. Code that needs these values must take them
        // here.
        EXPECT_EQ(p->patternId(), "v3");
        EXPECT_EQ(p->group(), 4);
        EXPECT_EQ(p->idx(), 2);
        EXPECT_EQ(cells, (std::vector<BoardCell*>{Cell(3, 3), Cell(3, 4), Cell(4, 4)}));
        EXPECT_TRUE(Cell(4, 4)->isPut);
    };
    piece->onDispose = [&](BlockSet*) { order.push_back("dispose"); };
    Enter(piece, Cell(3, 3));
    ASSERT_TRUE(piece->isMatched());
    piece->PutBlocks();
    EXPECT_EQ(order, (std::vector<std::string>{"matched", "dispose"}));
    EXPECT_EQ(Cell(3, 4)->group, 4);
    EXPECT_FALSE(piece->gameObject()->activeSelf());
    // Disposal clears the callbacks too, so a piece that is dealt again needs its handlers set
    // anew.
    EXPECT_FALSE(piece->onMatched);
    EXPECT_FALSE(piece->isMatched());
}

TEST_F(BlockSetTest, FitTintAndTheBombPiece) {
    BlockSet* piece = MakePiece("i3");
    piece->PutEnable(false);
    engine.Advance(0.15);
    // Halfway through the 0.3 s fade to red some green is left; at 0.35 s in total the colour is
    // exactly red.
    EXPECT_GT(piece->blocks[0]->blockSp->color.g, 0.f);  // on its way, over 0.3 s
    engine.Advance(0.2);
    EXPECT_EQ(piece->blocks[0]->blockSp->color, eng::Color(1.f, 0.f, 0.f, 1.f));
    piece->PutEnable(true);
    engine.Advance(0.35);
    EXPECT_EQ(piece->blocks[0]->blockSp->color, eng::Color::White());

    int rotated = 0;
    piece->onRotated = [&](BlockSet*) { ++rotated; };
    piece->ChangeBombBlock();
    EXPECT_TRUE(piece->bombBlock());
    EXPECT_EQ(piece->group(), 100);
    EXPECT_EQ(piece->patternId(), "o9");
    EXPECT_EQ(piece->blocks.size(), 9u);
    EXPECT_TRUE(piece->helpBomb->activeSelf());
    // The nine blocks exist for the walk but are fully transparent, and helpBomb is shown in their
    // place.
    for (Block* b : piece->blocks) EXPECT_FLOAT_EQ(b->blockSp->color.a, 0.f);
    piece->PutEnable(false);
    engine.Advance(0.35);
    // The fit tint would take green to 0, as it did for the normal piece above; the bomb ignores
    // it and stays at 1.
    EXPECT_FLOAT_EQ(piece->blocks[0]->blockSp->color.g, 1.f);  // untinted
    // A bomb refuses rotate mode, so the mode stays off and no rotation is reported.
    piece->RotateMode();
    EXPECT_FALSE(piece->isRotateMode());
    EXPECT_EQ(rotated, 0);
    // Dispose clears the bomb state.
    piece->Dispose();
    EXPECT_FALSE(piece->bombBlock());
    EXPECT_FALSE(piece->helpBomb->activeSelf());
}

TEST_F(BlockSetTest, StraightPiecesKnowWhetherTheyWereDealtUpright) {
    struct Case {
        const char* id;
        int turns;
        bool vertical, horizontal;
    };
    // Each turn swaps the two flags: the i4 becomes horizontal after one turn, while the i5 is
    // vertical again after two and horizontal after three. The l4 is not straight and sets
    // neither.
    for (const Case& c : std::vector<Case>{{"i4", 0, true, false}, {"i4", 1, false, true}, {"i5", 2, true, false},
                                           {"i5", 3, false, true}, {"l4", 0, false, false}}) {
        BlockSet* piece = MakePiece(c.id);
        for (int i = 0; i < c.turns; ++i) piece->Rotate(1);
        piece->ConfirmCurrentRotateToDefault();
        EXPECT_EQ(piece->verticalLongPattern, c.vertical) << c.id << c.turns;
        EXPECT_EQ(piece->horizontalLongPattern, c.horizontal) << c.id << c.turns;
        EXPECT_EQ(piece->rotateIdx, 0);
    }
    // The i5 rests at a smaller scale than other pieces, 4.6 * 0.038 = 0.1748 instead of 0.23.
    EXPECT_NEAR(MakePiece("i5")->gameObject()->localScale().x, 4.6f * 0.038f, 1e-5f);
    EXPECT_FLOAT_EQ(MakePiece("i5")->touchSize(), 5.1f);
    EXPECT_FLOAT_EQ(MakePiece("i4")->touchSize(), 4.1f);
}

}  // namespace
}  // namespace tenfold
