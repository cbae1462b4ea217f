// Routes the finger to the pieces: finds the piece under a new touch and forwards press,
// move and release to it. Locked while lines clear and while a view is open.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Scheduler.h"

namespace tenfold {

class BlockSet;

class GameInput : public eng::Component {
public:
    enum class Phase { Began, Moved, Stationary, Ended, Canceled };

    // A lock taken after a timed unlock was asked for is not lifted by that timer: the
    // newer holder (the blocked state, a popup) lifts it itself.
    void Lock();
    void UnLock() { inputLock = false; }
    void UnLock(float delay);
    // Holds for the game's own timed work (a line clear, a bomb blast), counted apart from the
    // lock above: each Hold is ended by its own Release, so that closing a view or a timed
    // unlock cannot free the input while lines are still clearing.
    void Hold() { ++holds_; }
    void Release() {
        if (holds_ > 0) --holds_;
    }
    int holds() const { return holds_; }
    bool isInputLock() const { return inputLock || holds_ > 0; }

    // Handles one touch at a world position (z is ignored).
    void HandleTouch(Phase phase, eng::Vec3 worldPosition);
    // The app lost focus: a held piece goes back (CancelDrag).
    void OnFocusLost();
    // Ends the drag in progress, if any: the piece goes back (see BlockSet::HandleInputCancel).
    // Locking the input, a hold seen by the next frame and losing focus all do it.
    void CancelDrag();

    // The piece whose touch area holds this point, or null.
    BlockSet* FindBlockSetAt(eng::Vec2 worldPosition) const;

    bool inputLock = false;
    BlockSet* blockset = nullptr;

protected:
    void Start() override;
    void Update() override;

private:
    void HandleScreenTouch(Phase phase, eng::Vec2 screen);

    eng::TimerHandle unlockTimer_;
    int holds_ = 0;
};

}  // namespace tenfold
