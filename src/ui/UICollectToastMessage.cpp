/*
 * Slides a banner in from above the screen, lets it rest and slides it out again, closing the view
 * at the end. Init starts both movements at once, the second with a delay, and both run as tweens
 * on the panel, so killing the panel's tweens stops the whole sequence. Their callbacks hold a Ref
 * to the view and check it before use, since the view may be gone by then.
 */
#include "ui/UICollectToastMessage.h"

#include "content/GameResLoader.h"
#include "engine/Ease.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Tweens.h"
#include "engine/UI.h"
#include "engine/UIWidgets.h"
#include "ui/UIKit.h"
#include "ui/UIViewManager.h"
#include "ui/ViewRegistry.h"

namespace tenfold {

namespace {
constexpr eng::Vec2 BANNER_SIZE{900.f, 200.f};
}  // namespace

UICollectToastMessage* UICollectToastMessage::Build(eng::Scene& scene, eng::GameObject* parent) {
    eng::GameObject* root = UIKit::ViewRoot(scene, parent, OBJECT_NAME);
    // Only the banner takes touches; the game goes on around it.
    root->GetComponent<eng::CanvasGroup>()->blocksRaycasts = true;
    auto* view = root->AddComponent<UICollectToastMessage>();

    eng::Button* banner = UIKit::IconButton(root, BUTTON, "Img/UI/Toast_Light", {0.f, REST_Y},
                                            [view] { view->OnClick(); }, BANNER_SIZE);
    eng::GameObject* object = banner->gameObject();
    object->GetComponent<eng::UIImage>()->preserveAspect = false;
    // Anchored to the middle of the top edge, so REST_Y and HIDDEN_Y are measured from that edge
    // whatever the screen's height.
    object->GetComponent<eng::RectTransform>()->SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
    view->imgAnimal = UIKit::Image(object, "Animal", GameResLoader::CollectAnimalPath(true, 2), {-340.f, 5.f},
                                   {150.f, 150.f});
    eng::UIText* text = UIKit::Label(object, "Msg", "collect_toast", {80.f, 8.f}, {640.f, 140.f}, 44.f);
    text->bold = true;
    view->txtMsg = text;
    view->panel = object;
    return view;
}

void UICollectToastMessage::Register() {
    ViewRegistry::Register(VIEW_NAME, [](eng::Scene& scene, eng::GameObject* parent) -> ViewController* {
        return Build(scene, parent);
    });
}

void UICollectToastMessage::Awake() {
    if (!panel) panel = gameObject()->GetChild(0);
    // The resting height must be read before Init moves the panel to HIDDEN_Y; read afterwards,
    // the banner would slide in to a place out of sight.
    orgPos = PanelY();
}

float UICollectToastMessage::PanelY() const {
    eng::GameObject* object = panel.get();
    auto* rect = object ? object->GetComponent<eng::RectTransform>() : nullptr;
    return rect ? rect->anchoredPosition.y : 0.f;
}

void UICollectToastMessage::SetPanelY(float y) {
    eng::GameObject* object = panel.get();
    if (auto* rect = object ? object->GetComponent<eng::RectTransform>() : nullptr) rect->anchoredPosition.y = y;
}

eng::TweenPtr UICollectToastMessage::MovePanel(float to, float duration) {
    eng::GameObject* object = panel.get();
    // Without a panel the caller still gets a tween object, which Init needs for its chained
    // calls.
    if (!object) return eng::tween::Ended();
    eng::Ref<UICollectToastMessage> self = this;
    return eng::tween::To<float>(
               object, [self] { return self ? self->PanelY() : 0.f; },
               [self](float y) {
                   if (UICollectToastMessage* live = self.get()) live->SetPanelY(y);
               },
               to, duration)
        ->SetEase(eng::Ease::OutExpo);
}

void UICollectToastMessage::Init() {
    // Stops what an earlier opening left running; its exit tween would otherwise close the view
    // too early.
    if (eng::GameObject* object = panel.get()) eng::tween::Kill(object);
    SetPanelY(HIDDEN_Y);
    enter_ = MovePanel(orgPos, ENTER_TIME);
    eng::Ref<UICollectToastMessage> self = this;
    // The delay counts from Init and not from the end of the entry: the exit begins at 3 s, takes
    // 1.5 s and closes the view at 4.5 s.
    exit_ = MovePanel(HIDDEN_Y, EXIT_TIME)->SetDelay(STAY_UNTIL)->OnComplete([self] {
        if (UICollectToastMessage* live = self.get()) live->Close();
    });
}

void UICollectToastMessage::SetAnimal(CollectFeatureType feature) {
    // None keeps the present picture, which after Build is that of feature 2.
    if (eng::UIImage* image = imgAnimal.get(); image && feature != CollectFeatureType::None) {
        image->sprite = GameResLoader::CollectAnimalPath(true, static_cast<int>(feature));
    }
}

void UICollectToastMessage::OnClick() {
    UIKit::Click();
    UIViewManager* views = gameObject()->GetComponentInParent<UIViewManager>();
    if (!views) views = UIViewManager::instance();
    // The toast does not close itself here; its exit tween goes on and does that.
    if (views) views->Open("collect");
}

void UICollectToastMessage::OnDestroy() {
    if (eng::GameObject* object = panel.get()) eng::tween::Kill(object);
    ViewController::OnDestroy();
}

}  // namespace tenfold
