#include "ui/UIGameContinue.h"

#include <string>

#include "app/LogEvent.h"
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
constexpr eng::Vec2 PANEL_SIZE{900.f, 1000.f};
}  // namespace

UIGameContinue* UIGameContinue::Build(eng::Scene& scene, eng::GameObject* parent) {
    eng::GameObject* root = UIKit::ViewRoot(scene, parent, OBJECT_NAME);
    auto* view = root->AddComponent<UIGameContinue>();
    view->tweenType = TweenType::Popup;
    view->showDim = true;

    eng::GameObject* panel = UIKit::Panel(root, "Panel", {}, PANEL_SIZE);
    view->txtTitle = UIKit::Title(panel, "", {0.f, PANEL_SIZE.y * 0.5f - 110.f});
    // A bomb over the board: what the ad buys.
    UIKit::Image(panel, "Bomb", GameResLoader::BlockSkinPath(GameResLoader::BOMB_GROUP), {0.f, 150.f}, {240.f, 240.f});
    UIKit::Label(panel, "Desc", "resurrection_desc", {0.f, -60.f}, {760.f, 170.f});

    eng::Button* watch = UIKit::TextButton(panel, AD_BUTTON, UIKit::ButtonKind::Accent, "resurrection_continue",
                                           {0.f, -230.f}, [view] { view->OnClickBtn(); }, {560.f, 170.f});
    UIKit::Image(watch->gameObject(), "Ad", "Img/UI/Btn_Ad", {-220.f, 0.f}, {90.f, 90.f});
    UIKit::TextButton(panel, CLOSE_BUTTON, UIKit::ButtonKind::Disabled, "resurrection_no_thanks", {0.f, -400.f},
                      [view] { view->OnClickClose(); }, UIKit::SMALL_BUTTON_SIZE);
    return view;
}

void UIGameContinue::Register() {
    ViewRegistry::Register(VIEW_NAME, [](eng::Scene& scene, eng::GameObject* parent) -> ViewController* {
        return Build(scene, parent);
    });
}

void UIGameContinue::SetData(int continueCount, int maxCount) {
    currentContinueCount = continueCount;
    totalContinueCount = maxCount;
}

void UIGameContinue::Init() {
    LogEvent::ScreenEvent("a01_gamecontinue_view");
    if (SoundManager* sound = SoundManager::instance()) sound->ResurrectionPopup();
    if (eng::UIText* title = txtTitle.get()) {
        title->text = StringTable::Get("resurrection_title") + " (" + std::to_string(currentContinueCount) + "/" +
                      std::to_string(totalContinueCount) + ")";
    }
}

void UIGameContinue::OnClickBtn() {
    LogEvent::CustomEvent("a01_gamecontinue_ad_click");
    UIKit::Click();
    eng::Ref<UIGameContinue> self(this);
    // Without a reward (the ad closed early, none ready) the offer stays open.
    UIGameScreen::ShowRewardedAd([self] {
        UIGameContinue* view = self.get();
        if (!view) return;
        if (view->onContinue) view->onContinue();
        view->Close();
    });
}

void UIGameContinue::OnClickClose() {
    LogEvent::CustomEvent("a01_gamecontinue_close_click");
    UIKit::Click();
    if (onCancel) onCancel();
    Close();
}

}  // namespace tenfold
