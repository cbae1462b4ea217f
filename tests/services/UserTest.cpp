#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "services/GameServices.h"
#include "services/ProfileReports.h"
#include "data/GameConfig.h"
#include "data/GameConst.h"
#include "services/RecordingGameServicesPlatform.h"
#include "data/User.h"
#include "engine/Log.h"

namespace tenfold {
namespace {

// GoogleTest builds a new fixture for each test, so neither the store nor the recorded reports
// carry over between tests. Cases that loop inside one test have to reset them by hand. Members
// are destroyed in reverse order, so the reports go before the services they were built on.
class UserTest : public ::testing::Test {
protected:
    UserTest() {
        auto owned = std::make_unique<testing::RecordingGameServicesPlatform>();
        // The raw pointer is taken before the move, since afterwards the local owner is empty.
        // Ownership passes on with the move, and the tests keep this pointer only to look at the
        // recordings and to switch on failures.
        platform = owned.get();
        services = std::make_unique<GameServices>(std::move(owned));
        reports = std::make_unique<ProfileReports>(*services, [](const std::string&) {});
    }

    // A profile whose milestones reach the game services, as the root wires it.
    std::unique_ptr<User> Load() {
        auto user = std::make_unique<User>(store);
        reports->Follow(*user);
        return user;
    }

    // A profile at `level` with `exp`, as a returning player's store holds it.
    std::unique_ptr<User> LoadAt(int32_t level, int32_t exp) {
        // Both values must be in the store before Load, as a User built earlier would not pick
        // them up.
        store.SetInt(User::KEY_LEVEL, level);
        store.SetInt(User::KEY_EXP, exp);
        return Load();
    }

    eng::MemoryPreferenceStore store;
    testing::RecordingGameServicesPlatform* platform = nullptr;
    std::unique_ptr<GameServices> services;
    std::unique_ptr<ProfileReports> reports;
};

TEST_F(UserTest, FreshInstallReadsAsDefaults) {
    const auto user = Load();
    EXPECT_EQ(user->level(), 1);
    EXPECT_EQ(user->exp(), 0);
    EXPECT_EQ(user->rotate(), 0);
    EXPECT_EQ(user->regen(), 0);
    EXPECT_EQ(user->spare(), 0);
    EXPECT_EQ(user->viewAd(), 0);
    EXPECT_EQ(user->bestScore(), 0u);
    EXPECT_EQ(user->cumulativeScore(), 0u);
    EXPECT_TRUE(user->firstOpen());
    EXPECT_EQ(user->GetMaxExp(), 1000);
}

// The numbers differ from one another, so a value written under the wrong key would show. The
// scores are kept as text because they outgrow the 32-bit integers used for the counts: 5000000000
// is already too large, and 18446744073709551615 is the largest unsigned 64-bit value.
TEST_F(UserTest, EveryChangeIsStoredAtOnceAndReloads) {
    {
        // The inner scope ends this profile before the next one loads, so the reloaded values can
        // come from the store alone.
        auto user = Load();
        user->SetRotate(3);
        user->SetRegen(2);
        user->SetSpare(7);
        user->SetViewAd(12);
        user->SetBestScore(5000000000ULL);
        user->SetCumulativeScore(18446744073709551615ULL);
        // 250 stays below the 1000 needed at level 1, so the experience is stored unchanged and no
        // level-up takes part.
        user->AddExp(250);

        EXPECT_EQ(store.FindInt("user.rotate"), 3);
        EXPECT_EQ(store.FindInt("user.regen"), 2);
        EXPECT_EQ(store.FindInt("user.spare"), 7);
        EXPECT_EQ(store.FindInt("user.viewad"), 12);
        EXPECT_EQ(store.FindInt("user.exp"), 250);
        EXPECT_EQ(store.FindString("user.bestscore"), "5000000000");
        EXPECT_EQ(store.FindString("user.cscore"), "18446744073709551615");
    }
    const auto reloaded = Load();
    EXPECT_EQ(reloaded->rotate(), 3);
    EXPECT_EQ(reloaded->regen(), 2);
    EXPECT_EQ(reloaded->spare(), 7);
    EXPECT_EQ(reloaded->viewAd(), 12);
    EXPECT_EQ(reloaded->exp(), 250);
    EXPECT_EQ(reloaded->bestScore(), 5000000000ULL);
    EXPECT_EQ(reloaded->cumulativeScore(), 18446744073709551615ULL);
    EXPECT_FALSE(reloaded->firstOpen());
}

TEST_F(UserTest, FirstOpenDependsOnlyOnTheStoredCumulativeScore) {
    store.SetString(User::KEY_CUMULATIVE_SCORE, "1");
    EXPECT_FALSE(Load()->firstOpen());

    // A level and a best score are stored too, to show that neither of them makes the profile
    // count as opened before.
    store.SetString(User::KEY_CUMULATIVE_SCORE, "0");
    store.SetInt(User::KEY_LEVEL, 9);
    store.SetString(User::KEY_BEST_SCORE, "800");
    auto user = Load();
    EXPECT_TRUE(user->firstOpen());
    user->SetCumulativeScore(10);  // computed once, at loading
    EXPECT_TRUE(user->firstOpen());
}

TEST_F(UserTest, DamagedScoreTextReadsAsZeroWithALogLine) {
    // Each text breaks the number format in its own way: empty, signed, followed by letters, led
    // by a space, written with an exponent, or one above the largest 64-bit value. None may be
    // read in part, so "12ab" gives 0 and not 12.
    const char* texts[] = {"", "-5", "12ab", " 12", "+12", "1e9", "18446744073709551616"};
    for (const char* text : texts) {
        store.SetString(User::KEY_BEST_SCORE, text);
        store.SetString(User::KEY_CUMULATIVE_SCORE, text);
        std::vector<std::string> lines;
        eng::log::SetQuiet(true);
        eng::log::SetSink([&](eng::LogLevel level, std::string_view line) {
            if (level == eng::LogLevel::Warning) lines.emplace_back(line);
        });
        const auto user = Load();
        // The sink holds a reference to this round's lines, so it is removed before they go out of
        // scope and before a failing check could leave it in place.
        eng::log::SetSink({});
        eng::log::SetQuiet(false);
        EXPECT_EQ(user->bestScore(), 0u) << text;
        EXPECT_EQ(user->cumulativeScore(), 0u) << text;
        EXPECT_TRUE(user->firstOpen()) << text;
        // One warning for each of the two damaged keys.
        EXPECT_EQ(lines.size(), 2u) << text;
    }
}

TEST_F(UserTest, AddExpRaisesAtMostOneLevelPerCall) {
    struct Step {
        int32_t amount;
        int32_t level;
        int32_t exp;
    };
    struct Case {
        const char* what;
        int32_t startLevel;
        int32_t startExp;
        std::vector<Step> steps;
    };
    // What is left after a level-up stays as experience until the next call, even a call adding 0.
    // From level 1, adding 5000 pays 1000 and leaves 4000 at level 2; adding 0 pays 1600 and
    // leaves 2400 at level 3; adding 0 again pays 2200 and leaves 200 at level 4, short of the
    // 2800 needed, so a further 0 changes nothing.
    const Case cases[] = {
        {"just enough", 1, 900, {{100, 2, 0}}},
        {"remainder waits", 1, 0, {{2500, 2, 1500}, {100, 3, 0}}},
        {"remainder beyond two needs", 1, 0, {{5000, 2, 4000}, {0, 3, 2400}, {0, 4, 200}, {0, 4, 200}}},
        {"short of the need", 2, 1000, {{599, 2, 1599}, {1, 3, 0}}},
        {"level 4 needs 2800", 4, 0, {{2799, 4, 2799}, {1, 5, 0}}},
        {"level 5 and on need 3400", 5, 0, {{3399, 5, 3399}, {1, 6, 0}, {3400, 7, 0}}},
        {"level 12 needs 3400", 12, 3000, {{400, 13, 0}}},
    };
    for (const auto& c : cases) {
        store = eng::MemoryPreferenceStore();
        auto user = LoadAt(c.startLevel, c.startExp);
        std::vector<int32_t> raised;
        user->onLevelUp.Subscribe([&](int32_t level) { raised.push_back(level); });
        int32_t expectedLevelUps = 0;
        for (const auto& s : c.steps) {
            const int32_t before = user->level();
            user->AddExp(s.amount);
            expectedLevelUps += user->level() - before;
            EXPECT_EQ(user->level(), s.level) << c.what;
            EXPECT_EQ(user->exp(), s.exp) << c.what;
            EXPECT_EQ(store.FindInt("user.level").value_or(1), s.level) << c.what;
            EXPECT_EQ(store.FindInt("user.exp"), s.exp) << c.what;
            EXPECT_LE(user->level() - before, 1) << c.what;
        }
        // One event is expected for each level gained, the last of them carrying the level
        // reached.
        EXPECT_EQ(static_cast<int32_t>(raised.size()), expectedLevelUps) << c.what;
        if (!raised.empty()) {
            EXPECT_EQ(raised.back(), user->level()) << c.what;
        }
    }
}

TEST_F(UserTest, MaxExpFollowsTheTable) {
    // The need grows by 600 a level from 1000 and stops growing at level 5: level 4 needs 1000 + 3
    // * 600 = 2800, and levels 5, 12 and 100 all need 3400.
    const std::pair<int32_t, int32_t> cases[] = {{1, 1000}, {2, 1600}, {3, 2200}, {4, 2800},
                                                 {5, 3400}, {12, 3400}, {100, 3400}};
    for (const auto& [level, need] : cases) {
        store.SetInt(User::KEY_LEVEL, level);
        EXPECT_EQ(Load()->GetMaxExp(), need) << level;
    }
}

TEST_F(UserTest, LevelUpsReportTheirAchievements) {
    const auto& ids = GameConst::GameServices::ACHIVEMENTS_LEVEL();
    struct Case {
        int32_t fromLevel;
        const std::string* reported;  // null: nothing
    };
    // The achievement belongs to the level reached, not the one left: going from 4 to 5 reports
    // the first id, 9 to 10 the second, 49 to 50 the sixth and 99 to 100 the eleventh. Reaching 6,
    // 101 or 110 reports nothing.
    const Case cases[] = {{1, nullptr}, {3, nullptr}, {4, &ids[0]},  {5, nullptr},  {8, nullptr},
                          {9, &ids[1]}, {49, &ids[5]}, {99, &ids[10]}, {100, nullptr}, {109, nullptr}};
    for (const auto& c : cases) {
        platform->progress.clear();
        store = eng::MemoryPreferenceStore();
        auto user = LoadAt(c.fromLevel, 0);
        // Adding exactly the need gives one level-up and leaves no remainder.
        user->AddExp(user->GetMaxExp());
        ASSERT_EQ(user->level(), c.fromLevel + 1);
        if (c.reported) {
            ASSERT_EQ(platform->progress.size(), 1u) << c.fromLevel;
            EXPECT_EQ(platform->progress[0], *c.reported);
            EXPECT_EQ(platform->progressValues[0], 100.0);
        } else {
            EXPECT_TRUE(platform->progress.empty()) << c.fromLevel;
        }
    }
}

TEST_F(UserTest, FailingAchievementReportDoesNotStopTheLevelUp) {
    platform->throwOnReport = true;
    // 2000 + 800 is exactly the 2800 needed at level 4, and level 5 has an achievement, so the
    // throwing report is really reached.
    auto user = LoadAt(4, 2000);
    int raised = 0;
    // Summing the levels checks count and value together: 5 means a single event that carried
    // level 5.
    user->onLevelUp.Subscribe([&](int32_t level) { raised += level; });
    EXPECT_NO_THROW(user->AddExp(800));
    EXPECT_EQ(user->level(), 5);
    EXPECT_EQ(store.FindInt("user.level"), 5);
    EXPECT_EQ(store.FindInt("user.exp"), 0);
    EXPECT_EQ(raised, 5);
}

TEST_F(UserTest, GameItemsByKind) {
    auto user = Load();
    user->AddGameItem(ItemType::Regen, 2);
    user->AddGameItem(ItemType::Rotate, 3);
    user->AddGameItem(ItemType::Spare, 4);
    user->AddGameItem(static_cast<ItemType>(7), 50);  // unknown kind: nothing
    EXPECT_EQ(user->regen(), 2);
    EXPECT_EQ(user->rotate(), 3);
    EXPECT_EQ(user->spare(), 4);
    EXPECT_EQ(store.FindInt("user.regen"), 2);
    EXPECT_EQ(store.FindInt("user.rotate"), 3);
    EXPECT_EQ(store.FindInt("user.spare"), 4);

    EXPECT_EQ(user->GetGameItem(ItemType::Regen), 2);
    EXPECT_EQ(user->GetGameItem(ItemType::Rotate), 3);
    EXPECT_EQ(user->GetGameItem(ItemType::Spare), 4);
    EXPECT_EQ(user->GetGameItem(static_cast<ItemType>(7)), 4);  // unknown kind reads as Spare
}

TEST_F(UserTest, ItemsExperienceAndScoresSaturateInsteadOfWrapping) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    auto user = Load();
    // 2147 rounds give 2,147,000,000, and the last one would pass the limit of 2,147,483,647, so
    // that addition has to stop at the limit.
    for (int i = 0; i < 2148; ++i) user->AddGameItem(ItemType::Rotate, 1'000'000);
    EXPECT_EQ(user->rotate(), kMax);
    EXPECT_EQ(store.FindInt(User::KEY_ROTATE), kMax);
    user->AddGameItem(ItemType::Regen, 2);
    user->AddGameItem(ItemType::Regen, -5);  // spending more than there is leaves none
    EXPECT_EQ(user->regen(), 0);

    // The sum of stored and added experience would exceed the 32-bit range by 990.
    user = LoadAt(5, kMax - 10);
    user->AddExp(1000);  // a level-up, then the rest: no wrap on the way
    EXPECT_EQ(user->level(), 6);
    EXPECT_GE(user->exp(), 0);
    // At the highest level the full need is paid in, yet the level has to stay where it is, since
    // one more would overflow.
    user = LoadAt(kMax, 0);
    user->AddExp(GameConfig::ExpNeededAt(kMax));
    EXPECT_EQ(user->level(), kMax);

    // Only 5 is left before the limit, so adding 100 ends at the limit. The plain sum below shows
    // that scores in range are added as usual.
    user->SetCumulativeScore(std::numeric_limits<uint64_t>::max() - 5);
    user->AddCumulativeScore(100);
    EXPECT_EQ(user->cumulativeScore(), std::numeric_limits<uint64_t>::max());
    EXPECT_EQ(User::SaturatedScore(7, 8), 15u);
}

TEST_F(UserTest, NegativeStoredCountsReadAsTheirLeastWithALogLine) {
    // Each row pairs a key with the getter that reads it. Counts fall back to 0 but the level to
    // 1, so a stored level of 0 is also too low.
    const struct {
        const char* key;
        int32_t stored;
        int32_t (User::*read)() const;
        int32_t expected;
    } cases[] = {
        {User::KEY_ROTATE, -3, &User::rotate, 0},
        {User::KEY_REGEN, std::numeric_limits<int32_t>::min(), &User::regen, 0},
        {User::KEY_SPARE, -1, &User::spare, 0},
        {User::KEY_EXP, -250, &User::exp, 0},
        {User::KEY_VIEW_AD, -9, &User::viewAd, 0},
        {User::KEY_LEVEL, 0, &User::level, 1},
        {User::KEY_LEVEL, -4, &User::level, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // With an empty store the bad key is the only one present, so exactly one warning is due,
        // and it must name that key.
        store = eng::MemoryPreferenceStore();
        store.SetInt(c.key, c.stored);
        std::vector<std::string> lines;
        eng::log::SetQuiet(true);
        eng::log::SetSink([&](eng::LogLevel level, std::string_view line) {
            if (level == eng::LogLevel::Warning) lines.emplace_back(line);
        });
        const auto user = Load();
        eng::log::SetSink({});
        eng::log::SetQuiet(false);
        EXPECT_EQ(((*user).*c.read)(), c.expected);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.key), std::string::npos) << lines[0];
    }
}

TEST_F(UserTest, ViewAdChangesRaiseTheirEventUntilUnsubscribed) {
    auto user = Load();
    int calls = 0;
    const auto id = user->onUpdateViewAD.Subscribe([&] {
        ++calls;
        EXPECT_EQ(store.FindInt("user.viewad"), user->viewAd());  // stored before the event
    });
    user->SetViewAd(user->viewAd() + 1);
    user->SetViewAd(user->viewAd() + 1);
    user->onUpdateViewAD.Unsubscribe(id);
    // After unsubscribing, the change is still stored but no longer heard, so the count stays at
    // 2.
    user->SetViewAd(9);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(store.FindInt("user.viewad"), 9);
}

}  // namespace
}  // namespace tenfold
