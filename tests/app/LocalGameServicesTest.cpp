/*
 * Checks the local game services platform, with its sign-in, its SQLite store of scores and
 * achievements and its overlay screens, mostly through the GameServices object that owns it. Tests
 * set the player name and sign-in outcome on the platform, report through the service, then read
 * the result back from the platform or from the objects of the open screen. The fixture keeps a
 * raw platform pointer beside the owning service, so Reopen renews both together. The string table
 * is static state shared with other tests and has to be reset around its use.
 */
#include <gtest/gtest.h>

#include <memory>

#include <sqlite3.h>

#include "services/GameServices.h"
#include "app/LocalGameServicesPlatform.h"
#include "app/ServiceOverlay.h"
#include "content/StringTable.h"
#include "services/ServicesTestSupport.h"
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
        // Each test starts with no string table (one loaded by an earlier test of the same
        // program would translate the screens' texts).
        StringTable::Reset();
        engine.ui().SetScreenSize({1080.f, 1920.f});
        Reopen();
    }
    void Reopen() {
        // The old service goes first, and its platform with it, before a second platform opens the
        // same file. `platform` dangles until it is set again below.
        services.reset();
        auto owned = std::make_unique<LocalGameServicesPlatform>(dir / LocalGameServicesPlatform::FILE_NAME);
        platform = owned.get();
        services = std::make_unique<GameServices>(std::move(owned));
    }
    const std::string& board() const { return GameConst::GameServices::LEADERBOARD(); }
    // The texts of the parts `part` (".rank", ".name", ...) of every row of a screen.
    std::vector<std::string> Column(const char* view, const std::string& part) {
        std::vector<std::string> texts;
        eng::GameObject* screen = engine.scene().Find(view);
        if (!screen) return texts;
        for (int i = 0;; ++i) {
            const std::string row = std::string(view) + ".row" + std::to_string(i);
            if (!screen->Find(row)) break;
            auto* text = screen->Find(row + part);
            texts.push_back(text ? text->GetComponent<eng::UIText>()->text : "<none>");
        }
        return texts;
    }

    // Declared first and so destroyed last: the directory object outlives the service that has a
    // database open in it.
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
    // The rows build on each other in one store: 800 comes after 1200 and must not replace it, and
    // 5000000000 needs more than 32 bits. The refused sign-ins come first, while the board is
    // still empty.
    const Case cases[] = {
        {Outcome::Cancel, 900, {}},
        {Outcome::Fail, 900, {}},
        {Outcome::Succeed, 1200, {{"ann", 1200}}},
        {Outcome::Succeed, 800, {{"ann", 1200}}},  // only the best score stays
        {Outcome::Succeed, 5000000000ULL, {{"ann", 5000000000LL}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        // Each row starts signed out, or the success of an earlier row would skip the sign-in that
        // its outcome controls.
        platform->SignOut();
        platform->SetSignInOutcome(c.outcome);
        services->ReportScore(c.score);
        EXPECT_EQ(services->IsAuthenticated(), c.outcome == Outcome::Succeed);
        // The expected entries give no achievedAt, though a stored score has one, so the
        // comparison of ScoreEntry has to leave the date out.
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
        // -1 stands for an id that is not listed, so the 0.0 expected below also proves that
        // achievements without a report are listed.
        return -1.0;
    };
    services->ReportProgress(id, 100.0);
    EXPECT_FALSE(services->IsAuthenticated());  // no sign-in for achievement reports
    EXPECT_EQ(progressOf(id), 0.0);

    // A null callback is accepted, and sign-in succeeds here without any outcome having been set.
    services->Authenticate(nullptr);
    services->ReportProgress(id, 100.0);
    // 40 after 100 must not lower the stored value. The 250 on the next line is limited to 100,
    // and its id is kept although the game does not list it.
    services->ReportProgress(id, 40.0);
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
    // Signs in on the way, now that the outcome is set to succeed, and leaves one score, so the
    // screen has exactly one row.
    services->ReportScore(4321);
    services->ShowLeaderBoardUI();
    ASSERT_NE(platform->openScreen(), nullptr);
    using Texts = std::vector<std::string>;
    EXPECT_EQ(Column(LocalGameServicesPlatform::LEADERBOARD_VIEW, ".rank"), Texts{"1"});
    EXPECT_EQ(Column(LocalGameServicesPlatform::LEADERBOARD_VIEW, ".score"), Texts{"4,321"});
    EXPECT_EQ(Column(LocalGameServicesPlatform::LEADERBOARD_VIEW, ".player"), Texts{"ann"});  // no table loaded
    // The date the best score was made, as YYYY-MM-DD.
    const std::string date = Column(LocalGameServicesPlatform::LEADERBOARD_VIEW, ".date").at(0);
    ASSERT_EQ(date.size(), 10u) << date;
    EXPECT_EQ(date[4], '-');
    EXPECT_EQ(date[7], '-');

    // The screen covers everything and closes with its button.
    engine.Step(1.f / 60.f);
    eng::GameObject* close = ServiceOverlay::CloseButton(platform->openScreen());
    ASSERT_NE(close, nullptr);
    // (the list takes the touches under the band; it scrolls, and nothing below reacts)
    EXPECT_EQ(engine.ui().Raycast({540.f, 960.f})->name(), std::string(LocalGameServicesPlatform::LEADERBOARD_VIEW) + ".list");
    ASSERT_TRUE(engine.ui().Click(close));
    engine.Step(1.f / 60.f);
    EXPECT_EQ(platform->openScreen(), nullptr);
    EXPECT_EQ(engine.scene().Find(LocalGameServicesPlatform::LEADERBOARD_VIEW), nullptr);
}

TEST_F(LocalGameServicesTest, AchievementsScreenListsEveryAchievementWithItsProgress) {
    StringTable::Reset();
    // {0} takes the level number or, for a collection achievement, the animal's name, so
    // "collect_2" supplies both the row's title and the word inside its description.
    StringTable::Parsing(R"([{"id": "achievement_level_name", "value": "Level {0}"},
                             {"id": "achievement_level_desc", "value": "Reach level {0}."},
                             {"id": "achievement_collect_desc", "value": "Add {0} to your collection."},
                             {"id": "collect_2", "value": "Bunny"}])");
    services->Authenticate(nullptr);
    const auto& levels = GameConst::GameServices::ACHIVEMENTS_LEVEL();
    services->ReportProgress(levels[0], 100.0);
    services->ReportProgress(levels[1], 40.0);
    services->ShowAchivementsUI();
    const char* view = LocalGameServicesPlatform::ACHIEVEMENTS_VIEW;
    const auto names = Column(view, ".name");
    const auto descriptions = Column(view, ".desc");
    const auto percents = Column(view, ".percent");
    // Every level achievement, then every animal but the first (everyone has that one).
    ASSERT_EQ(names.size(), levels.size() + GameConst::GameServices::ACHIVEMENTS_COLLECT().size() - 1);
    EXPECT_EQ(names[0], "Level 5");
    EXPECT_EQ(descriptions[0], "Reach level 5.");
    EXPECT_EQ(names[1], "Level 10");
    // The animals follow the levels and the first animal has no row, so index levels.size() is the
    // second one, collect_2.
    EXPECT_EQ(names[levels.size()], "Bunny");
    EXPECT_EQ(descriptions[levels.size()], "Add Bunny to your collection.");
    EXPECT_EQ(percents[0], "100%");
    EXPECT_EQ(percents[1], "40%");
    EXPECT_EQ(percents[2], "0%");
    // row1 belongs to levels[1], reported at 40 of 100, so its bar is filled to 0.4.
    eng::GameObject* fill = engine.scene().Find(view)->Find(std::string(view) + ".row1.bar.fill");
    ASSERT_NE(fill, nullptr);
    EXPECT_FLOAT_EQ(fill->GetComponent<eng::UIImage>()->fillAmount, 0.4f);

    services->ShowAchivementsUI();  // opening again replaces the screen
    int screens = 0;
    engine.scene().ForEachObject([&](eng::GameObject* o) {
        if (o->name() == LocalGameServicesPlatform::ACHIEVEMENTS_VIEW) ++screens;
    });
    EXPECT_EQ(screens, 1);
    // Otherwise this table would stay loaded for later tests in the same program that do not reset
    // it themselves.
    StringTable::Reset();
}

// The close button of the leaderboard and the achievements sits whole inside the title band
// on a tall phone, a short one and a wide window alike (not cut off at the screen's corner).
TEST_F(LocalGameServicesTest, CloseButtonsSitInsideTheirTitleBand) {
    services->Authenticate(nullptr);
    services->ReportScore(10);
    // 540 x 1170 has the same shape as 1080 x 2340 at half the pixels, so that pair differs in
    // scale alone.
    const eng::Vec2 screens[] = {{1080.f, 2340.f}, {540.f, 1170.f}, {1080.f, 1920.f}, {1600.f, 1000.f}};
    for (const eng::Vec2 screen : screens) {
        engine.ui().SetScreenSize(screen);
        for (const char* view : {LocalGameServicesPlatform::LEADERBOARD_VIEW, LocalGameServicesPlatform::ACHIEVEMENTS_VIEW}) {
            SCOPED_TRACE(std::string(view) + " at " + std::to_string(static_cast<int>(screen.x)) + "x" +
                         std::to_string(static_cast<int>(screen.y)));
            // Wrapped in std::string to compare the text; == on two const char* would compare
            // addresses.
            if (std::string(view) == LocalGameServicesPlatform::LEADERBOARD_VIEW) {
                services->ShowLeaderBoardUI();
            } else {
                services->ShowAchivementsUI();
            }
            engine.Step(1.f / 60.f);
            eng::GameObject* close = ServiceOverlay::CloseButton(platform->openScreen());
            ASSERT_NE(close, nullptr);
            eng::GameObject* band = platform->openScreen()->Find(std::string(view) + ".header");
            ASSERT_NE(band, nullptr);
            const eng::Rect button = close->GetComponent<eng::RectTransform>()->GetWorldRect();
            const eng::Rect header = band->GetComponent<eng::RectTransform>()->GetWorldRect();
            EXPECT_GE(button.xMin(), header.xMin());
            EXPECT_LE(button.xMax(), header.xMax());
            EXPECT_GE(button.yMin(), header.yMin());
            EXPECT_LE(button.yMax(), header.yMax());
            EXPECT_GE(button.yMin(), 0.f);  // screen pixels, y down from the top edge
            EXPECT_LE(button.xMax(), screen.x);
            // Closed before the next round, so that openScreen() there is the screen built for the
            // next view and size.
            ASSERT_TRUE(engine.ui().Click(close));
            engine.Step(1.f / 60.f);
        }
    }
}

TEST_F(LocalGameServicesTest, AFileFromBeforeDatesGetsTheColumnAndKeepsItsScores) {
    Reopen();
    services.reset();
    {
        // The table as it was: no date column.
        sqlite3* db = nullptr;
        const std::string path = (dir / "old.db").string();
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        // Player and board together form the key, so both must match the ones used below: the
        // later report has to meet this row and not add another.
        const std::string sql = "CREATE TABLE scores (leaderboard TEXT NOT NULL, player TEXT NOT NULL, "
                                "score INTEGER NOT NULL, PRIMARY KEY (leaderboard, player));"
                                "INSERT INTO scores VALUES ('" + board() + "', 'ann', 700);";
        const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
        ASSERT_EQ(rc, SQLITE_OK);
        sqlite3_close(db);
    }
    auto owned = std::make_unique<LocalGameServicesPlatform>(dir / "old.db");
    // Moving the unique_ptr does not move the platform itself, so this reference stays valid as
    // long as `s` lives.
    LocalGameServicesPlatform& p = *owned;
    p.SetPlayerName("ann");
    GameServices s(std::move(owned));
    ASSERT_EQ(p.Leaderboard(board()).size(), 1u);
    EXPECT_EQ(p.Leaderboard(board())[0].achievedAt, 0);  // unknown
    // 900 beats the stored 700, so the single row takes the new score and now gets a date.
    s.ReportScore(900);
    ASSERT_EQ(p.Leaderboard(board()).size(), 1u);
    EXPECT_EQ(p.Leaderboard(board())[0].score, 900);
    EXPECT_GT(p.Leaderboard(board())[0].achievedAt, 0);
}

TEST_F(LocalGameServicesTest, AnUnusableStoreFileFallsBackToMemory) {
    // SQLite cannot open a directory as a database file, yet the score reported after the
    // automatic sign-in must still be readable from the same platform.
    auto owned = std::make_unique<LocalGameServicesPlatform>(dir.path());  // a directory
    LocalGameServicesPlatform& p = *owned;
    GameServices s(std::move(owned));
    s.ReportScore(77);
    EXPECT_EQ(p.Leaderboard(board()).size(), 1u);
}

}  // namespace
}  // namespace tenfold
