/*
 * Opens the game-over, continue, reward and pause views over a running game and works their
 * buttons. Each test hands a view its data or callbacks, taps, moves the engine's time forward,
 * and then checks texts, sounds, stored settings, callback counts or which game is current. Timing
 * matters throughout: counters run one after the other, the game-over view closes some time after
 * its tap, and an ad needs its outcome set before the tap that shows it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "content/StringUtil.h"
#include "data/GameSettings.h"
#include "app/screens/game/GameScreenFixture.h"

namespace tenfold::testing {
namespace {

class PopupsTest : public GameScreenFixture {
protected:
    void SetUp() override {
        GameScreenFixture::SetUp();
        StartGame();
    }
    // A running total since the test began, so callers take it before and after and compare the
    // difference.
    int CountTicks() const { return Played(sound->numberCountSE); }
    UIGameOver* over() const { return views->Get<UIGameOver>("gameOver"); }
    // Opens the game-over view and lets its entrance and its counters run.
    void ShowGameOver(uint64_t score, uint64_t prevBest, uint64_t best) {
        // The scores go in before the view opens, because the entrance and the counters start from
        // them.
        over()->SetProp(score, prevBest, best);
        views->Open("gameOver");
        // Stops 0.05 s after the entrance, when the score may still be counting. Tests that need
        // the final number advance by COUNT_TIME themselves.
        engine->Advance(ViewController::ENTRANCE_DELAY + ViewController::POPUP_DURATION + UIGameOver::ENTRANCE_TIME +
                        0.05);
    }
};

TEST_F(PopupsTest, CountSoundLastsByTheSizeOfTheScore) {
    struct Case {
        uint64_t score;
        float seconds;
    };
    // The pairs 9 and 10, and 99 and 100, sit on either side of a step: one digit lasts 0.3 s, two
    // 0.8 s, three or more 1 s, and a zero is silent.
    for (const Case& c : {Case{0, 0.f}, Case{9, 0.3f}, Case{10, 0.8f}, Case{99, 0.8f}, Case{100, 1.f},
                          Case{123456, 1.f}}) {
        SCOPED_TRACE(c.score);
        EXPECT_FLOAT_EQ(UIGameOver::ScoreSoundTime(c.score), c.seconds);
        const int before = CountTicks();
        // The old and the new best are equal and above every score here, so no best-score count
        // adds ticks of its own.
        ShowGameOver(c.score, 500000, 500000);
        engine->Advance(UIGameOver::COUNT_TIME + 0.2);
        EXPECT_EQ(over()->txtScore->text, StringUtil::SplitThousandNumber(c.score));
        EXPECT_EQ(CountTicks() - before, SoundManager::NumberCountTicks(c.seconds));
        views->Close("gameOver");
    }
}

TEST_F(PopupsTest, ANewBestCountsAfterTheScoreAndAnOldOneStays) {
    ShowGameOver(2500, 1000, 2500);
    EXPECT_EQ(over()->txtBestScore->text, "1,000");
    engine->Advance(UIGameOver::COUNT_TIME + 0.05);
    EXPECT_EQ(over()->txtScore->text, "2,500");
    // The best counts on from the old best: never below it on the way up.
    const auto shownBest = [this] {
        std::string digits;
        for (char ch : over()->txtBestScore->text) {
            if (ch != ',') digits += ch;
        }
        return std::stoll(digits);
    };
    // Thirty steps of 1/60 s make half a second, which ends while the best is still climbing, as
    // the check after the loop confirms.
    for (int frame = 0; frame < 30; ++frame) {
        EXPECT_GE(shownBest(), 1000);
        engine->Step(1.f / 60.f);
    }
    EXPECT_LT(shownBest(), 2500);
    engine->Advance(UIGameOver::COUNT_TIME + 0.1);
    EXPECT_EQ(over()->txtBestScore->text, "2,500");
    EXPECT_TRUE(over()->goNewBest->activeSelf());
    views->Close("gameOver");

    ShowGameOver(700, 1000, 1000);
    // Waits for two full counts, so a second count started by mistake would have had time to
    // change the best.
    engine->Advance(2 * UIGameOver::COUNT_TIME + 0.2);
    EXPECT_EQ(over()->txtBestScore->text, "1,000");
    EXPECT_FALSE(over()->goNewBest->activeSelf());
}

TEST_F(PopupsTest, PlayStartsANewGameAndClosesTheViewShortlyAfter) {
    ShowGameOver(10, 0, 10);
    // Kept as an address to compare with and not followed, because the new game replaces this
    // object.
    eng::GameObject* oldGame = root->currentGame();
    Tap(UIGameOver::PLAY_BUTTON);
    EXPECT_NE(root->currentGame(), oldGame);
    EXPECT_TRUE(views->IsOpen("gameOver"));
    // The new game is there at once, but the view stays up until the delay has passed.
    engine->Advance(UIGameOver::CLOSE_DELAY + 0.05);
    EXPECT_FALSE(views->IsOpen("gameOver"));
    EXPECT_EQ(CountObjectsNamed(AppMain::IN_GAME_NAME), 1);
}

TEST_F(PopupsTest, ADoubleTapOnPlayStartsOneGame) {
    ShowGameOver(10, 0, 10);
    eng::GameObject* oldGame = root->currentGame();
    Tap(UIGameOver::PLAY_BUTTON);
    // The baseline for the later taps: comparing with the game before the first tap would not
    // reveal a second restart.
    eng::GameObject* started = root->currentGame();
    EXPECT_NE(started, oldGame);
    Tap(UIGameOver::PLAY_BUTTON);  // the second tap lands before the view has closed
    Tap(UIGameOver::HOME_BUTTON);  // and so does any other
    EXPECT_EQ(root->currentGame(), started) << "a second game replaced the first";
    engine->Advance(UIGameOver::CLOSE_DELAY + 0.05);
    EXPECT_FALSE(views->IsOpen("gameOver"));
    EXPECT_EQ(CountObjectsNamed(AppMain::IN_GAME_NAME), 1);

    ShowGameOver(20, 10, 20);  // open again: its buttons work again
    Tap(UIGameOver::PLAY_BUTTON);
    EXPECT_NE(root->currentGame(), started);
}

TEST_F(PopupsTest, ContinueStaysOpenAfterADeclinedAdAndContinuesAfterAWatchedOne) {
    auto* offer = views->Get<UIGameContinue>("gameContinue");
    int continued = 0, cancelled = 0;
    // The two numbers become the "(1/2)" of the title.
    offer->SetData(1, 2);
    views->Open("gameContinue");
    offer->onContinue = [&] { ++continued; };
    offer->onCancel = [&] { ++cancelled; };
    EXPECT_EQ(offer->txtTitle->text, "Continue? (1/2)");
    EXPECT_EQ(Played(sound->resurrectionPopup), 1);

    NextAd(HouseAdNetwork::RewardOutcome::Close);
    Tap(UIGameContinue::AD_BUTTON);
    FinishAd();
    EXPECT_TRUE(views->IsOpen("gameContinue"));
    EXPECT_EQ(continued, 0);

    // The declined ad is spent, so another has to load before the button can offer one again.
    engine->Advance(HouseAdNetwork::LOAD_DELAY + 0.1);
    NextAd(HouseAdNetwork::RewardOutcome::Reward);
    Tap(UIGameContinue::AD_BUTTON);
    FinishAd();
    EXPECT_FALSE(views->IsOpen("gameContinue"));
    EXPECT_EQ(continued, 1);
    // Neither closing the ad nor continuing counts as a cancel.
    EXPECT_EQ(cancelled, 0);
}

TEST_F(PopupsTest, RewardPopupOffersThePlainOrTheAdReward) {
    auto* reward = views->Get<UIGameReward>("gameReward");
    int started = 0, ad = 0, plain = 0;
    reward->SetTitle("Level up!");
    views->Open("gameReward");
    reward->onStartAdReward = [&] { ++started; };
    reward->onAdReward = [&] { ++ad; };
    reward->onReward = [&] { ++plain; };
    EXPECT_EQ(reward->txtTitle->text, "Level up!");

    NextAd(HouseAdNetwork::RewardOutcome::Close);
    Tap(UIGameReward::AD_BUTTON);
    FinishAd();
    // The start callback runs although the ad is then closed early, while the ad reward waits for
    // a watched ad.
    EXPECT_EQ(started, 1);
    EXPECT_EQ(ad, 0);
    EXPECT_TRUE(views->IsOpen("gameReward"));
    // Declining the ad leaves the plain reward available, and taking it closes the popup.
    Tap(UIGameReward::GET_BUTTON);
    EXPECT_EQ(plain, 1);
    EXPECT_FALSE(views->IsOpen("gameReward"));
}

TEST_F(PopupsTest, PauseClicksBeforeASwitchFlips) {
    views->Open("gamePause");
    auto* pause = views->Get<UIGamePause>("gamePause");
    EXPECT_EQ(pause->txtSE->text, "Sound ON");
    // The click depends on the setting before the flip: going from on to off is heard, going from
    // off to on is not.
    int before = Clicks();
    Tap("pause.se");  // turning sound effects off still clicks
    EXPECT_EQ(Clicks(), before + 1);
    EXPECT_FALSE(GameSettings::se(engine->prefs()));
    EXPECT_EQ(pause->txtSE->text, "Sound OFF");
    EXPECT_TRUE(pause->xIcon[0]->activeSelf());
    before = Clicks();
    Tap("pause.se");  // and turning them on is silent
    EXPECT_EQ(Clicks(), before);
    EXPECT_TRUE(GameSettings::se(engine->prefs()));

    struct Case {
        const char* button;
        // Index of the cross drawn over the switch: 0 is sound effects, 1 haptic, 2 music.
        size_t cross;
        // Reads the stored preference, so a case checks what was saved as well as what the popup
        // shows.
        std::function<bool(const eng::PreferenceStore&)> read;
    };
    for (const Case& c : {Case{"pause.haptic", 1, [](const eng::PreferenceStore& s) { return GameSettings::haptic(s); }},
                          Case{"pause.bgm", 2, [](const eng::PreferenceStore& s) { return GameSettings::bgm(s); }}}) {
        SCOPED_TRACE(c.button);
        Tap(c.button);
        EXPECT_FALSE(c.read(engine->prefs()));
        EXPECT_TRUE(pause->xIcon[c.cross]->activeSelf());
        Tap(c.button);
        EXPECT_TRUE(c.read(engine->prefs()));
    }
    EXPECT_EQ(pause->txtBGM->text, "Music ON");
}

TEST_F(PopupsTest, PauseRetryStartsANewGame) {
    views->Open("gamePause");
    eng::GameObject* oldGame = root->currentGame();
    Tap("pause.retry");
    // Retry closes its popup with the tap itself, with no delay to wait out as on the game-over
    // view.
    EXPECT_FALSE(views->IsOpen("gamePause"));
    EXPECT_NE(root->currentGame(), oldGame);
    EXPECT_EQ(CountObjectsNamed(AppMain::IN_GAME_NAME), 1);
}

}  // namespace
}  // namespace tenfold::testing
