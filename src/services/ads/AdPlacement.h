// What one rewarded ad pays for: the placement's name (a mediation network reports and caps
// ads by it) and the picture and words that name the reward on the house ad's card.
#pragma once

#include <string>

namespace tenfold {

struct AdPlacement {
    std::string name;     // "item_spare", "continue", "help_bomb", ...
    std::string icon;     // resource path of the reward's picture; empty: none
    std::string caption;  // the reward in the player's language, e.g. "Spare x 2"
};

}  // namespace tenfold
