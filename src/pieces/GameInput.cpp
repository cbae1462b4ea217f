/*
 * Turns touches, or the mouse button when there are no touches, into a drag of one piece. Update
 * sends screen positions through the camera to HandleTouch, which keeps the held piece in
 * `blockset` from press to release. The inputLock flag and the hold count both stop this path:
 * Lock cancels the drag at once, while a Hold ends it at the next Update.
 */
#include "pieces/GameInput.h"

#include <utility>

#include "engine/Camera.h"
#include "engine/Collider2D.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Physics2D.h"
#include "engine/Platform.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "pieces/BlockSet.h"

namespace tenfold {

void GameInput::Lock() {
    // Cancelling the timer first keeps an earlier UnLock(delay) from lifting this lock.
    unlockTimer_.Cancel();
    inputLock = true;
    CancelDrag();
}

void GameInput::CancelDrag() {
    // The field is cleared before the call, so a CancelDrag reached from inside the handler finds
    // nothing to cancel.
    if (BlockSet* piece = std::exchange(blockset, nullptr)) piece->HandleInputCancel();
}

void GameInput::UnLock(float delay) {
    // Only the latest delayed unlock counts: a second call restarts the wait.
    unlockTimer_.Cancel();
    unlockTimer_ = engine().scheduler().ExecuteAfter(this, delay, [this] { inputLock = false; });
}

void GameInput::Start() {
    Listen(engine().platform().onFocusChanged, [this](bool focused) {
        if (!focused) OnFocusLost();
    });
}

void GameInput::HandleScreenTouch(Phase phase, eng::Vec2 screen) {
    HandleTouch(phase, engine().camera().ScreenToWorldPoint(screen));
}

void GameInput::Update() {
    if (isInputLock()) {
        CancelDrag();  // whatever took the input, the held piece goes back
        return;
    }
    eng::Input& in = engine().input();
    if (in.touchCount() > 0) {
        for (int i = 0; i < in.touchCount(); ++i) {
            const eng::Touch t = in.GetTouch(i);
            Phase phase = Phase::Canceled;
            switch (t.phase) {
                case eng::TouchPhase::Began: phase = Phase::Began; break;
                case eng::TouchPhase::Moved: phase = Phase::Moved; break;
                case eng::TouchPhase::Ended: phase = Phase::Ended; break;
                case eng::TouchPhase::Stationary: phase = Phase::Stationary; break;
                case eng::TouchPhase::Canceled: phase = Phase::Canceled; break;
            }
            HandleScreenTouch(phase, t.position);
        }
        return;
    }
    const eng::Vec2 mouse = in.mousePosition();
    if (in.GetMouseButtonDown(0)) HandleScreenTouch(Phase::Began, mouse);
    if (in.GetMouseButtonUp(0)) HandleScreenTouch(Phase::Ended, mouse);
    if (in.GetMouseButton(0)) HandleScreenTouch(Phase::Moved, mouse);
}

void GameInput::HandleTouch(Phase phase, eng::Vec3 world) {
    // Checked again here because an earlier touch in the same Update loop may have locked the
    // input, and because HandleTouch can also be called directly.
    if (isInputLock()) return;
    world.z = 0.f;
    switch (phase) {
        case Phase::Ended:
            // Let go first: the put may lock the input, which must not cancel this piece.
            if (BlockSet* piece = std::exchange(blockset, nullptr)) piece->HandleInputEnd();
            break;
        case Phase::Moved:
            if (blockset) blockset->HandleInputMove(world);
            break;
        case Phase::Began:
            // A press that the UI took (a button over the tray) is not the game's.
            if (engine().input().IsPointerOverUI()) break;
            if (BlockSet* piece = FindBlockSetAt(world.xy())) {
                blockset = piece;
                piece->HandleInputStart(world);
                piece->HandleInputMove(world);
            } else if (blockset) {
                // A press that hits no piece while one is held is passed to the held piece as a
                // move.
                blockset->HandleInputMove(world);
            }
            break;
        default:
            break;
    }
}

void GameInput::OnFocusLost() { CancelDrag(); }

BlockSet* GameInput::FindBlockSetAt(eng::Vec2 p) const {
    static const eng::LayerMask mask = eng::LayerMask::Of({BlockSet::LAYER});
    eng::Collider2D* area = engine().physics().OverlapPoint(p, mask);
    return area ? area->gameObject()->GetComponent<BlockSet>() : nullptr;
}

}  // namespace tenfold
