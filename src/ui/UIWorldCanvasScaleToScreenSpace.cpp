/*
 * Copies another canvas's local scale and width onto its own object at start or on demand, keeping
 * its own height.
 */
#include "ui/UIWorldCanvasScaleToScreenSpace.h"

#include "engine/GameObject.h"
#include "core/ScreenUtil.h"

namespace tenfold {

void UIWorldCanvasScaleToScreenSpace::Fit() {
    eng::RectTransform* source = screenSpace.get();
    if (!source) return;
    gameObject()->SetLocalScale(source->gameObject()->localScale());

    auto* own = gameObject()->GetComponent<eng::RectTransform>();
    if (!own) return;
    const float width = source->size().x;
    own->sizeDelta = {width, own->sizeDelta.y};
    if (applySafeX) {
        // With a source width of 1200, a design width of 1000 and a safe width of 900, the result
        // is 1080.
        own->sizeDelta = {width / ScreenUtil::size().x * ScreenUtil::safeSize().x, own->sizeDelta.y};
    }
}

void UIWorldCanvasScaleToScreenSpace::Start() { Fit(); }

}  // namespace tenfold
