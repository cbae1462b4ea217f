// The animated bomb of the continue blast and of the bomb piece. Its animation calls Blast at
// the moment of the explosion.
#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Object.h"

namespace eng {
class GameObject;
}

namespace tenfold {

class BlastBomb : public eng::Component {
public:
    // The burning fuse, hidden at the explosion.
    eng::Ref<eng::GameObject> tailEffect;
    std::function<void()> onBlast;

    // The explosion: runs onBlast (if set) and hides the fuse.
    void Blast();
};

}  // namespace tenfold
