// The badge on the lobby's reward button: shown while at least one of the three daily gifts
// is still to be received today. The lobby runs the daily refresh before asking, so a new
// day shows the badge again.
#pragma once

#include "engine/Component.h"
#include "ui/IButtonBadge.h"

namespace tenfold {

class UIRewardButtonBadge : public eng::Component, public IButtonBadge {
public:
    // Whether some daily gift is waiting (a key "reward.d.{0}" that is not 1).
    static bool IsDailyWaiting();

    void Init() override { UpdateBadge(); }
    void UpdateBadge() override;
};

}  // namespace tenfold
