// The reward view: two tabs, each a view of its own — the daily gifts (three items, one
// rewarded ad each, once per calendar day) and the weekly gift (one gift per day of play in a
// seven-day cycle, handed out as soon as the tab opens). A row of item counts at the top of
// the panel shows the player's stock and is where the flying item icons land.
//
// The lobby opens it on the daily tab from its reward button, and on the weekly tab by itself
// when a weekly gift is due (through IRewardView).
#pragma once

#include <array>
#include <cstdint>

#include "core/GameTypes.h"
#include "engine/Object.h"
#include "ui/IRewardView.h"
#include "ui/ViewController.h"

namespace eng {
class GameObject;
class Scene;
class UIText;
}  // namespace eng

namespace tenfold {

class UIRewardDaily;
class UIRewardWeekly;

class UIReward : public ViewController, public IRewardView {
public:
    static constexpr const char* VIEW_NAME = "reward";
    static constexpr const char* OBJECT_NAME = "Reward";
    static constexpr const char* CLOSE_BUTTON = "reward.close";
    static constexpr const char* TAB_BUTTONS[2] = {"reward.tab.daily", "reward.tab.weekly"};
    static constexpr const char* TAB_TITLES[2] = {"reward_tabmenu_1", "reward_tabmenu_2"};
    // Object names of the item count display and its three counters (Regen, Rotate, Spare).
    static constexpr const char* HUD_NAME = "HudItemInfo";
    static constexpr float COUNT_POP_SCALE = 1.4f;
    static constexpr float COUNT_POP_TIME = 0.1f;

    // The two tab views: index 0 daily, index 1 weekly.
    std::array<eng::Ref<ViewController>, 2> tabContents;
    // Overlays that mark a tab button as not selected.
    std::array<eng::Ref<eng::GameObject>, 2> imgDisableTabMenu;
    eng::Ref<eng::UIText> txtTitle;
    int openTab = TAB_DAILY;

    static UIReward* Build(eng::Scene& scene, eng::GameObject* parent);
    // Registers the view and the reward button's badge rule.
    static void Register();

    // Tab buttons: 0 daily, anything else weekly. Ignored while a gift is being handed out.
    void OnClickTabMenu(int idx);
    UIRewardDaily* GetDaily() const;
    UIRewardWeekly* GetWeeklyReward() const;

    // IRewardView
    void SetOpenTab(int idx) override { openTab = idx; }
    bool IsWeeklyReceiveEnable() override;
    void InitDaily() override;

    // --- the item count display ---------------------------------------------------------
    // The counter the flying icons of an item aim at (Regen 0, Rotate 1, anything else Spare).
    eng::GameObject* GetItemObjTransform(ItemType itemType) const;
    // Shows the profile's three counts.
    void UpdateHud();
    // Shows `count` on the item's counter with a pop and the count sound.
    void IncreaseCount(ItemType itemType, int32_t count);
    // The count shown for an item now (empty text reads as -1).
    int32_t ShownCount(ItemType itemType) const;

    // --- dates ----------------------------------------------------------------------------
    // The stamp with its time of day set to 00:00 (ticks of 100 ns since 0001-01-01).
    static int64_t DateOf(int64_t ticks);
    // Whole days from `from` to `to`, truncated toward zero.
    static int64_t WholeDays(int64_t from, int64_t to);

protected:
    void Awake() override;
    void Init() override;

private:
    static size_t CounterIndex(ItemType itemType);

    std::array<eng::Ref<eng::GameObject>, 3> counters_;  // Regen, Rotate, Spare
};

}  // namespace tenfold
