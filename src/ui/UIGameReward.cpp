#include "ui/UIGameReward.h"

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
    eng::GameObject* root = UIKit::ViewRoot(scene, parent, OBJECT_NAME);
    auto* view = root->AddComponent<UIGameReward>();
    view->tweenType = TweenType::Popup;
    view->showDim = true;

    eng::GameObject* panel = UIKit::PopupPanel(root, "Panel", PANEL, {}, PANEL_SIZE);
    eng::UIText* title = UIKit::Title(panel, "", {0.f, UIKit::PanelTitleY(PANEL_SIZE)});
    title->gameObject()->GetComponent<eng::RectTransform>()->sizeDelta = {PANEL_SIZE.x - 120.f, 120.f};
    view->txtTitle = title;
    eng::GameObject* place = UIKit::Node(panel, "ItemPlace", {0.f, UIKit::PanelWellTop(PANEL_SIZE) - 190.f},
                                         {300.f, 300.f});
    UIKit::Image(place, "Shine", "Img/Effect/Particle_Star", {}, {380.f, 380.f})->color = {1.f, 0.9f, 0.5f, 0.5f};
    UIKit::Image(place, "Item", UIKit::ItemSprite(ItemType::Rotate), {}, {240.f, 240.f});
    view->trItemPlace = place;

    const float bottom = UIKit::PanelWellBottom(PANEL_SIZE);
    eng::Button* ad = UIKit::TextButton(panel, AD_BUTTON, UIKit::ButtonKind::Accent, "gamereward_double",
                                        {0.f, bottom + 270.f}, [view] { view->OnClickBtn(0); }, {600.f, 170.f});
    UIKit::AdIconCaption(ad);
    UIKit::PrimaryButton(panel, GET_BUTTON, "gamereward_get", {0.f, bottom + 95.f}, [view] { view->OnClickBtn(1); },
                         UIKit::SMALL_BUTTON_SIZE);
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

void UIGameReward::OnClickBtn(int idx) {
    UIKit::Click();
    if (idx == 0) {
        if (onStartAdReward) onStartAdReward();
        eng::Ref<UIGameReward> self(this);
        // Without a reward the popup stays open and the plain reward can still be taken.
        UIGameScreen::ShowRewardedAd([self] {
            UIGameReward* view = self.get();
            if (!view) return;
            if (view->onAdReward) view->onAdReward();
            view->Close();
        });
        return;
    }
    if (onReward) onReward();
    Close();
}

}  // namespace tenfold
