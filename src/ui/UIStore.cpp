/*
 * Gives items for watched ads in a popup of three cards. A tap goes from OnClickBtn to the shared
 * ad runner; its reward callback waits through HandlAddItemWithDelay, then HandleAddItem adds the
 * items to the user and counts the display up. If the store has gone by then, the current profile
 * gets the items directly. counters_, shown_ and txtItemCount share the order of PACKS, which is
 * not the idx a tap carries.
 */
#include "ui/UIStore.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "services/LogEvent.h"
#include "content/SoundManager.h"
#include "content/StringTable.h"
#include "content/StringUtil.h"
#include "data/GameConfig.h"
#include "data/User.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/Tweens.h"
#include "engine/UI.h"
#include "engine/UIWidgets.h"
#include "ui/IAppFlow.h"
#include "ui/UIHudItemInfo.h"
#include "ui/UIKit.h"
#include "ui/UIViewManager.h"
#include "ui/ViewRegistry.h"

namespace tenfold {

namespace {

constexpr const char* PANEL_ART = "Img/UI/Popup_Store";
constexpr eng::Vec2 PANEL_SIZE{900.f, 1296.f};
// Three pack cards filling the content well with even gaps: the item on the left with the
// player's stock under it, the pack's name, what it does and the ad button on the right.
constexpr eng::Vec2 CARD_SIZE{796.f, 300.f};
constexpr float CARD_GAP = 30.f;
// With a card 796 wide this is -398 + 120 = -278. The icon then ends at -188, just left of the
// text column, which starts at 100 - 270 = -170.
constexpr float ICON_X = -CARD_SIZE.x * 0.5f + 120.f;
constexpr float ICON_SIZE = 180.f;
constexpr float TEXT_X = 100.f;
constexpr float TEXT_WIDTH = 540.f;
constexpr eng::Vec2 BUTTON_SIZE{440.f, 120.f};

UIStore::RewardedAdRunner& runner() {
    // Created on first use, so a runner can be set before a store exists; all stores share it.
    static UIStore::RewardedAdRunner instance;
    return instance;
}

// The profile of the live scene's application, for a reward that outlived its store.
User* CurrentUser() {
    IAppFlow* app = UIViewManager::CurrentAppFlow();
    return app ? &app->user() : nullptr;
}

User* ProfileFor(const eng::Component& screen) {
    IAppFlow* app = UIViewManager::AppFlowOf(screen);
    return app ? &app->user() : nullptr;
}

}  // namespace

void UIStore::SetRewardedAdRunner(RewardedAdRunner adRunner) { runner() = std::move(adRunner); }

const UIStore::RewardedAdRunner& UIStore::rewardedAdRunner() { return runner(); }

UIStore* UIStore::Build(eng::Scene& scene, eng::GameObject* parent) {
    const auto popup = UIKit::PopupView<UIStore>(
        scene, parent,
        {.objectName = OBJECT_NAME, .panelSprite = PANEL_ART, .panelSize = PANEL_SIZE, .titleId = "store_title",
         .closeButton = CLOSE_BUTTON});
    UIStore* view = popup.view;
    eng::GameObject* panel = popup.panel;

    eng::Ref<eng::UIText>* labels[] = {&view->txtRotateLabel, &view->txtRegenLabel, &view->txtSpareLabel};
    for (size_t i = 0; i < PACKS.size(); ++i) {
        const Pack& pack = PACKS[i];
        const float wellTop = UIKit::PanelWellTop(PANEL_SIZE);
        const float wellHeight = wellTop - UIKit::PanelWellBottom(PANEL_SIZE);
        // Three cards and two gaps take 3 * 300 + 2 * 30 = 960, and what the well has left is
        // split evenly above and below. Each next card sits 330 lower. The factors 3 and 2 are
        // tied to the number of packs.
        const float margin = (wellHeight - 3.f * CARD_SIZE.y - 2.f * CARD_GAP) * 0.5f;
        const float y = wellTop - margin - CARD_SIZE.y * 0.5f - (CARD_SIZE.y + CARD_GAP) * static_cast<float>(i);
        eng::GameObject* card = UIKit::Row(panel, std::string("Card") + std::to_string(i), {0.f, y}, CARD_SIZE);
        eng::GameObject* icon = UIKit::ItemIcon(card, "Icon", pack.item, {ICON_X, 10.f}, ICON_SIZE);
        view->txtItemCount[i] = icon->Find("Count")->GetComponent<eng::UIText>();

        eng::UIText* label = UIKit::Text(card, "Label", "", {TEXT_X, 95.f}, {TEXT_WIDTH, 76.f}, 54.f);
        label->bold = true;
        *labels[i] = label;
        eng::UIText* desc = UIKit::Label(card, "Desc", pack.descId, {TEXT_X, 28.f}, {TEXT_WIDTH, 60.f},
                                         UIKit::SMALL_SIZE, UIKit::TEXT_MUTED);
        desc->alignment = eng::TextAlignment::MiddleCenter;

        // A tap carries the pack's idx (1, 5 or 9), not its position i.
        const int idx = pack.idx;
        eng::Button* button = UIKit::TextButton(card, pack.button, UIKit::ButtonKind::Accent, "common_watch_ad",
                                                {TEXT_X, -72.f}, [view, idx] { view->OnClickBtn(idx); },
                                                BUTTON_SIZE);
        UIKit::AdIconCaption(button);
    }
    return view;
}

void UIStore::Register() {
    ViewRegistry::Register(VIEW_NAME, [](eng::Scene& scene, eng::GameObject* parent) -> ViewController* {
        return Build(scene, parent);
    });
}

// The labels are written once, on the first frame.
void UIStore::Start() {
    eng::Ref<eng::UIText>* labels[] = {&txtRotateLabel, &txtRegenLabel, &txtSpareLabel};
    const std::string count = std::to_string(GameConfig::STORE_ITEM_COUNT[0]);
    for (size_t i = 0; i < PACKS.size(); ++i) {
        if (eng::UIText* label = labels[i]->get())
            label->text = UIKit::Format("{0} x {1}", {StringTable::Get(PACKS[i].nameId), count});
    }
}

void UIStore::Init() {
    LogEvent::ScreenEvent("b01_store_view");
    // A user that is already set is kept; the counts are read afresh either way.
    if (!user) user = ProfileFor(*this);
    ShowCounts();
}

void UIStore::OnDestroy() {
    for (auto& counter : counters_) {
        if (counter) counter->Kill();
    }
    ViewController::OnDestroy();
}

// Gives the position in PACKS, not idx: Spare gives 2 although its idx is 9. An item without a
// pack gives 0.
int UIStore::PackIndex(ItemType item) {
    for (size_t i = 0; i < PACKS.size(); ++i) {
        if (PACKS[i].item == item) return static_cast<int>(i);
    }
    return 0;
}

void UIStore::ShowCounts() {
    for (size_t i = 0; i < PACKS.size(); ++i) {
        // A count-up still running would write its older value over the fresh one on its next
        // tick.
        if (counters_[i]) counters_[i]->Kill();
        counters_[i] = nullptr;
        shown_[i] = user ? user->GetGameItem(PACKS[i].item) : 0;
        if (eng::UIText* text = txtItemCount[i].get()) text->text = StringUtil::SplitThousandNumber(shown_[i]);
    }
}

// During a count-up this lags behind the user's real amount.
int32_t UIStore::DisplayedCount(ItemType itemType) const { return shown_[static_cast<size_t>(PackIndex(itemType))]; }

void UIStore::OnClickBtn(int idx) {
    const auto pack = std::find_if(PACKS.begin(), PACKS.end(), [idx](const Pack& p) { return p.idx == idx; });
    if (pack == PACKS.end()) return;
    UIKit::Click();
    // Sent before the runner is checked, so taps without an ad to show are recorded too.
    LogEvent::CustomEvent(pack->clickEvent);
    const RewardedAdRunner& show = rewardedAdRunner();
    if (!show) {
        eng::log::Info("UIStore: no rewarded ads in this build");
        return;
    }
    const ItemType item = pack->item;
    eng::Ref<UIStore> self = this;
    // A reward that was earned is always granted: when the store has gone with its scene
    // meanwhile, the items go straight into the profile without the count-up.
    auto grant = [self, item] {
        if (UIStore* live = self.get()) {
            live->HandleAddItem(item, GameConfig::STORE_ITEM_COUNT[0]);
        } else if (User* profile = CurrentUser()) {
            profile->AddGameItem(item, GameConfig::STORE_ITEM_COUNT[0]);
        }
    };
    // The store is checked twice: here, when the reward comes in, and again inside grant, because
    // it can be destroyed during the delay. Without a store there is nothing to animate, so the
    // grant runs at once.
    show([self, grant] {
        if (UIStore* store = self.get()) {
            store->HandlAddItemWithDelay(GRANT_DELAY, grant);
        } else {
            grant();
        }
    }, UIKit::ItemAd(item, GameConfig::STORE_ITEM_COUNT[0]));
}

void UIStore::HandleAddItem(ItemType itemType, int32_t itemCount, eng::Vec3 /*position*/, int /*actionCount*/) {
    if (!user) user = ProfileFor(*this);
    if (!user) return;
    const int32_t from = user->GetGameItem(itemType);
    user->AddGameItem(itemType, itemCount);
    // The total is read back instead of computed, so the display ends on what the profile really
    // holds. The items are in before the count-up starts, and cutting the animation short loses
    // nothing.
    const int32_t to = user->GetGameItem(itemType);

    const size_t i = static_cast<size_t>(PackIndex(itemType));
    // A second grant during a count-up stops the first and jumps to the amount held before this
    // grant.
    if (counters_[i]) counters_[i]->Kill();
    shown_[i] = from;
    eng::UIText* label = txtItemCount[i].get();
    if (label) label->text = StringUtil::SplitThousandNumber(from);
    // A gain of 60 or less takes the minimum of 0.5 seconds; 240 takes 240 / 120 = 2 seconds.
    const float duration = std::max(COUNT_MIN_TIME, static_cast<float>(std::abs(to - from)) / COUNT_PER_SECOND);
    eng::Ref<UIStore> self = this;
    // Counted like the game's other counters: a tick of the count sound on every few steps
    // (the first one at once) while the number swells, then springs back.
    auto steps = std::make_shared<int>(0);
    // Ticks that do not change the number are skipped, so steps counts visible changes only; it
    // starts at 0, which makes the first one sound.
    counters_[i] = eng::tween::Count(gameObject(), from, to, duration, [self, i, steps](int value) {
        UIStore* store = self.get();
        if (!store || value == store->shown_[i]) return;
        store->shown_[i] = value;
        if (eng::UIText* text = store->txtItemCount[i].get()) text->text = StringUtil::SplitThousandNumber(value);
        if ((*steps)++ % UIHudItemInfo::COUNT_SOUND_EVERY == 0) {
            if (SoundManager* sound = SoundManager::instance()) sound->IncreaseCount();
        }
    });
    if (label) {
        eng::GameObject* object = label->gameObject();
        // Scale tweens from an earlier grant would pull against the new ones and may have stopped
        // partway, hence the reset to 1.
        eng::tween::Kill(object);
        object->SetLocalScale(1.f);
        eng::tween::Scale(object, UIHudItemInfo::COUNT_SCALE, duration);
        // Waits out the swelling, as both tweens drive the same scale.
        eng::tween::Scale(object, 1.f, UIHudItemInfo::COUNT_BACK_TIME)->SetDelay(duration);
    }
}

void UIStore::HandlAddItemWithDelay(float delay, std::function<void()> action) {
    // The timer belongs to the engine, not to this view, so that an earned grant survives the
    // store's object (the action checks what is still alive).
    engine().scheduler().ExecuteAfter(nullptr, delay, std::move(action));
}

}  // namespace tenfold
