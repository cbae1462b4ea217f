/*
 * Checks the HUD of a running game against the profile and the session: the score texts, the pause
 * button and Escape key, the experience bar with its box markers, and the item counts. Tests
 * change a value, call the matching update method, then advance the engine's clock, since several
 * numbers count up over time instead of changing at once. The experience bar reads its boxes from
 * the session's item provider, so that provider is set up before the bar is refreshed. Sounds are
 * checked as differences in the audio recording.
 */
#include <gtest/gtest.h>

#include "engine/Input.h"
#include "features/GameItemProvide.h"
#include "ui/UIHudItemInfo.h"
#include "app/screens/game/GameScreenFixture.h"

namespace tenfold::testing {
namespace {

// The game is started in `SetUp`, where a fatal failure keeps the test body from running, so tests
// can use the fixture's pointers without checking them.
class HudTest : public GameScreenFixture {
protected:
    void SetUp() override {
        GameScreenFixture::SetUp();
        StartGame();
    }
    std::string CurrentText() const { return hud->txtCurrentScore->text; }
    std::string TopText() const { return hud->txtTopScore->text; }
};

TEST_F(HudTest, ScoreCountsUpToEachNewValueWithSeparators) {
    EXPECT_EQ(CurrentText(), "0");
    hud->UpdateScore(12345);
    engine->Advance(0.05);
    const std::string midway = CurrentText();
    EXPECT_NE(midway, "12,345");  // still counting
    // The 0.05 s already spent plus a full `COUNT_TIME` is more than the count needs, so the final
    // value must be showing.
    engine->Advance(UIGameTopHud::COUNT_TIME);
    EXPECT_EQ(CurrentText(), "12,345");
    EXPECT_EQ(hud->prevScore, 12345u);
    // The next count starts where the last one ended.
    hud->UpdateScore(1000000);
    Frame();
    // One frame into the second count the text must not be back at zero; it goes on from 12,345,
    // which `prevScore` has kept.
    EXPECT_NE(CurrentText(), "0");
    engine->Advance(UIGameTopHud::COUNT_TIME);
    EXPECT_EQ(CurrentText(), "1,000,000");
}

TEST_F(HudTest, BestScoreShowsAtOnceOrCountsFromTheCurrentScore) {
    user().SetBestScore(4321);
    // With `false` the text changes inside the call, so no frame is run before the check.
    hud->UpdateTopScore(false);
    EXPECT_EQ(TopText(), "4,321");
    EXPECT_EQ(hud->prevTopScore, 4321u);

    // A record: the current score is refreshed first, then the best counts from it to the
    // same value, so it shows the new best at once.
    hud->UpdateScore(5000);
    user().SetBestScore(5000);
    hud->UpdateTopScore(true);
    Frame();
    // A count that began at the old best of 4,321 would show a lower number on this frame.
    EXPECT_EQ(TopText(), "5,000");
    engine->Advance(UIGameTopHud::COUNT_TIME);
    EXPECT_EQ(TopText(), "5,000");
    EXPECT_EQ(hud->prevTopScore, 5000u);
}

TEST_F(HudTest, PauseOpensOnlyWhileTheGameTakesInput) {
    // With the input locked, a tap must neither open the popup nor play the click sound.
    session->gameInput()->Lock();
    int clicks = Clicks();
    Tap(UIGameTopHud::PAUSE_BUTTON);
    EXPECT_FALSE(views->IsOpen("gamePause"));
    EXPECT_EQ(Clicks(), clicks);

    session->gameInput()->UnLock();
    Tap(UIGameTopHud::PAUSE_BUTTON);
    EXPECT_TRUE(views->IsOpen("gamePause"));
    EXPECT_EQ(Clicks(), clicks + 1);
    // The open popup holds the input lock itself, so pieces cannot be moved behind it.
    EXPECT_TRUE(session->gameInput()->isInputLock());
}

TEST_F(HudTest, EscapeOpensAndClosesThePause) {
    // Press and release each get a frame of their own, so that the later press counts as a new one
    // and not as the key still held.
    engine->input().PushKey(eng::KeyCode::Escape, true);
    Frame();
    engine->input().PushKey(eng::KeyCode::Escape, false);
    Frame();
    EXPECT_TRUE(views->IsOpen("gamePause"));
    engine->Advance(0.6);
    engine->input().PushKey(eng::KeyCode::Escape, true);
    Frame();
    engine->input().PushKey(eng::KeyCode::Escape, false);
    Frame();
    EXPECT_FALSE(views->IsOpen("gamePause"));
    // Closing the popup must also give back the input lock, or the game would stay frozen to the
    // player.
    EXPECT_FALSE(session->gameInput()->isInputLock());
}

// The provider's set for this level with four or five boxes at known places.
class ExpMarkerTest : public HudTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ExpMarkerTest, MarkersFollowTheProvidersBoxes) {
    const bool five = GetParam();
    GameItemProvide* provider = session->itemProvide();
    ASSERT_NE(provider, nullptr);
    // Replaces the provider's own choice of a fifth box. It has to be set before `Create`, which
    // builds the set, and `UpdateUI` must follow so that the bar reads the new boxes.
    provider->bonusColBlock = [five] { return five; };
    provider->Create(user().level());
    exp->UpdateUI();
    const auto& items = exp->itemProvideData;
    ASSERT_EQ(items.size(), five ? 5u : 4u);
    const float width = exp->progressBarWidth;
    EXPECT_NEAR(width, UIGameExp::BAR_WIDTH_SHARE * exp->imgProgressBar->rectTransform()->size().x, 1e-3);
    for (int i = 0; i < UIGameExp::MARKER_COUNT; ++i) {
        SCOPED_TRACE(i);
        eng::UIImage* marker = exp->Marker(i);
        if (i >= static_cast<int>(items.size())) {
            EXPECT_FALSE(marker->gameObject()->activeSelf());
            continue;
        }
        const Item& item = items[static_cast<size_t>(i)];
        EXPECT_TRUE(marker->gameObject()->activeSelf());
        // `pos` is a share of the bar, while the marker is placed from the bar's centre: 0.75 puts
        // it a quarter of the width to the right, 0.5 in the middle.
        EXPECT_NEAR(marker->rectTransform()->anchoredPosition.x, width * (item.pos - 0.5f), 1e-3);
        if (i < 3) {
            EXPECT_EQ(marker->sprite, exp->spBox[static_cast<size_t>(i)]);
        }
    }
    EXPECT_EQ(exp->collectItemImg.get(), exp->Marker(3));
    if (five) {
        EXPECT_EQ(exp->collectItemImg1.get(), exp->Marker(4));
    }
    EXPECT_EQ(exp->txtLevel->text, "Lv.1");

    // Filling the bar past the first box: the bar's refresh shows the fill and hands out
    // nothing; the session's refresh hands the box out and the bar hides its marker.
    EXPECT_NEAR(exp->imgProgressFill->rectTransform()->sizeDelta.x, 0.f, 1e-3);
    // An empty fill sits at the bar's left end, half a width from the centre.
    EXPECT_NEAR(exp->imgProgressFill->rectTransform()->anchoredPosition.x, -width * 0.5f, 1e-3);
    // Lands just past the first box: with 1000 experience to the level and a box at 0.5, the gain
    // is 510 + 1 = 511. The added 1 makes up for what the cast cuts off.
    const int32_t gain = static_cast<int32_t>(static_cast<float>(user().GetMaxExp()) * (items[0].pos + 0.01f)) + 1;
    user().AddExp(gain);
    exp->UpdateUI();
    EXPECT_FALSE(provider->IsProvided(items[0].type)) << "the bar's refresh handed a box out";
    EXPECT_TRUE(exp->Marker(0)->gameObject()->activeSelf());
    session->UpdateHudUI();
    EXPECT_TRUE(provider->IsProvided(items[0].type));
    EXPECT_FALSE(exp->Marker(0)->gameObject()->activeSelf());
    const float progress = static_cast<float>(user().exp()) / static_cast<float>(user().GetMaxExp());
    EXPECT_NEAR(exp->imgProgressFill->rectTransform()->sizeDelta.x, progress * width, 1e-2);
    // The fill is placed by its centre, so it must shift as it grows to keep its left edge still:
    // at half progress its centre is at minus a quarter of the width.
    EXPECT_NEAR(exp->imgProgressFill->rectTransform()->anchoredPosition.x, (progress * width - width) * 0.5f, 1e-2);
}

// `Bool()` runs the test with false, for four boxes, and then with true, for five.
INSTANTIATE_TEST_SUITE_P(FourAndFiveBoxes, ExpMarkerTest, ::testing::Bool());

TEST_F(HudTest, WithoutAProviderTheBarStillFillsAndNoMarkerChanges) {
    exp->itemProvide = nullptr;
    // The markers are hidden first, so that a refresh which touched them without a provider would
    // show up below.
    for (int i = 0; i < UIGameExp::MARKER_COUNT; ++i) exp->Marker(i)->gameObject()->SetActive(false);
    user().AddExp(user().GetMaxExp() / 2);
    exp->UpdateUI();
    EXPECT_NEAR(exp->imgProgressFill->rectTransform()->sizeDelta.x, exp->progressBarWidth * 0.5f, 1.f);
    for (int i = 0; i < UIGameExp::MARKER_COUNT; ++i) EXPECT_FALSE(exp->Marker(i)->gameObject()->activeSelf());
}

TEST_F(HudTest, ItemCountDisplayCountsUpWithItsSound) {
    eng::GameObject* host = views->Find("gamePause")->gameObject();
    UIHudItemInfo* info = UIHudItemInfo::Build(host, {0.f, 0.f});
    user().AddGameItem(ItemType::Spare, 1234);
    info->UpdateHud();
    EXPECT_EQ(info->txtSpare->text, "1,234");
    EXPECT_EQ(info->GetItemObjTransform(ItemType::Regen), info->trItems[0].get());
    // An item type outside the known ones falls back to the third transform.
    EXPECT_EQ(info->GetItemObjTransform(static_cast<ItemType>(7)), info->trItems[2].get());

    struct Case {
        int from, to;
        float seconds;
    };
    // The time does not grow in step with the gain: 30 more takes 0.5 s, while 240 more, eight
    // times as much, takes 2 s.
    for (const Case& c : {Case{10, 40, 0.5f}, Case{0, 240, 2.f}}) {
        SCOPED_TRACE(c.to);
        EXPECT_FLOAT_EQ(UIHudItemInfo::CounterDuration(c.from, c.to), c.seconds);
        const int before = Played(sound->increaseCount);
        EXPECT_FLOAT_EQ(info->Counter(ItemType::Rotate, c.from, c.to), c.seconds);
        engine->Advance(c.seconds * 0.5);
        EXPECT_NE(info->txtRotate->text, std::to_string(c.to));
        engine->Advance(c.seconds * 0.5 + 0.05);
        EXPECT_EQ(info->txtRotate->text, std::to_string(c.to));
        // One count sound on every fourth step of the counter: a frame is a step.
        const int steps = static_cast<int>(c.seconds * 60.f);
        // Half a second is 30 steps, about 7 sounds; two seconds are 120 steps, 30 sounds. The
        // tolerance of 1 allows for where the first and last steps fall.
        EXPECT_NEAR(Played(sound->increaseCount) - before, steps / UIHudItemInfo::COUNT_SOUND_EVERY, 1);
    }
    const int before = Played(sound->increaseCount);
    // Unlike `Counter`, this shows its number at once, with no frame run, and plays a single
    // sound.
    info->IncreaseCount(ItemType::Regen, 3);
    EXPECT_EQ(info->txtRegen->text, "3");
    EXPECT_EQ(Played(sound->increaseCount), before + 1);
}

}  // namespace
}  // namespace tenfold::testing
