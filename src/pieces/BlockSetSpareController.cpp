/*
 * Keeps at most one piece parked beside the tray. A dragged piece finds the slot through its
 * trigger area, checks IsAddEnable and tints it with ChangeColor; parking then goes through Add,
 * which spends one Spare item and places the piece. Occupancy rests on addedBlockSet, so Add and
 * Hold turn away a second piece until Remove clears it.
 */
#include "pieces/BlockSetSpareController.h"

#include "core/GameTypes.h"
#include "data/User.h"
#include "engine/Collider2D.h"
#include "engine/GameObject.h"
#include "engine/RenderTweens.h"
#include "engine/UI.h"
#include "pieces/BlockSet.h"

namespace tenfold {

void BlockSetSpareController::Awake() {
    if (!img) img = gameObject()->GetComponent<eng::Graphic>();
    if (!gameObject()->GetComponent<eng::Collider2D>()) {
        auto* area = gameObject()->AddComponent<eng::BoxCollider2D>();
        area->size = areaSize;
        area->isTrigger = true;
        area->SetLayer(BlockSet::SPARE_LAYER);
    }
}


bool BlockSetSpareController::IsAddEnable() const { return user && user->GetGameItem(ItemType::Spare) > 0; }

void BlockSetSpareController::Add(BlockSet* piece) {
    if (!piece) return;
    // A piece dragged out and returned is only repositioned, at no cost.
    if (IsAdded(piece)) {
        piece->gameObject()->SetPosition(GetBlockPos());
        return;
    }
    if (isAdded() || !IsAddEnable()) return;
    addedBlockSet = piece;
    if (piece->isRotateMode()) {
        piece->CancelRotateMode();
        piece->RotateMode();
    }
    user->AddGameItem(ItemType::Spare, -1);
    piece->gameObject()->SetPosition(GetBlockPos());
}

void BlockSetSpareController::Hold(BlockSet* piece) {
    if (!piece || isAdded()) return;
    addedBlockSet = piece;
    piece->gameObject()->SetPosition(GetBlockPos());
}

void BlockSetSpareController::Remove(BlockSet* piece) {
    // Null empties the slot whoever holds it; a piece not parked here changes nothing.
    if (!piece || piece == addedBlockSet) addedBlockSet = nullptr;
}

void BlockSetSpareController::ChangeColor(bool addEnable) {
    // Repeated requests for the same state start no new tween.
    if (addEnable == prevAddEnable) return;
    imgColor = addEnable ? ADD_ENABLE_COLOR : eng::Color::White();
    if (img) eng::tween::ColorGraphic(img, imgColor, TINT_DURATION);
    ++tintChanges_;
    prevAddEnable = addEnable;
}

eng::Vec3 BlockSetSpareController::GetBlockPos() {
    // The position is read once, so later moves of the slot are not followed.
    if (!hasAddPos_) {
        addPos_ = gameObject()->position();
        addPos_.z = -1.f;
        hasAddPos_ = true;
    }
    return addPos_;
}

}  // namespace tenfold
