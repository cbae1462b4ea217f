/*
 * Derives the reward button's badge from the stored daily gift flags; it only reads them, so a new
 * day shows once UIRewardDaily::UpdateStatus has reset them.
 */
#include "ui/UIRewardButtonBadge.h"

#include "data/SecurityPrefs.h"
#include "engine/GameObject.h"
#include "ui/UIKit.h"
#include "ui/UIRewardDaily.h"

namespace tenfold {

bool UIRewardButtonBadge::IsDailyWaiting() {
    SecurityPrefs prefs = SecurityPrefs::Current();
    for (int i = 0; i < UIRewardDaily::GIFT_COUNT; ++i) {
        // A key never written reads as 0 and counts as waiting.
        if (prefs.GetInt(UIRewardDaily::Key(i), 0) != 1) return true;
    }
    return false;
}

void UIRewardButtonBadge::UpdateBadge() { UIKit::SetBadge(gameObject(), IsDailyWaiting()); }

}  // namespace tenfold
