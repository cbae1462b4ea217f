/*
 * Builds the options popup and applies what is tapped in it. Every switch and link button calls
 * OnClickMenu with its menu number, which flips a stored setting or opens something, and then
 * Refresh redraws the switches. The preference store is the only holder of the settings: the view
 * keeps no copy, so each redraw reads them afresh. Mail and form addresses come from the build
 * settings and are checked before they go to the platform; if the platform cannot open one, a
 * short toast says so.
 */
#include "ui/UIOption.h"

#include <exception>
#include <string>

#include "services/GameServices.h"
#include "content/SoundManager.h"
#include "data/BuildSettings.h"
#include "data/GameSettings.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/Tweens.h"
#include "engine/UI.h"
#include "engine/UIWidgets.h"
#include "ui/IAppFlow.h"
#include "ui/UIControlsCard.h"
#include "ui/UIKit.h"
#include "ui/UIVersionText.h"
#include "ui/UIViewManager.h"
#include "ui/ViewRegistry.h"

namespace tenfold {

namespace {

constexpr const char* PANEL_ART = "Img/UI/Popup_Option";
constexpr eng::Vec2 PANEL_SIZE{900.f, 1516.f};
// Four switch rows, then five link buttons, then the version line, top to bottom in the
// panel's content well with even margins.
constexpr eng::Vec2 ROW_SIZE{760.f, 126.f};
// Steps run from centre to centre: 140 leaves 14 units between rows 126 high, and LINK_STEP leaves
// 10 between links 100 high.
constexpr float ROW_STEP = 140.f;
constexpr eng::Vec2 LINK_SIZE{760.f, 100.f};
constexpr float LINK_STEP = 110.f;
constexpr float GROUP_GAP = 40.f;
constexpr float MARGIN = 32.f;
// The switch rows: a 100-unit knob, the caption a little left of the row's centre.
constexpr UIKit::SwitchStyle SWITCH_STYLE{ROW_SIZE, 100.f, -70.f, 96.f};

// Only web addresses go to the browser, and only a plain address to the mail composer: a
// damaged settings file must not hand the system opener a file path or another scheme.
bool IsWebLink(const std::string& url) {
    return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
}

bool IsMailAddress(const std::string& address) {
    const size_t at = address.find('@');
    // At least one character is needed on each side of the '@': "a@b" passes, "@b" and "a@" do
    // not.
    if (at == std::string::npos || at == 0 || at + 1 >= address.size()) return false;
    // Only these ASCII characters pass. A colon, question mark or space fails, so "mailto:a@b" and
    // "a@b?subject=x" are both refused.
    for (char c : address) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '@' || c == '.' || c == '-' || c == '_' || c == '+';
        if (!ok) return false;
    }
    // A second '@' makes the address invalid, as in "a@b@c".
    return address.find('@', at + 1) == std::string::npos;
}

UIKit::Switch AddSwitch(eng::GameObject* panel, UIOption* view, int menu, const char* stringId, float y) {
    return UIKit::SwitchRow(panel, UIOption::MENU_BUTTONS[menu], stringId, y, SWITCH_STYLE,
                            [view, menu] { view->OnClickMenu(menu); });
}

}  // namespace

UIOption* UIOption::Build(eng::Scene& scene, eng::GameObject* parent) {
    const auto popup = UIKit::PopupView<UIOption>(
        scene, parent,
        {.objectName = OBJECT_NAME, .panelSprite = PANEL_ART, .panelSize = PANEL_SIZE, .titleId = "option_title",
         .closeButton = CLOSE_BUTTON});
    UIOption* view = popup.view;
    eng::GameObject* panel = popup.panel;

    // y is the centre of a row, so the first one lies the margin plus half a row, 32 + 63 = 95
    // units, below the top of the well.
    float y = UIKit::PanelWellTop(PANEL_SIZE) - MARGIN - ROW_SIZE.y * 0.5f;
    const UIKit::Switch se = AddSwitch(panel, view, MENU_SE, "", y);
    // y is moved down before it is passed on, so after the last switch it still holds that row's
    // centre, which the step to the links starts from.
    const UIKit::Switch bgm = AddSwitch(panel, view, MENU_BGM, "", y -= ROW_STEP);
    const UIKit::Switch push = AddSwitch(panel, view, MENU_PUSH, "", y -= ROW_STEP);
    // Haptic alone has a fixed caption. The other three get theirs from Refresh, because their
    // text depends on the switch state.
    const UIKit::Switch haptic = AddSwitch(panel, view, MENU_HAPTIC, "option_haptic", y -= ROW_STEP);
    view->seOnIcon = se.onIcon;
    view->bgmOnIcon = bgm.onIcon;
    view->txtSE = se.label;
    view->txtBGM = bgm.label;
    view->txtPush = push.label;
    // The order is sound, push, haptic, music, not that of the rows on screen. Refresh fills its
    // off[] array in the same order, so change both together.
    view->xIcon = {se.offIcon, push.offIcon, haptic.offIcon, bgm.offIcon};

    // From the last row's centre to the first link's centre: half a row, the gap and half a link,
    // 63 + 40 + 50 = 153 units.
    y -= ROW_SIZE.y * 0.5f + GROUP_GAP + LINK_SIZE.y * 0.5f;
    const struct {
        int menu;
        const char* stringId;
    } links[] = {{MENU_MAIL, "option_mail"},
                 {MENU_FORM_1, "option_form_1"},
                 {MENU_FORM_2, "option_form_2"},
                 {MENU_ACHIEVEMENTS, "achievement_title"},
                 {MENU_CONTROLS, "controls_title"}};
    for (const auto& link : links) {
        // Copied so that the callback keeps its own value; the links array is gone once Build
        // returns.
        const int menu = link.menu;
        UIKit::TextButton(panel, MENU_BUTTONS[menu], UIKit::ButtonKind::Primary, link.stringId, {0.f, y},
                          [view, menu] { view->OnClickMenu(menu); }, LINK_SIZE);
        y -= LINK_STEP;
    }

    // The toast over the lower part of the panel: a dark band with one line of text.
    eng::GameObject* toast = UIKit::Node(panel, LINK_TOAST, {0.f, UIKit::PanelWellBottom(PANEL_SIZE) + 120.f},
                                         {PANEL_SIZE.x - 110.f, 90.f});
    // The toast lies over the lower part of the panel, so taps must pass through it to what is
    // beneath.
    toast->AddComponent<eng::CanvasGroup>()->blocksRaycasts = false;
    eng::UIImage* band = UIKit::Image(toast, "Band", "", {0.f, 0.f}, {PANEL_SIZE.x - 110.f, 90.f});
    band->color = {0.08f, 0.09f, 0.16f, 0.88f};
    band->raycastTarget = false;
    UIKit::Label(toast, "Text", "option_link_failed", {0.f, 0.f}, {PANEL_SIZE.x - 130.f, 80.f}, UIKit::SMALL_SIZE,
                 {1.f, 1.f, 1.f, 1.f});
    toast->SetActive(false);
    view->linkToast = toast;

    eng::UIText* version = UIKit::Text(panel, "Version", UIVersionText::VersionText(),
                                       {0.f, UIKit::PanelWellBottom(PANEL_SIZE) + 40.f}, {700.f, 50.f},
                                       UIKit::SMALL_SIZE, UIKit::TEXT_MUTED);
    version->gameObject()->AddComponent<UIVersionText>();
    // A child of the view rather than of the panel, given the panel's size and art so that the two
    // match.
    view->controls = UIControlsCard::Build(view->gameObject(), PANEL_SIZE.x, PANEL_SIZE.y, PANEL_ART);
    return view;
}

void UIOption::Register() {
    ViewRegistry::Register(VIEW_NAME, [](eng::Scene& scene, eng::GameObject* parent) -> ViewController* {
        return Build(scene, parent);
    });
}

void UIOption::Start() { Refresh(); }

void UIOption::Init() {
    // Leads back to the switches if the controls card was left open.
    if (UIControlsCard* card = controls.get()) card->Hide();
    Refresh();
}

void UIOption::OnClickMenu(int idx) {
    UIKit::Click();
    eng::PreferenceStore& prefs = engine().prefs();
    switch (idx) {
        case MENU_SE: GameSettings::SetSe(!GameSettings::se(prefs), prefs); break;
        case MENU_PUSH: {
            // Stored first, because ApplyReminderSwitch takes no argument and so cannot be told
            // the new state.
            GameSettings::SetPush(!GameSettings::push(prefs), prefs);
            // Off takes the scheduled reminders and the desktop timer away; on brings them.
            if (IAppFlow* app = UIViewManager::AppFlowOf(*this)) {
                // A failure here is only logged: the setting stays as switched, and Refresh below
                // still shows it.
                try {
                    app->ApplyReminderSwitch();
                } catch (const std::exception& e) {
                    eng::log::Warning(std::string("Reminders: ") + e.what());
                }
            }
            break;
        }
        case MENU_HAPTIC: GameSettings::SetHaptic(!GameSettings::haptic(prefs), prefs); break;
        case MENU_MAIL: OpenSupportMail(); break;
        case MENU_FORM_1: OpenFormLink(0); break;
        case MENU_FORM_2: OpenFormLink(1); break;
        case MENU_BGM: {
            // Worked out before the store changes, since the same value is needed again for the
            // sound manager, which applies it at once.
            const bool on = !GameSettings::bgm(prefs);
            GameSettings::SetBgm(on, prefs);
            if (SoundManager* sound = SoundManager::instance()) sound->LobbyBGM(on);
            break;
        }
        case MENU_CONTROLS:
            if (UIControlsCard* card = controls.get()) card->Show();
            break;
        case MENU_ACHIEVEMENTS: {
            IAppFlow* app = UIViewManager::AppFlowOf(*this);
            (app ? app->gameServices() : GameServices::instance()).ShowAchivementsUI();
            break;
        }
        default: break;
    }
    // Runs after the links too, where it merely redraws the same state.
    Refresh();
}

void UIOption::Refresh() {
    const eng::PreferenceStore& prefs = engine().prefs();
    const bool se = GameSettings::se(prefs);
    const bool push = GameSettings::push(prefs);
    const bool haptic = GameSettings::haptic(prefs);
    const bool bgm = GameSettings::bgm(prefs);
    // True shows the cross, so each entry is the setting turned round.
    const bool off[4] = {!se, !push, !haptic, !bgm};
    for (size_t i = 0; i < xIcon.size(); ++i) {
        if (eng::GameObject* cross = xIcon[i].get()) cross->SetActive(off[i]);
    }
    // Only sound effects and music have an icon for the on state to switch; push and haptic show
    // their state by the cross.
    if (eng::GameObject* icon = seOnIcon.get()) icon->SetActive(se);
    if (eng::GameObject* icon = bgmOnIcon.get()) icon->SetActive(bgm);
    if (eng::UIText* text = txtSE.get()) text->text = UIKit::SwitchCaption("option_se", se);
    if (eng::UIText* text = txtBGM.get()) text->text = UIKit::SwitchCaption("option_bgm", bgm);
    if (eng::UIText* text = txtPush.get()) text->text = UIKit::SwitchCaption("option_push", push);
}

void UIOption::OpenSupportMail() {
    const std::string& address = BuildSettings::Get().support.email;
    // A refused address is only logged, without its text. The toast is kept for an address the
    // platform could not open.
    if (!IsMailAddress(address)) {
        eng::log::Info("UIOption: the support address is not a mail address; no mail composer opened");
        return;
    }
    if (!engine().platform().OpenMail(address, "", "")) ShowLinkToast();
}

void UIOption::OpenFormLink(int index) {
    // The index counts from 0 and is used as it comes, so it must name an existing entry; the log
    // line shows it counted from 1.
    const std::string& url = BuildSettings::Get().support.formLinks[static_cast<size_t>(index)];
    if (!IsWebLink(url)) {
        eng::log::Info("UIOption: form link " + std::to_string(index + 1) + " is not a web address; not opened");
        return;
    }
    if (!engine().platform().OpenURL(url)) ShowLinkToast();
}

void UIOption::ShowLinkToast() {
    eng::GameObject* toast = linkToast.get();
    if (!toast) return;
    auto* group = toast->GetComponent<eng::CanvasGroup>();
    // Ends a fade still running from an earlier failure. Otherwise it would go on dimming the new
    // toast and hide it too early.
    eng::tween::Kill(toast);
    toast->SetActive(true);
    if (!group) return;
    // The last fade ended at 0, so without this the toast would be active but invisible.
    group->alpha = 1.f;
    // The delay holds the toast at full strength first, then the alpha runs to 0, and only at the
    // end is the object switched off.
    eng::tween::To<float>(
        toast, [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, 0.f, LINK_TOAST_FADE)
        ->SetDelay(LINK_TOAST_TIME)
        ->OnComplete([toast] { toast->SetActive(false); });
}

}  // namespace tenfold
