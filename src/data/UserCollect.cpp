/*
 * Tracks which features are owned and decides which one can be unlocked next. Ownership lives in
 * the preference store and is read there on each query; only hasCount_ is kept in memory, counted
 * at construction and raised by Add. The static functions work on a bit mask instead of the store,
 * and the member versions pass them OwnedMask(). Thresholds come from two GameConfig tables, where
 * 0 means the feature is not offered by that route.
 */
#include "data/UserCollect.h"

#include <array>
#include <span>
#include <vector>

#include "data/GameConfig.h"
#include "engine/Log.h"
#include "engine/Random.h"

namespace tenfold {

namespace {

bool IsFeature(CollectFeatureType type) {
    const int n = static_cast<int>(type);
    return n >= 1 && n <= COLLECT_FEATURE_COUNT;
}

// Valid only for types that pass IsFeature; a number below 1 would wrap to a huge index.
size_t Index(CollectFeatureType type) { return static_cast<size_t>(static_cast<int>(type) - 1); }

}  // namespace

std::string UserCollect::Key(CollectFeatureType type) {
    return KEY_PREFIX + std::to_string(static_cast<int>(type));
}

bool UserCollect::SpecialFeature::has() const { return store_ && store_->GetInt(Key(type), 0) == 1; }

// The features keep a pointer to `store`, which must outlive the collection. `viewAd` is kept but
// not called here.
UserCollect::UserCollect(eng::PreferenceStore& store, std::function<int32_t()> viewAd)
    : store_(store), viewAd_(std::move(viewAd)) {
    for (int i = 0; i < COLLECT_FEATURE_COUNT; ++i) {
        features_[static_cast<size_t>(i)] = SpecialFeature(static_cast<CollectFeatureType>(i + 1), &store_);
        const bool owned = features_[static_cast<size_t>(i)].has();
        eng::log::Info("collect " + std::to_string(i) + " - " + (owned ? "True" : "False"));
        if (owned) ++hasCount_;
    }
}

bool UserCollect::Has(CollectFeatureType type) const { return IsFeature(type) && features_[Index(type)].has(); }

void UserCollect::Add(CollectFeatureType type) {
    eng::log::Info("Add Collect - " + std::string(ToString(type)));
    if (!IsFeature(type)) return;  // not a feature: nothing to own
    // Must come before the write, because Has reads the store: afterwards the feature would count
    // as owned and hasCount_ would never grow.
    if (!Has(type)) ++hasCount_;
    store_.SetInt(Key(type), 1);
    onAddedCollect.Raise();
    onCollected.Raise(type);
}

CollectFeatureType UserCollect::RandomCollectFeature() const {
    return RandomOwned(OwnedMask(), eng::Random::Generator());
}

CollectFeatureType UserCollect::RandomOwned(uint32_t owned, RuleRandom& random) {
    std::array<int, COLLECT_FEATURE_COUNT> order{};
    for (int i = 0; i < COLLECT_FEATURE_COUNT; ++i) order[static_cast<size_t>(i)] = i + 1;
    RandomShuffle(random, std::span<int>(order));
    CollectFeatureType result = CollectFeatureType::None;
    for (int f : order) {
        // Later hits overwrite earlier ones, so the last owned feature in shuffled order wins:
        // with 3 and 7 owned, an order of 3, 12, 7, 1 gives 7. The shuffle itself does not depend
        // on `owned`.
        if (owned >> (f - 1) & 1u) result = static_cast<CollectFeatureType>(f);
    }
    return result;
}

uint32_t UserCollect::OwnedMask() const {
    uint32_t owned = 0;
    for (const SpecialFeature& f : features_) {
        // Feature 3 sets bit 2, so owning features 1 and 3 gives the mask 5.
        if (f.has()) owned |= 1u << (static_cast<int>(f.type) - 1);
    }
    return owned;
}

CollectFeatureType UserCollect::CheckCollectEnableByScore(uint64_t score) const { return UnlockedByScore(OwnedMask(), score); }

CollectFeatureType UserCollect::UnlockedByScore(uint32_t owned, uint64_t score) {
    for (int f = 1; f <= COLLECT_FEATURE_COUNT; ++f) {
        const int32_t need = GameConfig::COLLECT_SCORE[static_cast<size_t>(f - 1)];
        // Without the test for 0, a feature with no score threshold would unlock at any score.
        // Only one feature is returned per call, so a score that passes two thresholds needs a
        // second call after Add.
        if (need != 0 && !(owned >> (f - 1) & 1u) && score >= static_cast<uint64_t>(need)) {
            return static_cast<CollectFeatureType>(f);
        }
    }
    return CollectFeatureType::None;
}

CollectFeatureType UserCollect::CheckCollectEnableByViewAD(int32_t viewAd, CollectFeatureType after) const {
    for (const SpecialFeature& f : features_) {
        // `after` lets a caller step through the claimable features by passing in the last result,
        // without adding them first.
        if (static_cast<int>(f.type) <= static_cast<int>(after)) continue;
        const int32_t need = GameConfig::COLLECT_VIEW_AD[Index(f.type)];
        if (need != 0 && !f.has() && viewAd >= need) return f.type;
    }
    return CollectFeatureType::None;
}

int32_t UserCollect::GetADCollectEnableCount() const {
    const int32_t viewAd = viewAd_ ? viewAd_() : 0;
    int32_t count = 0;
    for (const SpecialFeature& f : features_) {
        const int32_t need = GameConfig::COLLECT_VIEW_AD[Index(f.type)];
        // The same condition as in CheckCollectEnableByViewAD; change both together, or the count
        // will disagree with what can be claimed.
        if (need != 0 && !f.has() && viewAd >= need) ++count;
    }
    return count;
}

}  // namespace tenfold
