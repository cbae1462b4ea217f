/*
 * Runs GameServices on top of a LocalGameServicesPlatform whose store file lies in a temporary
 * directory, and checks sign-in, scores, achievements and the two screens. A test acts through
 * `services`, then reads the outcome through `platform`, a plain pointer to the object that
 * `services` owns, so the two have to change together. Screens are looked up by name in the
 * engine's scene and read back as rows of text.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/GameServices.h"
#include "app/LocalGameServicesPlatform.h"
#include "app/ServiceOverlay.h"
#include "app_services/ServicesTestSupport.h"
#include "data/GameConst.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "engine/UISystem.h"

namespace tenfold {
namespace {

using Outcome = LocalGameServicesPlatform::SignInOutcome;

class LocalGameServicesTest : public ::testing::Test {
protected:
    LocalGameServicesTest() {
        engine.ui().SetScreenSize({1080.f, 1920.f});
        Reopen();
    }
    // Acts like a restart of the game on the same store file. The old services and their platform
    // go first, so two platforms never have the file at once; pointers taken from the old platform
    // are dead afterwards.
    void Reopen() {
        services.reset();
        auto owned = std::make_unique<LocalGameServicesPlatform>(dir / LocalGameServicesPlatform::FILE_NAME);
        // The pointer has to be taken before the move below, which leaves `owned` null.
        platform = owned.get();
        services = std::make_unique<GameServices>(std::move(owned));
    }
    const std::string& board() const { return GameConst::GameServices::LEADERBOARD(); }
    // Reads the rows named `<view>.line0`, `<view>.line1` and so on, up to the first missing
    // number. An absent screen gives the same empty list as a screen without rows.
    std::vector<std::string> Lines(const char* view) {
        std::vector<std::string> lines;
        eng::GameObject* screen = engine.scene().Find(view);
        if (!screen) return lines;
        for (int i = 0;; ++i) {
            auto* line = screen->Find(std::string(view) + ".line" + std::to_string(i));
            if (!line) break;
            lines.push_back(line->GetComponent<eng::UIText>()->text);
        }
        return lines;
    }

    // Members are destroyed in reverse order, so the services go first, then the engine, and the
    // directory last.
    testing::TempDir dir;
    eng::Engine engine;
    LocalGameServicesPlatform* platform = nullptr;
    std::unique_ptr<GameServices> services;
};

TEST_F(LocalGameServicesTest, ScoreWhileSignedOutSignsInFirstAndIsKeptOnlyAfterSuccess) {
    platform->SetPlayerName("ann");
    struct Case {
        Outcome outcome;
        uint64_t score;
        std::vector<LocalGameServicesPlatform::ScoreEntry> expected;
    };
    // The cases share one store and build on each other: 800 leaves the 1200 of the case before
    // it. 5000000000 is above 4294967295, so a score cut to 32 bits would show.
    const Case cases[] = {
        {Outcome::Cancel, 900, {}},
        {Outcome::Fail, 900, {}},
        {Outcome::Succeed, 1200, {{"ann", 1200}}},
        {Outcome::Succeed, 800, {{"ann", 1200}}},  // only the best score stays
        {Outcome::Succeed, 5000000000ULL, {{"ann", 5000000000LL}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        // Signing out makes each report go through a sign-in with the outcome under test.
        platform->SignOut();
        platform->SetSignInOutcome(c.outcome);
        services->ReportScore(c.score);
        EXPECT_EQ(services->IsAuthenticated(), c.outcome == Outcome::Succeed);
        EXPECT_EQ(platform->Leaderboard(board()), c.expected);
    }
    Reopen();  // kept in the file
    EXPECT_EQ(platform->Leaderboard(board()), (std::vector<LocalGameServicesPlatform::ScoreEntry>{{"ann", 5000000000LL}}));
}

TEST_F(LocalGameServicesTest, AchievementsFailWhileSignedOutAndKeepTheirHighestProgress) {
    const std::string id = GameConst::GameServices::ACHIVEMENTS_LEVEL()[0];
    const auto progressOf = [&](const std::string& which) {
        for (const auto& a : platform->Achievements()) {
            if (a.id == which) return a.progress;
        }
        // -1 tells an unlisted id from a listed one without progress, so the 0.0 expected below
        // also proves that the id is listed.
        return -1.0;
    };
    services->ReportProgress(id, 100.0);
    EXPECT_FALSE(services->IsAuthenticated());  // no sign-in for achievement reports
    EXPECT_EQ(progressOf(id), 0.0);

    services->Authenticate(nullptr);
    services->ReportProgress(id, 100.0);
    services->ReportProgress(id, 40.0);
    // An id outside the game's list gets its own entry, and 250 is cut to 100.
    services->ReportProgress("unlisted_achievement", 250.0);
    EXPECT_EQ(progressOf(id), 100.0);
    EXPECT_EQ(progressOf("unlisted_achievement"), 100.0);
    EXPECT_EQ(progressOf(GameConst::GameServices::ACHIVEMENTS_LEVEL()[1]), 0.0);
}

TEST_F(LocalGameServicesTest, LeaderboardScreenOpensOnlyAfterASuccessfulSignIn) {
    platform->SetSignInOutcome(Outcome::Cancel);
    services->ShowLeaderBoardUI();
    EXPECT_EQ(platform->openScreen(), nullptr);
    EXPECT_EQ(engine.scene().Find(LocalGameServicesPlatform::LEADERBOARD_VIEW), nullptr);

    platform->SetSignInOutcome(Outcome::Succeed);
    platform->SetPlayerName("ann");
    services->ReportScore(4321);
    services->ShowLeaderBoardUI();
    ASSERT_NE(platform->openScreen(), nullptr);
    EXPECT_EQ(Lines(LocalGameServicesPlatform::LEADERBOARD_VIEW), (std::vector<std::string>{"1.  ann   4321"}));

    // The screen covers everything and closes with its button.
    engine.Step(1.f / 60.f);
    eng::GameObject* close = ServiceOverlay::CloseButton(platform->openScreen());
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(engine.ui().Raycast({540.f, 960.f})->name(), std::string(LocalGameServicesPlatform::LEADERBOARD_VIEW) + ".backdrop");
    ASSERT_TRUE(engine.ui().Click(close));
    // The result is read a frame after the click, so the test also holds if removal waits for the
    // frame to end.
    engine.Step(1.f / 60.f);
    EXPECT_EQ(platform->openScreen(), nullptr);
    EXPECT_EQ(engine.scene().Find(LocalGameServicesPlatform::LEADERBOARD_VIEW), nullptr);
}

TEST_F(LocalGameServicesTest, AchievementsScreenListsEveryAchievementWithItsProgress) {
    services->Authenticate(nullptr);
    const std::string first = GameConst::GameServices::ACHIVEMENTS_LEVEL()[0];
    services->ReportProgress(first, 100.0);
    services->ShowAchivementsUI();
    const auto lines = Lines(LocalGameServicesPlatform::ACHIEVEMENTS_VIEW);
    ASSERT_FALSE(lines.empty());
    // The number is right-aligned in six characters: three spaces before 100, five before 0.
    EXPECT_EQ(lines[0], "[x] " + first + "   100%");
    EXPECT_EQ(lines[1], "[ ] " + GameConst::GameServices::ACHIVEMENTS_LEVEL()[1] + "     0%");
    EXPECT_NE(engine.scene().Find(std::string(LocalGameServicesPlatform::ACHIEVEMENTS_VIEW) + ".more"), nullptr);

    services->ShowAchivementsUI();  // opening again replaces the screen
    // Counted over the whole scene, because Find returns a single object and would hide a
    // duplicate.
    int screens = 0;
    engine.scene().ForEachObject([&](eng::GameObject* o) {
        if (o->name() == LocalGameServicesPlatform::ACHIEVEMENTS_VIEW) ++screens;
    });
    EXPECT_EQ(screens, 1);
}

TEST_F(LocalGameServicesTest, AnUnusableStoreFileFallsBackToMemory) {
    auto owned = std::make_unique<LocalGameServicesPlatform>(dir.path());  // a directory
    // The reference stays valid after the move: ownership changes hands, the object stays where it
    // is.
    LocalGameServicesPlatform& p = *owned;
    GameServices s(std::move(owned));
    s.ReportScore(77);
    EXPECT_EQ(p.Leaderboard(board()).size(), 1u);
}

}  // namespace
}  // namespace tenfold
