/*
 * Publishes this component's width as the shared one when it wakes.
 */
#include "core/ScreenUtil.h"

namespace tenfold {

void ScreenUtil::Awake() { safeXShared_ = safeX; }

}  // namespace tenfold
