#include "cli/SimExpBar.h"

#include "board/BoardCell.h"
#include "data/User.h"
#include "features/GameItemProvide.h"
#include "game/GameManagerImpl.h"

namespace tenfold::cli {

void SimExpBar::Init() {
    level_ = 0;
    if (GameItemProvide* provide = game_ ? game_->itemProvide() : nullptr) {
        const bool bonus = bonusCol_;
        provide->bonusColBlock = [bonus] { return bonus; };
    }
    UpdateUI();
}

void SimExpBar::UpdateUI() {
    GameItemProvide* provide = game_ ? game_->itemProvide() : nullptr;
    if (!provide || !user_) return;
    // A new level lays out a new set of boxes.
    if (user_->level() != level_) {
        level_ = user_->level();
        provide->Get(level_);
    }
    const int32_t maxExp = user_->GetMaxExp();
    if (maxExp <= 0) return;
    provide->UpdateProgressValue(static_cast<float>(user_->exp()) / static_cast<float>(maxExp));
}

void SimExpBar::TriggingCollectFeature(CollectFeatureType featureType, BoardCell* target) {
    if (target) {
        target->AttachSpecialFeature(featureType);
        ++featuresLanded;
    }
    if (onFinishTriggingCollectFeature) onFinishTriggingCollectFeature();
}

}  // namespace tenfold::cli
