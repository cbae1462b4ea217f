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
constexpr eng::Vec2 PANEL_SIZE{900.f, 1100.f};
constexpr const char* PANEL = "Img/UI/Popup_Continue";
}  // namespace

UIGameContinue* UIGameContinue::Build(eng::Scene& scene, eng::GameObject* parent) {
    eng::GameObject* root = UIKit::ViewRoot(scene, parent, OBJECT_NAME);
    auto* view = root->AddComponent<UIGameContinue>();
    view->tweenType = TweenType::Popup;
    view->showDim = true;

    eng::GameObject* panel = UIKit::PopupPanel(root, "Panel", PANEL, {}, PANEL_SIZE);
    eng::UIText* title = UIKit::Title(panel, "", {0.f, UIKit::PanelTitleY(PANEL_SIZE)});
    // The title carries the counts ("Continue? (0/2)"): keep it inside the band.
    title->gameObject()->GetComponent<eng::RectTransform>()->sizeDelta = {PANEL_SIZE.x - 120.f, 120.f};
    view->txtTitle = title;
    // A bomb over the board: what the ad buys.
    const float top = UIKit::PanelWellTop(PANEL_SIZE);
    UIKit::Image(panel, "Bomb", GameResLoader::BlockSkinPath(GameResLoader::BOMB_GROUP), {0.f, top - 150.f},
                 {220.f, 220.f});
    UIKit::Label(panel, "Desc", "resurrection_desc", {0.f, top - 370.f}, {740.f, 160.f});

    const float bottom = UIKit::PanelWellBottom(PANEL_SIZE);
    eng::Button* watch = UIKit::TextButton(panel, AD_BUTTON, UIKit::ButtonKind::Accent, "resurrection_continue",
                                           {0.f, bottom + 270.f}, [view] { view->OnClickBtn(); }, {600.f, 170.f});
    UIKit::AdIconCaption(watch);
    UIKit::TextButton(panel, CLOSE_BUTTON, UIKit::ButtonKind::Disabled, "resurrection_no_thanks",
                      {0.f, bottom + 95.f}, [view] { view->OnClickClose(); }, UIKit::SMALL_BUTTON_SIZE);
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
