// The options popup opened from the lobby: four switches (sound effects, reminders,
// vibration, music), the support mail, two web forms and the achievements screen. Each
// button plays the click first, then acts, then the view refreshes its switch faces.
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

class UIControlsCard;

class UIOption : public ViewController {
public:
    static constexpr const char* VIEW_NAME = "option";
    static constexpr const char* OBJECT_NAME = "Option";

    // Menu indices of OnClickMenu.
    enum Menu : int {
        MENU_SE = 0,
        MENU_PUSH = 1,
        MENU_HAPTIC = 2,
        MENU_MAIL = 3,
        MENU_FORM_1 = 4,
        MENU_FORM_2 = 5,
        MENU_BGM = 6,
        MENU_ACHIEVEMENTS = 7,
        MENU_CONTROLS = 8,
        MENU_COUNT = 9,
    };
    // Object names of the menu buttons by index, as automation taps them.
    static constexpr const char* MENU_BUTTONS[MENU_COUNT] = {"option.se",    "option.push",  "option.haptic",
                                                           "option.mail",  "option.form1", "option.form2",
                                                           "option.bgm",   "option.achievements",
                                                           "option.controls"};
    static constexpr const char* CLOSE_BUTTON = "option.close";

    eng::Ref<eng::GameObject> seOnIcon;
    eng::Ref<eng::GameObject> bgmOnIcon;
    eng::Ref<eng::UIText> txtSE;
    eng::Ref<eng::UIText> txtBGM;
    eng::Ref<eng::UIText> txtPush;
    // The card of what the keys and a gamepad do, over the panel while shown.
    eng::Ref<UIControlsCard> controls;
    // The off crosses: sound effects, reminders, vibration, music.
    std::array<eng::Ref<eng::GameObject>, 4> xIcon;
    // The note shown for a while when a link or the mail could not be opened (no browser or
    // mail program, or xdg-open missing).
    eng::Ref<eng::GameObject> linkToast;
    static constexpr const char* LINK_TOAST = "option.linkToast";
    static constexpr float LINK_TOAST_TIME = 2.5f;  // seconds shown before it fades
    static constexpr float LINK_TOAST_FADE = 0.3f;

    static UIOption* Build(eng::Scene& scene, eng::GameObject* parent);
    static void Register();

    void OnClickMenu(int idx);
    // Brings the switch faces and labels in line with the settings.
    void Refresh();
    // Shows the link toast (again from the start if it is showing).
    void ShowLinkToast();

protected:
    void Init() override;
    void Start() override;

private:
    void OpenSupportMail();
    void OpenFormLink(int index);
};

}  // namespace tenfold
