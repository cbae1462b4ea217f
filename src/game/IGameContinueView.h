// What the game flow asks of the continue offer ("gameContinue" view): how many continues
// this game has used, and the two answers.
#pragma once

#include <functional>

namespace tenfold {

class IGameContinueView {
public:
    virtual ~IGameContinueView() = default;
    // `continueCount` continues accepted so far out of `maxCount`.
    virtual void SetData(int continueCount, int maxCount) = 0;
    // After the rewarded ad was watched to the end.
    std::function<void()> onContinue;
    // The player declined.
    std::function<void()> onCancel;
};

}  // namespace tenfold
