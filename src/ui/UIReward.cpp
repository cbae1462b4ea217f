/*
 * Builds the reward popup and keeps its shared parts in step: two tab views, the title, the tab
 * overlays and a row of item counters. Build wires the tree, Init fills the counters and then
 * selects openTab through the same path a tap takes. The tabs hold a reference back to this view;
 * the daily one uses it to block closing during a hand-out, to find the counter its icons fly to
 * and to raise the shown count. The counters only display numbers, while the stock itself stays in
 * the user's profile.
 */
#include "ui/UIReward.h"

#include <cmath>
#include <string>

#include "services/LogEvent.h"
#include "content/SoundManager.h"
#include "content/StringTable.h"
#include "content/StringUtil.h"
#include "data/User.h"
#include "engine/GameObject.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/Tweens.h"
#include "engine/UI.h"
#include "engine/UIWidgets.h"
#include "ui/IAppFlow.h"
#include "ui/IButtonBadge.h"
#include "ui/UIKit.h"
#include "ui/UIRewardButtonBadge.h"
#include "ui/UIRewardDaily.h"
#include "ui/UIRewardWeekly.h"
#include "ui/UIViewManager.h"
#include "ui/ViewRegistry.h"

namespace tenfold {

// --- dates -----------------------------------------------------------------------------------

int64_t UIReward::DateOf(int64_t ticks) {
    // A negative remainder is lifted into the range 0 to day - 1, so stamps below zero also round
    // down: for ticks = -1 the remainder becomes day - 1 and the result is -day, not 0.
    constexpr int64_t day = eng::LocalTime::kTicksPerDay;
    int64_t rest = ticks % day;
    if (rest < 0) rest += day;
    return ticks - rest;
}

// Counts full 24-hour spans, not midnights passed: 23:00 to 01:00 the next day gives 0. Pass both
// stamps through DateOf first to count calendar dates.
int64_t UIReward::WholeDays(int64_t from, int64_t to) { return (to - from) / eng::LocalTime::kTicksPerDay; }

// --- building --------------------------------------------------------------------------------

namespace {

// The title sits in the panel's band; the tabs, the item counts and the tab's content fill
// its well from the top.
constexpr const char* PANEL_ART = "Img/UI/Popup_Reward";
constexpr eng::Vec2 PANEL_SIZE{960.f, 1576.f};
constexpr eng::Vec2 TAB_SIZE{410.f, 124.f};
// 62 is half the tab height, so the tab's upper edge sits 28 below the well top and its centre at
// 492.
constexpr float TAB_Y = 582.f - 28.f - 62.f;  // well top 582
constexpr float HUD_Y = 330.f;
constexpr float HUD_ICON = 120.f;
constexpr eng::Vec2 CONTENT_POS{0.f, -242.f};
constexpr eng::Vec2 CONTENT_SIZE{880.f, 948.f};

}  // namespace

UIReward* UIReward::Build(eng::Scene& scene, eng::GameObject* parent) {
    // The title follows the tab shown (the daily one first); the close button does nothing
    // while a gift is handed out.
    const auto popup = UIKit::PopupView<UIReward>(
        scene, parent,
        {.objectName = OBJECT_NAME, .panelSprite = PANEL_ART, .panelSize = PANEL_SIZE, .closeButton = CLOSE_BUTTON,
         .panelPosition = {0.f, 10.f}});
    UIReward* view = popup.view;
    eng::GameObject* panel = popup.panel;
    popup.title->text = StringTable::Get(TAB_TITLES[0]);
    view->txtTitle = popup.title;

    // Tab buttons, each with its "not selected" overlay.
    for (int i = 0; i < 2; ++i) {
        // Half a tab plus 10 on either side of the centre gives x = -215 and 215, which leaves a
        // gap of 20 between the tabs.
        const float x = (i == 0 ? -1.f : 1.f) * (TAB_SIZE.x * 0.5f + 10.f);
        eng::Button* tab = UIKit::TextButton(panel, TAB_BUTTONS[i], UIKit::ButtonKind::Secondary, TAB_TITLES[i],
                                             {x, TAB_Y}, [view, i] { view->OnClickTabMenu(i); }, TAB_SIZE);
        eng::GameObject* overlay = UIKit::StretchNode(tab->gameObject(), "NotSelected");
        auto* shade = overlay->AddComponent<eng::UIImage>(UIKit::ButtonSprite(UIKit::ButtonKind::Disabled));
        shade->color = eng::Color{1.f, 1.f, 1.f, 0.75f};
        // The overlay covers the whole button, so it must let taps through or the unselected tab
        // could not be chosen.
        shade->raycastTarget = false;
        overlay->SetActive(i != 0);
        view->imgDisableTabMenu[static_cast<size_t>(i)] = overlay;
    }

    // The item count display: Regen, Rotate, Spare.
    eng::GameObject* hud = UIKit::Row(panel, HUD_NAME, {0.f, HUD_Y}, {820.f, 140.f});
    // This order must match CounterIndex, because counters_ is filled by position here and looked
    // up by item type there.
    const ItemType items[] = {ItemType::Regen, ItemType::Rotate, ItemType::Spare};
    const char* names[] = {"Regen", "Rotate", "Spare"};
    for (size_t i = 0; i < 3; ++i) {
        const float x = (static_cast<float>(i) - 1.f) * 250.f;
        eng::GameObject* icon = UIKit::ItemIcon(hud, names[i], items[i], {x, 0.f}, HUD_ICON);
        view->counters_[i] = icon;
    }

    eng::GameObject* daily = UIKit::Node(panel, "Daily", CONTENT_POS, CONTENT_SIZE);
    // Both contents start hidden; OnClickTabMenu later opens the one that is wanted.
    daily->SetActive(false);
    view->tabContents[TAB_DAILY] = UIRewardDaily::Build(daily);
    eng::GameObject* weekly = UIKit::Node(panel, "Weekly", CONTENT_POS, CONTENT_SIZE);
    weekly->SetActive(false);
    UIRewardWeekly* weeklyTab = UIRewardWeekly::Build(weekly);
    view->tabContents[TAB_WEEKLY] = weeklyTab;
    // GetDaily reads tabContents, so this works only after the daily slot has been filled above.
    view->GetDaily()->SetUIReward(view);
    view->GetDaily()->hudItemInfo = hud;
    weeklyTab->SetUIReward(view);
    weeklyTab->hudItemInfo = hud;
    return view;
}

void UIReward::Register() {
    ViewRegistry::Register(VIEW_NAME, [](eng::Scene& scene, eng::GameObject* parent) -> ViewController* {
        return Build(scene, parent);
    });
    IButtonBadge::RegisterFactory(IButtonBadge::REWARD, [](eng::GameObject& badge) -> IButtonBadge* {
        return badge.AddComponent<UIRewardButtonBadge>();
    });
}

// Sets the back references again from tabContents and looks up the counter row by name if the
// weekly tab has none. The daily tab makes that same lookup itself in Start.
void UIReward::Awake() {
    if (UIRewardDaily* daily = GetDaily()) daily->SetUIReward(this);
    if (UIRewardWeekly* weekly = GetWeeklyReward()) {
        weekly->SetUIReward(this);
        if (!weekly->hudItemInfo) weekly->hudItemInfo = gameObject()->Find(HUD_NAME);
    }
}

// --- tabs ------------------------------------------------------------------------------------

UIRewardDaily* UIReward::GetDaily() const {
    ViewController* tab = tabContents[TAB_DAILY].get();
    return tab ? dynamic_cast<UIRewardDaily*>(tab) : nullptr;
}

UIRewardWeekly* UIReward::GetWeeklyReward() const {
    ViewController* tab = tabContents[TAB_WEEKLY].get();
    return tab ? dynamic_cast<UIRewardWeekly*>(tab) : nullptr;
}

void UIReward::Init() {
    LogEvent::ScreenEvent("b02_dailyreward_view");
    UpdateHud();
    // A tab chosen with SetOpenTab must be set before this point, since openTab is read only here.
    OnClickTabMenu(openTab);
}

void UIReward::OnClickTabMenu(int idx) {
    // The daily tab sets this flag while its icons fly and clears it when they finish, so the tab
    // cannot be closed under a running hand-out.
    if (preventClose()) return;
    UIKit::Click();
    if (eng::GameObject* overlay = imgDisableTabMenu[0].get()) overlay->SetActive(idx != TAB_DAILY);
    if (eng::GameObject* overlay = imgDisableTabMenu[1].get()) overlay->SetActive(idx != TAB_WEEKLY);
    const int shown = idx == TAB_DAILY ? TAB_DAILY : TAB_WEEKLY;
    ViewController* open = tabContents[static_cast<size_t>(shown)].get();
    // With two tabs, 1 - shown is the other one: showing 1 closes 0.
    ViewController* close = tabContents[static_cast<size_t>(1 - shown)].get();
    if (open) open->Open();
    if (close) close->Close();
    if (eng::UIText* title = txtTitle.get()) title->text = StringTable::Get(TAB_TITLES[shown]);
}

bool UIReward::IsWeeklyReceiveEnable() {
    UIRewardWeekly* weekly = GetWeeklyReward();
    return weekly && weekly->IsReceiveEnable();
}

void UIReward::InitDaily() {
    // Works while the daily tab is hidden, so the stored gift flags can be renewed without opening
    // the view.
    if (UIRewardDaily* daily = GetDaily()) daily->UpdateStatus();
}

// --- item count display ------------------------------------------------------------------

size_t UIReward::CounterIndex(ItemType itemType) {
    switch (itemType) {
        case ItemType::Regen: return 0;
        case ItemType::Rotate: return 1;
        default: return 2;
    }
}

eng::GameObject* UIReward::GetItemObjTransform(ItemType itemType) const {
    return counters_[CounterIndex(itemType)].get();
}

namespace {
// Accepts a null counter and returns null if the "Count" child or its text is absent, so callers
// need just one check.
eng::UIText* CountText(eng::GameObject* counter) {
    eng::GameObject* text = counter ? counter->Find("Count") : nullptr;
    return text ? text->GetComponent<eng::UIText>() : nullptr;
}
}  // namespace

void UIReward::UpdateHud() {
    IAppFlow* app = UIViewManager::AppFlowOf(*this);
    if (!app) return;
    const User& user = app->user();
    const ItemType items[] = {ItemType::Regen, ItemType::Rotate, ItemType::Spare};
    for (ItemType item : items) {
        if (eng::UIText* text = CountText(GetItemObjTransform(item)))
            text->text = StringUtil::SplitThousandNumber(user.GetGameItem(item));
    }
}

// `count` is the new total, not the amount added: the daily tab adds one item to the profile first
// and then passes the resulting stock.
void UIReward::IncreaseCount(ItemType itemType, int32_t count) {
    eng::UIText* text = CountText(GetItemObjTransform(itemType));
    if (!text) return;
    text->text = StringUtil::SplitThousandNumber(count);
    eng::GameObject* object = text->gameObject();
    // Icons can land faster than the pop ends. Stopping the old tween and resetting the scale
    // makes each pop start from 1 instead of from a half-grown size.
    eng::tween::Kill(object);
    object->SetLocalScale(1.f);
    // The callback runs later, when the counter may already be gone, so it holds a Ref and checks
    // it rather than keeping the raw pointer.
    eng::Ref<eng::GameObject> target = object;
    eng::tween::Scale(object, COUNT_POP_SCALE, COUNT_POP_TIME)->OnComplete([target] {
        if (eng::GameObject* o = target.get()) eng::tween::Scale(o, 1.f, COUNT_POP_TIME);
    });
    if (SoundManager* sound = SoundManager::instance()) sound->IncreaseCount();
}

int32_t UIReward::ShownCount(ItemType itemType) const {
    eng::UIText* text = CountText(GetItemObjTransform(itemType));
    if (!text || text->text.empty()) return -1;
    // Keeps the digits alone, so grouped text such as "1,234" reads as 1234; text without a digit
    // gives -1.
    std::string digits;
    for (char c : text->text) {
        if (c >= '0' && c <= '9') digits += c;
    }
    return digits.empty() ? -1 : std::stoi(digits);
}

}  // namespace tenfold
