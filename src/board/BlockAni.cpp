/*
 * Starts tweens on the target and returns at once; a null target makes each call do nothing.
 */
#include "board/BlockAni.h"

#include "engine/GameObject.h"
#include "engine/Tweens.h"
#include "engine/TweenSequence.h"

namespace tenfold {

void BlockAni::PutOnBoard() {
    if (!target_) return;
    target_->SetLocalScale(0.85f);
    eng::tween::Scale(target_, 1.f, 0.4f)->SetEase(eng::Ease::OutBounce);
}

void BlockAni::Shake() {
    if (!target_) return;
    // A zero vector means not yet taken. Later shakes keep the first position, not one displaced
    // by a shake they interrupt.
    if (orgPos_ == eng::Vec3::Zero()) orgPos_ = target_->position();
    eng::tween::Kill(target_);
    eng::tween::ShakePosition(target_, 0.2f, 0.05f, 10, 90.f, true);
    // Copied so the completion callback does not need this BlockAni to be alive.
    eng::GameObject* target = target_;
    const eng::Vec3 home = orgPos_;
    eng::tween::ShakeScale(target_, 1.0f, 0.05f, 10, 90.f, true)->OnComplete([target, home] {
        eng::tween::Scale(target, 1.f, 0.2f);
        eng::tween::MoveWorld(target, home, 0.2f);
    });
}

void BlockAni::AttachFeature() {
    if (!target_) return;
    auto seq = eng::tween::NewSequence(target_);
    seq->Append(eng::tween::Scale(target_, 1.2f, 0.3f));
    seq->Append(eng::tween::Scale(target_, 1.f, 0.3f));
}

}  // namespace tenfold
