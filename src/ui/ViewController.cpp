#include "ui/ViewController.h"

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/UI.h"

namespace tenfold {

bool ViewController::IsOpen() const { return gameObject() && gameObject()->activeSelf(); }

eng::FocusScope& ViewController::focusScope() {
    if (auto* scope = gameObject()->GetComponent<eng::FocusScope>()) return *scope;
    return *gameObject()->AddComponent<eng::FocusScope>();
}

void ViewController::Open() {
    eng::GameObject* self = gameObject();
    if (!self || self->isDestroyed()) return;

    self->SetAsLastSibling();
    DestroyDim();
    if (showDim) CreateDim();

    self->SetActive(true);
    Init();
    PlayEntrance();
    onOpen.Raise();
}

void ViewController::Close() {
    if (preventClose_) return;
    DestroyDim();
    if (entrance_) {
        entrance_->Kill();
        entrance_.reset();
    }
    if (gameObject()) gameObject()->SetActive(false);
    OnClose();
    onClose.Raise();
}

void ViewController::PlayEntrance() {
    if (entrance_) {
        // A second Open restarts the entrance; the first one's end never arrives.
        entrance_->Kill();
        entrance_.reset();
    }
    eng::GameObject* self = gameObject();
    switch (tweenType) {
        case TweenType::Modal: {
            const float screenHeight = eng::UIScreenSize(engine()).y;
            self->SetLocalPosition({0.f, -2.f * screenHeight, 0.f});
            entrance_ = eng::tween::Move(self, {0.f, 0.f, 0.f}, MODAL_DURATION)
                            ->SetEase(eng::Ease::OutExpo)
                            ->SetDelay(ENTRANCE_DELAY)
                            ->OnComplete([this] { OnDidOpen(); });
            break;
        }
        case TweenType::Popup:
            self->SetLocalScale(0.f);
            entrance_ = eng::tween::Scale(self, 1.f, POPUP_DURATION)
                            ->SetEase(eng::Ease::OutExpo)
                            ->SetDelay(ENTRANCE_DELAY)
                            ->OnComplete([this] { OnDidOpen(); });
            break;
        case TweenType::None:
            OnDidOpen();
            break;
    }
}

void ViewController::CreateDim() {
    eng::GameObject* self = gameObject();
    eng::GameObject* layer = engine().scene().CreateObject(DIM_NAME, self->parent());
    auto& rect = eng::RequireRectTransform(*layer);
    rect.StretchToParent();
    auto* image = layer->AddComponent<eng::UIImage>();
    image->color = eng::Color(0.f, 0.f, 0.f, DIM_ALPHA);
    image->raycastTarget = true;  // nothing behind the dim layer can be touched
    // The new layer was added as the last sibling; putting the view back at the end leaves
    // the layer directly behind it and in front of every other sibling.
    self->SetAsLastSibling();
    dim_ = layer;
}

void ViewController::DestroyDim() {
    if (eng::GameObject* layer = dim_.get()) {
        // At once, so that a view opened twice in one frame never shows two layers.
        engine().scene().DestroyImmediate(layer);
    }
    dim_.reset();
}

void ViewController::OnDestroy() {
    onOpen.Clear();
    onClose.Clear();
    if (entrance_) {
        entrance_->Kill();
        entrance_.reset();
    }
    if (eng::GameObject* layer = dim_.get(); layer && !layer->isDestroyed()) engine().scene().Destroy(layer);
    dim_.reset();
}

}  // namespace tenfold
