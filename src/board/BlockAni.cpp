#include "board/BlockAni.h"

#include "engine/GameObject.h"

namespace tenfold {

void BlockAni::PutOnBoard() {
    if (!target_) return;
    target_->SetLocalScale(0.85f);
    target_->SetLocalScale(1.f);
}

void BlockAni::Shake() {
    if (!target_) return;
    if (orgPos_ == eng::Vec3::Zero()) orgPos_ = target_->position();
    target_->SetLocalScale(1.f);
    target_->SetPosition(orgPos_);
}

void BlockAni::AttachFeature() {
    if (!target_) return;
    target_->SetLocalScale(1.f);
}

}  // namespace tenfold
