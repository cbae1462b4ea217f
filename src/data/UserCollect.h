// The player's collection of special features (the animals): which are owned, and when a
// feature becomes available, by cumulative score or by rewarded ads watched. Ownership is
// stored per feature and is permanent. What owning a feature means to the outside services
// (an achievement, an analytics event) is theirs: the collection only raises onCollected.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "core/GameTypes.h"
#include "core/RuleRandom.h"
#include "engine/Event.h"
#include "engine/PreferenceStore.h"

namespace tenfold {

class UserCollect {
public:
    // "user.spceffect.{0}", {0} the feature number 1 to 12; 1 = owned.
    static constexpr const char* KEY_PREFIX = "user.spceffect.";
    static std::string Key(CollectFeatureType type);

    class SpecialFeature {
    public:
        SpecialFeature() = default;
        SpecialFeature(CollectFeatureType type, const eng::PreferenceStore* store) : type(type), store_(store) {}
        CollectFeatureType type = CollectFeatureType::None;
        // The stored flag holds 1.
        bool has() const;

    private:
        const eng::PreferenceStore* store_ = nullptr;
    };

    // `viewAd` reads the player's present number of rewarded ads watched.
    UserCollect(eng::PreferenceStore& store, std::function<int32_t()> viewAd);
    UserCollect(const UserCollect&) = delete;
    UserCollect& operator=(const UserCollect&) = delete;

    // Raised after every Add.
    eng::Event<> onAddedCollect;
    // Raised after every Add (and after onAddedCollect) with the feature added.
    eng::Event<CollectFeatureType> onCollected;

    // Entry i is the feature of type i + 1.
    const std::array<SpecialFeature, COLLECT_FEATURE_COUNT>& features() const { return features_; }
    int32_t hasCount() const { return hasCount_; }

    bool Has(CollectFeatureType type) const;
    // Makes `type` owned (again, if it already was: the event and achievement repeat).
    void Add(CollectFeatureType type);
    // A random owned feature, each equally likely; None when nothing is owned.
    CollectFeatureType RandomCollectFeature() const;
    // The owned features as bits (bit k: feature k + 1).
    uint32_t OwnedMask() const;
    // A random feature among the `owned` (bit k: feature k + 1), each equally likely, drawn as
    // a shuffle of all twelve on `random`; None when none is owned.
    static CollectFeatureType RandomOwned(uint32_t owned, RuleRandom& random);
    // CheckCollectEnableByScore on plain values: `owned` as OwnedMask gives it.
    static CollectFeatureType UnlockedByScore(uint32_t owned, uint64_t score);

    // The lowest-numbered feature not owned whose score threshold `score` reaches.
    CollectFeatureType CheckCollectEnableByScore(uint64_t score) const;
    // The lowest-numbered feature above `after` (None: from the start) not owned whose ad
    // threshold `viewAd` reaches.
    CollectFeatureType CheckCollectEnableByViewAD(int32_t viewAd, CollectFeatureType after) const;
    // How many ad features are claimable now (by the player's present ad views).
    int32_t GetADCollectEnableCount() const;

private:
    eng::PreferenceStore& store_;
    std::function<int32_t()> viewAd_;
    std::array<SpecialFeature, COLLECT_FEATURE_COUNT> features_{};
    int32_t hasCount_ = 0;
};

}  // namespace tenfold
