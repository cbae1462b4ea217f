#include "pieces/GameInput.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "pieces/BlockSet.h"

namespace tenfold {

void GameInput::UnLock(float delay) {
    unlockTimer_.Cancel();
    unlockTimer_ = engine().scheduler().ExecuteAfter(this, delay, [this] { inputLock = false; });
}

void GameInput::Update() {
    if (inputLock) return;
}

void GameInput::HandleTouch(Phase phase, eng::Vec3 world) {
    if (inputLock) return;
    world.z = 0.f;
    switch (phase) {
        case Phase::Ended:
            if (blockset) blockset->HandleInputEnd();
            blockset = nullptr;
            break;
        case Phase::Moved:
            if (blockset) blockset->HandleInputMove(world);
            break;
        case Phase::Began:
            if (BlockSet* piece = FindBlockSetAt(world.xy())) {
                blockset = piece;
                piece->HandleInputStart(world);
                piece->HandleInputMove(world);
            } else if (blockset) {
                blockset->HandleInputMove(world);
            }
            break;
        default:
            break;
    }
}

void GameInput::OnFocusLost() {
    if (blockset) blockset->HandleInputEnd();
    blockset = nullptr;
}

BlockSet* GameInput::FindBlockSetAt(eng::Vec2 p) const {
    BlockSet* found = nullptr;
    gameObject()->scene().ForEachObject([&](eng::GameObject* o) {
        if (found || !o->activeInHierarchy()) return;
        auto* piece = o->GetComponent<BlockSet>();
        if (piece && piece->colliderEnable() && piece->TouchArea().Contains(p)) found = piece;
    });
    return found;
}

}  // namespace tenfold
