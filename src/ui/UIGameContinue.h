// The continue offer when no piece fits: watch a rewarded ad to blast a hole in the board and
// play on, or decline and end the game. The title shows how many continues have been used.
#pragma once

#include "engine/Object.h"
#include "game/IGameContinueView.h"
#include "ui/ViewController.h"

namespace eng {
class GameObject;
class Scene;
class UIText;
}  // namespace eng

namespace tenfold {

class UIGameContinue : public ViewController, public IGameContinueView {
public:
    static constexpr const char* VIEW_NAME = "gameContinue";
    static constexpr const char* OBJECT_NAME = "GameContinue";
    static constexpr const char* AD_BUTTON = "continue.ad";
    static constexpr const char* CLOSE_BUTTON = "continue.close";

    eng::Ref<eng::UIText> txtTitle;
    int currentContinueCount = 0;
    int totalContinueCount = 0;

    static UIGameContinue* Build(eng::Scene& scene, eng::GameObject* parent);
    static void Register();

    void SetData(int continueCount, int maxCount) override;
    void OnClickBtn();
    void OnClickClose();

protected:
    void Init() override;
};

}  // namespace tenfold
