#include "features/GameItemProvide.h"

#include <utility>

#include "app/AppRemoteConfig.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "features/UserCollect.h"

namespace tenfold {

std::string GameItemProvide::ProvidedKey(ItemType kind) {
    return KEY_PROVIDED + std::to_string(static_cast<int>(kind));
}

GameItemProvide::GameItemProvide(UserCollect& collect, eng::PreferenceStore& store)
    : userCollect(collect), store_(store) {
    for (int k = 0; k < ITEM_BOX_KIND_COUNT; ++k) {
        provided[static_cast<size_t>(k)] = store_.GetInt(ProvidedKey(static_cast<ItemType>(k)), 0) == 1 ? 1 : 0;
    }
}

bool GameItemProvide::IsProvided(ItemType kind) const {
    const int k = static_cast<int>(kind);
    return k >= 0 && k < ITEM_BOX_KIND_COUNT && provided[static_cast<size_t>(k)] == 1;
}

const std::vector<Item>& GameItemProvide::Get(int userLevel) {
    const int storedLevel = store_.GetInt(KEY_LEVEL, 1);
    const std::string json = store_.GetString(KEY_JSON, "");
    if (userLevel != storedLevel || json.empty()) {
        Create(userLevel);
        return createdData.items;
    }
    std::string error;
    if (auto data = ItemProvideData::FromJson(json, &error)) {
        createdData = std::move(*data);
    } else {
        eng::log::Warning("Item boxes: the stored set is not valid (" + error + "); making a new set for level " +
                          std::to_string(userLevel));
        Create(userLevel);
    }
    return createdData.items;
}

const ItemProvideData& GameItemProvide::Create(int userLevel) {
    store_.SetInt(KEY_LEVEL, userLevel);
    for (int k = 0; k < ITEM_BOX_KIND_COUNT; ++k) {
        provided[static_cast<size_t>(k)] = 0;
        store_.SetInt(ProvidedKey(static_cast<ItemType>(k)), 0);
    }

    const bool bonus = bonusColBlock ? bonusColBlock() : AppRemoteConfig::instance().bonusColBlock();
    const int n = bonus ? 5 : 4;
    const float r = Range(FIRST_POS_MIN, FIRST_POS_MAX);
    const int a = RangeInt(0, 2);
    // With a = 1 the last box lands at 1 - END_MARGIN; with a = 0 one step before it.
    const float step = (1.f - r - END_MARGIN) / static_cast<float>(n - a);

    ItemProvideData data;
    data.items.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        Item& item = data.items[static_cast<size_t>(i)];
        item.type = static_cast<ItemType>(i);
        item.pos = r + static_cast<float>(i) * step;
    }

    // Feature boxes. A draw of None becomes Feature1 on each box's first draw; the second
    // box draws again while it matches the first. When that cannot end (at the owned-feature
    // level with exactly one feature owned, every draw is that feature) the second box keeps
    // the same feature: the box still gives the player something.
    constexpr size_t first = static_cast<size_t>(ItemType::CollectFeature);
    constexpr size_t second = static_cast<size_t>(ItemType::CollectFeature1);
    auto firstDraw = [this, userLevel] {
        const CollectFeatureType f = DrawFeature(userLevel);
        return f == CollectFeatureType::None ? CollectFeatureType::Feature1 : f;
    };
    if (data.items.size() > first) data.items[first].collectFeatureType = firstDraw();
    if (data.items.size() > second) {
        const CollectFeatureType other = data.items[first].collectFeatureType;
        CollectFeatureType f = firstDraw();
        const bool canDiffer = userLevel < OWNED_FEATURE_LEVEL || userCollect.hasCount() != 1;
        while (canDiffer && f == other) f = DrawFeature(userLevel);
        data.items[second].collectFeatureType = f;
    }

    if (userCollect.hasCount() > 0) {
        const int d = RangeInt(1, n);
        std::swap(data.items[static_cast<size_t>(d)].pos, data.items[static_cast<size_t>(n - 1)].pos);
    }

    store_.SetString(KEY_JSON, data.ToJson());
    createdData = std::move(data);
    return createdData;
}

CollectFeatureType GameItemProvide::DrawFeature(int userLevel) {
    if (userLevel >= OWNED_FEATURE_LEVEL) return userCollect.RandomCollectFeature();
    return static_cast<CollectFeatureType>(
        RangeInt(static_cast<int>(CollectFeatureType::Feature1), static_cast<int>(CollectFeatureType::Feature5) + 1));
}

void GameItemProvide::UpdateProgressValue(float progress) {
    for (const Item& item : createdData.items) {
        if (progress < item.pos || IsProvided(item.type)) continue;
        // The flag is set before the event, so a handler that moves the bar again cannot
        // hand the same box out twice.
        provided[static_cast<size_t>(item.type)] = 1;
        store_.SetInt(ProvidedKey(item.type), 1);
        if (item.type == ItemType::CollectFeature || item.type == ItemType::CollectFeature1) {
            onProvideCollectFeature.Raise(item.collectFeatureType);
        } else {
            onProvideItem.Raise(item.type);
        }
    }
}

float GameItemProvide::Range(float min, float max) const {
    return random.range ? random.range(min, max) : eng::Random::Range(min, max);
}

int GameItemProvide::RangeInt(int min, int max) const {
    return random.rangeInt ? random.rangeInt(min, max) : eng::Random::Range(min, max);
}

}  // namespace tenfold
