// Item icons that pop up at a source point and fly to an item button or counter, 0.15 s
// apart. Each icon that arrives lets the caller add one item (onMovedTarget); after the last
// one has landed onFinish runs and the effect object destroys itself.
#pragma once

#include <functional>

#include "core/GameTypes.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace eng {
class Engine;
class GameObject;
}  // namespace eng

namespace tenfold {

class GetRewardItemEffect : public eng::Component {
public:
    static constexpr const char* TEMPLATE = "Prefab/GetRewardItemEffect";
    static constexpr float ICON_INTERVAL = 0.15f;
    static constexpr float POP_TIME = 0.4f;
    static constexpr float FLY_START = 0.4f;
    static constexpr float SHRINK_START = 0.9f;
    static constexpr float SHRINK_TIME = 0.3f;
    static constexpr float ARRIVE_DISTANCE = 0.14f;

    std::function<void()> onStartTarget;
    std::function<void()> onMoveTarget;
    std::function<void()> onMovedTarget;
    std::function<void()> onFinish;

    eng::Ref<eng::GameObject> srcTr;
    eng::Vec3 srcPos;
    eng::Ref<eng::GameObject> restTr;
    ItemType itemType = ItemType::Rotate;
    int count = 1;
    float scale = 0.f;  // 0 keeps the icon's own scale
    float delayBeforeMove = 0.f;
    float speed = 1.f;

    // Builds the effect object at the world origin and returns its component (null when the
    // template is missing).
    static GetRewardItemEffect* CreateInstance(eng::Engine& engine);
    static GetRewardItemEffect* CreateInstance();

    GetRewardItemEffect* SetSource(eng::GameObject* source);
    GetRewardItemEffect* SetSource(eng::Vec3 position);
    GetRewardItemEffect* SetDest(eng::GameObject* dest);
    GetRewardItemEffect* SetItem(ItemType type, int iconCount);
    GetRewardItemEffect* SetSpeed(float seconds);
    GetRewardItemEffect* SetScale(float iconScale);
    GetRewardItemEffect* SetDelayBeforeMove(float seconds);

    // Starts the icons.
    void Execute();

    int landedCount() const { return landed_; }

private:
    void SpawnIcon();
    void Landed();
    eng::Vec3 DestPosition() const;

    int landed_ = 0;
    bool finished_ = false;
};

}  // namespace tenfold
