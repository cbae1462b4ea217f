#include "ui/UIRewardDaily.h"

#include <utility>

#include "services/LogEvent.h"
#include "services/ads/CommandADReward.h"
#include "data/GameConfig.h"
#include "data/SecurityPrefs.h"
#include "data/User.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/UI.h"
#include "engine/UIWidgets.h"
#include "game/GetRewardItemEffect.h"
#include "content/StringTable.h"
#include "ui/IAppFlow.h"
#include "ui/UIKit.h"
#include "ui/UIReward.h"
#include "ui/UIViewManager.h"

namespace tenfold {

namespace {

constexpr eng::Vec2 CARD_SIZE{840.f, 290.f};
constexpr float CARD_TOP = 320.f;
constexpr float CARD_STEP = 320.f;
// The item names of the three gifts, as the store shows them.
constexpr const char* NAME_IDS[UIRewardDaily::GIFT_COUNT] = {"store_block_change", "store_block_rotate",
                                                              "store_block_spare"};

}  // namespace

UIRewardDaily* UIRewardDaily::Build(eng::GameObject* tab) {
    auto* view = tab->AddComponent<UIRewardDaily>();
    for (int i = 0; i < GIFT_COUNT; ++i) {
        const size_t k = static_cast<size_t>(i);
        const float y = CARD_TOP - CARD_STEP * static_cast<float>(i);
        eng::GameObject* card = UIKit::Row(tab, "Gift" + std::to_string(i), {0.f, y}, CARD_SIZE);
        view->cgBtn[k] = card->AddComponent<eng::CanvasGroup>();
        eng::GameObject* icon = UIKit::ItemIcon(card, "Icon", ItemOf(i), {-CARD_SIZE.x * 0.5f + 140.f, 0.f}, 190.f);
        view->itemIcon[k] = icon;

        eng::UIText* label = UIKit::Text(card, "Label", "", {110.f, 80.f}, {560.f, 80.f}, 54.f);
        label->bold = true;
        view->labels_[k] = label;

        eng::Button* button = UIKit::TextButton(card, BUTTONS[k], UIKit::ButtonKind::Accent, "common_watch_ad",
                                                {110.f, -55.f}, [view, i] { view->OnClickReward(i); },
                                                {440.f, 124.f});
        UIKit::AdIconCaption(button);
    }
    return view;
}

std::string UIRewardDaily::Key(int idx) { return "reward.d." + std::to_string(idx); }

ItemType UIRewardDaily::ItemOf(int idx) {
    switch (idx) {
        case 0: return ItemType::Regen;
        case 1: return ItemType::Rotate;
        default: return ItemType::Spare;
    }
}

bool UIRewardDaily::IsNewPeriod(int64_t receivedTicks, int64_t nowTicks) {
    // The whole calendar date counts: the same day of the month in a later month or year is
    // a new day too.
    return UIReward::DateOf(receivedTicks) != UIReward::DateOf(nowTicks);
}

void UIRewardDaily::SetUIReward(UIReward* reward) { uiReward_ = reward; }

void UIRewardDaily::Start() {
    // The gift labels are written once, on the first frame (the string table is loaded by then).
    const std::string count = std::to_string(GameConfig::DAILY_GIFT_ITEM_COUNT);
    for (size_t k = 0; k < labels_.size(); ++k) {
        if (eng::UIText* label = labels_[k].get())
            label->text = UIKit::Format("{0} x {1}", {StringTable::Get(NAME_IDS[k]), count});
    }
    // The item count display lives under the reward view (the tab's parent).
    if (!hudItemInfo) {
        if (eng::GameObject* parent = gameObject()->parent()) hudItemInfo = parent->Find(UIReward::HUD_NAME);
    }
}

bool UIRewardDaily::IsReceived(int idx) const { return SecurityPrefs::Current().GetInt(Key(idx), 0) == 1; }

void UIRewardDaily::UpdateStatus() {
    if (!user) {
        if (IAppFlow* app = UIViewManager::AppFlowOf(*this)) user = &app->user();
    }
    SecurityPrefs prefs = SecurityPrefs::Current();
    const int64_t now = engine().platform().TicksNow();
    const int64_t received = prefs.GetLong(KEY_TIME, now);
    if (IsNewPeriod(received, now)) {
        for (int i = 0; i < GIFT_COUNT; ++i) prefs.SetInt(Key(i), 0);
    }
    for (int i = 0; i < GIFT_COUNT; ++i) {
        eng::CanvasGroup* group = cgBtn[static_cast<size_t>(i)].get();
        if (!group) continue;
        const bool received = prefs.GetInt(Key(i), 0) == 1;
        group->alpha = received ? DIMMED_ALPHA : 1.f;
        group->interactable = !received;
        group->blocksRaycasts = !received;
    }
}

void UIRewardDaily::OnClickReward(int idx) {
    if (idx < 0) idx = GIFT_COUNT - 1;  // any other index is the Spare gift
    if (idx >= GIFT_COUNT) idx = GIFT_COUNT - 1;
    LogEvent::CustomEvent(CLICK_EVENTS[idx]);
    eng::Ref<UIRewardDaily> self = this;
    // Nothing happens unless the reward is earned (a closed or missing ad changes nothing).
    CommandADReward([self, idx] {
        if (UIRewardDaily* daily = self.get()) {
            daily->Grant(idx);
        } else if (IAppFlow* app = UIViewManager::CurrentAppFlow()) {
            // The view went away while the ad ran: the earned gift still counts.
            app->user().AddGameItem(ItemOf(idx), GameConfig::DAILY_GIFT_ITEM_COUNT);
            SecurityPrefs prefs = SecurityPrefs::Current();
            if (eng::Engine* engine = eng::Engine::Current()) prefs.SetLong(KEY_TIME, engine->platform().TicksNow());
            prefs.SetInt(Key(idx), 1);
        }
    }, nullptr, UIKit::ItemAd(ItemOf(idx), GameConfig::DAILY_GIFT_ITEM_COUNT)).Execute();
}

void UIRewardDaily::Grant(int idx) {
    if (!user) {
        if (IAppFlow* app = UIViewManager::AppFlowOf(*this)) user = &app->user();
    }
    const ItemType item = ItemOf(idx);
    const int count = GameConfig::DAILY_GIFT_ITEM_COUNT;
    UIReward* reward = uiReward();
    if (reward) reward->SetPreventClose(true);

    eng::Ref<UIRewardDaily> self = this;
    auto finish = [self] {
        UIRewardDaily* daily = self.get();
        if (!daily) return;
        if (UIReward* owner = daily->uiReward()) {
            owner->UpdateHud();
            owner->SetPreventClose(false);
        }
    };

    GetRewardItemEffect* effect = GetRewardItemEffect::CreateInstance(engine());
    if (!effect || !user) {
        // No effect to fly: the items arrive at once.
        if (user) user->AddGameItem(item, count);
        finish();
    } else {
        pending_[static_cast<size_t>(idx)] += count;
        effect->SetSource(itemIcon[static_cast<size_t>(idx)].get())
            ->SetDest(reward ? reward->GetItemObjTransform(item) : nullptr)
            ->SetItem(item, count)
            ->SetScale(ICON_SCALE)
            ->SetDelayBeforeMove(DELAY_BEFORE_MOVE);
        effect->onMovedTarget = [self, idx, item] {
            UIRewardDaily* daily = self.get();
            if (!daily || !daily->user || daily->pending_[static_cast<size_t>(idx)] <= 0) return;
            --daily->pending_[static_cast<size_t>(idx)];
            daily->user->AddGameItem(item, 1);
            if (UIReward* owner = daily->uiReward()) owner->IncreaseCount(item, daily->user->GetGameItem(item));
        };
        effect->onFinish = finish;
        effect->Execute();
    }

    SecurityPrefs prefs = SecurityPrefs::Current();
    prefs.SetLong(KEY_TIME, engine().platform().TicksNow());
    prefs.SetInt(Key(idx), 1);
    UpdateStatus();
}

void UIRewardDaily::OnDestroy() {
    // Icons still in the air when the scene goes: their items are given now (to the live
    // profile, which outlives the scene; icons fly only when the view has it).
    for (int i = 0; i < GIFT_COUNT; ++i) {
        int& left = pending_[static_cast<size_t>(i)];
        if (left > 0 && user) user->AddGameItem(ItemOf(i), left);
        left = 0;
    }
    ViewController::OnDestroy();
}

}  // namespace tenfold
