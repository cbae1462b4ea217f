// What the game session asks of the item buttons under the tray (Rotate, Regen, Spare, the
// help-bomb buttons and the per-slot rotated marks).
#pragma once

#include <functional>

#include "core/GameTypes.h"

namespace eng {
class GameObject;
}

namespace tenfold {

class IGameBlockGen {
public:
    virtual ~IGameBlockGen() = default;

    // The player chose the help bomb over tray slot 0 to 2; set by the session.
    std::function<void(int)> onSelectHelpBomb;

    // Refreshes every count and face from the profile.
    virtual void UpdateUI() = 0;
    // Shows one more of the item with a pop: one held back, or the profile's count when
    // none is.
    virtual void IncreaseItemCount(ItemType itemType) = 0;
    // `count` more of the item are the player's whose icons are still on their way: the
    // count shown leaves them out until IncreaseItemCount shows them, one by one. Buttons
    // that show no counts ignore it.
    virtual void HoldBackItemCount(ItemType /*itemType*/, int /*count*/) {}
    // Where flying item icons of that kind land, or null.
    virtual eng::GameObject* GetItemObjTransform(ItemType itemType) = 0;
    virtual void VisibleHelpBomb(int idx, bool visible) = 0;
    virtual void VisibleRotateOn(int idx, bool value) = 0;
    // Shows the session's Rotate switch: on or off, and whether the game switched it on
    // (the button takes no taps then).
    virtual void ShowRotateMode(bool on, bool forced) = 0;
};

}  // namespace tenfold
