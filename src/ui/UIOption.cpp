#include "ui/UIOption.h"

#include <string>

#include "app/AppMain.h"
#include "app/GameServices.h"
#include "content/SoundManager.h"
#include "content/StringTable.h"
#include "data/BuildSettings.h"
#include "data/GameSettings.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "engine/UIWidgets.h"
#include "ui/UIKit.h"
#include "ui/UIVersionText.h"
#include "ui/ViewRegistry.h"

namespace tenfold {

namespace {

constexpr const char* SWITCH_ON = "Img/UI/Switch_On";
constexpr const char* SWITCH_OFF = "Img/UI/Switch_Off";
constexpr const char* PANEL_ART = "Img/UI/Popup_Option";
constexpr eng::Vec2 PANEL_SIZE{900.f, 1516.f};
// Four switch rows, then four link buttons, then the version line, top to bottom in the
// panel's content well with even margins.
constexpr eng::Vec2 ROW_SIZE{760.f, 136.f};
constexpr float ROW_STEP = 156.f;
constexpr eng::Vec2 LINK_SIZE{760.f, 112.f};
constexpr float LINK_STEP = 130.f;
constexpr float GROUP_GAP = 40.f;
constexpr float MARGIN = 32.f;
constexpr float KNOB = 104.f;

std::string OnOff(bool on) { return on ? "ON" : "OFF"; }

// Only web addresses go to the browser, and only a plain address to the mail composer: a
// damaged settings file must not hand the system opener a file path or another scheme.
bool IsWebLink(const std::string& url) {
    return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
}

bool IsMailAddress(const std::string& address) {
    const size_t at = address.find('@');
    if (at == std::string::npos || at == 0 || at + 1 >= address.size()) return false;
    for (char c : address) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '@' || c == '.' || c == '-' || c == '_' || c == '+';
        if (!ok) return false;
    }
    return address.find('@', at + 1) == std::string::npos;
}

// One switch row: a caption on the left, the knob on the right (the on face, with the off
// face laid over it while the switch is off). The whole row is the button.
struct SwitchRow {
    eng::GameObject* onIcon;
    eng::GameObject* offIcon;
    eng::UIText* label;
};

SwitchRow AddSwitch(eng::GameObject* panel, UIOption* view, int menu, const char* stringId, float y) {
    eng::Button* button = UIKit::TextButton(panel, UIOption::MENU_BUTTONS[menu], UIKit::ButtonKind::Secondary, "",
                                            {0.f, y}, [view, menu] { view->OnClickMenu(menu); }, ROW_SIZE);
    eng::GameObject* row = button->gameObject();
    eng::UIText* label = UIKit::Label(row, "Label", stringId, {-70.f, 4.f}, {560.f, 100.f}, UIKit::BUTTON_TEXT_SIZE,
                                      UIKit::TEXT_LIGHT);
    label->alignment = eng::TextAlignment::MiddleLeft;
    label->bold = true;
    label->outline = true;
    label->outlineColor = UIKit::OUTLINE.WithAlpha(0.6f);
    const eng::Vec2 knob{ROW_SIZE.x * 0.5f - KNOB * 0.5f - 24.f, 4.f};
    eng::GameObject* on = UIKit::Image(row, "On", SWITCH_ON, knob, {KNOB, KNOB})->gameObject();
    eng::GameObject* off = UIKit::Image(row, "Off", SWITCH_OFF, knob, {KNOB, KNOB})->gameObject();
    return {on, off, label};
}

}  // namespace

UIOption* UIOption::Build(eng::Scene& scene, eng::GameObject* parent) {
    eng::GameObject* root = UIKit::ViewRoot(scene, parent, OBJECT_NAME);
    auto* view = root->AddComponent<UIOption>();
    view->tweenType = TweenType::Popup;
    view->showDim = true;

    eng::GameObject* panel = UIKit::PopupPanel(root, "Panel", PANEL_ART, {}, PANEL_SIZE);
    UIKit::Title(panel, "option_title", {0.f, UIKit::PanelTitleY(PANEL_SIZE)});
    UIKit::CloseButton(panel, CLOSE_BUTTON, [view] {
        UIKit::Click();
        view->Close();
    });

    float y = UIKit::PanelWellTop(PANEL_SIZE) - MARGIN - ROW_SIZE.y * 0.5f;
    const SwitchRow se = AddSwitch(panel, view, MENU_SE, "", y);
    const SwitchRow bgm = AddSwitch(panel, view, MENU_BGM, "", y -= ROW_STEP);
    const SwitchRow push = AddSwitch(panel, view, MENU_PUSH, "option_push", y -= ROW_STEP);
    const SwitchRow haptic = AddSwitch(panel, view, MENU_HAPTIC, "option_haptic", y -= ROW_STEP);
    view->seOnIcon = se.onIcon;
    view->bgmOnIcon = bgm.onIcon;
    view->txtSE = se.label;
    view->txtBGM = bgm.label;
    view->xIcon = {se.offIcon, push.offIcon, haptic.offIcon, bgm.offIcon};

    y -= ROW_SIZE.y * 0.5f + GROUP_GAP + LINK_SIZE.y * 0.5f;
    const struct {
        int menu;
        const char* stringId;
    } links[] = {{MENU_MAIL, "option_mail"},
                 {MENU_FORM_1, "option_form_1"},
                 {MENU_FORM_2, "option_form_2"},
                 {MENU_ACHIEVEMENTS, "achievement_title"}};
    for (const auto& link : links) {
        const int menu = link.menu;
        UIKit::TextButton(panel, MENU_BUTTONS[menu], UIKit::ButtonKind::Primary, link.stringId, {0.f, y},
                          [view, menu] { view->OnClickMenu(menu); }, LINK_SIZE);
        y -= LINK_STEP;
    }

    eng::UIText* version = UIKit::Text(panel, "Version", UIVersionText::VersionText(),
                                       {0.f, UIKit::PanelWellBottom(PANEL_SIZE) + 40.f}, {700.f, 50.f},
                                       UIKit::SMALL_SIZE, UIKit::TEXT_MUTED);
    version->gameObject()->AddComponent<UIVersionText>();
    return view;
}

void UIOption::Register() {
    ViewRegistry::Register(VIEW_NAME, [](eng::Scene& scene, eng::GameObject* parent) -> ViewController* {
        return Build(scene, parent);
    });
}

void UIOption::Start() { Refresh(); }

void UIOption::Init() { Refresh(); }

void UIOption::OnClickMenu(int idx) {
    UIKit::Click();
    eng::PreferenceStore& prefs = engine().prefs();
    switch (idx) {
        case MENU_SE: GameSettings::SetSe(!GameSettings::se(prefs), prefs); break;
        case MENU_PUSH: GameSettings::SetPush(!GameSettings::push(prefs), prefs); break;
        case MENU_HAPTIC: GameSettings::SetHaptic(!GameSettings::haptic(prefs), prefs); break;
        case MENU_MAIL: OpenSupportMail(); break;
        case MENU_FORM_1: OpenFormLink(0); break;
        case MENU_FORM_2: OpenFormLink(1); break;
        case MENU_BGM: {
            const bool on = !GameSettings::bgm(prefs);
            GameSettings::SetBgm(on, prefs);
            if (SoundManager* sound = SoundManager::instance()) sound->LobbyBGM(on);
            break;
        }
        case MENU_ACHIEVEMENTS: {
            AppMain* app = AppMain::instance();
            GameServices* services = app ? app->services().gameServices : nullptr;
            (services ? *services : GameServices::instance()).ShowAchivementsUI();
            break;
        }
        default: break;
    }
    Refresh();
}

void UIOption::Refresh() {
    const eng::PreferenceStore& prefs = engine().prefs();
    const bool se = GameSettings::se(prefs);
    const bool push = GameSettings::push(prefs);
    const bool haptic = GameSettings::haptic(prefs);
    const bool bgm = GameSettings::bgm(prefs);
    const bool off[4] = {!se, !push, !haptic, !bgm};
    for (size_t i = 0; i < xIcon.size(); ++i) {
        if (eng::GameObject* cross = xIcon[i].get()) cross->SetActive(off[i]);
    }
    if (eng::GameObject* icon = seOnIcon.get()) icon->SetActive(se);
    if (eng::GameObject* icon = bgmOnIcon.get()) icon->SetActive(bgm);
    if (eng::UIText* text = txtSE.get()) text->text = StringTable::Get("option_se") + " " + OnOff(se);
    if (eng::UIText* text = txtBGM.get()) text->text = StringTable::Get("option_bgm") + " " + OnOff(bgm);
}

void UIOption::OpenSupportMail() {
    const std::string& address = BuildSettings::Get().support.email;
    if (!IsMailAddress(address)) {
        eng::log::Info("UIOption: the support address is not a mail address; no mail composer opened");
        return;
    }
    engine().platform().OpenMail(address, "", "");
}

void UIOption::OpenFormLink(int index) {
    const std::string& url = BuildSettings::Get().support.formLinks[static_cast<size_t>(index)];
    if (!IsWebLink(url)) {
        eng::log::Info("UIOption: form link " + std::to_string(index + 1) + " is not a web address; not opened");
        return;
    }
    engine().platform().OpenURL(url);
}

}  // namespace tenfold
