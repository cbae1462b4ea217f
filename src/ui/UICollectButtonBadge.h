// The "something new" badge on the collection buttons (the lobby's and the pause popup's).
// It counts the features the player has plus the ad features that are ready to be taken; a
// count other than the one the player last saw (stored when the collection opens) shows the
// badge, and so does an ad feature still waiting to be received.
#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "ui/IButtonBadge.h"

namespace tenfold {

class User;
class ViewController;

class UICollectButtonBadge : public eng::Component, public IButtonBadge {
public:
    static constexpr const char* KEY_BADGE_COUNT = "collect.badge.count";

    User* user = nullptr;

    // Features owned plus ad features ready to receive.
    static int32_t CurrentCount(const User& user);

    void Init() override;
    void UpdateBadge() override;
    // Remembers the present count as seen.
    void CheckBadge();
};

}  // namespace tenfold
