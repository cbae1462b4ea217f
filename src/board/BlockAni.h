// Small animations of a block sprite: the pop on put, the shake and the feature attach.
#pragma once

#include "engine/Math.h"

namespace eng {
class GameObject;
}

namespace tenfold {

class BlockAni {
public:
    explicit BlockAni(eng::GameObject* target) : target_(target) {}

    // Scale to 0.85 at once, then back to 1 over 0.4 s with a bounce.
    void PutOnBoard();
    // Position shake 0.2 s and scale shake 1.0 s, then back to rest over 0.2 s.
    void Shake();
    // Scale to 1.2 over 0.3 s and back to 1 over 0.3 s.
    void AttachFeature();

    eng::GameObject* target() const { return target_; }
    eng::Vec3 orgPos() const { return orgPos_; }

private:
    eng::GameObject* target_;
    eng::Vec3 orgPos_;
};

}  // namespace tenfold
