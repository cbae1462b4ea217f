// The input and spare-slot side of a piece: press, drag, tap-to-turn, following the cell
// under the pivot block, release, and parking in the spare slot.
#include <cmath>

#include "board/Block.h"
#include "board/BoardCell.h"
#include "engine/Collider2D.h"
#include "engine/Engine.h"
#include "engine/Physics2D.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "pieces/BlockSet.h"
#include "pieces/BlockSetSpareController.h"
#include "pieces/IPieceMoves.h"

namespace tenfold {

// The lift is reset to the default first, so a value from an earlier shape or turn cannot remain.
// Only an i4 or i5 standing upright gets more: a horizontal i5 at turn 1 is held 1.55 above the
// finger, at turn 0 only 1.15. Turns are compared as they come, so they must already be 0 to 3.
void BlockSet::SetMovingDeltaY(const std::string& id, int turns) {
    const bool upright = (verticalLongPattern && (turns == 0 || turns == 2)) ||
                         (horizontalLongPattern && (turns == 1 || turns == 3));
    movingDeltaY = MOVING_DELTA_Y;
    if (upright && id == "i4") movingDeltaY = MOVING_DELTA_Y_I4;
    if (upright && id == "i5") movingDeltaY = MOVING_DELTA_Y_I5;
}

void BlockSet::SetInputCollideSize() {
    const float side = patternId() == "i5" ? TOUCH_SIZE_I5 : TOUCH_SIZE;
    if (col) col->size = {side, side};
}

void BlockSet::SetColliderEnable(bool enable) {
    colliderEnable_ = enable;
    if (col) col->SetEnabled(enable);
}

void BlockSet::SetBlockCollideEnable(bool enable) {
    if (pivotBlock) pivotBlock->SetColliderEnable(enable);
}

// The piece's own touch area goes off and the pivot block's collider on, so that during the drag
// the pivot block senses the cells. HandleInputEnd and HandleInputCancel swap them back.
void BlockSet::HandleInputStart(eng::Vec3 /*position*/) {
    SetColliderEnable(false);
    SetBlockCollideEnable(true);
    SetMovingDeltaY(patternId(), rotateIdx);
    if (!isRotateMode_) {
        Select();
        return;
    }
    updateInput.Cancel();
    // In rotate mode the pick-up waits for TAP_LIMIT. While this timer runs, isSelected_ is not
    // set by the press and a release counts as a tap; once it fires, the press has become a drag.
    updateInput = engine().scheduler().ExecuteAfter(this, TAP_LIMIT, [this] {
        updateInput = {};
        Select();
    });
}

void BlockSet::HandleInputMove(eng::Vec3 position) {
    if (!isSelected_) return;
    gameObject()->SetPosition({position.x, position.y + movingDeltaY, DRAG_DEPTH});
}

void BlockSet::ClearMatchingPreview() {
    for (BoardCell* c : matchingCells) {
        if (c) c->PreviewPut(false, 0, false);
    }
}

void BlockSet::OnUpdateMatching(Block* /*block*/, BoardCell* cell, bool entered) {
    if (!cell) return;
    if (!entered) {
        // Leaving a cell takes effect only after LEAVE_GRACE, so crossing from one cell into the
        // next does not drop the match in between. Restarting the timer keeps at most one pending.
        enumHandleExitBlock.Cancel();
        enumHandleExitBlock = engine().scheduler().ExecuteAfter(this, LEAVE_GRACE, [this] {
            enumHandleExitBlock = {};
            ClearMatchingPreview();
            isMatched_ = false;
            matchingCell = nullptr;
            if (onNotMatching) onNotMatching();
        });
        return;
    }
    if (onMatchingPrepare) onMatchingPrepare(this);
    // Must run before matchingCells is replaced, since it clears the preview through the old list.
    ClearMatchingPreview();
    const std::vector<BoardCell*>* walk = nullptr;
    // An occupied cell rules out a normal piece without testing the walk, while a bomb piece is
    // tested there too.
    if (bombBlock_ || !cell->isPut) walk = cell->ValidatingPattern(patternNaviClone, bombBlock_);
    if (walk) {
        matchingCells = *walk;
        matchingCell = cell;
    } else {
        matchingCells.clear();
        matchingCell = nullptr;
    }
    isMatched_ = walk != nullptr;
    for (BoardCell* c : matchingCells) c->PreviewPut(true, group(), true);
    // The previous cell's exit may still be pending; left running, it would wipe the match just
    // found.
    enumHandleExitBlock.Cancel();
    enumHandleExitBlock = {};
    if (isMatched_) {
        if (onMatching) onMatching(this);
    } else if (onNotMatching) {
        onNotMatching();
    }
}

// A release is settled in a fixed order: tap, put, park, return. A matched piece is not tried for
// the spare slot, even when its put is refused.
void BlockSet::HandleInputEnd() {
    SetBlockCollideEnable(false);
    SetColliderEnable(true);
    // The timer still runs, so Select has not been called for this press: the piece turns in place
    // and there is nothing to bring back.
    if (isRotateMode_ && updateInput.IsRunning()) {
        // A tap.
        updateInput.Cancel();
        updateInput = {};
        if (moves) {
            moves->TurnPiece(*this);
        } else {
            Rotate(1);
        }
        return;
    }
    if (isMatched_) {
        if (!moves) {
            PutOn(matchingCells);
            return;
        }
        // A refused put falls through to the return below, as does a refused park.
        if (matchingCell && moves->PutPiece(*this, matchingCell->x, matchingCell->y)) return;
    } else if (isAccessSpare_ && spare && spare->isEmpty()) {
        if (!moves) {
            Park(spare);
            return;
        }
        if (moves->ParkPiece(*this)) return;
    }
    // Let go anywhere else (or the game did not take the move): back to where it came from.
    if (isAddedSpare_) {
        MoveToSpare();
    } else {
        Cancel();
    }
    if (onCanceled) onCanceled();
}

void BlockSet::PutOn(const std::vector<BoardCell*>& cells) {
    // Without moves, HandleInputEnd passes matchingCells itself; assigning a vector to itself
    // leaves it unchanged.
    matchingCells = cells;
    // The slot lets go before the piece is put, so it does not keep pointing at a piece that has
    // gone back to the pool.
    if (spare && spare->IsAdded(this)) spare->Remove(this);
    PutBlocks();
}

// A null slot keeps the one found during the drag. The callback comes last, when the move into the
// slot is done.
void BlockSet::Park(BlockSetSpareController* slot) {
    if (slot) spare = slot;
    MoveToSpare();
    if (onMovedSpare) onMovedSpare(this);
}

void BlockSet::HandleInputCancel() {
    SetBlockCollideEnable(false);
    SetColliderEnable(true);
    updateInput.Cancel();  // a tap in rotate mode that was not over yet does not turn it
    updateInput = {};
    enumHandleExitBlock.Cancel();
    enumHandleExitBlock = {};
    // Remembered before the reset below, so onNotMatching is sent only if a match was showing.
    const bool wasMatched = isMatched_;
    ClearMatchingPreview();
    matchingCells.clear();
    isMatched_ = false;
    if (spare && !isAddedSpare_) spare->ChangeColor(false);
    isAccessSpare_ = false;
    if (wasMatched && onNotMatching) onNotMatching();
    // A press in rotate mode that was not yet a pick-up has not moved the piece, so there is no
    // return and no onCanceled.
    if (!isSelected_) return;
    if (isAddedSpare_) {
        MoveToSpare();
    } else {
        Cancel();
    }
    if (onCanceled) onCanceled();
}

// ---- held by keys ----------------------------------------------------------------------------

void BlockSet::HoldByKeys() {
    // A press still waiting in rotate mode would otherwise call Select a second time.
    updateInput.Cancel();
    updateInput = {};
    SetColliderEnable(false);
    SetMovingDeltaY(patternId(), rotateIdx);
    Select();
}

void BlockSet::HoverByKeys(BoardCell* cell) {
    if (!isSelected_ || !cell || !pivotBlock) return;
    const eng::Vec3 pivot = pivotBlock->gameObject()->position();
    const eng::Vec3 at = gameObject()->position();
    const eng::Vec3 target = cell->gameObject()->position();
    // Shifts the piece by its pivot's offset so that the pivot lands on the cell. With the piece
    // at x 2, its pivot at 3 and the cell at 5, the piece goes to 5 - (3 - 2) = 4.
    gameObject()->SetPosition({target.x - (pivot.x - at.x), target.y - (pivot.y - at.y), DRAG_DEPTH});
    OnUpdateMatching(pivotBlock, cell, true);
}

void BlockSet::EndHoldByKeys() {
    // A pending exit would report onNotMatching again after the hold has ended.
    enumHandleExitBlock.Cancel();
    enumHandleExitBlock = {};
    ClearMatchingPreview();
    isMatched_ = false;
    if (onNotMatching) onNotMatching();
    ShowFit(true);
    SetColliderEnable(true);
}

void BlockSet::CancelByKeys() {
    EndHoldByKeys();
    if (isAddedSpare_) {
        MoveToSpare();
    } else {
        Cancel();
    }
    if (onCanceled) onCanceled();
}

void BlockSet::ShowFit(bool fits) {
    if (bombBlock_) return;
    constexpr float kTintTime = 0.08f;
    SetTint(fits ? eng::Color::White() : eng::Color{1.f, 0.35f, 0.35f, 1.f}, kTintTime);
}

// Serves both a first parking and a return to the slot; Add tells them apart, so a return spends
// no item. Tweens are stopped before Add sets the position.
void BlockSet::MoveToSpare() {
    if (!spare) return;
    KillTweens();
    spare->Add(this);
    spare->ChangeColor(false);
    isSelected_ = false;
    isAddedSpare_ = true;
    ScaleDefault();
}

BlockSetSpareController* BlockSet::FindSpareNear(eng::Vec3 position) {
    engine().physics().OverlapCircleAll(position.xy(), SPARE_RADIUS,
                                        eng::LayerMask{static_cast<uint32_t>(spareLayerMask)}, spareHits_);
    for (eng::Collider2D* hit : spareHits_) {
        // The collider hit may sit on a child of the slot, hence the search through its parents.
        if (auto* slot = hit->gameObject()->GetComponentInParent<BlockSetSpareController>()) return slot;
    }
    return nullptr;
}

void BlockSet::UpdateSpareDetection() {
    if (!isSelected_) return;
    // An occupied slot is left alone, also when its occupant is this piece being dragged out.
    if (spare && spare->isAdded()) return;
    if (BlockSetSpareController* slot = FindSpareNear(gameObject()->position())) {
        spare = slot;
        // Without a Spare item the slot is remembered but neither tinted nor opened for parking.
        if (slot->isEmpty() && slot->IsAddEnable()) {
            slot->ChangeColor(true);
            isAccessSpare_ = true;
        }
        return;
    }
    if (spare) spare->ChangeColor(false);
    isAccessSpare_ = false;
}

}  // namespace tenfold
