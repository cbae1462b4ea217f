/*
 * Plays through the spare slot with simulated touches: a piece is picked up, moved over the slot
 * and released, and the tests check where it ends up, which callback ran, how the slot is tinted
 * and how many spare items the user has left. Touches go through GameInput, while the slot is
 * detected once per frame, so a frame has to be stepped between the last move and the release.
 */
#include <gtest/gtest.h>

#include <vector>

#include "pieces/PieceFixture.h"

namespace tenfold {
namespace {

using testing::PieceFixture;
using Phase = GameInput::Phase;

class SpareSlotTest : public PieceFixture {
protected:
    // Drags `piece` from its rest onto the slot (or `to`) and lets go.
    void DragAndDrop(BlockSet* piece, eng::Vec3 to) {
        // The touch starts at the piece's present position, so the helper works from the tray and
        // also for a piece that is already parked.
        input->HandleTouch(Phase::Began, piece->gameObject()->position());
        // The finger is below the piece: aim the piece itself at `to`.
        input->HandleTouch(Phase::Moved, {to.x, to.y - piece->movingDeltaY, 0.f});
        engine.Step(1.f / 60);  // the per-frame detection
        input->HandleTouch(Phase::Ended, {});
    }
    eng::Vec3 SlotPos() const { return spare->gameObject()->position(); }
};

TEST_F(SpareSlotTest, WithoutSpareItemsTheSlotStaysWhiteAndThePieceGoesBack) {
    user->SetSpare(0);
    BlockSet* piece = MakePiece("i3", {-1.f, -4.f, -1.f});
    int canceled = 0;
    int moved = 0;
    piece->onCanceled = [&] { ++canceled; };
    piece->onMovedSpare = [&](BlockSet*) { ++moved; };
    DragAndDrop(piece, SlotPos());
    EXPECT_EQ(spare->imgColor, eng::Color::White());
    // The colour alone would not reveal a tint that the release had undone; the counter shows that
    // the slot was not tinted at any moment.
    EXPECT_EQ(spare->tintChanges(), 0);
    EXPECT_EQ(canceled, 1);
    EXPECT_EQ(moved, 0);
    EXPECT_TRUE(spare->isEmpty());
    EXPECT_EQ(piece->gameObject()->position(), eng::Vec3(-1.f, -4.f, -1.f));
}

TEST_F(SpareSlotTest, ParkingUsesOneItemAndTheParkedPieceComesBackForFree) {
    user->SetSpare(2);
    BlockSet* piece = MakePiece("i3", {-1.f, -4.f, -1.f});
    BlockSet* moved = nullptr;
    piece->onMovedSpare = [&](BlockSet* p) { moved = p; };
    DragAndDrop(piece, SlotPos());
    EXPECT_EQ(moved, piece);
    EXPECT_TRUE(spare->IsAdded(piece));
    EXPECT_TRUE(piece->isAddedSpare());
    EXPECT_FALSE(piece->isSelected());
    EXPECT_EQ(user->spare(), 1);
    // The parked piece takes x and y from the slot but lies at depth -1, like the pieces in the
    // tray, while the slot itself is at depth 0.
    EXPECT_EQ(piece->gameObject()->position(), eng::Vec3(2.f, -4.f, -1.f));
    EXPECT_NEAR(piece->gameObject()->localScale().x, 4.6f * 0.05f, 1e-5f);
    EXPECT_EQ(spare->imgColor, eng::Color::White());

    // Dragged out and let go over nothing: back in the slot, no cost.
    int canceled = 0;
    piece->onCanceled = [&] { ++canceled; };
    DragAndDrop(piece, {-2.f, -3.f, 0.f});
    EXPECT_EQ(canceled, 1);
    // Parking took the count from 2 to 1. Falling back into the slot is a return, not a second
    // parking, so it stays at 1.
    EXPECT_EQ(user->spare(), 1);
    EXPECT_TRUE(spare->IsAdded(piece));
    EXPECT_EQ(piece->gameObject()->position(), eng::Vec3(2.f, -4.f, -1.f));

    // Put on the board: the slot empties, the item is not given back.
    input->HandleTouch(Phase::Began, piece->gameObject()->position());
    // The contact is reported directly instead of moving the piece over the board, so the target
    // cell is exact.
    Enter(piece, Cell(0, 0));
    input->HandleTouch(Phase::Ended, {});
    EXPECT_TRUE(spare->isEmpty());
    EXPECT_EQ(user->spare(), 1);
    // The walk of i3 goes down twice from its pivot, so a pivot on (0, 0) fills the cells to (0,
    // 2).
    EXPECT_TRUE(Cell(0, 2)->isPut);
}

TEST_F(SpareSlotTest, AnOccupiedSlotTurnsAwayOtherPiecesAndDoesNotLightUp) {
    user->SetSpare(3);
    BlockSet* first = MakePiece("i3", {-1.f, -4.f, -1.f});
    DragAndDrop(first, SlotPos());
    ASSERT_TRUE(spare->IsAdded(first));
    // Parking the first piece has already tinted the slot, so only a change from this count would
    // come from the second piece.
    const int tints = spare->tintChanges();
    BlockSet* second = MakePiece("v3", {-2.f, -4.f, -1.f});
    int canceled = 0;
    second->onCanceled = [&] { ++canceled; };
    input->HandleTouch(Phase::Began, second->gameObject()->position());
    input->HandleTouch(Phase::Moved, {SlotPos().x + 0.6f, SlotPos().y - second->movingDeltaY, 0.f});
    engine.Step(1.f / 60);
    EXPECT_EQ(spare->imgColor, eng::Color::White());
    input->HandleTouch(Phase::Ended, {});
    EXPECT_EQ(canceled, 1);
    EXPECT_EQ(spare->tintChanges(), tints);
    EXPECT_TRUE(spare->IsAdded(first));
    EXPECT_FALSE(second->isAddedSpare());
    EXPECT_EQ(second->gameObject()->position(), eng::Vec3(-2.f, -4.f, -1.f));
    // Three items less one for the first piece; the piece turned away costs nothing.
    EXPECT_EQ(user->spare(), 2);
}

TEST_F(SpareSlotTest, ATurnedPieceInRotateModeIsParkedInItsDealtOrientation) {
    user->SetSpare(1);
    BlockSet* piece = MakePiece("l4", {-1.f, -4.f, -1.f});
    // This is a copy, so it still holds the dealt walk after Rotate changes the piece.
    const auto dealt = piece->patternNavi();
    piece->RotateMode();
    piece->Rotate(1);
    // If the turn left the walk unchanged, the later comparison with the dealt walk would prove
    // nothing.
    ASSERT_NE(piece->patternNavi(), dealt);
    input->HandleTouch(Phase::Began, piece->gameObject()->position());
    engine.Advance(0.2);  // long press: picked up
    ASSERT_TRUE(piece->isSelected());
    input->HandleTouch(Phase::Moved, {SlotPos().x, SlotPos().y - piece->movingDeltaY, 0.f});
    engine.Step(1.f / 60);
    input->HandleTouch(Phase::Ended, {});
    EXPECT_TRUE(spare->IsAdded(piece));
    EXPECT_EQ(piece->patternNavi(), dealt);
    EXPECT_EQ(piece->rotateIdx, 0);
    // Parking undoes the turn but leaves the mode on, so the piece can be turned again from the
    // slot.
    EXPECT_TRUE(piece->isRotateMode());
}

TEST_F(SpareSlotTest, MovingOverTheSlotAndAwayTintsBlueAndBackOnce) {
    user->SetSpare(1);
    BlockSet* piece = MakePiece("i2", {-1.f, -4.f, -1.f});
    input->HandleTouch(Phase::Began, piece->gameObject()->position());
    const float dy = piece->movingDeltaY;
    // Several frames over the slot show that the tint changes on entering and not on each frame
    // spent there.
    for (int i = 0; i < 3; ++i) {
        input->HandleTouch(Phase::Moved, {SlotPos().x + 0.5f, SlotPos().y - dy, 0.f});
        engine.Step(1.f / 60);
    }
    EXPECT_EQ(spare->imgColor, BlockSetSpareController::ADD_ENABLE_COLOR);
    EXPECT_TRUE(piece->isAccessSpare());
    for (int i = 0; i < 3; ++i) {
        input->HandleTouch(Phase::Moved, {-2.f, 2.f - dy, 0.f});
        engine.Step(1.f / 60);
    }
    EXPECT_EQ(spare->imgColor, eng::Color::White());
    EXPECT_FALSE(piece->isAccessSpare());
    // One change to blue and one back to white, although six frames were stepped.
    EXPECT_EQ(spare->tintChanges(), 2);
    input->HandleTouch(Phase::Ended, {});
    EXPECT_TRUE(spare->isEmpty());
    // The release happened away from the slot, so having hovered over it costs no item.
    EXPECT_EQ(user->spare(), 1);
}

TEST_F(SpareSlotTest, ParkingPositionIsTakenOnceWithTrayDepth) {
    EXPECT_EQ(spare->GetBlockPos(), eng::Vec3(2.f, -4.f, -1.f));
    // The first call fixed the parking position. Moving the slot afterwards must not change what
    // the second call returns.
    spare->gameObject()->SetPosition({0.f, 0.f, 0.f});
    EXPECT_EQ(spare->GetBlockPos(), eng::Vec3(2.f, -4.f, -1.f));
    user->SetSpare(1);
    BlockSet* piece = MakePiece("1");
    spare->Add(piece);
    EXPECT_TRUE(spare->isAdded());
    spare->Remove(piece);
    EXPECT_TRUE(spare->isEmpty());
    // The slot is empty again at this point, so a bare pointer comparison could take null for the
    // piece it holds.
    EXPECT_FALSE(spare->IsAdded(nullptr));
}

}  // namespace
}  // namespace tenfold
