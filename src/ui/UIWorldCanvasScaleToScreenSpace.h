// Gives a world-space canvas the scale and width of a screen-space one, so that both lay out
// the same on every screen.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/UI.h"

namespace tenfold {

class UIWorldCanvasScaleToScreenSpace : public eng::Component {
public:
    // The screen-space canvas rect to copy; nothing happens without it.
    eng::Ref<eng::RectTransform> screenSpace;
    // Also scale the width by the playing area's safe width over its design width.
    bool applySafeX = false;

    // Copies scale and width now (run on the first frame).
    void Fit();

protected:
    void Start() override;
};

}  // namespace tenfold
