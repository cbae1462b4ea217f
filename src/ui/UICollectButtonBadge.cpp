/*
 * Decides whether a collection button shows its badge by comparing the present count of features
 * with the one kept in the preferences. Init takes the user from the app flow and hooks the user's
 * and the collection view's events, whose handlers recompute the badge from the user and the
 * stored count. Without a user the badge stays off.
 */
#include "ui/UICollectButtonBadge.h"

#include "data/CurrentPrefs.h"
#include "data/User.h"
#include "engine/GameObject.h"
#include "ui/IAppFlow.h"
#include "ui/UIKit.h"
#include "ui/UIViewManager.h"

namespace tenfold {

int32_t UICollectButtonBadge::CurrentCount(const User& user) {
    return user.collect.hasCount() + user.collect.GetADCollectEnableCount();
}

void UICollectButtonBadge::Init() {
    StopListening();
    IAppFlow* app = UIViewManager::AppFlowOf(*this);
    user = app ? &app->user() : nullptr;
    UpdateBadge();
    if (user) {
        Listen(user->collect.onAddedCollect, [this] { UpdateBadge(); });
        Listen(user->onUpdateViewAD, [this] { UpdateBadge(); });
    }
    UIViewManager* views = gameObject()->GetComponentInParent<UIViewManager>();
    if (!views) views = UIViewManager::instance();
    if (ViewController* view = views ? views->Find("collect") : nullptr) {
        Listen(view->onOpen, [this] {
            // CheckBadge stores the count before UpdateBadge compares it, so the two match on
            // opening and only an ad feature still waiting can keep the badge lit.
            CheckBadge();
            UpdateBadge();
        });
        Listen(view->onClose, [this] { UpdateBadge(); });
    }
}

void UICollectButtonBadge::UpdateBadge() {
    if (!user) {
        UIKit::SetBadge(gameObject(), false);
        return;
    }
    bool shown = CurrentCount(*user) != CurrentPrefs().GetInt(KEY_BADGE_COUNT, 0);
    if (!shown) shown = user->collect.CheckCollectEnableByViewAD(user->viewAd(), CollectFeatureType::None) !=
                        CollectFeatureType::None;
    UIKit::SetBadge(gameObject(), shown);
}

void UICollectButtonBadge::CheckBadge() {
    if (user) CurrentPrefs().SetInt(KEY_BADGE_COUNT, CurrentCount(*user));
}

}  // namespace tenfold
