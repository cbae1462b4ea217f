// The game kept in the store: written after every settled move in one transaction with the
// move's progress, continued by the next session, given up at game over, and set aside with
// a log line when it cannot be read.
#include <gtest/gtest.h>

#include "game/GameCommands.h"
#include "game/GameSave.h"
#include "game/SessionFixture.h"
#include "game/GameStateEdit.h"
#include "game/GameStateCapture.h"
#include "support/LogRecorder.h"

namespace tenfold::testing {
namespace {

class GameSaveTest : public SessionFixture {
protected:
    // A session of the player's own game (it keeps its game in the store), started.
    void StartKept() {
        eng::GameObject* go = engine.resources().Instantiate(InGameTemplate::PATH);
        ASSERT_NE(go, nullptr);
        session = go->GetComponent<GameManager>();
        constSession = session;
        session->SetUser(user.get());
        session->uiTopHud = &topHud;
        session->uiBlockGen = &blockGen;
        session->KeepGameWaiting();
        session->AutoPlayEntranceAni();
        engine.Advance(InGameTemplate::ENTRANCE_TIME + 0.1f, kFrame);
        ASSERT_TRUE(session->IsPlaying());
    }
    // Ends the session, as leaving to the lobby or closing the window does.
    void EndSession() {
        engine.scene().Clear();
        session = nullptr;
    }
    std::string Saved() { return engine.prefs().GetString(GameSave::KEY, ""); }
};

TEST_F(GameSaveTest, ASettledMoveIsSavedWithItsProgressAndTheNextSessionGoesOnFromIt) {
    StartKept();
    engine.Advance(kFrame, kFrame);
    ASSERT_TRUE(GameSave::HasSavedGame(engine.prefs())) << "the new game waits from its first tray on";

    // A put whose line carries a feature: it clears for a second, then scores.
    FillPicture({"", "", "", "", "", "", "", "", "", ".#########"});
    EditGame(*session, [](GameState& s) { s.cell(5, 9).feature = CollectFeatureType::Feature2; });
    SetTray({"i2", "v3", "o4"});
    engine.Advance(kFrame, kFrame);
    const std::string before = Saved();
    PutAt(0, 0, 8);
    engine.Advance(kFrame, kFrame);
    // Unsettled: the put's progress is held back with the game it leaves.
    EXPECT_FALSE(GameStateCapture::Unsettled(*session).empty());
    EXPECT_EQ(engine.prefs().transactionDepth(), 1);
    EXPECT_EQ(Saved(), before);
    engine.Advance(3.0, kFrame);
    ASSERT_TRUE(GameStateCapture::Unsettled(*session).empty());
    EXPECT_EQ(engine.prefs().transactionDepth(), 0);
    const GameState left = GameStateCapture::Capture(*session);
    EXPECT_GT(left.score, 10u);
    EXPECT_EQ(GameState::FromText(Saved()), left);
    EXPECT_EQ(user->cumulativeScore(), left.score);

    EndSession();
    StartKept();
    EXPECT_EQ(GameStateCapture::Capture(*session), left);
}

TEST_F(GameSaveTest, GameOverAndANewGameLeaveNothingWaiting) {
    AddViews();
    StartKept();
    // Only the diagonal is free and the tray holds nothing that fits: the game is blocked.
    std::vector<std::pair<int, int>> diagonal;
    for (int i = 0; i < BOARD_SIZE; ++i) diagonal.emplace_back(i, i);
    FillAllBut(diagonal);
    SetTray({"i2", "i2", "o4"});
    session->JudgeTray(true);
    engine.Advance(kFrame, kFrame);
    // Saved as it was found blocked: the offer is on its way.
    const GameState blocked = GameState::FromText(Saved());
    EXPECT_EQ(blocked.tryContinueCount, 0);
    engine.Advance(1.0, kFrame);
    ASSERT_TRUE(continueView->IsOpen());

    // Killed with the offer open: the next session offers it again.
    EndSession();
    AddViews();
    StartKept();
    engine.Advance(1.0, kFrame);
    EXPECT_TRUE(continueView->IsOpen());
    EXPECT_EQ(session->tryContinueCount, 1);

    ASSERT_TRUE(GameCommands(*session).DeclineContinue());
    EXPECT_FALSE(GameSave::HasSavedGame(engine.prefs()));
}

// A tray that fits only turned, kept in the store: killed in the rotate mode the game held on
// for its one rescue by a turn, or found blocked before the player had a Rotate item and
// continued with one. Either way the next session judges the tray once, as after a move, and
// goes on with the rotate mode forced on: the turn still saves the tray.
TEST_F(GameSaveTest, AContinuedTrayThatFitsTurnedGoesOnInTheForcedRotateMode) {
    struct Case {
        const char* what;
        int rotateWhenSaved;
        bool forcedWhenSaved;
    };
    const Case cases[] = {
        {"killed in the forced rotate mode", 2, true},
        {"found blocked, continued with a Rotate item", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AddViews();
        StartKept();
        user->SetRotate(c.rotateWhenSaved);
        // Only a horizontal run of three is free: the vertical i3 fits after a quarter turn.
        FillAllBut({{0, 0}, {1, 0}, {2, 0}, {5, 5}});
        SetTray({"i3", "o9", "o9"});
        session->JudgeTray(true);
        ASSERT_EQ(session->forcedRotateMode, c.forcedWhenSaved);
        engine.Advance(kFrame, kFrame);
        const GameState saved = GameState::FromText(Saved());
        EXPECT_EQ(saved.forcedRotate, c.forcedWhenSaved);
        EXPECT_EQ(saved.forceRotateCount, c.forcedWhenSaved ? 1 : 0);

        EndSession();
        user->SetRotate(1);
        AddViews();
        StartKept();
        engine.Advance(1.0, kFrame);
        EXPECT_FALSE(continueView->IsOpen());
        EXPECT_FALSE(session->gameOver());
        EXPECT_EQ(session->tryContinueCount, 0);
        EXPECT_TRUE(session->forcedRotateMode);
        EXPECT_EQ(session->forceRotateCount, 1);
        GameCommands moves(*session);
        ASSERT_TRUE(moves.Turn(0).taken());
        bool put = false;
        for (int col = 0; col < 3 && !put; ++col) put = moves.Put(0, col, 0).taken();
        EXPECT_TRUE(put) << "the turned i3 fills the free run";
        EndSession();
        engine.prefs().SetString(GameSave::KEY, "");
    }
}

TEST_F(GameSaveTest, ASavedGameThatCannotBeReadIsSetAsideAndANewGameStarts) {
    struct Case {
        const char* what;
        std::string text;
        const char* why;
    };
    const Case cases[] = {
        {"not JSON", "{\"board\":[", "saved game set aside"},
        {"another version", R"({"version":99})", "unknown version"},
        {"an unknown piece", "", "unknown pattern"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = c.text;
        if (text.empty()) {
            // A well-formed game of a piece this build's pattern table does not have.
            StartKept();
            engine.Advance(kFrame, kFrame);
            text = Saved();
            const std::string id = "\"pattern\":\"";
            const size_t at = text.find(id);
            ASSERT_NE(at, std::string::npos);
            text.replace(at + id.size(), text.find('"', at + id.size()) - at - id.size(), "zz9");
            EndSession();
        }
        engine.prefs().SetString(GameSave::KEY, text);
        LogRecorder log;
        StartKept();
        EXPECT_TRUE(log.Mentions("saved game set aside", eng::LogLevel::Warning));
        EXPECT_TRUE(log.Mentions(c.why)) << log.lines().back();
        EXPECT_EQ(engine.prefs().GetString(GameSave::ASIDE_KEY, ""), text);
        EXPECT_EQ(session->score, 0u);
        EXPECT_NE(session->generateBlocks[0], nullptr);
        engine.Advance(kFrame, kFrame);
        EXPECT_NE(Saved(), text) << "the new game waits in its place";
        EndSession();
    }
}

}  // namespace
}  // namespace tenfold::testing
