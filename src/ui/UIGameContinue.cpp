/*
 * Builds and runs the popup that offers to go on after the game is stuck. Register hands the view
 * registry a factory that calls Build, SetData stores the counts, and Init writes them into the
 * title, so SetData has to come before Init. Both buttons follow one pattern: they report the
 * answer through onContinue or onCancel and then close the view if the listener has not done so.
 */
#include "ui/UIGameContinue.h"

#include <string>

#include "services/LogEvent.h"
#include "content/GameResLoader.h"
#include "content/SoundManager.h"
#include "content/StringTable.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "engine/UIWidgets.h"
#include "ui/UIGameScreen.h"
#include "ui/UIKit.h"
#include "ui/ViewRegistry.h"

namespace tenfold {

namespace {
constexpr eng::Vec2 PANEL_SIZE{900.f, 1100.f};
constexpr const char* PANEL = "Img/UI/Popup_Continue";
}  // namespace

UIGameContinue* UIGameContinue::Build(eng::Scene& scene, eng::GameObject* parent) {
    // The title carries the counts ("Continue? (0/2)"): it keeps inside the band.
    const auto popup = UIKit::PopupView<UIGameContinue>(
        scene, parent,
        {.objectName = OBJECT_NAME, .panelSprite = PANEL, .panelSize = PANEL_SIZE, .titleInBand = true});
    UIGameContinue* view = popup.view;
    eng::GameObject* panel = popup.panel;
    view->txtTitle = popup.title;
    // A bomb over the board: what the ad buys.
    const float top = UIKit::PanelWellTop(PANEL_SIZE);
    UIKit::Image(panel, "Bomb", GameResLoader::BlockSkinPath(GameResLoader::BOMB_GROUP), {0.f, top - 150.f},
                 {220.f, 220.f});
    UIKit::Label(panel, "Desc", "resurrection_desc", {0.f, top - 370.f}, {740.f, 160.f});

    const UIKit::OfferButtons choices =
        UIKit::OfferChoices(panel, PANEL_SIZE, {AD_BUTTON, "resurrection_continue", [view] { view->OnClickBtn(); }},
                            UIKit::ButtonKind::Disabled,
                            {CLOSE_BUTTON, "resurrection_no_thanks", [view] { view->OnClickClose(); }});
    // "No thanks" is this popup's close.
    view->focusScope().defaultFocus = choices.ad->gameObject();
    view->focusScope().cancelButton = choices.plain->gameObject();
    return view;
}

void UIGameContinue::Register() {
    ViewRegistry::Register(VIEW_NAME, [](eng::Scene& scene, eng::GameObject* parent) -> ViewController* {
        return Build(scene, parent);
    });
}

void UIGameContinue::SetData(int continueCount, int maxCount) {
    // Stores only. A title already written stays as it is until Init runs again.
    currentContinueCount = continueCount;
    totalContinueCount = maxCount;
}

void UIGameContinue::Init() {
    LogEvent::ScreenEvent("a01_gamecontinue_view");
    if (SoundManager* sound = SoundManager::instance()) sound->ResurrectionPopup();
    // One continue used out of two gives the translated title followed by " (1/2)".
    if (eng::UIText* title = txtTitle.get()) {
        title->text = StringTable::Get("resurrection_title") + " (" + std::to_string(currentContinueCount) + "/" +
                      std::to_string(totalContinueCount) + ")";
    }
}

void UIGameContinue::OnClickBtn() {
    LogEvent::CustomEvent("a01_gamecontinue_ad_click");
    UIKit::Click();
    // The ad may end after the view is gone, so the callback holds a Ref and drops the answer if
    // nothing is left to close.
    eng::Ref<UIGameContinue> self(this);
    // Without a reward (the ad closed early, none ready) the offer stays open.
    UIGameScreen::ShowRewardedAd([self] {
        UIGameContinue* view = self.get();
        if (!view) return;
        if (view->onContinue) view->onContinue();
        // The answer closes the offer itself; a view without an answer is closed here.
        if (view->IsOpen()) view->Close();
    }, {"continue", GameResLoader::BlockSkinPath(GameResLoader::BOMB_GROUP), StringTable::Get("resurrection_continue")});
}

void UIGameContinue::OnClickClose() {
    LogEvent::CustomEvent("a01_gamecontinue_close_click");
    UIKit::Click();
    // The listener may close the view itself, so IsOpen is asked afterwards to avoid closing it
    // twice.
    if (onCancel) onCancel();
    if (IsOpen()) Close();
}

}  // namespace tenfold
