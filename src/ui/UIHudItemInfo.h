// The player's three item counts (Regen, Rotate, Spare) as the reward screens and the store
// show them: set at once, popped when one item arrives, or counted up after a grant.
#pragma once

#include <array>

#include "core/GameTypes.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Tween.h"

namespace eng {
class GameObject;
class UIText;
}  // namespace eng

namespace tenfold {

class User;

class UIHudItemInfo : public eng::Component {
public:
    static constexpr float COUNT_PER_SECOND = 120.f;
    static constexpr float COUNT_MIN_TIME = 0.5f;
    static constexpr float COUNT_SCALE = 1.4f;
    static constexpr float COUNT_BACK_TIME = 0.2f;
    // The count sound plays on every this many steps of a count-up.
    static constexpr int COUNT_SOUND_EVERY = 4;

    eng::Ref<eng::UIText> txtRegen, txtRotate, txtSpare;
    // Where flying items aim, in the order Regen, Rotate, Spare.
    std::array<eng::Ref<eng::GameObject>, 3> trItems;
    User* user = nullptr;

    // A row of the three item icons with their counts, centred at `position` in `parent`.
    static UIHudItemInfo* Build(eng::GameObject* parent, eng::Vec2 position, float iconSize = 130.f);

    void UpdateHud();
    eng::GameObject* GetItemObjTransform(ItemType itemType) const;
    void IncreaseCount(ItemType itemType, int count);
    void IncreaseRegenCount(int count);
    void IncreaseRotateCount(int count);
    void IncreaseSpareCount(int count);
    // Counts the item's text from `from` to `to`; returns how long it runs.
    float Counter(ItemType itemType, int from, int to);
    // How long a count-up from `from` to `to` runs.
    static float CounterDuration(int from, int to);

protected:
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    eng::UIText* TextOf(ItemType itemType) const;
    void ShowCount(eng::UIText* text, int count);
    User* profile();
};

}  // namespace tenfold
