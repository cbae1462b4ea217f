// The item boxes on the in-game experience bar. Each player level gets one set: three boxes
// of player items and one or two feature boxes at positions along the bar. The set and what
// has been handed out are stored, so a new game at the same level carries on where the last
// one stopped; every box the filling bar passes is handed out once.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/GameTypes.h"
#include "engine/Event.h"
#include "engine/PreferenceStore.h"
#include "features/ItemBoxRules.h"
#include "features/ItemProvideData.h"

namespace tenfold {

class UserCollect;

class GameItemProvide {
public:
    using ItemType = ItemBoxKind;

    static constexpr const char* KEY_LEVEL = "1.game.itemprovide.lv";
    static constexpr const char* KEY_JSON = "1.game.itemprovide.json";
    // Followed by the box kind number 0 to 4.
    static constexpr const char* KEY_PROVIDED = "1.game.itemprovide.provided";
    static std::string ProvidedKey(ItemType kind);

    // From this player level on, feature boxes hold features the player owns.
    static constexpr int OWNED_FEATURE_LEVEL = ItemBoxRules::OWNED_FEATURE_LEVEL;
    // The first box lies in [FIRST_POS_MIN, FIRST_POS_MAX]; the bar's last END_MARGIN stays
    // free of boxes.
    static constexpr float FIRST_POS_MIN = ItemBoxRules::FIRST_POS_MIN;
    static constexpr float FIRST_POS_MAX = ItemBoxRules::FIRST_POS_MAX;
    static constexpr float END_MARGIN = ItemBoxRules::END_MARGIN;

    // The random draws of a new set; both default to eng::Random.
    struct RandomSource {
        std::function<float(float min, float max)> range;  // uniform in [min, max]
        std::function<int(int min, int max)> rangeInt;     // uniform in [min, max)
    };

    GameItemProvide(UserCollect& userCollect, eng::PreferenceStore& store);
    GameItemProvide(const GameItemProvide&) = delete;
    GameItemProvide& operator=(const GameItemProvide&) = delete;

    UserCollect& userCollect;
    // Per box kind: 1 once handed out at this level.
    std::array<int, ITEM_BOX_KIND_COUNT> provided{};
    ItemProvideData createdData;
    // A Box1, Box2 or Box3 box was passed.
    eng::Event<ItemType> onProvideItem;
    // A feature box (CollectFeature or CollectFeature1) was passed, with its feature (which
    // may be None: nothing to place).
    eng::Event<ItemType, CollectFeatureType> onProvideCollectFeature;

    // Whether a set gets the second feature box (five boxes instead of four). Empty: the
    // remote configuration's "bonus_col_block" switch.
    std::function<bool()> bonusColBlock;
    RandomSource random;

    // The boxes of `userLevel`: the stored set when it belongs to this level, otherwise a
    // new one. A stored set that cannot be read is replaced by a new one (and logged).
    const std::vector<Item>& Get(int userLevel);
    // Hands out, in box order, every box at or below `progress` not handed out yet.
    void UpdateProgressValue(float progress);
    bool IsProvided(ItemType kind) const;

    // Keeps and stores `data` as the set of `userLevel` (laid out by a game's rules), with no
    // box handed out yet.
    void Keep(int userLevel, const ItemProvideData& data);
    // Marks a box of the kept set handed out (stored).
    void MarkProvided(ItemType kind);
    // Counts the sets kept (made, taken up from the store or kept from a game's rules).
    int setVersion() const { return setVersion_; }
    // The level the kept set belongs to (0: none kept yet).
    int setLevel() const { return setLevel_; }
    // Whether a new set gets the second feature box.
    bool BonusColBlock() const;

    // Makes, stores and keeps a new set for `userLevel`, clearing every handed-out flag.
    const ItemProvideData& Create(int userLevel);

    // The draws of a new set (ItemBoxRules::LayOut): `random`, else eng::Random.
    CollectFeatureType DrawFeature(int userLevel);
    float Range(float min, float max) const;
    int RangeInt(int min, int max) const;

private:

    eng::PreferenceStore& store_;
    int setVersion_ = 0;
    int setLevel_ = 0;
};

}  // namespace tenfold
