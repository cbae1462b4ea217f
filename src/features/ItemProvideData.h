// The item boxes of one player level as they are stored: kind, position on the experience
// bar and, for a feature box, its feature. Written as JSON with the keys "items", "type",
// "pos" and "collectFeatureType", in that order.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/GameTypes.h"

namespace tenfold {

// What a box hands out: three kinds of player items and two feature boxes.
enum class ItemBoxKind { Box1 = 0, Box2 = 1, Box3 = 2, CollectFeature = 3, CollectFeature1 = 4 };

constexpr int ITEM_BOX_KIND_COUNT = 5;

struct Item {
    ItemBoxKind type = ItemBoxKind::Box1;
    // Position on the experience bar, as a fraction of the level's experience.
    float pos = 0.f;
    // The feature of a feature box; None for the other kinds.
    CollectFeatureType collectFeatureType = CollectFeatureType::None;

    bool operator==(const Item&) const = default;
};

struct ItemProvideData {
    // In creation order: the box of kind k is entry k.
    std::vector<Item> items;

    // Fewest and most boxes a set has.
    static constexpr size_t MIN_ITEMS = 4;
    static constexpr size_t MAX_ITEMS = 5;

    std::string ToJson() const;
    // The set in `text`, or nothing when it does not parse or has not the stored shape: four
    // or five boxes whose kinds are 0, 1, 2... in order, positions in [0, 1], a feature
    // 1 to 12 (or 0) on feature boxes and 0 on the others. `error` (optional) gets the reason.
    static std::optional<ItemProvideData> FromJson(const std::string& text, std::string* error = nullptr);
};

}  // namespace tenfold
