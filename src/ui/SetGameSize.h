// Fits the main camera to the screen: the view is at least 9.9 world units high, and taller
// phones see a little more above and below the playing area.
#pragma once

#include "engine/Component.h"

namespace tenfold {

class SetGameSize : public eng::Component {
public:
    static constexpr float MIN_ORTHOGRAPHIC_SIZE = 4.95f;

    // Half-height for a screen of `width` x `height` pixels:
    // max(4.95, (height / (width / 19)) / 9).
    static float OrthographicSizeFor(int width, int height);

    // Applies the rule to the engine's main camera for its current screen size.
    void Apply();

protected:
    void Start() override;
};

}  // namespace tenfold
