/*
 * Checks when GameServices asks its platform to sign the player in and what it sends afterwards.
 * The fixture moves a recording platform into the facade but keeps a raw pointer to it, so a test
 * sets the platform's answers, calls the facade and reads back the requests. The platform
 * completes a sign-in inside the call, so results can be checked on the next line.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "services/GameServices.h"
#include "data/GameConst.h"
#include "services/RecordingGameServicesPlatform.h"

namespace tenfold {
namespace {

class GameServicesTest : public ::testing::Test {
protected:
    GameServicesTest() {
        auto owned = std::make_unique<testing::RecordingGameServicesPlatform>();
        platform = owned.get();
        services = std::make_unique<GameServices>(std::move(owned));
    }
    testing::RecordingGameServicesPlatform* platform = nullptr;
    std::unique_ptr<GameServices> services;
};

TEST_F(GameServicesTest, SignedOutRequestsSignInFirstAndRunOnlyAfterSuccess) {
    const std::string board = "leaderboard " + GameConst::GameServices::LEADERBOARD();
    struct Case {
        bool signInSucceeds;
        bool expectShown;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        platform->signedIn = false;
        platform->signInSucceeds = c.signInSucceeds;
        platform->screens.clear();
        platform->scores.clear();
        platform->signInAttempts = 0;

        services->ShowLeaderBoardUI();
        services->ShowAchivementsUI();
        // Five billion does not fit in 32 bits, so a score narrowed on its way would show up here.
        services->ReportScore(5000000000ULL);
        // On success the first request signs in and the other two find the player signed in: 1
        // attempt. After a refusal each of the three tries again: 3.
        EXPECT_EQ(platform->signInAttempts, c.signInSucceeds ? 1 : 3);
        if (c.expectShown) {
            EXPECT_EQ(platform->screens, (std::vector<std::string>{board, "achievements"}));
            EXPECT_EQ(platform->scores, (std::vector<int64_t>{5000000000LL}));
        } else {
            EXPECT_TRUE(platform->screens.empty());
            EXPECT_TRUE(platform->scores.empty());
        }
    }
}

TEST_F(GameServicesTest, AchievementReportsNeverSignIn) {
    services->ReportProgress("abc", 100.0);
    EXPECT_EQ(platform->signInAttempts, 0);
    EXPECT_EQ(platform->progress, (std::vector<std::string>{"abc"}));
}

TEST_F(GameServicesTest, InitActivatesAndSignsIn) {
    services->Init();
    EXPECT_EQ(platform->screens, (std::vector<std::string>{"activate"}));
    EXPECT_EQ(platform->signInAttempts, 1);
    EXPECT_TRUE(services->IsAuthenticated());
}

}  // namespace
}  // namespace tenfold
