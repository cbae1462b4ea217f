/*
 * Drives a piece through touches and checks what happens to the piece, the board cells and the
 * callbacks. A press makes the piece under it the router's held blockset, moves carry it above the
 * finger, and its pivot entering a cell previews a placement. Release then either puts the
 * previewed cells or sends the piece back to its tray position. Time matters throughout: growth,
 * the long press, the grace after leaving a cell and the timed unlock finish only when the engine
 * is advanced. Most tests feed the router directly and simulate the pivot's cell contacts; the
 * last few use the trigger areas, the engine's pointer queue and loss of input.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Input.h"
#include "pieces/PieceFixture.h"

namespace tenfold {
namespace {

using testing::PieceFixture;
using Phase = GameInput::Phase;

// The helpers hand world positions straight to the router, so neither the camera nor the engine's
// pointer queue takes part unless a test pushes pointer events itself.
class BlockSetInputTest : public PieceFixture {
protected:
    void Press(eng::Vec3 p) { input->HandleTouch(Phase::Began, p); }
    void Move(eng::Vec3 p) { input->HandleTouch(Phase::Moved, p); }
    // The ended touch carries a zero position. Whether the piece is put depends on the cells
    // matched before the release, not on where the finger lifts.
    void Release() { input->HandleTouch(Phase::Ended, {}); }
};

TEST_F(BlockSetInputTest, PressOutsideRotateModePicksUpAtOnceAndReleaseOverTheTraySendsItBack) {
    BlockSet* piece = MakePiece("i3", {0.f, -4.f, -1.f});
    int selected = 0;
    int canceled = 0;
    piece->onSelected = [&](BlockSet*) { ++selected; };
    piece->onCanceled = [&] { ++canceled; };
    // The press is slightly off the piece's centre. The held position asserted below is derived
    // from the finger, not from the piece's old place, so this offset shows up in it.
    Press({0.2f, -4.1f, 0.f});
    EXPECT_EQ(input->blockset, piece);
    EXPECT_TRUE(piece->isSelected());
    EXPECT_EQ(selected, 1);
    // Picking up swaps the colliders: the one that catches presses goes off and the pivot block's
    // goes on to find cells. The release must swap them back, or the piece could not be picked up
    // again.
    EXPECT_FALSE(piece->colliderEnable());
    EXPECT_TRUE(piece->pivotBlock->colliderEnable());
    engine.Advance(0.35);  // grows to the picked-up size
    // Picked-up scale is 4.6 / 10 * 0.8 = 0.368, against 4.6 * 0.05 = 0.23 while resting in the
    // tray.
    EXPECT_NEAR(piece->gameObject()->localScale().x, 4.6f / 10.f * 0.8f, 1e-5f);
    // Held above the finger, in front of the tray.
    EXPECT_EQ(piece->gameObject()->position(), eng::Vec3(0.2f, -4.1f + 1.15f, -2.f));
    Move({1.f, -2.f, 0.f});
    EXPECT_EQ(piece->gameObject()->position(), eng::Vec3(1.f, -2.f + 1.15f, -2.f));
    // No cell was matched during the drag, so the release takes the cancel path: one onCanceled,
    // then position, scale and colliders as they were before the press.
    Release();
    EXPECT_EQ(input->blockset, nullptr);
    EXPECT_EQ(canceled, 1);
    EXPECT_FALSE(piece->isSelected());
    EXPECT_TRUE(piece->colliderEnable());
    EXPECT_FALSE(piece->pivotBlock->colliderEnable());
    EXPECT_EQ(piece->gameObject()->position(), eng::Vec3(0.f, -4.f, -1.f));
    EXPECT_NEAR(piece->gameObject()->localScale().x, 4.6f * 0.05f, 1e-5f);
}

TEST_F(BlockSetInputTest, InRotateModeAShortTapTurnsAndALongPressPicksUp) {
    struct Case {
        double hold;
        bool turned;
    };
    // The two holds lie on either side of the long-press limit: 0.1 s still counts as a tap and
    // turns the piece, while 0.2 s has already picked it up.
    for (const Case& c : std::vector<Case>{{0.1, true}, {0.2, false}}) {
        BlockSet* piece = MakePiece("l4");
        piece->RotateMode();
        int rotated = 0;
        int selected = 0;
        piece->onRotated = [&](BlockSet*) { ++rotated; };
        piece->onSelected = [&](BlockSet*) { ++selected; };
        Press(piece->gameObject()->position());
        // In rotate mode the press alone must not select, because it is not yet known whether it
        // will become a tap or a long press.
        EXPECT_FALSE(piece->isSelected());
        engine.Advance(c.hold);
        Release();
        EXPECT_EQ(rotated, c.turned ? 1 : 0) << c.hold;
        EXPECT_EQ(piece->rotateIdx, c.turned ? 1 : 0) << c.hold;
        EXPECT_EQ(selected, c.turned ? 0 : 1) << c.hold;
        engine.Advance(0.3);  // a cancelled pick-up never fires later
        EXPECT_EQ(selected, c.turned ? 0 : 1) << c.hold;
        piece->Dispose();
    }
}

TEST_F(BlockSetInputTest, PivotOverACellPreviewsTheWalkAndReleasePutsThePiece) {
    BlockSet* piece = MakePiece("i3");
    std::vector<std::string> events;
    piece->onMatchingPrepare = [&](BlockSet*) { events.push_back("prepare"); };
    piece->onMatching = [&](BlockSet*) { events.push_back("matching"); };
    piece->onNotMatching = [&] { events.push_back("not"); };
    std::vector<BoardCell*> put;
    piece->onMatched = [&](BlockSet*, const std::vector<BoardCell*>& cells) { put = cells; };
    Press(piece->gameObject()->position());
    // Entering (5, 2) matches the i3 walk down the column: (5, 2), (5, 3), (5, 4). The preview
    // marks the cells as placeholders and colours them half grey without putting them.
    Enter(piece, Cell(5, 2));
    EXPECT_TRUE(piece->isMatched());
    EXPECT_TRUE(Cell(5, 3)->placeholder);
    EXPECT_EQ(Cell(5, 4)->spCell->color, eng::Color(0.5f, 0.5f, 0.5f, 1.f));
    Leave(piece, Cell(5, 2));
    // From (5, 8) the third block would need row 10, but the rows end at 9. The failed match also
    // has to clear the earlier preview at (5, 3).
    Enter(piece, Cell(5, 8));  // too close to the bottom edge
    EXPECT_FALSE(piece->isMatched());
    EXPECT_FALSE(Cell(5, 3)->placeholder);
    Leave(piece, Cell(5, 8));
    Enter(piece, Cell(1, 1));
    // Each entry reports prepare first and then its verdict. The two leaves add nothing, since the
    // next entry follows before any time has passed.
    EXPECT_EQ(events, (std::vector<std::string>{"prepare", "matching", "prepare", "not", "prepare", "matching"}));
    Release();
    // The cells arrive in walk order with the pivot's cell first, so a handler may rely on the
    // first element being the pivot.
    EXPECT_EQ(put, (std::vector<BoardCell*>{Cell(1, 1), Cell(1, 2), Cell(1, 3)}));
    EXPECT_TRUE(Cell(1, 3)->isPut);
    EXPECT_FALSE(piece->gameObject()->activeSelf());
}

TEST_F(BlockSetInputTest, LeavingTheBoardKeepsThePlacementForAShortGrace) {
    struct Case {
        double afterLeave;
        bool put;
    };
    // At 0.05 s after the leave the placement still stands and a release puts it. At 0.15 s it has
    // lapsed, so the same release cancels.
    for (const Case& c : std::vector<Case>{{0.05, true}, {0.15, false}}) {
        for (int x = 0; x < BOARD_SIZE; ++x) Cell(x, 0)->Reset();
        BlockSet* piece = MakePiece("i2");
        int notMatching = 0;
        int canceled = 0;
        piece->onNotMatching = [&] { ++notMatching; };
        piece->onCanceled = [&] { ++canceled; };
        Press(piece->gameObject()->position());
        Enter(piece, Cell(7, 0));
        Leave(piece, Cell(7, 0));
        engine.Advance(c.afterLeave);
        // Match state and board preview must lapse together; a placeholder left behind would show
        // a placement that a release no longer makes.
        EXPECT_EQ(piece->isMatched(), c.put) << c.afterLeave;
        EXPECT_EQ(Cell(7, 1)->placeholder, c.put) << c.afterLeave;
        Release();
        EXPECT_EQ(Cell(7, 0)->isPut, c.put) << c.afterLeave;
        EXPECT_EQ(canceled, c.put ? 0 : 1);
        EXPECT_EQ(notMatching, c.put ? 0 : 1);
        // The cells put in the first round would block the second, which uses the same two. A put
        // piece is already inactive, so only the cancelled one is disposed here.
        Cell(7, 0)->Reset();
        Cell(7, 1)->Reset();
        if (piece->gameObject()->activeSelf()) piece->Dispose();
    }
}

TEST_F(BlockSetInputTest, EnteringAnotherCellWithinTheGraceCancelsTheLeave) {
    BlockSet* piece = MakePiece("i2");
    int notMatching = 0;
    piece->onNotMatching = [&] { ++notMatching; };
    Press(piece->gameObject()->position());
    Enter(piece, Cell(2, 2));
    Leave(piece, Cell(2, 2));
    engine.Advance(0.05);
    Enter(piece, Cell(3, 2));
    // Together with the earlier 0.05 s this runs well past the grace of the first leave. If its
    // timer were still alive, it would drop the new match and raise onNotMatching.
    engine.Advance(0.3);
    EXPECT_EQ(notMatching, 0);
    EXPECT_TRUE(piece->isMatched());
    EXPECT_EQ(piece->matchingCells, (std::vector<BoardCell*>{Cell(3, 2), Cell(3, 3)}));
    // (2, 3) belonged to the first preview, so moving to (3, 2) must clear the old walk as well as
    // mark the new one.
    EXPECT_FALSE(Cell(2, 3)->placeholder);
}

TEST_F(BlockSetInputTest, PlacementRulesForNormalPiecesAndTheBomb) {
    FillRow(5);
    BlockSet* piece = MakePiece("i2");
    Press(piece->gameObject()->position());
    // With row 5 full, (4, 5) fails on the pivot itself, while (4, 4) has a free pivot and fails
    // on its second block at (4, 5). Both checks are needed.
    Enter(piece, Cell(4, 5));  // pivot over a filled cell
    EXPECT_FALSE(piece->isMatched());
    Leave(piece, Cell(4, 5));
    Enter(piece, Cell(4, 4));  // rest of the walk over a filled cell
    EXPECT_FALSE(piece->isMatched());
    Release();

    BlockSet* bomb = MakePiece("i3", {2.f, -4.f, -1.f});
    bomb->ChangeBombBlock();
    Press(bomb->gameObject()->position());
    // The bomb ignores filled cells but not the edges: from (8, 8) its walk would need column 10
    // and row 10.
    Enter(bomb, Cell(8, 8));  // the 3 x 3 walk would leave the board
    EXPECT_FALSE(bomb->isMatched());
    Leave(bomb, Cell(8, 8));
    Enter(bomb, Cell(3, 4));  // over filled cells
    EXPECT_TRUE(bomb->isMatched());
    // From (3, 4) the walk covers columns 3 to 5 and rows 4 to 6, so its middle row lies on the
    // filled row 5.
    EXPECT_EQ(bomb->matchingCells.size(), 9u);
    // The forced preview paints the filled cells under the bomb too.
    EXPECT_TRUE(Cell(4, 5)->placeholder);
    EXPECT_EQ(Cell(4, 5)->spCell->sprite, GameResLoader::BlockSkinPath(100));
    Release();
    EXPECT_EQ(Cell(4, 5)->spCell->sprite, GameResLoader::BlockSkinPath(100));
    // Putting the bomb changes how (4, 5) looks but leaves its group at 1, and the newly covered
    // (3, 4) gets group 0. Neither takes the bomb's own group 100.
    EXPECT_EQ(Cell(4, 5)->group, 1);
    EXPECT_EQ(Cell(3, 4)->group, 0);
    EXPECT_TRUE(Cell(3, 4)->isPut);
}

TEST_F(BlockSetInputTest, FingerOffsetOfStraightPiecesFollowsWhetherTheyStandUpright) {
    BlockSet* piece = MakePiece("i5");
    // Records the present orientation as the dealt one, which sets the upright or lying flags that
    // the finger offset is worked out from.
    piece->ConfirmCurrentRotateToDefault();
    piece->HandleInputStart({});
    EXPECT_FLOAT_EQ(piece->movingDeltaY, 1.55f);
    piece->HandleInputEnd();
    piece->RotateMode();
    // Start and end come with no time between them, which in rotate mode is a tap. The upright i5
    // now lies, and its offset falls from 1.55 to 1.15.
    piece->HandleInputStart({});
    piece->HandleInputEnd();  // a tap: one turn, now lying
    EXPECT_EQ(piece->rotateIdx, 1);
    piece->HandleInputStart({});
    EXPECT_FLOAT_EQ(piece->movingDeltaY, 1.15f);

    struct Case {
        const char* id;
        bool vertical, horizontal;
        int turns;
        float delta;
    };
    // An odd number of turns swaps upright and lying. An i4 dealt lying stands after one turn and
    // gets 1.45, while an i5 dealt lying still lies after two and gets 1.15, the same as a piece
    // that is not straight.
    for (const Case& c : std::vector<Case>{{"i4", true, false, 0, 1.45f}, {"i4", true, false, 1, 1.15f},
                                           {"i4", false, true, 1, 1.45f}, {"i5", false, true, 2, 1.15f},
                                           {"l4", false, false, 0, 1.15f}}) {
        piece->verticalLongPattern = c.vertical;
        piece->horizontalLongPattern = c.horizontal;
        piece->SetMovingDeltaY(c.id, c.turns);
        EXPECT_FLOAT_EQ(piece->movingDeltaY, c.delta) << c.id << " " << c.turns;
    }
}

TEST_F(BlockSetInputTest, TouchesOnEmptySpaceOrWhileLockedDoNothing) {
    BlockSet* piece = MakePiece("i2", {0.f, -4.f, -1.f});
    Press({-2.2f, 3.f, 0.f});
    EXPECT_EQ(input->blockset, nullptr);
    // Sliding onto a piece after pressing empty space must not pick it up; a hold begins only with
    // a press.
    Move({0.f, -4.f, 0.f});
    Release();
    EXPECT_FALSE(piece->isSelected());

    input->Lock();
    EXPECT_TRUE(input->isInputLock());
    Press({0.f, -4.f, 0.f});
    EXPECT_EQ(input->blockset, nullptr);
    input->UnLock(1.f);
    // The unlock was asked for 1 s ahead: at 0.9 s the lock still holds, and at 1.1 s it is gone.
    engine.Advance(0.9);
    EXPECT_TRUE(input->isInputLock());
    engine.Advance(0.2);
    EXPECT_FALSE(input->isInputLock());

    // A press the UI took is not the game's.
    engine.input().SetPointerOverUI(true);
    Press({0.f, -4.f, 0.f});
    EXPECT_EQ(input->blockset, nullptr);
    engine.input().SetPointerOverUI(false);

    // A lock ends the hold: the piece goes back, and the release seen later does nothing.
    Press({0.f, -4.f, 0.f});
    input->Lock();
    EXPECT_EQ(input->blockset, nullptr);
    EXPECT_FALSE(piece->isSelected());
    // Unlocking before the release means the lock is no longer in force when it arrives, so the
    // piece stays put because nothing is held.
    input->UnLock();
    Release();
    EXPECT_EQ(piece->gameObject()->position(), eng::Vec3(0.f, -4.f, -1.f));
}

TEST_F(BlockSetInputTest, ThePivotBlocksSensorFindsTheCellUnderItThroughTheTriggerAreas) {
    BlockSet* piece = MakePiece("v3", {0.f, -4.f, -1.f});
    int notMatching = 0;
    piece->onNotMatching = [&] { ++notMatching; };
    Press(piece->gameObject()->position());
    // The pivot's offset scales with the piece, so it must be measured after the growth has
    // finished or the aim below would miss.
    engine.Advance(0.35);  // grown to the picked-up size
    const eng::Vec3 offset = piece->pivotBlock->gameObject()->position() - piece->gameObject()->position();
    // Solves for the finger position that brings the pivot to a world point. The piece hangs
    // movingDeltaY above the finger and the pivot sits at offset from the piece, so both are
    // subtracted. The step then lets the trigger areas notice the move.
    const auto aimPivotAt = [&](eng::Vec3 world) {
        Move({world.x - offset.x, world.y - offset.y - piece->movingDeltaY, 0.f});
        engine.Step(1.f / 60);
    };
    aimPivotAt(Cell(2, 2)->gameObject()->position());
    EXPECT_TRUE(piece->isMatched());
    ASSERT_FALSE(piece->matchingCells.empty());
    EXPECT_EQ(piece->matchingCells[0], Cell(2, 2));
    aimPivotAt(Cell(6, 7)->gameObject()->position());
    EXPECT_EQ(piece->matchingCells[0], Cell(6, 7));
    EXPECT_FALSE(Cell(2, 3)->placeholder);
    // Off the board: the placement lapses after the grace time.
    aimPivotAt({0.f, -3.5f, 0.f});
    // The pivot has just left the cells, so the match survives for now; another 0.15 s takes it
    // past the grace.
    EXPECT_TRUE(piece->isMatched());
    engine.Advance(0.15);
    EXPECT_FALSE(piece->isMatched());
    EXPECT_EQ(notMatching, 1);
    Release();
    EXPECT_FALSE(Cell(6, 7)->isPut);
}

TEST_F(BlockSetInputTest, TheRouterReadsTheScreenThroughTheEngineInput) {
    BlockSet* piece = MakePiece("i2", {0.f, -4.f, -1.f});
    const eng::Vec2 screen = engine.camera().WorldToScreenPoint(piece->gameObject()->position());
    engine.input().PushPointer({eng::PointerPhase::Down, screen});
    // Pushed pointer events are queued and reach the router when the engine steps, so each push
    // needs a step before its effect can be checked.
    engine.Step(1.f / 60);
    EXPECT_EQ(input->blockset, piece);
    EXPECT_TRUE(piece->isSelected());
    engine.input().PushPointer({eng::PointerPhase::Up, screen});
    engine.Step(1.f / 60);
    EXPECT_EQ(input->blockset, nullptr);
    EXPECT_FALSE(piece->isSelected());

    // Losing focus in the middle of a drag lets the piece go.
    engine.input().PushPointer({eng::PointerPhase::Down, screen});
    engine.Step(1.f / 60);
    ASSERT_EQ(input->blockset, piece);
    // Losing focus acts at once, without a step, since no release event may ever arrive for the
    // finger that was down.
    engine.SetFocus(false);
    EXPECT_EQ(input->blockset, nullptr);
    engine.SetFocus(true);
}

TEST_F(BlockSetInputTest, LosingTheInputMidDragSendsThePieceBackWithoutPuttingIt) {
    enum class Loss { Focus, Lock, Hold };
    for (const Loss loss : {Loss::Focus, Loss::Lock, Loss::Hold}) {
        SCOPED_TRACE(static_cast<int>(loss));
        BlockSet* piece = MakePiece("i2", {0.f, -4.f, -1.f});
        bool put = false;
        int canceled = 0;
        int notMatching = 0;
        piece->onMatched = [&](BlockSet*, const std::vector<BoardCell*>&) { put = true; };
        piece->onCanceled = [&] { ++canceled; };
        piece->onNotMatching = [&] { ++notMatching; };
        Press(piece->gameObject()->position());
        Enter(piece, Cell(0, 0));
        // The piece must be matched before the input is lost. Otherwise no put could happen
        // anyway, and the checks below would prove nothing.
        ASSERT_TRUE(piece->isMatched());
        switch (loss) {
            case Loss::Focus: input->OnFocusLost(); break;
            case Loss::Lock: input->Lock(); break;  // a popup opens, or the pause
            case Loss::Hold:
                // Unlike the lock and the loss of focus, a hold does not drop the piece within the
                // call; the router lets go on its next frame.
                input->Hold();
                engine.Advance(1.f / 60);  // the next frame sees it
                break;
        }
        EXPECT_EQ(input->blockset, nullptr);
        EXPECT_FALSE(put);
        EXPECT_EQ(canceled, 1);
        EXPECT_EQ(notMatching, 1);
        EXPECT_FALSE(piece->isSelected());
        EXPECT_FALSE(piece->isMatched());
        EXPECT_TRUE(piece->colliderEnable());
        EXPECT_EQ(piece->gameObject()->position(), eng::Vec3(0.f, -4.f, -1.f));
        // Locks and holds are separate: this lifts the lock, and the loop after it ends the hold.
        // Either one left over would stop the next round's press.
        input->UnLock();
        while (input->holds() > 0) input->Release();
        // This is the fixture's Release, which lifts the finger, not the router's Release, which
        // ends a hold.
        Release();  // the finger lifting later changes nothing
        EXPECT_FALSE(put);
        // The next round deals its piece to the same spot, so this one must be out of the way of
        // the press.
        piece->gameObject()->SetActive(false);
    }
}

}  // namespace
}  // namespace tenfold
