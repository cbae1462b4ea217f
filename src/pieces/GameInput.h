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
    // newer holder (a line clear, a blast, the blocked state) lifts it itself.
    void Lock();
    void UnLock() { inputLock = false; }
    void UnLock(float delay);
    bool isInputLock() const { return inputLock; }

    // Handles one touch at a world position (z is ignored).
    void HandleTouch(Phase phase, eng::Vec3 worldPosition);
    // The app lost focus: a held piece is let go as if the finger lifted.
    void OnFocusLost();

    // The piece whose touch area holds this point, or null.
    BlockSet* FindBlockSetAt(eng::Vec2 worldPosition) const;

    bool inputLock = false;
    BlockSet* blockset = nullptr;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void HandleScreenTouch(Phase phase, eng::Vec2 screen);

    eng::TimerHandle unlockTimer_;
    unsigned long long focusSubscription_ = 0;
};

}  // namespace tenfold
