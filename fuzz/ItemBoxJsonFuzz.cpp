// The stored item-box set: any stored text is either read as a set of the stored shape
// (which writes back to the same set) or replaced by a new set for the level; handing out
// boxes over it never fails.
#include "FuzzSupport.h"
#include "engine/PreferenceStore.h"
#include "features/GameItemProvide.h"
#include "features/ItemProvideData.h"
#include "data/UserCollect.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tenfold;
    fuzz::QuietOnce();
    const std::string text = fuzz::Text(data, size);

    if (const auto parsed = ItemProvideData::FromJson(text)) {
        fuzz::Require(parsed->items.size() >= ItemProvideData::MIN_ITEMS &&
                      parsed->items.size() <= ItemProvideData::MAX_ITEMS);
        const auto again = ItemProvideData::FromJson(parsed->ToJson());
        fuzz::Require(again.has_value() && again->items == parsed->items);
    }

    eng::MemoryPreferenceStore store;
    store.SetInt(GameItemProvide::KEY_LEVEL, 3);
    store.SetString(GameItemProvide::KEY_JSON, text);
    UserCollect collect(store, [] { return 0; });
    GameItemProvide provide(collect, store);
    int seed = static_cast<int>(size);
    provide.random.range = [&seed](float min, float max) { return min + (max - min) * static_cast<float>(++seed % 7) / 6.f; };
    provide.random.rangeInt = [&seed](int min, int max) { return max > min ? min + (++seed % (max - min)) : min; };
    const auto& items = provide.Get(3);
    fuzz::Require(items.size() >= ItemProvideData::MIN_ITEMS && items.size() <= ItemProvideData::MAX_ITEMS);
    int handedOut = 0;
    provide.onProvideItem.Subscribe([&](GameItemProvide::ItemType) { ++handedOut; });
    provide.onProvideCollectFeature.Subscribe([&](GameItemProvide::ItemType, CollectFeatureType) { ++handedOut; });
    for (float progress = 0.f; progress <= 1.01f; progress += 0.05f) provide.UpdateProgressValue(progress);
    fuzz::Require(handedOut == static_cast<int>(items.size()));
    return 0;
}
