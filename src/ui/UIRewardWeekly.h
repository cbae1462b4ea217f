// The weekly tab of the reward view: one gift per day of play in a seven-day cycle, handed
// out by itself half a second after the tab opens. "reward.w.d{0}" (encrypted) holds the
// moment day {0} (1..7) was received, 0 or missing while it is not. The cycle moves on at
// most one day per calendar day; skipped days neither advance nor reset it; after day 7 it
// waits for a later calendar day and starts again at day 1.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/GameTypes.h"
#include "engine/Object.h"
#include "engine/Scheduler.h"
#include "ui/ViewController.h"

namespace eng {
class Animator;
class GameObject;
class UIText;
}  // namespace eng

namespace tenfold {

class UIReward;

class UIRewardWeekly : public ViewController {
public:
    static constexpr int DAY_COUNT = 7;
    static constexpr const char* ANI_IDLE = "Idle";
    static constexpr const char* ANI_BOX_OPEN = "Box_Open";
    static constexpr float RECEIVE_DELAY = 0.5f;
    static constexpr float BOX_OPEN_WAIT = 0.3f;
    static constexpr float ICON_SCALE = 0.25f;
    static constexpr float PANEL_SCALE_TIME = 0.3f;
    static constexpr eng::Color PAST_COLOR{0.4f, 0.4f, 0.4f, 1.f};

    // "reward.w.d{0}" for day 1..7.
    static std::string Key(int day);
    // The gift of a day: Rotate on days 1, 4, 7, Regen on 2 and 5, Spare on 3 and 6.
    static ItemType ItemOf(int day);
    static int32_t CountOf(int day);

    eng::Ref<eng::Animator> aniBox;
    // Day texts; each one's parent is its day cell (image = the cell colour, third child =
    // the current-day marker).
    std::array<eng::Ref<eng::UIText>, DAY_COUNT> txtDay;
    std::array<eng::Ref<eng::GameObject>, 2> spPanel;
    eng::Ref<eng::UIText> txtCurrentDay;
    // Children 0..2: the Rotate, Regen and Spare icons; child 3 holds the count text.
    eng::Ref<eng::GameObject> trReceiveItem;
    eng::Ref<eng::GameObject> hudItemInfo;

    // Builds the tab's content on `tab` (an inactive node under the reward panel) and adds
    // the tab's view to it.
    static UIRewardWeekly* Build(eng::GameObject* tab);

    UIReward* uiReward() const { return uiReward_.get(); }
    void SetUIReward(UIReward* reward);

    // The first day 1..7 not received yet; -1 when all seven are.
    int ReceiveEnableDay() const;
    // Whether the lobby should open the tab by itself: day 1 is next, or the latest receipt
    // is at least 24 hours old (after day 7: a later calendar date).
    bool IsReceiveEnable() const;

    // What the latest opening showed.
    int shownDay() const { return shownDay_; }
    bool shownReceived() const { return shownReceived_; }
    bool receiving() const { return receive_.IsRunning(); }

protected:
    void Init() override;
    void OnDestroy() override;

private:
    int64_t Stamp(int day) const;
    int64_t Now() const;
    void ShowDays();
    void FillReceivedPanel();
    void StartReceive();
    void Receive();
    void OpenBox(int32_t before);

    eng::Ref<UIReward> uiReward_;
    int shownDay_ = 1;
    bool shownReceived_ = false;
    eng::TimerHandle receive_;
};

}  // namespace tenfold
