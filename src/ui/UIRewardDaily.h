// The daily tab of the reward view: three gifts (Regen, Rotate, Spare), each earned by
// watching one rewarded ad and each available once per calendar day. The state lives in the
// encrypted preferences: "reward.d.{0}" = 1 once gift {0} was received, "reward.d.time" the
// moment of the latest receipt. A refresh that finds the latest receipt on an earlier (or a
// later) calendar date than today makes all three available again.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/GameTypes.h"
#include "engine/Object.h"
#include "ui/ViewController.h"

namespace eng {
class CanvasGroup;
class GameObject;
class UIText;
}  // namespace eng

namespace tenfold {

class UIReward;
class User;

class UIRewardDaily : public ViewController {
public:
    static constexpr const char* KEY_TIME = "reward.d.time";
    static constexpr int GIFT_COUNT = 3;
    static constexpr float DIMMED_ALPHA = 0.2f;
    static constexpr float ICON_SCALE = 0.35f;
    static constexpr float DELAY_BEFORE_MOVE = 0.2f;
    // Button object names, in gift order (Regen, Rotate, Spare).
    static constexpr const char* BUTTONS[GIFT_COUNT] = {"reward.daily.regen", "reward.daily.rotate",
                                                        "reward.daily.spare"};
    static constexpr const char* CLICK_EVENTS[GIFT_COUNT] = {
        "b02_dailyreward01_ad_click", "b02_dailyreward02_ad_click", "b02_dailyreward03_ad_click"};

    // "reward.d.{0}".
    static std::string Key(int idx);
    // The item of gift `idx`: 0 Regen, 1 Rotate, anything else Spare.
    static ItemType ItemOf(int idx);
    // Whether all gifts should become available again: the latest receipt lies on another
    // calendar date (year, month and day) than now.
    static bool IsNewPeriod(int64_t receivedTicks, int64_t nowTicks);

    eng::Ref<eng::GameObject> hudItemInfo;
    User* user = nullptr;
    std::array<eng::Ref<eng::CanvasGroup>, GIFT_COUNT> cgBtn;
    std::array<eng::Ref<eng::GameObject>, GIFT_COUNT> itemIcon;

    // Builds the tab's content on `tab` (an inactive node under the reward panel) and adds
    // the tab's view to it.
    static UIRewardDaily* Build(eng::GameObject* tab);

    UIReward* uiReward() const { return uiReward_.get(); }
    void SetUIReward(UIReward* reward);

    // The daily refresh; the lobby runs it while the tab is hidden too.
    void UpdateStatus();
    // The three gift buttons.
    void OnClickReward(int idx);
    // Whether gift `idx` was received in the current period.
    bool IsReceived(int idx) const;

protected:
    void Init() override { UpdateStatus(); }
    void Start() override;
    void OnDestroy() override;

private:
    void Grant(int idx);

    eng::Ref<UIReward> uiReward_;
    std::array<eng::Ref<eng::UIText>, GIFT_COUNT> labels_;
    // Items of running hand-outs that have not landed yet, by gift index; given at once if
    // the view goes away before the icons arrive, so an earned gift is never lost.
    std::array<int, GIFT_COUNT> pending_{};
};

}  // namespace tenfold
