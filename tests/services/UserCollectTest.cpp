/*
 * Checks how a UserCollect is built from stored flags, which features a score or a number of ad
 * views unlocks, and what adding one sets off. Make builds a collection over the shared in-memory
 * store and lets ProfileReports follow it, so an Add shows up as a name in `events` and, where the
 * feature has an achievement, as progress on the recording platform. The tests write flags with
 * Own before they call Make, so that the collection is built from them.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "services/GameServices.h"
#include "services/ProfileReports.h"
#include "support/LogCapture.h"
#include "data/GameConst.h"
#include "services/RecordingGameServicesPlatform.h"
#include "data/User.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "data/UserCollect.h"

namespace tenfold {
namespace {

using F = CollectFeatureType;
using testing::LogCapture;

class UserCollectTest : public ::testing::Test {
protected:
    UserCollectTest() {
        auto platform = std::make_unique<testing::RecordingGameServicesPlatform>();
        recorder = platform.get();
        services = std::make_unique<GameServices>(std::move(platform));
        // The collection's events reach the game services and analytics as the root wires them.
        reports = std::make_unique<ProfileReports>(*services, [this](const std::string& name) { events.push_back(name); });
    }

    std::unique_ptr<UserCollect> Make() {
        // The view count is handed over as a function, so the collection can ask for the current
        // `viewAd` when GetADCollectEnableCount is called without an argument.
        auto collect = std::make_unique<UserCollect>(store, [this] { return viewAd; });
        reports->Follow(*collect);
        return collect;
    }
    void Own(std::initializer_list<F> types) {
        for (F t : types) store.SetInt(UserCollect::Key(t), 1);
    }

    eng::MemoryPreferenceStore store;
    int32_t viewAd = 0;
    testing::RecordingGameServicesPlatform* recorder = nullptr;
    std::unique_ptr<GameServices> services;
    std::vector<std::string> events;
    // Declared after `services` and `events`, which it refers to, so it is destroyed before them.
    std::unique_ptr<ProfileReports> reports;
};

TEST_F(UserCollectTest, BuildsTheEntriesFromTheStoredFlags) {
    Own({F::Feature2, F::Feature12});
    store.SetInt(UserCollect::Key(F::Feature5), 2);  // anything but 1 is not owned
    LogCapture log;
    auto collect = Make();
    EXPECT_EQ(collect->hasCount(), 2);
    for (int i = 0; i < COLLECT_FEATURE_COUNT; ++i) {
        // Feature numbers start at 1 and the list at 0. The log lines checked below use the list
        // index, so "collect 1" is Feature2 and "collect 11" is Feature12.
        const F type = static_cast<F>(i + 1);
        EXPECT_EQ(collect->features()[static_cast<size_t>(i)].type, type);
        EXPECT_EQ(collect->Has(type), type == F::Feature2 || type == F::Feature12) << i;
    }
    EXPECT_EQ(log.Count("collect 1 - True"), 1);
    EXPECT_EQ(log.Count("collect 4 - False"), 1);
    EXPECT_EQ(log.Count("collect 11 - True"), 1);
    EXPECT_EQ(UserCollect::Key(F::Feature7), "user.spceffect.7");
    EXPECT_FALSE(collect->Has(F::None));
}

TEST_F(UserCollectTest, ScoreUnlocksInOrderAndNeverOffersAdFeatures) {
    struct Step {
        uint64_t score;
        F expected;
    };
    auto collect = Make();
    // Each expected feature is added before the next step, as the game flow does.
    const std::vector<Step> steps{{0, F::None},           {999, F::None},        {1000, F::Feature1},
                                  {8000, F::Feature3},    {17999, F::None},      {18000, F::Feature5},
                                  {40000, F::Feature7},   {69999, F::None},      {70000, F::Feature9},
                                  {100000, F::Feature10}, {140000, F::Feature11}, {200000, F::Feature12},
                                  {UINT64_MAX, F::None}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.score);
        EXPECT_EQ(collect->CheckCollectEnableByScore(s.score), s.expected);
        if (s.expected != F::None) collect->Add(s.expected);
    }
    EXPECT_EQ(collect->hasCount(), 8);
    for (F ad : {F::Feature2, F::Feature4, F::Feature6, F::Feature8}) EXPECT_FALSE(collect->Has(ad));
}

TEST_F(UserCollectTest, ScoreCheckReturnsTheLowestMissingFeature) {
    auto collect = Make();
    EXPECT_EQ(collect->CheckCollectEnableByScore(8000), F::Feature1);
    collect->Add(F::Feature1);
    EXPECT_EQ(collect->CheckCollectEnableByScore(8000), F::Feature3);
    collect->Add(F::Feature5);  // owning a later one does not skip an earlier one
    // Features 1 and 5 are owned and the score is high enough for all the score features, so 3 is
    // the lowest one missing.
    EXPECT_EQ(collect->CheckCollectEnableByScore(1000000), F::Feature3);
}

TEST_F(UserCollectTest, AdViewsUnlockAWalkOfClaimableFeatures) {
    struct Case {
        int32_t viewAd;
        std::vector<F> owned;
        std::vector<F> walk;  // CheckCollectEnableByViewAD from None, then from each result
    };
    // The cases mark the limits: 5 views unlock Feature2 and 4 do not, 50 unlock Feature8 and 49
    // do not. Owned features are left out, so 49 views with Feature4 owned give 2, then 6, then
    // None.
    const std::vector<Case> cases{
        {30, {}, {F::Feature2, F::Feature4, F::Feature6}},
        {4, {}, {}},
        {5, {}, {F::Feature2}},
        {49, {F::Feature4}, {F::Feature2, F::Feature6}},
        {50, {}, {F::Feature2, F::Feature4, F::Feature6, F::Feature8}},
        {1000, {F::Feature2, F::Feature4, F::Feature6, F::Feature8}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.viewAd);
        // Flags owned in one case would otherwise still be there in the next.
        store = eng::MemoryPreferenceStore();
        for (F t : c.owned) Own({t});
        viewAd = c.viewAd;
        auto collect = Make();
        std::vector<F> walk;
        // Each result is passed back in to ask for the next claimable feature after it; None both
        // starts the walk and ends it.
        for (F f = collect->CheckCollectEnableByViewAD(c.viewAd, F::None); f != F::None;
             f = collect->CheckCollectEnableByViewAD(c.viewAd, f)) {
            walk.push_back(f);
        }
        EXPECT_EQ(walk, c.walk);
        // The count has to agree with the walk: 30 views and nothing owned give 3 for both.
        EXPECT_EQ(collect->GetADCollectEnableCount(), static_cast<int32_t>(c.walk.size()));
    }
}

TEST_F(UserCollectTest, AddStoresRaisesSendsAndReportsTheAchievement) {
    auto collect = Make();
    int added = 0;
    const auto id = collect->onAddedCollect.Subscribe([&added] { ++added; });

    collect->Add(F::Feature12);
    EXPECT_TRUE(collect->Has(F::Feature12));
    EXPECT_EQ(store.GetInt("user.spceffect.12"), 1);
    EXPECT_EQ(collect->hasCount(), 1);
    EXPECT_EQ(added, 1);
    EXPECT_EQ(events, std::vector<std::string>{"collection_get_12"});
    ASSERT_EQ(recorder->progress.size(), 1u);
    // The achievement list starts at 0, so Feature12 uses entry 11.
    EXPECT_EQ(recorder->progress[0], GameConst::GameServices::ACHIVEMENTS_COLLECT()[11]);
    EXPECT_DOUBLE_EQ(recorder->progressValues[0], 100.0);

    // Feature 1 has no achievement.
    collect->Add(F::Feature1);
    EXPECT_EQ(events.back(), "collection_get_1");
    EXPECT_EQ(recorder->progress.size(), 1u);
    EXPECT_EQ(collect->hasCount(), 2);

    // Again: the count stays, everything else repeats.
    collect->Add(F::Feature12);
    EXPECT_EQ(collect->hasCount(), 2);
    // Three calls of Add so far, for 12, 1 and 12 again, make three callbacks, though only two
    // features are owned.
    EXPECT_EQ(added, 3);
    EXPECT_EQ(events.size(), 3u);
    EXPECT_EQ(recorder->progress.size(), 2u);

    collect->onAddedCollect.Unsubscribe(id);
    collect->Add(F::Feature3);
    // After Unsubscribe the callback stays silent, but the feature is still added: the check below
    // finds 1, 3 and 12.
    EXPECT_EQ(added, 3);

    // A profile built later sees the same collection.
    EXPECT_EQ(Make()->hasCount(), 3);
}

TEST_F(UserCollectTest, AGameServicesFailureDuringAddIsSwallowed) {
    // The platform now throws from ReportProgress. Losing the achievement report must not cost the
    // player the feature, its stored flag count or the analytics event.
    recorder->throwOnReport = true;
    auto collect = Make();
    LogCapture log;
    EXPECT_NO_THROW(collect->Add(F::Feature8));
    EXPECT_TRUE(collect->Has(F::Feature8));
    EXPECT_EQ(collect->hasCount(), 1);
    EXPECT_EQ(events, std::vector<std::string>{"collection_get_8"});
    EXPECT_TRUE(log.Contains("Collection achievement report failed"));
    EXPECT_TRUE(log.Contains("Add Collect - Feature8"));
}

TEST_F(UserCollectTest, RandomFeatureIsAnyOwnedOneOrNone) {
    // A fixed seed keeps the draws, and so the counts below, the same from run to run.
    eng::Random::Seed(5);
    EXPECT_EQ(Make()->RandomCollectFeature(), F::None);

    Own({F::Feature7});
    auto single = Make();
    for (int i = 0; i < 50; ++i) EXPECT_EQ(single->RandomCollectFeature(), F::Feature7);

    // Feature7 is still in the store, so the new collection holds three features. The limit of 140
    // lies well below the expected 600 / 3 = 200, which leaves room for chance.
    Own({F::Feature2, F::Feature11});
    auto three = Make();
    std::map<F, int> seen;
    for (int i = 0; i < 600; ++i) ++seen[three->RandomCollectFeature()];
    ASSERT_EQ(seen.size(), 3u);
    for (F f : {F::Feature2, F::Feature7, F::Feature11}) {
        EXPECT_GT(seen[f], 140) << static_cast<int>(f);  // about 200 each
    }
}

TEST_F(UserCollectTest, ProfileOwnsTheCollectionAndCountsClaimsByItsAdViews) {
    Own({F::Feature3});
    // The profile builds its own collection over the same store and counts claims by its own ad
    // views, not by the fixture's `viewAd`, which stays 0.
    User user(store);
    reports->Follow(user);
    EXPECT_EQ(user.collect.hasCount(), 1);
    EXPECT_EQ(user.collect.GetADCollectEnableCount(), 0);
    user.SetViewAd(15);
    // With 15 views two features can be claimed. Feature2, which needs 5, is one of them, so
    // adding it leaves 1.
    EXPECT_EQ(user.collect.GetADCollectEnableCount(), 2);
    user.collect.Add(F::Feature2);
    EXPECT_EQ(user.collect.GetADCollectEnableCount(), 1);
}

}  // namespace
}  // namespace tenfold
