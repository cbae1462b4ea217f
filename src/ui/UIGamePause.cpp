/*
 * Builds the pause popup and carries out its buttons. Build creates the widgets and keeps the
 * changeable ones in the view's refs, and Refresh paints those from the stored preferences. A tap
 * on a switch goes through OnClickMenu, which writes the flipped setting and then calls Refresh,
 * so the preferences hold the state and the widgets mirror it. Home and Retry hand over to the
 * game session or the app flow.
 */
#include "ui/UIGamePause.h"

#include <string>

#include "services/LogEvent.h"
#include "content/SoundManager.h"
#include "data/GameSettings.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "engine/UIWidgets.h"
#include "game/GameManager.h"
#include "ui/IAppFlow.h"
#include "ui/IButtonBadge.h"
#include "ui/UIGameScreen.h"
#include "ui/UIKit.h"
#include "ui/UIViewManager.h"
#include "ui/ViewRegistry.h"

namespace tenfold {

namespace {

constexpr eng::Vec2 PANEL_SIZE{900.f, 1400.f};
constexpr const char* PANEL = "Img/UI/Popup_Pause";
constexpr eng::Vec2 ROW_SIZE{780.f, 140.f};
constexpr const char* COLLECT_VIEW = "collect";

// The switch rows: a 110-unit knob, the caption a little left of the row's centre.
constexpr UIKit::SwitchStyle SWITCH_STYLE{ROW_SIZE, 110.f, -90.f, 110.f};

// `menu` is both the index into MENU_BUTTONS and the value handed to OnClickMenu, so it has to be
// one of the MENU_ constants, 0 to 4.
UIKit::Switch AddSwitch(eng::GameObject* panel, UIGamePause* view, int menu, const char* stringId, float y) {
    return UIKit::SwitchRow(panel, UIGamePause::MENU_BUTTONS[static_cast<size_t>(menu)], stringId, y, SWITCH_STYLE,
                            [view, menu] { view->OnClickMenu(menu); });
}

}  // namespace

UIGamePause* UIGamePause::Build(eng::Scene& scene, eng::GameObject* parent) {
    const auto popup = UIKit::PopupView<UIGamePause>(
        scene, parent,
        {.objectName = OBJECT_NAME, .panelSprite = PANEL, .panelSize = PANEL_SIZE, .titleId = "pause_title",
         .closeButton = "pause.x"});
    UIGamePause* view = popup.view;
    eng::GameObject* panel = popup.panel;

    // `y` walks down the panel: the switch rows land at 380, 220 and 60, and the icon row follows
    // at 60 - 250 = -190 with its captions at -300. Changing the first value shifts all of these
    // together, but not Resume, which is placed from the bottom of the panel's well.
    float y = 380.f;
    const UIKit::Switch se = AddSwitch(panel, view, MENU_SE, "", y);
    const UIKit::Switch bgm = AddSwitch(panel, view, MENU_BGM, "", y -= 160.f);
    const UIKit::Switch haptic = AddSwitch(panel, view, MENU_HAPTIC, "option_haptic", y -= 160.f);
    view->seOnIcon = se.onIcon;
    view->bgmOnIcon = bgm.onIcon;
    view->txtSE = se.label;
    view->txtBGM = bgm.label;
    // The rows are stacked sound, music, vibration, but Refresh pairs the crosses by index with
    // its `off` array. Changing one order without the other would put a cross on the wrong switch.
    view->xIcon = {se.offIcon, haptic.offIcon, bgm.offIcon};

    // Home, Retry and the collection side by side; Resume below them.
    y -= 250.f;
    UIKit::IconButton(panel, MENU_BUTTONS[MENU_LOBBY], "Img/UI/Btn_Home", {-250.f, y},
                      [view] { view->OnClickMenu(MENU_LOBBY); });
    UIKit::Label(panel, "HomeLabel", "pause_lobby", {-250.f, y - 110.f}, {240.f, 60.f}, UIKit::SMALL_SIZE);
    UIKit::IconButton(panel, MENU_BUTTONS[MENU_RETRY], "Img/UI/Btn_Restart", {0.f, y},
                      [view] { view->OnClickMenu(MENU_RETRY); });
    UIKit::Label(panel, "RetryLabel", "pause_restart", {0.f, y - 110.f}, {240.f, 60.f}, UIKit::SMALL_SIZE);
    eng::Button* collect = UIKit::IconButton(panel, COLLECT_BUTTON, "Img/UI/Btn_Collection", {250.f, y},
                                             [view] { view->OnClickCollect(); });
    UIKit::Label(panel, "CollectLabel", "lobby_collection", {250.f, y - 110.f}, {240.f, 60.f}, UIKit::SMALL_SIZE);
    view->collectBadge = UIKit::Badge(collect->gameObject(), "CollectBadge");
    if (eng::GameObject* badge = view->collectBadge.get()) IButtonBadge::Attach(IButtonBadge::COLLECT, *badge);

    eng::Button* resume = UIKit::PrimaryButton(panel, CLOSE_BUTTON, "pause_resume",
                                               {0.f, UIKit::PanelWellBottom(PANEL_SIZE) + 110.f}, [view] {
                                                   UIKit::Click();
                                                   view->Close();
                                               });
    view->focusScope().defaultFocus = resume->gameObject();
    return view;
}

void UIGamePause::Register() {
    ViewRegistry::Register(VIEW_NAME, [](eng::Scene& scene, eng::GameObject* parent) -> ViewController* {
        return Build(scene, parent);
    });
}

// Initialises the collection badge on the first update; Build merely attaches it. `started_` stays
// true afterwards, so later updates return at once.
void UIGamePause::Update() {
    if (started_) return;
    started_ = true;
    if (IButtonBadge* badge = IButtonBadge::Find(collectBadge.get())) badge->Init();
}

void UIGamePause::Init() {
    LogEvent::ScreenEvent("a01_gamepause_view");
    Refresh();
}

// Reads the settings afresh and copies them onto the widgets, so it can be called at any time.
// With sound and music on and vibration off, `off` is {false, true, false} and just the middle
// cross, xIcon[1], shows. Vibration has no on-icon or changing caption here.
void UIGamePause::Refresh() {
    const eng::PreferenceStore& prefs = engine().prefs();
    const bool se = GameSettings::se(prefs);
    const bool haptic = GameSettings::haptic(prefs);
    const bool bgm = GameSettings::bgm(prefs);
    const bool off[3] = {!se, !haptic, !bgm};
    for (size_t i = 0; i < xIcon.size(); ++i) {
        if (eng::GameObject* cross = xIcon[i].get()) cross->SetActive(off[i]);
    }
    if (eng::GameObject* icon = seOnIcon.get()) icon->SetActive(se);
    if (eng::GameObject* icon = bgmOnIcon.get()) icon->SetActive(bgm);
    if (eng::UIText* text = txtSE.get()) text->text = UIKit::SwitchCaption("option_se", se);
    if (eng::UIText* text = txtBGM.get()) text->text = UIKit::SwitchCaption("option_bgm", bgm);
}

// A switch is flipped from its stored value, not from what the widgets show. MENU_BGM has no case
// of its own and lands in `default`, so a new menu constant without a case would toggle the music.
void UIGamePause::OnClickMenu(int idx) {
    // The click sounds with the switches as they were before the tap.
    UIKit::Click();
    eng::PreferenceStore& prefs = engine().prefs();
    switch (idx) {
        case MENU_SE: GameSettings::SetSe(!GameSettings::se(prefs), prefs); break;
        case MENU_HAPTIC: GameSettings::SetHaptic(!GameSettings::haptic(prefs), prefs); break;
        case MENU_LOBBY:
            LogEvent::CustomEvent("a01_gamepause_lobby_click");
            // The popup stays open until the scene is reloaded.
            if (GameManager* session = UIGameScreen::Session()) {
                session->GotoLobby();
            } else {
                UIGameScreen::ReturnToLobby(engine());
            }
            break;
        case MENU_RETRY:
            LogEvent::CustomEvent("a01_gamepause_retry_click");
            // The popup closes before the new game is requested; without an app flow the tap does
            // no more than close it.
            Close();
            if (IAppFlow* app = UIViewManager::AppFlowOf(*this)) app->GameStart();
            break;
        default: {
            const bool on = !GameSettings::bgm(prefs);
            GameSettings::SetBgm(on, prefs);
            // Storing the setting and telling the sound manager are separate steps; the new state
            // is passed on here so both agree.
            if (SoundManager* sound = SoundManager::instance()) sound->LobbyBGM(on);
            break;
        }
    }
    Refresh();
}

void UIGamePause::OnClickCollect() {
    LogEvent::CustomEvent("a01_gamepause_collect_click");
    UIKit::Click();
    if (UIViewManager* views = UIViewManager::instance()) views->Open(COLLECT_VIEW);
}

}  // namespace tenfold
