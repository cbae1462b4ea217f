// The store: three packs, one per item (Rotate, Regen, Spare), each giving
// STORE_ITEM_COUNT[0] items for a watched rewarded ad. The icon of each pack shows the
// player's count and counts up after every grant. Opened from the lobby, the item buttons
// of the game screen and the game-over view.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "services/ads/AdPlacement.h"
#include "core/GameTypes.h"
#include "engine/Object.h"
#include "engine/Tween.h"
#include "ui/ViewController.h"

namespace eng {
class GameObject;
class Scene;
class UIText;
}  // namespace eng

namespace tenfold {

class User;

class UIStore : public ViewController {
public:
    static constexpr const char* VIEW_NAME = "store";
    static constexpr const char* OBJECT_NAME = "Store";
    static constexpr const char* CLOSE_BUTTON = "store.close";
    static constexpr float GRANT_DELAY = 0.3f;
    // Count-up of a grant: at least this long, at this many items per second.
    static constexpr float COUNT_MIN_TIME = 0.5f;
    static constexpr float COUNT_PER_SECOND = 120.f;

    struct Pack {
        int idx;                  // OnClickBtn index
        ItemType item;
        const char* button;       // object name
        const char* nameId;       // string id of the item's name
        const char* descId;       // string id of its line of description
        const char* clickEvent;   // custom event of the tap
    };
    static constexpr std::array<Pack, 3> PACKS{{
        {1, ItemType::Rotate, "store.rotate", "store_block_rotate", "store_desc_rotate", "b01_store_rotation_ad_click"},
        {5, ItemType::Regen, "store.regen", "store_block_change", "store_desc_change", "b01_store_refresh_ad_click"},
        {9, ItemType::Spare, "store.spare", "store_block_spare", "store_desc_spare", "b01_store_locker_ad_click"},
    }};

    // Shows a rewarded ad and runs `onRewarded` when the reward is earned (never when the
    // ad is closed early or none is ready).
    using RewardedAdRunner = std::function<void(std::function<void()> onRewarded, AdPlacement placement)>;
    // The runner every store uses; until one is set no ad can be shown and taps grant nothing.
    static void SetRewardedAdRunner(RewardedAdRunner runner);
    static const RewardedAdRunner& rewardedAdRunner();

    eng::Ref<eng::UIText> txtRotateLabel;
    eng::Ref<eng::UIText> txtRegenLabel;
    eng::Ref<eng::UIText> txtSpareLabel;
    // The count texts on the three pack icons, in PACKS order.
    std::array<eng::Ref<eng::UIText>, 3> txtItemCount;
    User* user = nullptr;

    static UIStore* Build(eng::Scene& scene, eng::GameObject* parent);
    static void Register();

    void OnClickBtn(int idx);
    // Grants `itemCount` items of `itemType` and counts the pack's display up. The tap
    // position and action count of the shared grant signature are not used here.
    void HandleAddItem(ItemType itemType, int32_t itemCount, eng::Vec3 position = {}, int actionCount = 0);
    // Runs `action` after `delay` seconds of game time.
    void HandlAddItemWithDelay(float delay, std::function<void()> action);

    // The count text shown for an item now.
    int32_t DisplayedCount(ItemType itemType) const;

protected:
    void Init() override;
    void Start() override;
    void OnDestroy() override;

private:
    static int PackIndex(ItemType item);
    void ShowCounts();

    std::array<eng::TweenPtr, 3> counters_;
    std::array<int32_t, 3> shown_{};
};

}  // namespace tenfold
