/*
 * Runs the explosion's callback, then hides the fuse; either may be unset.
 */
#include "features/BlastBomb.h"

#include "engine/GameObject.h"

namespace tenfold {

void BlastBomb::Blast() {
    if (onBlast) onBlast();
    if (eng::GameObject* tail = tailEffect.get()) tail->SetActive(false);
}

}  // namespace tenfold
