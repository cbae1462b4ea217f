// The reward popup after a level-up or a new animal: take the plain reward, or watch a
// rewarded ad for the bigger one.
#pragma once

#include <string>

#include "engine/Object.h"
#include "game/IGameRewardView.h"
#include "ui/ViewController.h"

namespace eng {
class GameObject;
class Scene;
class UIText;
}  // namespace eng

namespace tenfold {

class UIGameReward : public ViewController, public IGameRewardView {
public:
    static constexpr const char* VIEW_NAME = "gameReward";
    static constexpr const char* OBJECT_NAME = "GameReward";
    static constexpr const char* AD_BUTTON = "reward.ad";
    static constexpr const char* GET_BUTTON = "reward.get";

    eng::Ref<eng::GameObject> trItemPlace;
    eng::Ref<eng::UIText> txtTitle;

    static UIGameReward* Build(eng::Scene& scene, eng::GameObject* parent);
    static void Register();

    void SetTitle(const std::string& title) override;
    eng::GameObject* GetItemObjTransform() const { return trItemPlace.get(); }
    void OnClickBtn(int idx);

protected:
    void Init() override;
};

}  // namespace tenfold
