/*
 * Rewinds a scroll list by halting its motion before moving its content, so no leftover movement
 * shifts it again.
 */
#include "ui/UIUtil.h"

#include "engine/ScrollRect.h"
#include "engine/UI.h"

namespace tenfold {

void UIUtil::ResetScrollPos(eng::ScrollRect& scroll) {
    scroll.StopMovement();
    eng::RectTransform* content = scroll.content.get();
    if (!content) return;
    // Content 800 high lands at y = -400.
    content->anchoredPosition = {content->anchoredPosition.x, -0.5f * content->size().y};
}

}  // namespace tenfold
