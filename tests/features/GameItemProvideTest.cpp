/*
 * Checks how GameItemProvide spaces a set of item boxes along the progress, which collect features
 * its boxes carry, when each box is handed out and how the set is kept in the preference store. A
 * test builds a provider with Make, may replace its random source with Script, and asks for a
 * level's set with Get. UpdateProgressValue then raises the two events that append lines to
 * `handed`, so deliveries are compared as text in the order they came. The store outlives the
 * providers of a test, which lets a later provider, or the test itself, read back or plant the
 * saved level, JSON and provided flags.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/AppRemoteConfig.h"
#include "board/BoardFixture.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "features/GameItemProvide.h"
#include "data/UserCollect.h"

namespace tenfold {
namespace {

using F = CollectFeatureType;
using Kind = GameItemProvide::ItemType;
using testing::LogCapture;

// Draws given in advance: the first position, then the integers in the order they are drawn
// (a, the feature picks below level 6, the swap index). When a list runs out the shared
// generator takes over.
struct ScriptedDraws {
    std::deque<float> floats;
    std::deque<int> ints;
    std::vector<std::pair<int, int>> intRanges;  // every integer range asked for
};

// Providers are locals of the test bodies, so they are gone before the fixture that their
// callbacks point back to.
class GameItemProvideTest : public ::testing::Test {
protected:
    // A fixed seed makes the draws that no test scripts the same on every run.
    GameItemProvideTest() { eng::Random::Seed(21); }

    std::unique_ptr<UserCollect> MakeCollect() {
        auto c = std::make_unique<UserCollect>(store, [] { return 0; });
        return c;
    }
    // Replaces `collect`, which destroys the one an earlier call made, so a provider from that
    // call must no longer be in use. `bonus` picks between five boxes and four.
    std::unique_ptr<GameItemProvide> Make(bool bonus = true) {
        collect = MakeCollect();
        auto p = std::make_unique<GameItemProvide>(*collect, store);
        // Captures the flag by value because the callback is called long after Make has returned.
        p->bonusColBlock = [bonus] { return bonus; };
        p->onProvideItem.Subscribe([this](Kind k) { handed.push_back("item " + std::to_string(static_cast<int>(k))); });
        // The box kind is dropped and only the feature number noted, so a box without a feature
        // reads "feature 0".
        p->onProvideCollectFeature.Subscribe(
            [this](Kind, F f) { handed.push_back("feature " + std::to_string(static_cast<int>(f))); });
        return p;
    }
    // The replacements look at `draws` when they are called, so a test can fill in its numbers
    // after Script, as long as it does so before Get.
    void Script(GameItemProvide& p) {
        p.random.range = [this](float min, float max) {
            if (draws.floats.empty()) return eng::Random::Range(min, max);
            // A scripted value is returned as it is, without a check against min and max.
            const float v = draws.floats.front();
            draws.floats.pop_front();
            return v;
        };
        p.random.rangeInt = [this](int min, int max) {
            // Noted before the choice between script and generator, so the range is on record in
            // both cases.
            draws.intRanges.emplace_back(min, max);
            if (draws.ints.empty()) return eng::Random::Range(min, max);
            const int v = draws.ints.front();
            draws.ints.pop_front();
            return v;
        };
    }
    // Writes ownership straight into the store. The tests call it before Make, so the new
    // UserCollect finds the values already there.
    void Own(std::initializer_list<F> types) {
        for (F t : types) store.SetInt(UserCollect::Key(t), 1);
    }
    static std::vector<float> Positions(const std::vector<Item>& items) {
        std::vector<float> out;
        for (const Item& i : items) out.push_back(i.pos);
        return out;
    }

    // Declared before `collect`, which is built on it, so that it is destroyed after it.
    eng::MemoryPreferenceStore store;
    std::unique_ptr<UserCollect> collect;
    ScriptedDraws draws;
    std::vector<std::string> handed;
};

// The first box lies at r and the others follow in equal steps towards 0.9. With a = 1 the last
// box lands on 0.9: five boxes from 0.2 step by 0.7 / 4 = 0.175. With a = 0 the row stops one step
// short: 0.7 / 5 = 0.14, so the last is at 0.76. Four boxes divide by 3 or 4 instead.
TEST_F(GameItemProvideTest, PositionsFollowTheFirstDrawAndTheEndChoice) {
    struct Case {
        bool bonus;
        float r;
        int a;
        std::vector<float> positions;
    };
    const std::vector<Case> cases{
        {true, 0.2f, 1, {0.2f, 0.375f, 0.55f, 0.725f, 0.9f}},
        {true, 0.2f, 0, {0.2f, 0.34f, 0.48f, 0.62f, 0.76f}},
        {false, 0.2f, 0, {0.2f, 0.375f, 0.55f, 0.725f}},
        {false, 0.2f, 1, {0.2f, 0.43333f, 0.66667f, 0.9f}},
        {true, 0.15f, 1, {0.15f, 0.3375f, 0.525f, 0.7125f, 0.9f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bonus) + " r=" + std::to_string(c.r) + " a=" + std::to_string(c.a));
        // Every case asks for level 3, so a set kept from the case before would be used again
        // instead of drawn anew.
        store = eng::MemoryPreferenceStore();
        auto p = Make(c.bonus);
        Script(*p);
        draws = {};
        draws.floats = {c.r};
        draws.ints = {c.a, 1, 2};  // a, then Feature1 and Feature2 for the feature boxes
        const auto& items = p->Get(3);
        const auto pos = Positions(items);
        ASSERT_EQ(pos.size(), c.positions.size());
        for (size_t i = 0; i < pos.size(); ++i) EXPECT_NEAR(pos[i], c.positions[i], 1e-4f) << i;
        // A box's kind equals its index in the set; code that casts an index to a kind relies on
        // this.
        for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i].type, static_cast<Kind>(i));
        EXPECT_EQ(items.back().type, c.bonus ? Kind::CollectFeature1 : Kind::CollectFeature);
        ASSERT_FALSE(draws.intRanges.empty());
        // The end choice must be the first integer drawn, or the scripted lists would feed the
        // wrong steps.
        EXPECT_EQ(draws.intRanges[0], std::make_pair(0, 2));
    }
}

// Builds the provider directly, because Make would replace the default bonusColBlock that is under
// test.
TEST_F(GameItemProvideTest, BoxCountFollowsTheRemoteSwitchByDefault) {
    // Reset before and after: the config is one shared instance, so a value left by another test
    // must not reach this one, nor the other way round.
    AppRemoteConfig::ResetInstance();
    collect = MakeCollect();
    GameItemProvide p(*collect, store);
    ASSERT_EQ(AppRemoteConfig::instance().bonusColBlock(), AppRemoteConfig::DEFAULT_BONUS_COL_BLOCK);
    EXPECT_EQ(p.Get(1).size(), AppRemoteConfig::DEFAULT_BONUS_COL_BLOCK ? 5u : 4u);
    AppRemoteConfig::ResetInstance();
}

// Uses the real generator and repeats, since the rules checked here have to hold for whatever is
// drawn.
TEST_F(GameItemProvideTest, BelowLevelSixTwoDifferentEarlyFeaturesAndNoSwapWithoutOwnership) {
    for (int run = 0; run < 60; ++run) {
        // Without an empty store, runs after the first would get the first run's level 3 set back
        // and test nothing new.
        store = eng::MemoryPreferenceStore();
        auto p = Make();
        const auto& items = p->Get(3);
        ASSERT_EQ(items.size(), 5u);
        EXPECT_EQ(items[0].collectFeatureType, F::None);
        EXPECT_EQ(items[2].collectFeatureType, F::None);
        const F a = items[3].collectFeatureType;
        const F b = items[4].collectFeatureType;
        EXPECT_NE(a, b);
        for (F f : {a, b}) {
            EXPECT_GE(static_cast<int>(f), 1);
            EXPECT_LE(static_cast<int>(f), 5);
        }
        const auto pos = Positions(items);
        // With nothing owned there is no swap, so the positions still rise with the box index.
        EXPECT_TRUE(std::is_sorted(pos.begin(), pos.end()));
        EXPECT_GE(pos[0], 0.15f);
        EXPECT_LE(pos[0], 0.3f);
    }
}

// The unswapped row is 0.2, 0.375, 0.55, 0.725, 0.9. Index d trades its position with the last
// box: d = 1 puts box 1 at 0.9 and box 4 at 0.375, while d = 4 swaps the last box with itself and
// changes nothing.
TEST_F(GameItemProvideTest, OwningAFeatureSwapsOneBoxWithTheLast) {
    struct Case {
        int d;
        std::vector<float> positions;
    };
    const std::vector<Case> cases{
        {1, {0.2f, 0.9f, 0.55f, 0.725f, 0.375f}},
        {3, {0.2f, 0.375f, 0.55f, 0.9f, 0.725f}},
        {4, {0.2f, 0.375f, 0.55f, 0.725f, 0.9f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d);
        store = eng::MemoryPreferenceStore();
        // Owning one feature is enough for the swap, even one that neither feature box carries
        // here.
        Own({F::Feature9});
        auto p = Make();
        Script(*p);
        draws = {};
        draws.floats = {0.2f};
        draws.ints = {1, 1, 3, c.d};  // a = 1, Feature1, Feature3, swap index
        const auto& items = p->Get(2);
        const auto pos = Positions(items);
        for (size_t i = 0; i < pos.size(); ++i) EXPECT_NEAR(pos[i], c.positions[i], 1e-4f) << i;
        // Kinds stay in place.
        for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i].type, static_cast<Kind>(i));
        // The swap index is the last integer drawn. Its range starts at 1, so the first box keeps
        // its place at the start of the row.
        EXPECT_EQ(draws.intRanges.back(), std::make_pair(1, 5));
    }
}

// The choice among owned features is random, so each case lists what a box may hold and whether
// the two must differ.
TEST_F(GameItemProvideTest, FromLevelSixFeatureBoxesHoldOwnedFeatures) {
    struct Case {
        std::vector<F> owned;
        std::set<F> allowedFirst;
        std::set<F> allowedSecond;
        bool distinct;
    };
    const std::vector<Case> cases{
        // Nothing owned: the first becomes Feature1, the second stays None.
        {{}, {F::Feature1}, {F::None}, true},
        // One owned: both boxes hold it (the second cannot differ).
        {{F::Feature7}, {F::Feature7}, {F::Feature7}, false},
        {{F::Feature2, F::Feature9}, {F::Feature2, F::Feature9}, {F::Feature2, F::Feature9}, true},
        {{F::Feature4, F::Feature10, F::Feature12},
         {F::Feature4, F::Feature10, F::Feature12},
         {F::Feature4, F::Feature10, F::Feature12},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.owned.size());
        for (int run = 0; run < 30; ++run) {
            store = eng::MemoryPreferenceStore();
            for (F f : c.owned) Own({f});
            auto p = Make();
            // Goes through levels 6, 7 and 8, as the rule holds from level 6 on and not just at
            // it.
            const auto& items = p->Get(6 + run % 3);
            const F a = items[3].collectFeatureType;
            const F b = items[4].collectFeatureType;
            EXPECT_TRUE(c.allowedFirst.count(a)) << static_cast<int>(a);
            EXPECT_TRUE(c.allowedSecond.count(b)) << static_cast<int>(b);
            // With a single owned feature both boxes hold the same one, so this check is left out
            // for that case.
            if (c.distinct) {
                EXPECT_NE(a, b);
            }
        }
    }
}

TEST_F(GameItemProvideTest, NothingOwnedAtLevelSixHandsOutFeatureOneAndThenNone) {
    auto p = Make();
    p->Get(6);
    p->UpdateProgressValue(1.f);
    // The box whose feature is None still raises its event, with feature 0.
    EXPECT_EQ(handed, (std::vector<std::string>{"item 0", "item 1", "item 2", "feature 1", "feature 0"}));
}

TEST_F(GameItemProvideTest, ProgressHandsOutEachPassedBoxOnceInBoxOrder) {
    auto p = Make();
    Script(*p);
    draws.floats = {0.2f};
    // End choice, Feature1, Feature2. Nothing is owned, so no swap index is drawn and the row is
    // 0.2, 0.375, 0.55, 0.725, 0.9.
    draws.ints = {1, 1, 2};
    p->Get(3);
    p->UpdateProgressValue(0.1f);
    EXPECT_TRUE(handed.empty());
    // 0.5 lies past 0.2 and 0.375 but short of 0.55, so two boxes are due.
    p->UpdateProgressValue(0.5f);
    EXPECT_EQ(handed, (std::vector<std::string>{"item 0", "item 1"}));
    EXPECT_TRUE(p->IsProvided(Kind::Box1));
    EXPECT_TRUE(p->IsProvided(Kind::Box2));
    EXPECT_FALSE(p->IsProvided(Kind::Box3));
    // The flags are in the store as soon as a box is handed out, so quitting at this point cannot
    // give it out twice.
    EXPECT_EQ(store.GetInt("1.game.itemprovide.provided0"), 1);
    EXPECT_EQ(store.GetInt("1.game.itemprovide.provided1"), 1);
    EXPECT_EQ(store.GetInt("1.game.itemprovide.provided2"), 0);
    // Repeating a progress value hands out nothing, because the boxes it passes are already
    // marked.
    p->UpdateProgressValue(0.5f);
    EXPECT_EQ(handed.size(), 2u);
    p->UpdateProgressValue(0.55f);  // a position counts as passed when reached
    EXPECT_EQ(handed.back(), "item 2");
    p->UpdateProgressValue(1.f);
    EXPECT_EQ(handed, (std::vector<std::string>{"item 0", "item 1", "item 2", "feature 1", "feature 2"}));
    p->UpdateProgressValue(1.f);
    EXPECT_EQ(handed.size(), 5u);
}

// Box 1 sits at 0.9 and box 4 at 0.375 after the swap. Going by position would give feature 4
// second and item 1 last; the expected order goes by box index instead.
TEST_F(GameItemProvideTest, ALargeGainHandsOutEverythingInBoxOrderEvenWhenSwapped) {
    Own({F::Feature1});
    auto p = Make();
    Script(*p);
    draws.floats = {0.2f};
    draws.ints = {1, 3, 4, 1};  // Feature3, Feature4; box 1 trades places with the last
    const auto& items = p->Get(4);
    ASSERT_NEAR(items[1].pos, 0.9f, 1e-4f);
    p->UpdateProgressValue(0.95f);
    EXPECT_EQ(handed, (std::vector<std::string>{"item 0", "item 1", "item 2", "feature 3", "feature 4"}));
}

TEST_F(GameItemProvideTest, ASetSurvivesANewGameAtTheSameLevelAndIsReplacedAfterALevelUp) {
    std::vector<Item> first;
    {
        // This provider ends with the block, so what the next one knows about the set has to come
        // from the store.
        auto p = Make();
        first = p->Get(3);
        // Reaches the second box exactly, which hands out boxes 0 and 1.
        p->UpdateProgressValue(first[1].pos);
    }
    handed.clear();
    auto p = Make();
    EXPECT_TRUE(p->IsProvided(Kind::Box1));
    EXPECT_TRUE(p->IsProvided(Kind::Box2));
    // Compares whole items for equality, so the positions must come back from the JSON without any
    // rounding.
    EXPECT_EQ(p->Get(3), first);
    p->UpdateProgressValue(first[1].pos);
    EXPECT_TRUE(handed.empty());

    // Asking for another level draws a new set, stores that level and clears the provided flags of
    // the old set.
    const auto& next = p->Get(4);
    EXPECT_EQ(store.GetInt("1.game.itemprovide.lv"), 4);
    for (int k = 0; k < ITEM_BOX_KIND_COUNT; ++k) {
        EXPECT_FALSE(p->IsProvided(static_cast<Kind>(k)));
        // The fallback of -1 tells a flag that was written as 0 from one that is missing.
        EXPECT_EQ(store.GetInt(GameItemProvide::ProvidedKey(static_cast<Kind>(k)), -1), 0);
    }
    p->UpdateProgressValue(next[0].pos);
    EXPECT_EQ(handed, std::vector<std::string>{"item 0"});
}

TEST_F(GameItemProvideTest, StoresTheSetAsJsonWithItsKeysInOrder) {
    auto p = Make();
    Script(*p);
    draws.floats = {0.25f};
    draws.ints = {1, 5, 1};
    const auto& items = p->Get(2);
    const std::string text = store.GetString("1.game.itemprovide.json");
    // ordered_json keeps the keys as they stand in the text; the plain json type would sort them
    // and hide their real order.
    const auto json = nlohmann::ordered_json::parse(text);
    ASSERT_TRUE(json.contains("items"));
    ASSERT_EQ(json["items"].size(), 5u);
    for (size_t i = 0; i < items.size(); ++i) {
        const auto& j = json["items"][i];
        std::vector<std::string> keys;
        for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
        EXPECT_EQ(keys, (std::vector<std::string>{"type", "pos", "collectFeatureType"}));
        EXPECT_EQ(j["type"].get<int>(), static_cast<int>(i));
        EXPECT_FLOAT_EQ(j["pos"].get<float>(), items[i].pos);
    }
    // The scripted picks 5 and 1 are stored as plain feature numbers.
    EXPECT_EQ(json["items"][3]["collectFeatureType"].get<int>(), 5);
    EXPECT_EQ(json["items"][4]["collectFeatureType"].get<int>(), 1);
    EXPECT_LT(text.find("\"type\""), text.find("\"pos\""));
}

// The stored set has four boxes though Make asks for five, and box 1 lies before box 0. Both are
// accepted, as is a position written as the integer 1, because a valid set is not rebuilt to match
// the current settings.
TEST_F(GameItemProvideTest, AValidStoredSetOfTheLevelIsUsedUnchanged) {
    store.SetInt("1.game.itemprovide.lv", 5);
    store.SetString("1.game.itemprovide.json",
                    R"({"items":[{"type":0,"pos":0.3,"collectFeatureType":0},)"
                    R"({"type":1,"pos":0.1,"collectFeatureType":0},)"
                    R"({"type":2,"pos":0.5,"collectFeatureType":0},)"
                    R"({"type":3,"pos":1,"collectFeatureType":11}]})");
    // Box 1 counts as handed out already, so "item 1" is absent from the deliveries below.
    store.SetInt("1.game.itemprovide.provided1", 1);
    auto p = Make();
    const auto& items = p->Get(5);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_FLOAT_EQ(items[1].pos, 0.1f);
    EXPECT_EQ(items[3].collectFeatureType, F::Feature11);
    p->UpdateProgressValue(1.f);
    EXPECT_EQ(handed, (std::vector<std::string>{"item 0", "item 2", "feature 11"}));
}

TEST_F(GameItemProvideTest, BadStoredJsonIsLoggedAndReplacedByANewSet) {
    const std::string ok0 = R"({"type":0,"pos":0.2,"collectFeatureType":0})";
    const std::string ok1 = R"({"type":1,"pos":0.4,"collectFeatureType":0})";
    const std::string ok2 = R"({"type":2,"pos":0.6,"collectFeatureType":0})";
    const std::string ok3 = R"({"type":3,"pos":0.8,"collectFeatureType":2})";
    // Puts three good boxes in front of the given text, which may itself hold several boxes
    // separated by commas.
    auto set = [&](const std::string& last) { return R"({"items":[)" + ok0 + "," + ok1 + "," + ok2 + "," + last + "]}"; };
    // Covers the rules a stored set must meet: an object with an `items` array of four or five
    // boxes, each type an integer equal to its index, each position a number from 0 to 1, and each
    // feature an integer from 0 to 12 that is 0 on a plain item box.
    const std::vector<std::string> bad{
        "not json",
        "[1,2,3]",
        "{}",
        R"({"items":{}})",
        R"({"items":[]})",
        R"({"items":[)" + ok0 + "," + ok1 + "," + ok2 + "]}",
        set(R"({"type":3,"pos":0.8})"),
        set(R"({"type":4,"pos":0.8,"collectFeatureType":2})"),
        set(R"({"type":"3","pos":0.8,"collectFeatureType":2})"),
        set(R"({"type":3.0,"pos":0.8,"collectFeatureType":2})"),
        set(R"({"type":3,"pos":1.5,"collectFeatureType":2})"),
        set(R"({"type":3,"pos":-0.1,"collectFeatureType":2})"),
        set(R"({"type":3,"pos":"0.8","collectFeatureType":2})"),
        set(R"({"type":3,"pos":0.8,"collectFeatureType":13})"),
        set(R"({"type":3,"pos":0.8,"collectFeatureType":-1})"),
        set(R"({"type":3,"pos":0.8,"collectFeatureType":null})"),
        set("7"),
        R"({"items":[)" + ok0 + "," + R"({"type":1,"pos":0.4,"collectFeatureType":3})" + "," + ok2 + "," + ok3 + "]}",
        set(ok3 + "," + R"({"type":4,"pos":0.9,"collectFeatureType":1},{"type":5,"pos":0.9,"collectFeatureType":1})"),
        set(ok3 + "," + std::string(100'000, '[') + std::string(100'000, ']')),  // nested past any use
    };
    for (const std::string& text : bad) {
        SCOPED_TRACE(text);
        store = eng::MemoryPreferenceStore();
        // The stored level matches the one asked for, so the set is refused for its content and
        // not for its level.
        store.SetInt("1.game.itemprovide.lv", 3);
        store.SetString("1.game.itemprovide.json", text);
        // All flags start as set, which shows below that the replacement set clears them.
        for (int k = 0; k < ITEM_BOX_KIND_COUNT; ++k) store.SetInt(GameItemProvide::ProvidedKey(static_cast<Kind>(k)), 1);
        // Starts listening before the provider exists, so the message is caught whether it comes
        // on construction or in Get.
        LogCapture log;
        auto p = Make();
        const auto& items = p->Get(3);
        EXPECT_TRUE(log.Contains("Item boxes: the stored set is not valid"));
        ASSERT_EQ(items.size(), 5u);
        for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i].type, static_cast<Kind>(i));
        for (int k = 0; k < ITEM_BOX_KIND_COUNT; ++k) EXPECT_FALSE(p->IsProvided(static_cast<Kind>(k)));
        // The bad text has been overwritten, so the next start finds a set it can read.
        EXPECT_TRUE(ItemProvideData::FromJson(store.GetString("1.game.itemprovide.json")).has_value());
        EXPECT_EQ(store.GetInt("1.game.itemprovide.lv"), 3);
    }
    // The set of the known good boxes parses.
    EXPECT_TRUE(ItemProvideData::FromJson(set(ok3)).has_value());
}

}  // namespace
}  // namespace tenfold
