// Kinds shared by every game layer: the player's items and the collectable special features.
#pragma once

#include <string_view>

namespace tenfold {

// Player item kinds.
enum class ItemType { Regen = 0, Rotate = 1, Spare = 2 };

// Special features, shown to the player as collectable animals. Feature10 to Feature12 go
// off as soon as they are attached to a block; the others wait for the block's line to clear.
enum class CollectFeatureType {
    None = 0,
    Feature1 = 1,
    Feature2,
    Feature3,
    Feature4,
    Feature5,
    Feature6,
    Feature7,
    Feature8,
    Feature9,
    Feature10,
    Feature11,
    Feature12,
};

constexpr int COLLECT_FEATURE_COUNT = 12;

// The enumerator's name, as the log lines print it ("None", "Feature1", ...).
constexpr std::string_view ToString(CollectFeatureType type) {
    constexpr std::string_view names[] = {"None",     "Feature1", "Feature2",  "Feature3", "Feature4",
                                          "Feature5", "Feature6", "Feature7",  "Feature8", "Feature9",
                                          "Feature10", "Feature11", "Feature12"};
    const int i = static_cast<int>(type);
    return i >= 0 && i <= COLLECT_FEATURE_COUNT ? names[i] : std::string_view("Unknown");
}

constexpr std::string_view ToString(ItemType type) {
    switch (type) {
        case ItemType::Regen: return "Regen";
        case ItemType::Rotate: return "Rotate";
        case ItemType::Spare: return "Spare";
    }
    return "Unknown";
}

// Features that act the moment they are attached.
constexpr bool IsInstantFeature(CollectFeatureType type) {
    return type == CollectFeatureType::Feature10 || type == CollectFeatureType::Feature11 ||
           type == CollectFeatureType::Feature12;
}

}  // namespace tenfold
