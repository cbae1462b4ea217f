/*
 * Holds one player level's set of item boxes, mirrors it in the preference store and raises an
 * event for each box the bar passes. Get takes up the stored set or has Create lay out a new one,
 * which Keep stores; until one of these has run, UpdateProgressValue has no boxes to hand out. The
 * handed-out flags are read from the store once, in the constructor, and later changes here go to
 * both the array and the store.
 */
#include "features/GameItemProvide.h"

#include <utility>

#include "services/AppRemoteConfig.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "features/ItemBoxRules.h"
#include "data/UserCollect.h"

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
    // A missing level reads as 1, so the level test alone cannot tell a first game at level 1 from
    // a stored set.
    if (userLevel != storedLevel || json.empty()) {
        Create(userLevel);
        return createdData.items;
    }
    std::string error;
    if (auto data = ItemProvideData::FromJson(json, &error)) {
        // The `provided` flags are left alone here, so boxes already handed out at this level stay
        // handed out.
        createdData = std::move(*data);
        setLevel_ = userLevel;
        ++setVersion_;
    } else {
        eng::log::Warning("Item boxes: the stored set is not valid (" + error + "); making a new set for level " +
                          std::to_string(userLevel));
        Create(userLevel);
    }
    return createdData.items;
}

bool GameItemProvide::BonusColBlock() const {
    return bonusColBlock ? bonusColBlock() : AppRemoteConfig::instance().bonusColBlock();
}

void GameItemProvide::Keep(int userLevel, const ItemProvideData& data) {
    store_.SetInt(KEY_LEVEL, userLevel);
    // Clears all five flags even for a set of four boxes, so no flag of an earlier set remains.
    for (int k = 0; k < ITEM_BOX_KIND_COUNT; ++k) {
        provided[static_cast<size_t>(k)] = 0;
        store_.SetInt(ProvidedKey(static_cast<ItemType>(k)), 0);
    }
    store_.SetString(KEY_JSON, data.ToJson());
    createdData = data;
    setLevel_ = userLevel;
    ++setVersion_;
}

void GameItemProvide::MarkProvided(ItemType kind) {
    const int k = static_cast<int>(kind);
    if (k < 0 || k >= ITEM_BOX_KIND_COUNT) return;
    provided[static_cast<size_t>(k)] = 1;
    store_.SetInt(ProvidedKey(kind), 1);
}

const ItemProvideData& GameItemProvide::Create(int userLevel) {
    // Passes itself as the source of draws, so LayOut calls back into Range, RangeInt and
    // DrawFeature below.
    Keep(userLevel, ItemBoxRules::LayOut(userLevel, BonusColBlock(), userCollect.hasCount(), *this));
    return createdData;
}

CollectFeatureType GameItemProvide::DrawFeature(int userLevel) {
    if (userLevel >= OWNED_FEATURE_LEVEL) return userCollect.RandomCollectFeature();
    return ItemBoxRules::EarlyFeature(*this);
}

void GameItemProvide::UpdateProgressValue(float progress) {
    // HandOut has already set the flag in `provided`; storing it before raising the event means a
    // handler finds both up to date. With boxes at 0.2, 0.4 and 0.7, a progress of 0.5 hands out
    // the first two.
    ItemBoxRules::HandOut(createdData, provided, progress, [this](const Item& item) {
        store_.SetInt(ProvidedKey(item.type), 1);
        if (item.type == ItemType::CollectFeature || item.type == ItemType::CollectFeature1) {
            onProvideCollectFeature.Raise(item.type, item.collectFeatureType);
        } else {
            onProvideItem.Raise(item.type);
        }
    });
}

float GameItemProvide::Range(float min, float max) const {
    // Each hook is tested on its own, so either can be replaced while the other still uses
    // eng::Random.
    return random.range ? random.range(min, max) : eng::Random::Range(min, max);
}

int GameItemProvide::RangeInt(int min, int max) const {
    return random.rangeInt ? random.rangeInt(min, max) : eng::Random::Range(min, max);
}

}  // namespace tenfold
