/*
 * Builds and runs the game-over popup, which counts up the final score and, after a new best, the
 * best score too. SetProp or SetData supplies the scores, Init resets the display, and OnDidOpen
 * plays the entrance, whose end event starts the counting. Play again and the lobby button share
 * the leaving_ flag, so only the first of them to be tapped acts; the store opens without closing
 * this view. Animation and delayed callbacks hold a Ref and check it, since the view may be gone
 * when they run.
 */
#include "ui/UIGameOver.h"

#include "services/LogEvent.h"
#include "content/SoundManager.h"
#include "content/StringUtil.h"
#include "engine/Animator.h"
#include "engine/Ease.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/Tweens.h"
#include "engine/UI.h"
#include "engine/UIWidgets.h"
#include "ui/IAppFlow.h"
#include "ui/UIGameScreen.h"
#include "ui/UIKit.h"
#include "ui/UIViewManager.h"
#include "ui/ViewRegistry.h"

namespace tenfold {

namespace {

constexpr eng::Vec2 PANEL_SIZE{900.f, 1240.f};
constexpr const char* PANEL = "Img/UI/Popup_GameOver";
constexpr float SCORE_Y = 272.f;
constexpr float NEW_BEST_Y = 130.f;
constexpr float BEST_Y = 0.f;
constexpr const char* STORE_VIEW = "store";

eng::UIText* Number(eng::GameObject* parent, const std::string& name, eng::Vec2 at, float size) {
    eng::UIText* text = UIKit::Text(parent, name, "0", at, {760.f, size * 1.4f}, size, UIKit::TEXT_TITLE);
    text->bold = true;
    text->outline = true;
    text->outlineColor = UIKit::OUTLINE;
    text->outlineWidth = 6.f;
    return text;
}

}  // namespace

// The button handlers capture the view as a plain pointer, unlike the animation callbacks, so the
// buttons must not outlive it.
UIGameOver* UIGameOver::Build(eng::Scene& scene, eng::GameObject* parent) {
    const auto popup = UIKit::PopupView<UIGameOver>(
        scene, parent,
        {.objectName = OBJECT_NAME, .panelSprite = PANEL, .panelSize = PANEL_SIZE, .titleId = "gameover_title"});
    UIGameOver* view = popup.view;
    eng::GameObject* panel = popup.panel;
    eng::GameObject* scoreRow = UIKit::Node(panel, "ScoreRow", {0.f, SCORE_Y}, {800.f, 260.f});
    UIKit::Label(scoreRow, "Caption", "gameover_score", {0.f, 80.f}, {700.f, 70.f});
    view->txtScore = Number(scoreRow, "Score", {0.f, -30.f}, 130.f);
    eng::GameObject* bestRow = UIKit::Node(panel, "BestRow", {0.f, BEST_Y}, {760.f, 200.f});
    UIKit::Label(bestRow, "Caption", "gameover_best", {0.f, 50.f}, {700.f, 60.f});
    view->txtBestScore = Number(bestRow, "BestScore", {0.f, -40.f}, 84.f);
    eng::UIText* newBest = UIKit::Label(panel, "NewBest", "gameover_new_best", {0.f, NEW_BEST_Y}, {700.f, 60.f},
                                        UIKit::LABEL_SIZE, {0.95f, 0.35f, 0.2f, 1.f});
    newBest->bold = true;
    view->goNewBest = newBest->gameObject();
    // Stays hidden until the score count finishes and proves a new best.
    newBest->gameObject()->SetActive(false);

    eng::Button* play = UIKit::PrimaryButton(panel, PLAY_BUTTON, "gameover_play_again", {0.f, -250.f},
                                             [view] { view->OnClickPlay(); }, {560.f, 170.f});
    eng::Button* home = UIKit::SecondaryButton(panel, HOME_BUTTON, "gameover_lobby", {-175.f, -445.f},
                                               [view] { view->OnClickBtn(0); }, UIKit::SMALL_BUTTON_SIZE);
    // Play again comes first; going back means the lobby.
    view->focusScope().defaultFocus = play->gameObject();
    view->focusScope().cancelButton = home->gameObject();
    UIKit::SecondaryButton(panel, STORE_BUTTON, "gameover_store", {175.f, -445.f}, [view] { view->OnClickBtn(1); },
                           UIKit::SMALL_BUTTON_SIZE);
    return view;
}

void UIGameOver::Register() {
    ViewRegistry::Register(VIEW_NAME, [](eng::Scene& scene, eng::GameObject* parent) -> ViewController* {
        return Build(scene, parent);
    });
}

void UIGameOver::Awake() {
    if (eng::Animator* a = animator()) AddClips(*a);
}

// Finds or adds the animator on first use and remembers it. The clips are added in Awake alone, so
// a later call returns an animator that already has them.
eng::Animator* UIGameOver::animator() {
    if (!ac) {
        ac = gameObject()->GetComponent<eng::Animator>();
        if (!ac) ac = gameObject()->AddComponent<eng::Animator>();
    }
    return ac.get();
}

void UIGameOver::AddClips(eng::Animator& a) {
    // The score row drops in with a bounce, the best-score row follows it.
    eng::Ref<UIGameOver> self(this);
    a.AddClip({ANI_ENTRANCE, ENTRANCE_TIME, false,
               [self](float t) {
                   UIGameOver* view = self.get();
                   if (!view) return;
                   const float k = eng::Evaluate(eng::Ease::OutBack, t);
                   // Grows the row from half size to full size. OutBack overshoots before it
                   // settles, so the scale briefly passes 1.
                   if (eng::GameObject* row = view->gameObject()->Find("Panel/ScoreRow")) row->SetLocalScale(0.5f + 0.5f * k);
                   // Holds the best-score row at the start of its curve for the first 30% of the
                   // clip, then fits the whole curve into the rest: t = 0.65 gives (0.65 - 0.3) /
                   // 0.7 = 0.5.
                   const float late = eng::Evaluate(eng::Ease::OutBack, t < 0.3f ? 0.f : (t - 0.3f) / 0.7f);
                   if (eng::GameObject* row = view->gameObject()->Find("Panel/BestRow")) row->SetLocalScale(late);
               },
               {{1.f, ENTRANCE_END_EVENT}}});
    // Chains the counting to the end of the entrance: the clip fires this event at t = 1.
    a.SetEventCallback(ENTRANCE_END_EVENT, [self] {
        if (UIGameOver* view = self.get()) view->OnFinishAnimation();
    });
}

void UIGameOver::SetData(uint64_t finalScore, uint64_t prevBest, uint64_t bestNow) {
    score = finalScore;
    prevBestScore = prevBest;
    currentBestScore = bestNow;
}

UIGameOver* UIGameOver::SetProp(uint64_t finalScore, uint64_t prevBest, uint64_t bestNow) {
    SetData(finalScore, prevBest, bestNow);
    return this;
}

// Makes the view ready for another showing by allowing the buttons to leave again and hiding the
// banner. It reads prevBestScore, so the scores have to be set beforehand.
void UIGameOver::Init() {
    leaving_ = false;
    LogEvent::ScreenEvent("a02_gameover_view");
    if (eng::UIText* text = txtScore.get()) {
        // Stops a count still running from an earlier showing, which would otherwise write over
        // the reset text.
        eng::tween::Kill(text);
        text->text = "0";
    }
    if (eng::UIText* text = txtBestScore.get()) {
        eng::tween::Kill(text);
        text->text = StringUtil::SplitThousandNumber(prevBestScore);
    }
    if (eng::GameObject* banner = goNewBest.get()) banner->SetActive(false);
}

void UIGameOver::OnDidOpen() {
    LogEvent::ScreenEvent("a02_int_gameover_ad_view");
    if (eng::Animator* a = animator()) a->Play(ANI_ENTRANCE);
}

// Gives small scores a shorter counting sound: 7 gets 0.3 seconds, 42 gets 0.8, and 100 or more a
// full second. Zero means no sound, as PlayCountSound returns early for it.
float UIGameOver::ScoreSoundTime(uint64_t finalScore) {
    if (finalScore == 0) return 0.f;
    if (finalScore < 10) return 0.3f;
    if (finalScore < 100) return 0.8f;
    return 1.f;
}

void UIGameOver::PlayCountSound(float duration) {
    if (duration <= 0.f) return;
    if (SoundManager* sound = SoundManager::instance()) sound->NumberCountWithTime(duration).Start(engine());
}

// The score counts up from 0 with its sound alongside, and the best score waits for that count to
// complete.
void UIGameOver::OnFinishAnimation() {
    eng::Ref<UIGameOver> self(this);
    eng::TweenPtr count = UIGameScreen::CountUp(txtScore.get(), 0, static_cast<int32_t>(score), COUNT_TIME);
    PlayCountSound(ScoreSoundTime(score));
    count->OnComplete([self] {
        UIGameOver* view = self.get();
        // Equal values mean the best was not beaten: 640 before and 640 now leaves the banner
        // hidden, while 500 before and 640 now shows it and counts from 500 to 640.
        if (!view || view->prevBestScore >= view->currentBestScore) return;
        if (eng::GameObject* banner = view->goNewBest.get()) {
            banner->SetActive(true);
            UIGameScreen::Pop(banner);
        }
        // From the best it showed until now, so it never drops back to 0 on its way up.
        UIGameScreen::CountUp(view->txtBestScore.get(), static_cast<int32_t>(view->prevBestScore),
                              static_cast<int32_t>(view->currentBestScore), COUNT_TIME);
        view->PlayCountSound(COUNT_TIME);
    });
}

// Returns true once per showing; Init makes it available again. Leaving by either route goes
// through here, so a double tap cannot end or start a game twice.
bool UIGameOver::Leave() {
    if (leaving_) return false;
    leaving_ = true;
    return true;
}

// The scheduled task may run after the view has been destroyed, so it closes the view only if the
// Ref still finds it.
void UIGameOver::CloseLater() {
    eng::Ref<UIGameOver> self(this);
    engine().scheduler().ExecuteAfter(this, CLOSE_DELAY, [self] {
        if (UIGameOver* view = self.get()) view->Close();
    });
}

// Index 0 is the lobby and any other value the store. The store branch does not set leaving_, so
// the player can come back and still choose another button.
void UIGameOver::OnClickBtn(int idx) {
    if (leaving_) return;
    UIKit::Click();
    if (idx == 0) {
        Leave();
        LogEvent::CustomEvent("a02_gameover_lobby_click");
        // This only schedules the close; the running game is torn down and the lobby requested
        // before it, within this same call.
        CloseLater();
        if (IAppFlow* app = UIViewManager::AppFlowOf(*this)) app->DestroyInGame();
        UIGameScreen::ReturnToLobby(engine());
        return;
    }
    LogEvent::CustomEvent("a02_gameover_store_click");
    if (UIViewManager* views = UIViewManager::instance()) views->Open(STORE_VIEW);
}

void UIGameOver::OnClickPlay() {
    if (!Leave()) return;  // a second tap before the view has closed: the game already started
    UIKit::Click();
    LogEvent::CustomEvent("a02_gameover_play_click");
    CloseLater();
    if (IAppFlow* app = UIViewManager::AppFlowOf(*this)) {
        // The finished game is destroyed before the new one starts, so the order of these two
        // calls matters. Without an app flow neither happens, but the popup still closes.
        app->DestroyInGame();
        app->GameStart();
    }
}

}  // namespace tenfold
