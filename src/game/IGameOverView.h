// What the game flow hands the game-over screen ("gameOver" view).
#pragma once

#include <cstdint>

namespace tenfold {

class IGameOverView {
public:
    virtual ~IGameOverView() = default;
    // The game's score, the best score when the game started, and the best score now.
    virtual void SetData(uint64_t score, uint64_t prevBestScore, uint64_t bestScore) = 0;
};

}  // namespace tenfold
