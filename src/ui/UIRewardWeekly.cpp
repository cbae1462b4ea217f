/*
 * Builds the weekly gift tab and hands out the gift by itself. Init reads the stored stamps,
 * settles shownDay_ and shownReceived_, and either shows the gift already taken or starts a short
 * timer. The timer leads to Receive, which writes the stamp, adds the items to the user and calls
 * OpenBox for the box, the item effect and the received panel. The saved data is therefore
 * complete before the animation begins, and the display only catches up with it. Build must run
 * first, since the other methods find cells, icons and texts by child position.
 */
#include "ui/UIRewardWeekly.h"

#include <cmath>
#include <memory>
#include <utility>

#include "services/LogEvent.h"
#include "data/GameConfig.h"
#include "data/SecurityPrefs.h"
#include "data/User.h"
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Tweens.h"
#include "engine/UI.h"
#include "game/GetRewardItemEffect.h"
#include "ui/IAppFlow.h"
#include "ui/UIKit.h"
#include "ui/UIReward.h"
#include "ui/UIViewManager.h"

namespace tenfold {

namespace {

constexpr eng::Vec2 CELL_SIZE{180.f, 150.f};
constexpr float CELL_ROW_1 = 320.f;
constexpr float CELL_ROW_2 = 150.f;
constexpr float BOX_Y = -262.f;
constexpr float BOX_SIZE = 300.f;
constexpr float BOX_IDLE_TIME = 1.2f;
constexpr float TWO_PI = 6.2831853f;
constexpr eng::Color MARKER_COLOR{1.f, 0.82f, 0.2f, 1.f};

// Days 1 to 4 fill the upper row and 5 to 7 the lower, both centred on x = 0 with a step of 200:
// day 1 gives (1 - 2.5) * 200 = -300, day 5 gives (5 - 6) * 200 = -200. Cells are 180 wide, so 20
// stays free between neighbours.
eng::Vec2 CellPosition(int day) {
    if (day <= 4) return {(static_cast<float>(day) - 2.5f) * 200.f, CELL_ROW_1};
    return {(static_cast<float>(day) - 6.f) * 200.f, CELL_ROW_2};
}

}  // namespace

UIRewardWeekly* UIRewardWeekly::Build(eng::GameObject* tab) {
    auto* view = tab->AddComponent<UIRewardWeekly>();
    eng::UIText* desc = UIKit::Label(tab, "Desc", "reward_weekly_desc", {0.f, 438.f}, {840.f, 60.f},
                                     UIKit::SMALL_SIZE, UIKit::TEXT_DARK);
    desc->alignment = eng::TextAlignment::MiddleCenter;

    view->spPanel[0] = UIKit::Row(tab, "DaysPanel", {0.f, 230.f}, {860.f, 340.f});
    for (int day = 1; day <= DAY_COUNT; ++day) {
        eng::GameObject* cell = UIKit::Node(tab, "Day" + std::to_string(day), CellPosition(day), CELL_SIZE);
        auto* back = cell->AddComponent<eng::UIImage>(UIKit::ButtonSprite(UIKit::ButtonKind::Secondary));
        back->raycastTarget = false;
        // Number, Gift and Today must be created in this order: ShowDays reaches the marker as
        // child 2 of the cell.
        eng::UIText* number = UIKit::Text(cell, "Number", std::to_string(day), {-45.f, 38.f}, {80.f, 60.f}, 44.f,
                                          UIKit::TEXT_LIGHT);
        number->bold = true;
        number->outline = true;
        number->outlineColor = UIKit::OUTLINE;
        view->txtDay[static_cast<size_t>(day - 1)] = number;
        eng::GameObject* icon = UIKit::ItemIcon(cell, "Gift", ItemOf(day), {20.f, -12.f}, 96.f);
        if (auto* count = icon->Find("Count")->GetComponent<eng::UIText>()) count->text = "x" + std::to_string(CountOf(day));
        eng::UIImage* marker = UIKit::Image(cell, "Today", "Img/Effect/Particle_Star", {70.f, 55.f}, {64.f, 64.f});
        marker->color = MARKER_COLOR;
        marker->gameObject()->SetActive(false);
    }

    eng::UIText* current = UIKit::Text(tab, "CurrentDay", "DAY 1", {0.f, -2.f}, {600.f, 110.f}, UIKit::TITLE_SIZE,
                                       UIKit::TEXT_TITLE);
    current->bold = true;
    current->outline = true;
    current->outlineColor = UIKit::OUTLINE;
    current->outlineWidth = 5.f;
    view->txtCurrentDay = current;

    view->spPanel[1] = UIKit::Row(tab, "GiftPanel", {0.f, BOX_Y}, {860.f, 400.f});
    eng::UIImage* box = UIKit::Image(tab, "Box", "Img/UI/ItemBox_3", {0.f, BOX_Y}, {BOX_SIZE, BOX_SIZE});
    auto* ani = box->gameObject()->AddComponent<eng::Animator>();
    eng::Ref<eng::UIImage> boxImage = box;
    // Over t from 0 to 1 the scale swings once between 0.96 and 1.04 and the tilt twice between -3
    // and 3. Both sines end where they began, so the loop has no jump. Alpha is set back to 1
    // because Box_Open leaves it faded.
    ani->AddClip({ANI_IDLE, BOX_IDLE_TIME, true,
                  [boxImage](float t) {
                      eng::UIImage* image = boxImage.get();
                      if (!image) return;
                      image->color.a = 1.f;
                      image->gameObject()->SetLocalScale(1.f + 0.04f * std::sin(t * TWO_PI));
                      image->gameObject()->SetLocalRotation(3.f * std::sin(t * TWO_PI * 2.f));
                  },
                  {}});
    // Levels the tilt that Idle may have left; as t goes from 0 to 1 the box grows to 1.35 and
    // fades out.
    ani->AddClip({ANI_BOX_OPEN, BOX_OPEN_WAIT, false,
                  [boxImage](float t) {
                      eng::UIImage* image = boxImage.get();
                      if (!image) return;
                      image->gameObject()->SetLocalRotation(0.f);
                      image->gameObject()->SetLocalScale(1.f + 0.35f * t);
                      image->color.a = 1.f - t;
                  },
                  {}});
    view->aniBox = ani;

    // The received gift: Rotate, Regen and Spare icons, then the count.
    eng::GameObject* received = UIKit::Node(tab, "Received", {0.f, BOX_Y}, {700.f, 400.f});
    const ItemType icons[] = {ItemType::Rotate, ItemType::Regen, ItemType::Spare};
    const char* iconNames[] = {"Rotate", "Regen", "Spare"};
    // These become children 0 to 2 and Amount child 3, the positions FillReceivedPanel relies on.
    // All three icons share one place, so just one may be active at a time.
    for (size_t i = 0; i < 3; ++i) {
        UIKit::Image(received, iconNames[i], UIKit::ItemSprite(icons[i]), {-90.f, 30.f}, {230.f, 230.f});
    }
    eng::GameObject* holder = UIKit::Node(received, "Amount", {150.f, 30.f}, {260.f, 130.f});
    eng::UIText* amount = UIKit::Text(holder, "Text", "", {}, {260.f, 130.f}, 96.f, UIKit::TEXT_TITLE);
    amount->bold = true;
    amount->outline = true;
    amount->outlineColor = UIKit::OUTLINE;
    amount->outlineWidth = 5.f;
    UIKit::Label(received, "ComeBack", "reward_come_back", {0.f, -150.f}, {840.f, 70.f}, UIKit::SMALL_SIZE);
    received->SetActive(false);
    view->trReceiveItem = received;
    return view;
}

std::string UIRewardWeekly::Key(int day) { return "reward.w.d" + std::to_string(day); }

ItemType UIRewardWeekly::ItemOf(int day) {
    switch (day) {
        case 2:
        case 5: return ItemType::Regen;
        case 3:
        case 6: return ItemType::Spare;
        default: return ItemType::Rotate;
    }
}

int32_t UIRewardWeekly::CountOf(int day) {
    // The check keeps day - 1 inside the table; day 0 would otherwise wrap to a huge index.
    if (day < 1 || day > DAY_COUNT) return 0;
    return GameConfig::WEEKLY_GIFT_ITEM_COUNT[static_cast<size_t>(day - 1)];
}

void UIRewardWeekly::SetUIReward(UIReward* reward) { uiReward_ = reward; }

int64_t UIRewardWeekly::Stamp(int day) const { return SecurityPrefs::Current().GetLong(Key(day), 0); }

int64_t UIRewardWeekly::Now() const { return engine().platform().TicksNow(); }

// Stops at the first zero stamp and does not look at later days, so the stamps must be filled in
// order. With days 1 to 3 stamped it returns 4.
int UIRewardWeekly::ReceiveEnableDay() const {
    for (int day = 1; day <= DAY_COUNT; ++day) {
        const int64_t stamp = Stamp(day);
        if (stamp == 0) return day;
        eng::log::Info("day" + std::to_string(day) + " : " + std::to_string(stamp));
    }
    return -1;
}

// Stricter than Init, which compares dates. If day 3 was taken at 20:00, at 09:00 the next morning
// this is false with 13 hours gone, yet opening the tab then still gives day 4.
bool UIRewardWeekly::IsReceiveEnable() const {
    const int day = ReceiveEnableDay();
    eng::log::Info("IsReceiveEnable: " + std::to_string(day));
    if (day == 1) return true;
    const int64_t now = Now();
    if (day == -1) {
        const int64_t days = UIReward::WholeDays(UIReward::DateOf(Stamp(DAY_COUNT)), UIReward::DateOf(now));
        eng::log::Info("IsReceiveEnable -1 -> Span.Days " + std::to_string(days));
        return days >= 1;
    }
    // Here the full stamps count: at least 24 hours since the latest receipt.
    return UIReward::WholeDays(Stamp(day - 1), now) >= 1;
}

void UIRewardWeekly::Init() {
    // Without this, a timer still waiting from an earlier opening could fire beside the new one
    // and grant the gift twice.
    receive_.Cancel();
    const int next = ReceiveEnableDay();
    const int64_t today = UIReward::DateOf(Now());
    auto daysSince = [&](int day) { return UIReward::WholeDays(UIReward::DateOf(Stamp(day)), today); };

    // Tested first because there is no day 0 whose stamp the later branch could compare.
    if (next == 1) {
        shownDay_ = 1;
        shownReceived_ = false;
    } else if (next == -1) {
        if (daysSince(DAY_COUNT) >= 1) {
            // A new cycle.
            SecurityPrefs prefs = SecurityPrefs::Current();
            // All seven stamps are cleared at once, so ReceiveEnableDay finds day 1 again even if
            // the tab goes away before Receive runs.
            for (int day = 1; day <= DAY_COUNT; ++day) prefs.SetLong(Key(day), 0);
            shownDay_ = 1;
            shownReceived_ = false;
        } else {
            shownDay_ = DAY_COUNT;
            shownReceived_ = true;
        }
    } else if (daysSince(next - 1) >= 1) {
        // A new calendar date is enough.
        shownDay_ = next;
        shownReceived_ = false;
    } else {
        shownDay_ = next - 1;
        shownReceived_ = true;
    }
    eng::log::Info((shownReceived_ ? "already received " : "receiving ") + std::to_string(shownDay_));

    if (eng::UIText* text = txtCurrentDay.get()) text->text = "DAY " + std::to_string(shownDay_);
    ShowDays();

    eng::GameObject* box = aniBox ? aniBox->gameObject() : nullptr;
    eng::GameObject* panel = trReceiveItem.get();
    if (shownReceived_) {
        if (panel) {
            panel->SetActive(true);
            panel->SetLocalScale(1.f);
        }
        if (box) box->SetActive(false);
    } else {
        if (box) box->SetActive(true);
        if (eng::Animator* ani = aniBox.get()) ani->Play(ANI_IDLE);
        if (panel) panel->SetActive(false);
        StartReceive();
    }
    // Runs in both cases: while the gift is pending the panel is hidden but already filled, so
    // OpenBox only has to show it.
    FillReceivedPanel();
}

// Only Init calls this, so the cells keep their look through the receipt, and the current day is
// dimmed at the next opening at the earliest.
void UIRewardWeekly::ShowDays() {
    for (int k = 1; k <= DAY_COUNT; ++k) {
        eng::UIText* text = txtDay[static_cast<size_t>(k - 1)].get();
        if (!text) continue;
        text->text = std::to_string(k);
        eng::GameObject* cell = text->gameObject()->parent();
        if (!cell) continue;
        if (eng::GameObject* marker = cell->GetChild(2)) marker->SetActive(k == shownDay_);
        if (auto* image = cell->GetComponent<eng::UIImage>()) {
            // On day 3 with the gift pending, days 1 and 2 are dimmed; once it is shown as
            // received, day 3 is dimmed too. The marker stays on day 3 in both cases.
            const bool past = k < shownDay_ || (k == shownDay_ && shownReceived_);
            image->color = past ? PAST_COLOR : eng::Color::White();
        }
    }
}

void UIRewardWeekly::FillReceivedPanel() {
    eng::GameObject* panel = trReceiveItem.get();
    if (!panel) return;
    for (size_t i = 0; i < 3; ++i) {
        if (eng::GameObject* icon = panel->GetChild(i)) icon->SetActive(false);
    }
    const ItemType item = ItemOf(shownDay_);
    const size_t shown = item == ItemType::Rotate ? 0 : item == ItemType::Regen ? 1 : 2;
    if (eng::GameObject* icon = panel->GetChild(shown)) icon->SetActive(true);
    if (eng::GameObject* holder = panel->GetChild(3)) {
        if (auto* text = holder->GetComponentInChildren<eng::UIText>(true))
            text->text = "X " + std::to_string(CountOf(shownDay_));
    }
}

void UIRewardWeekly::StartReceive() {
    // The callback holds a bare this, so the handle is kept for Init and OnDestroy to cancel.
    receive_ = eng::Sequence(this).Wait(RECEIVE_DELAY).Then([this] { Receive(); }).Start(engine());
}

void UIRewardWeekly::Receive() {
    const int day = shownDay_;
    // The stamp goes in before the items, so from here on ReceiveEnableDay counts the day as
    // taken.
    SecurityPrefs::Current().SetLong(Key(day), Now());
    int32_t before = 0;
    if (IAppFlow* app = UIViewManager::AppFlowOf(*this)) {
        User& user = app->user();
        // Read before the items are added, because the on-screen counter has to start from the old
        // amount.
        before = user.GetGameItem(ItemOf(day));
        user.AddGameItem(ItemOf(day), CountOf(day));
    }
    OpenBox(before);
    const std::string name = "b02_weeklyreward0" + std::to_string(day) + "_view";
    LogEvent::ScreenEvent(name);
    LogEvent::AttributionEvent(name);
}

void UIRewardWeekly::OpenBox(int32_t before) {
    UIReward* reward = uiReward();
    // Closing stays blocked until finish lifts it, whether the effect ran or could not be created.
    if (reward) reward->SetPreventClose(true);
    if (eng::Animator* ani = aniBox.get()) ani->Play(ANI_BOX_OPEN);
    const int day = shownDay_;
    const ItemType item = ItemOf(day);
    const int count = CountOf(day);

    // The callbacks below may run after the view has gone, so they hold this reference and check
    // it each time instead of using this.
    eng::Ref<UIRewardWeekly> self = this;
    auto finish = [self] {
        UIRewardWeekly* weekly = self.get();
        if (!weekly) return;
        if (UIReward* owner = weekly->uiReward()) owner->SetPreventClose(false);
        if (eng::GameObject* panel = weekly->trReceiveItem.get()) {
            panel->SetActive(true);
            panel->SetLocalScale(0.f);
            eng::tween::Scale(panel, 1.f, PANEL_SCALE_TIME);
        }
    };
    eng::Sequence(this)
        .Wait(BOX_OPEN_WAIT)
        .Then([self, item, count, before, finish] {
            UIRewardWeekly* weekly = self.get();
            if (!weekly) return;
            UIReward* owner = weekly->uiReward();
            GetRewardItemEffect* effect = GetRewardItemEffect::CreateInstance(weekly->engine());
            if (!effect) {
                if (owner) owner->IncreaseCount(item, before + count);
                finish();
                return;
            }
            effect->SetSource(eng::Vec3{0.f, 0.f, 0.f})
                ->SetDest(owner ? owner->GetItemObjTransform(item) : nullptr)
                ->SetItem(item, count)
                ->SetScale(ICON_SCALE);
            // The items are in the profile already: the counter only steps up with the icons.
            auto landed = std::make_shared<int>(0);
            // Passes a running total, not a step: with 5 owned before, the first landing gives 6
            // and the second 7. landed is shared so that copies of this callback keep one count.
            effect->onMovedTarget = [self, item, before, landed] {
                ++*landed;
                UIRewardWeekly* live = self.get();
                if (UIReward* view = live ? live->uiReward() : nullptr) view->IncreaseCount(item, before + *landed);
            };
            effect->onFinish = finish;
            effect->Execute();
        })
        .Start(engine());
}

void UIRewardWeekly::OnDestroy() {
    receive_.Cancel();
    if (eng::GameObject* panel = trReceiveItem.get()) eng::tween::Kill(panel);
    ViewController::OnDestroy();
}

}  // namespace tenfold
