// What the game session asks of the top bar of the game screen (score and best score). The
// screen's widget implements it; a session without a screen (headless runs) has none.
#pragma once

#include <cstdint>

namespace tenfold {

class IGameTopHud {
public:
    virtual ~IGameTopHud() = default;
    // Counts the current-score text up to `score`.
    virtual void UpdateScore(uint64_t score) = 0;
    // Shows the player's best score; `counter` counts it up (a record was just set).
    virtual void UpdateTopScore(bool counter) = 0;
};

}  // namespace tenfold
