// The game's three popups (continue offer, game over, reward) for a game with no screen:
// the same view contract the session opens, answered by the simulation instead of a finger.
// One instance is registered under each of the three view names.
#pragma once

#include <cstdint>
#include <string>

#include "game/IGameContinueView.h"
#include "game/IGameOverView.h"
#include "game/IGameRewardView.h"
#include "ui/ViewController.h"

namespace tenfold::cli {

class SimPopup : public ViewController, public IGameContinueView, public IGameOverView, public IGameRewardView {
public:
    // IGameContinueView
    void SetData(int continueCount, int maxCount) override {
        offeredContinues = continueCount;
        maxContinues = maxCount;
    }
    // IGameOverView
    void SetData(uint64_t score, uint64_t prevBestScore, uint64_t bestScore) override {
        finalScore = score;
        prevBest = prevBestScore;
        best = bestScore;
    }
    // IGameRewardView
    void SetTitle(const std::string& value) override { title = value; }

    // Closes the popup, then runs the answer it was given (if any), as its buttons do.
    void Answer(const std::function<void()>& answer) {
        Close();
        if (answer) answer();
    }

    int offeredContinues = 0;
    int maxContinues = 0;
    uint64_t finalScore = 0;
    uint64_t prevBest = 0;
    uint64_t best = 0;
    std::string title;
    int opens = 0;

protected:
    void Init() override { ++opens; }
};

}  // namespace tenfold::cli
