#include "ui/UICollectButtonBadge.h"

#include "app/AppMain.h"
#include "data/CurrentPrefs.h"
#include "data/User.h"
#include "engine/GameObject.h"
#include "ui/UIKit.h"
#include "ui/UIViewManager.h"

namespace tenfold {

int32_t UICollectButtonBadge::CurrentCount(const User& user) {
    return user.collect.hasCount() + user.collect.GetADCollectEnableCount();
}

void UICollectButtonBadge::Init() {
    Unsubscribe();
    AppMain* app = AppMain::instance();
    user = app ? &app->user() : nullptr;
    UpdateBadge();
    if (user) {
        addedSubscription_ = user->collect.onAddedCollect.Subscribe([this] { UpdateBadge(); });
        viewAdSubscription_ = user->onUpdateViewAD.Subscribe([this] { UpdateBadge(); });
    }
    UIViewManager* views = gameObject()->GetComponentInParent<UIViewManager>();
    if (!views) views = UIViewManager::instance();
    if (ViewController* view = views ? views->Find("collect") : nullptr) {
        collectView_ = view;
        openSubscription_ = view->onOpen.Subscribe([this] {
            CheckBadge();
            UpdateBadge();
        });
        closeSubscription_ = view->onClose.Subscribe([this] { UpdateBadge(); });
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

void UICollectButtonBadge::Unsubscribe() {
    // The profile outlives the scene; the collection view may have gone with it.
    if (AppMain* app = AppMain::instance(); app && user == &app->user()) {
        if (addedSubscription_) user->collect.onAddedCollect.Unsubscribe(addedSubscription_);
        if (viewAdSubscription_) user->onUpdateViewAD.Unsubscribe(viewAdSubscription_);
    }
    if (ViewController* view = collectView_.get()) {
        view->onOpen.Unsubscribe(openSubscription_);
        view->onClose.Unsubscribe(closeSubscription_);
    }
    addedSubscription_ = viewAdSubscription_ = openSubscription_ = closeSubscription_ = 0;
    collectView_.reset();
}

void UICollectButtonBadge::OnDestroy() { Unsubscribe(); }

}  // namespace tenfold
