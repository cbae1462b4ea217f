// The pause popup: sound-effect, vibration and music switches, Home, Retry, the collection
// and a Resume button that closes it.
#pragma once

#include <array>

#include "engine/Object.h"
#include "ui/ViewController.h"

namespace eng {
class GameObject;
class Scene;
class UIText;
}  // namespace eng

namespace tenfold {

class UIGamePause : public ViewController {
public:
    static constexpr const char* VIEW_NAME = "gamePause";
    static constexpr const char* OBJECT_NAME = "GamePause";
    static constexpr int MENU_SE = 0;
    static constexpr int MENU_HAPTIC = 1;
    static constexpr int MENU_LOBBY = 2;
    static constexpr int MENU_RETRY = 3;
    static constexpr int MENU_BGM = 4;
    static constexpr std::array<const char*, 5> MENU_BUTTONS{"pause.se", "pause.haptic", "pause.lobby",
                                                             "pause.retry", "pause.bgm"};
    static constexpr const char* COLLECT_BUTTON = "pause.collect";
    static constexpr const char* CLOSE_BUTTON = "pause.close";

    eng::Ref<eng::GameObject> seOnIcon, bgmOnIcon;
    eng::Ref<eng::UIText> txtSE, txtBGM;
    // Off crosses in the order sound effects, vibration, music.
    std::array<eng::Ref<eng::GameObject>, 3> xIcon;
    eng::Ref<eng::GameObject> collectBadge;

    static UIGamePause* Build(eng::Scene& scene, eng::GameObject* parent);
    static void Register();

    void OnClickMenu(int idx);
    void OnClickCollect();
    void Refresh();

protected:
    void Init() override;
    void Update() override;

private:
    bool started_ = false;
};

}  // namespace tenfold
