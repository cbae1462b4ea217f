// The top bar of the game screen: the current score, the best score and the pause button.
// The score counts up to every new value; the best score counts up when a record is set.
// Escape opens the pause popup as the button does.
#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Tween.h"
#include "game/IGameTopHud.h"

namespace eng {
class GameObject;
class UIText;
}  // namespace eng

namespace tenfold {

class User;

class UIGameTopHud : public eng::Component, public IGameTopHud {
public:
    static constexpr float COUNT_TIME = 0.2f;
    static constexpr const char* PAUSE_BUTTON = "game.pause";
    static constexpr const char* PAUSE_VIEW = "gamePause";
    // The bar hangs this far below the top of the safe area (HUD canvas units) and is this high.
    static constexpr float BAR_TOP = -16.f;
    static constexpr float BAR_HEIGHT = 210.f;

    eng::Ref<eng::UIText> txtTopScore;
    eng::Ref<eng::UIText> txtCurrentScore;
    // The bar itself (the HUD layout keeps it below the top of the safe area).
    eng::Ref<eng::GameObject> bar;
    User* user = nullptr;
    uint64_t prevScore = 0;
    uint64_t prevTopScore = 0;

    // Builds the bar at the top of `canvas` (the HUD's overlay canvas).
    static UIGameTopHud* Build(eng::GameObject* canvas);

    void UpdateScore(uint64_t score) override;
    void UpdateTopScore(bool counter) override;
    void OnClickPause();
    // Escape or the pad's B with the game in front: opens the pause popup; false when it
    // cannot now (input locked, the popup already open).
    bool OnCancelKey();

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void FirstFrame();

    bool started_ = false;
    eng::TweenPtr scoreCounter_;
    eng::TweenPtr topCounter_;
};

}  // namespace tenfold
