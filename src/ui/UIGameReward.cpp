/*
 * Builds the reward popup and reports the player's choice through callbacks. The popup grants
 * nothing itself: whoever opens it supplies the title and sets onReward, onAdReward and
 * onStartAdReward, and OnClickBtn calls whichever are set. The plain choice closes at once, while
 * the ad choice closes when the reward is earned.
 */
#include "ui/UIGameReward.h"

#include "game/GameManager.h"

#include "content/SoundManager.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "engine/UIWidgets.h"
#include "ui/UIGameScreen.h"
#include "ui/UIKit.h"
#include "ui/ViewRegistry.h"

namespace tenfold {

namespace {
constexpr eng::Vec2 PANEL_SIZE{900.f, 1040.f};
constexpr const char* PANEL = "Img/UI/Popup_GameReward";
}  // namespace

UIGameReward* UIGameReward::Build(eng::Scene& scene, eng::GameObject* parent) {
    const auto popup = UIKit::PopupView<UIGameReward>(
        scene, parent,
        {.objectName = OBJECT_NAME, .panelSprite = PANEL, .panelSize = PANEL_SIZE, .titleInBand = true});
    UIGameReward* view = popup.view;
    eng::GameObject* panel = popup.panel;
    view->txtTitle = popup.title;
    // The item is centred 190 units below the top of the panel's well. The shine is created before
    // the item and is larger, 380 against 240, so it shows around it.
    eng::GameObject* place = UIKit::Node(panel, "ItemPlace", {0.f, UIKit::PanelWellTop(PANEL_SIZE) - 190.f},
                                         {300.f, 300.f});
    UIKit::Image(place, "Shine", "Img/Effect/Particle_Star", {}, {380.f, 380.f})->color = {1.f, 0.9f, 0.5f, 0.5f};
    UIKit::Image(place, "Item", UIKit::ItemSprite(ItemType::Rotate), {}, {240.f, 240.f});
    view->trItemPlace = place;

    const UIKit::OfferButtons choices =
        UIKit::OfferChoices(panel, PANEL_SIZE, {AD_BUTTON, "gamereward_double", [view] { view->OnClickBtn(0); }},
                            UIKit::ButtonKind::Primary, {GET_BUTTON, "gamereward_get", [view] { view->OnClickBtn(1); }});
    // No close button: taking the plain reward is how the popup is left.
    view->focusScope().defaultFocus = choices.ad->gameObject();
    view->focusScope().cancelButton = choices.plain->gameObject();
    return view;
}

void UIGameReward::Register() {
    ViewRegistry::Register(VIEW_NAME, [](eng::Scene& scene, eng::GameObject* parent) -> ViewController* {
        return Build(scene, parent);
    });
}

void UIGameReward::SetTitle(const std::string& title) {
    if (eng::UIText* text = txtTitle.get()) text->text = title;
}

void UIGameReward::Init() {
    if (SoundManager* sound = SoundManager::instance()) sound->RewardPopup();
}

// Index 0 is the ad button and any other value takes the plain reward. onStartAdReward runs before
// the ad is requested, so it is no sign that a reward follows.
void UIGameReward::OnClickBtn(int idx) {
    UIKit::Click();
    if (idx == 0) {
        if (onStartAdReward) onStartAdReward();
        // The ad finishes later, when the view may be gone; the ref then gives null and the
        // callback does nothing, where a raw pointer would dangle.
        eng::Ref<UIGameReward> self(this);
        // Without a reward the popup stays open and the plain reward can still be taken.
        UIGameScreen::ShowRewardedAd([self] {
            UIGameReward* view = self.get();
            if (!view) return;
            if (view->onAdReward) view->onAdReward();
            view->Close();
        }, UIKit::ItemAd(ItemType::Rotate, GameManager::AD_REWARD_ROTATE));
        return;
    }
    if (onReward) onReward();
    Close();
}

}  // namespace tenfold
