#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "content/StringTable.h"
#include "engine/Animator.h"
#include "engine/PreferenceStore.h"
#include "game/GameSave.h"
#include "ui/UIKit.h"
#include "app/screens/lobby/LobbyFixture.h"

namespace tenfold::testing {
namespace {

using LobbyTest = LobbyFixture;

TEST_F(LobbyTest, ShownAtStartWithExactlyOneFreshGameBehindIt) {
    StartScene();
    ASSERT_NE(lobby, nullptr);
    EXPECT_TRUE(lobby->IsOpen());
    EXPECT_FALSE(lobby->firstTick);
    EXPECT_EQ(CountObjectsNamed(AppMain::IN_GAME_NAME), 1);
    ASSERT_NE(lobby->inGame.get(), nullptr);
    EXPECT_EQ(lobby->inGame.get(), root->currentGame());
    // The game waits: its entrance has not started.
    EXPECT_EQ(lobby->inGame->GetComponent<TestSession>()->entrances, 0);

    // Showing the lobby again replaces the waiting game with a new one.
    eng::Ref<eng::GameObject> first = lobby->inGame;
    views->Close("lobby");
    views->Open("lobby");
    engine->Advance(0.1);
    EXPECT_EQ(CountObjectsNamed(AppMain::IN_GAME_NAME), 1);
    EXPECT_EQ(first.get(), nullptr);  // the old game is gone
    EXPECT_NE(lobby->inGame.get(), nullptr);
}

TEST_F(LobbyTest, PlayButtonSaysContinueWhileAGameWaits) {
    StartScene();
    const auto caption = [this] { return UIKit::Caption(lobby->trPlayBtn.get())->text; };
    EXPECT_EQ(caption(), StringTable::Get(UILobby::PLAY_LABEL));
    // The session behind the lobby is the player's own game: it keeps its game waiting.
    EXPECT_TRUE(lobby->inGame->GetComponent<TestSession>()->keepsGame);

    engine->prefs().SetString(GameSave::KEY, "{}");
    views->Close("lobby");
    views->Open("lobby");
    engine->Advance(0.1);
    EXPECT_EQ(caption(), StringTable::Get(UILobby::CONTINUE_LABEL));
    EXPECT_NE(StringTable::Get(UILobby::CONTINUE_LABEL), StringTable::Get(UILobby::PLAY_LABEL));

    // A new game from elsewhere (the pause popup's restart) gives the waiting one up.
    root->GameStart();
    EXPECT_FALSE(GameSave::HasSavedGame(engine->prefs()));
}

TEST_F(LobbyTest, PlayButtonPulsesForever) {
    StartScene();
    eng::GameObject* play = lobby->trPlayBtn.get();
    ASSERT_NE(play, nullptr);
    engine->Advance(UILobby::PULSE_TIME);
    EXPECT_NEAR(play->localScale().x, UILobby::PULSE_SCALE, 0.005f);
    engine->Advance(UILobby::PULSE_TIME);
    EXPECT_NEAR(play->localScale().x, 1.f, 0.005f);
    engine->Advance(UILobby::PULSE_TIME * 10);
    EXPECT_NEAR(play->localScale().x, 1.f, 0.005f);
    engine->Advance(UILobby::PULSE_TIME);
    EXPECT_NEAR(play->localScale().x, UILobby::PULSE_SCALE, 0.005f);
}

// Behind another screen the lobby's sway and the Play button's pulse hold still (the screen in
// front is then kept instead of drawn again every frame), and go on once the lobby is in front.
TEST_F(LobbyTest, TheLobbyHoldsStillWhileAnotherScreenIsInFront) {
    StartScene();
    engine->Advance(UILobby::ENTRANCE_TIME + 0.5);  // the entrance is over, the logo sways
    eng::GameObject* title = lobby->trTitle.get();
    eng::GameObject* play = lobby->trPlayBtn.get();
    ASSERT_NE(title, nullptr);
    ASSERT_NE(play, nullptr);
    const auto pose = [&] { return std::pair(title->rotation(), play->localScale().x); };
    const auto moving = [&] {
        const auto before = pose();
        engine->Advance(0.3);
        return pose() != before;
    };
    EXPECT_TRUE(moving());
    for (const char* view : {"store", "option"}) {
        SCOPED_TRACE(view);
        ASSERT_TRUE(views->Open(view));
        engine->Advance(1.0);  // the popup's own entrance plays out
        EXPECT_FALSE(moving());
        EXPECT_FALSE(moving());
        views->Close(view);
        engine->Advance(1.0);
        EXPECT_TRUE(moving());
    }
}

TEST_F(LobbyTest, PlayStartsTheGamesEntranceThenClosesTheLobby) {
    StartScene();
    auto* session = lobby->inGame->GetComponent<TestSession>();
    const int clicksBefore = Clicks();
    Tap(UILobby::PLAY_BUTTON);
    Tap(UILobby::PLAY_BUTTON);  // a second tap during the exit changes nothing
    EXPECT_EQ(Clicks(), clicksBefore + 1);
    EXPECT_TRUE(lobby->animator->IsPlaying(UILobby::ANI_GOTO_INGAME));

    engine->Advance(UILobby::GOTO_INGAME_TIME * UILobby::GAME_APPEARS_AT + 0.05);
    EXPECT_EQ(session->entrances, 1);
    // The session behind the lobby has long started: its entrance is played now, not
    // merely asked for at a start that already happened.
    EXPECT_EQ(session->waitingEntrances, 1);
    EXPECT_TRUE(lobby->IsOpen());

    engine->Advance(UILobby::GOTO_INGAME_TIME);
    EXPECT_EQ(session->entrances, 1);
    EXPECT_FALSE(lobby->IsOpen());
    // The same game plays on: closing the lobby made no new one.
    EXPECT_EQ(root->currentGame(), session->gameObject());
    EXPECT_EQ(CountObjectsNamed(AppMain::IN_GAME_NAME), 1);
}

TEST_F(LobbyTest, ToolButtonsOpenTheirViewsWithOneClickEach) {
    StartScene();
    struct Case {
        int idx;
        const char* view;
    };
    const Case cases[] = {{0, "store"}, {1, "reward"}, {2, "option"}, {3, "collect"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.idx);
        const int clicksBefore = Clicks();
        Tap(UILobby::TOOL_BUTTONS[c.idx]);
        EXPECT_TRUE(views->IsOpen(c.view));
        EXPECT_EQ(Clicks(), clicksBefore + 1);
        views->Close(c.view);
    }
    // The reward button opens the daily tab, never the weekly one.
    EXPECT_EQ(reward->openTab, IRewardView::TAB_DAILY);
}

TEST_F(LobbyTest, LeaderboardButtonShowsTheBoardAndNoComebackFollows) {
    StartScene();
    Tap(UILobby::TOOL_BUTTONS[4]);
    ASSERT_EQ(screens->size(), 1u);
    EXPECT_EQ(screens->front(), "leaderboard");
    EXPECT_EQ(views->OpenViews(), std::vector<std::string>{"lobby"});
    LeaveAndReturn();
    engine->Advance(1.0);
    EXPECT_FALSE(root->comebackPending());
    EXPECT_FALSE(LoggedAnywhere(AppMain::COMEBACK_EVENT));
}

TEST_F(LobbyTest, OutOfRangeToolButtonsDoNothing) {
    StartScene();
    const int clicksBefore = Clicks();
    lobby->OnClickToolBtn(-1);
    lobby->OnClickToolBtn(UILobby::TOOL_COUNT);
    EXPECT_EQ(Clicks(), clicksBefore);
    EXPECT_EQ(views->OpenViews(), std::vector<std::string>{"lobby"});
}

class LobbyWeeklyTest : public LobbyFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(LobbyWeeklyTest, WeeklyGiftOpensByItselfAfterTheLogoOnlyWhenDue) {
    const bool due = GetParam();
    weeklyDue = due;
    StartScene();
    EXPECT_FALSE(views->IsOpen("reward"));  // not before the logo settles
    engine->Advance(UILobby::ENTRANCE_TIME + 0.1);
    EXPECT_TRUE(lobby->aniLogo->IsPlaying(UILobby::ANI_LOGO_IDLE));
    EXPECT_EQ(views->IsOpen("reward"), due);
    EXPECT_EQ(reward->openTab, due ? IRewardView::TAB_WEEKLY : -1);
}

INSTANTIATE_TEST_SUITE_P(DueOrNot, LobbyWeeklyTest, ::testing::Bool());

TEST_F(LobbyTest, ReturningToTheAppWhileTheLobbyIsShownChecksTheGifts) {
    StartScene();
    engine->Advance(UILobby::ENTRANCE_TIME + 0.1);
    ASSERT_FALSE(views->IsOpen("reward"));
    const int dailyBefore = reward->dailyInits;
    reward->weeklyDue = true;
    LeaveAndReturn();
    EXPECT_TRUE(views->IsOpen("reward"));
    EXPECT_EQ(reward->openTab, IRewardView::TAB_WEEKLY);
    EXPECT_EQ(reward->dailyInits, dailyBefore + 1);

    // Not while the lobby is hidden (a game is being played).
    views->Close("reward");
    views->Close("lobby");
    const int dailyAfter = reward->dailyInits;
    LeaveAndReturn();
    EXPECT_FALSE(views->IsOpen("reward"));
    EXPECT_EQ(reward->dailyInits, dailyAfter);
}

TEST_F(LobbyTest, BadgesStartOnTheFirstFrameAndTheRewardBadgeFollowsTheRewardView) {
    StartScene();
    auto* rewardBadge = lobby->rewardBadge->GetComponent<RecordingBadge>();
    auto* collectBadge = lobby->collectBadge->GetComponent<RecordingBadge>();
    ASSERT_NE(rewardBadge, nullptr);
    ASSERT_NE(collectBadge, nullptr);
    EXPECT_EQ(rewardBadge->inits, 1);
    EXPECT_EQ(collectBadge->inits, 1);
    EXPECT_EQ(reward->dailyInits, 1);  // the daily check of the first frame ...
    const int updates = rewardBadge->updates;
    EXPECT_GE(updates, 1);              // ... refreshed the badge

    // Tapping the reward button twice subscribes the refresh once.
    Tap(UILobby::TOOL_BUTTONS[1]);
    Tap(UILobby::TOOL_BUTTONS[1]);
    views->Close("reward");
    EXPECT_EQ(rewardBadge->updates, updates + 1);
}

TEST_F(LobbyTest, WithoutBadgeRulesTheBadgesStayHidden) {
    IButtonBadge::UnregisterFactory(IButtonBadge::REWARD);
    IButtonBadge::UnregisterFactory(IButtonBadge::COLLECT);
    StartScene();
    EXPECT_FALSE(lobby->rewardBadge->activeSelf());
    EXPECT_FALSE(lobby->collectBadge->activeSelf());
    Tap(UILobby::TOOL_BUTTONS[1]);
    views->Close("reward");  // nothing to refresh, nothing breaks
}

TEST_F(LobbyTest, MusicIsLoudInTheLobbyAndQuietInTheGame) {
    StartScene();
    engine->Advance(0.5);
    EXPECT_NEAR(engine->audio().recording()->musicGain(), UILobby::LOBBY_MUSIC_VOLUME, 0.01f);
    views->Close("lobby");
    engine->Advance(0.5);
    EXPECT_NEAR(engine->audio().recording()->musicGain(), UILobby::GAME_MUSIC_VOLUME, 0.01f);
}

}  // namespace
}  // namespace tenfold::testing
