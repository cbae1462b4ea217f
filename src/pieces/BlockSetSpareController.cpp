#include "pieces/BlockSetSpareController.h"

#include "board/GameTypes.h"
#include "data/User.h"
#include "engine/GameObject.h"
#include "pieces/BlockSet.h"

namespace tenfold {

bool BlockSetSpareController::IsAddEnable() const { return user && user->GetGameItem(ItemType::Spare) > 0; }

void BlockSetSpareController::Add(BlockSet* piece) {
    if (!piece) return;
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

void BlockSetSpareController::Remove(BlockSet* piece) {
    if (!piece || piece == addedBlockSet) addedBlockSet = nullptr;
}

void BlockSetSpareController::ChangeColor(bool addEnable) {
    if (addEnable == prevAddEnable) return;
    imgColor = addEnable ? ADD_ENABLE_COLOR : eng::Color::White();
    ++tintChanges_;
    prevAddEnable = addEnable;
}

eng::Vec3 BlockSetSpareController::GetBlockPos() {
    if (!hasAddPos_) {
        addPos_ = gameObject()->position();
        addPos_.z = -1.f;
        hasAddPos_ = true;
    }
    return addPos_;
}

}  // namespace tenfold
