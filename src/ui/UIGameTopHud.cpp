/*
 * Runs the bar at the top of the game screen: pause button, current score and best score. Build
 * lays out the bar and puts the component on the canvas; the first Update fills in the starting
 * numbers, and later calls to UpdateScore and UpdateTopScore move them. Both the button and the
 * cancel key lead to OnClickPause, which refuses while input is locked.
 */
#include "ui/UIGameTopHud.h"

#include "content/StringUtil.h"
#include "data/User.h"
#include "engine/Ease.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Tweens.h"
#include "engine/UI.h"
#include "engine/UIWidgets.h"
#include "ui/UIGameScreen.h"
#include "ui/UIKit.h"
#include "ui/UIViewManager.h"

namespace tenfold {

namespace {
constexpr eng::Vec2 BAR_SIZE{1040.f, UIGameTopHud::BAR_HEIGHT};
constexpr float PAUSE_SIZE = 130.f;
constexpr float SCORE_SIZE = 110.f;
}  // namespace

UIGameTopHud* UIGameTopHud::Build(eng::GameObject* canvas) {
    eng::GameObject* bar = UIKit::Node(canvas, "TopHud", {0.f, BAR_TOP}, BAR_SIZE);
    auto* rect = bar->GetComponent<eng::RectTransform>();
    // Anchors and pivot both sit at the top middle, so BAR_TOP is an offset from the canvas's top
    // edge and the bar stays there when the canvas height changes.
    rect->SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
    rect->pivot = {0.5f, 1.f};
    auto* hud = canvas->AddComponent<UIGameTopHud>();
    hud->bar = bar;


    // Half the bar is 520, so the button's centre is at -410, 110 units in from the left edge. The
    // best score below uses the same sum on the right: 520 - 170 = 350.
    UIKit::IconButton(bar, PAUSE_BUTTON, "Img/UI/Btn_Pause", {-BAR_SIZE.x * 0.5f + 110.f, 0.f},
                      [hud] { hud->OnClickPause(); }, {PAUSE_SIZE, PAUSE_SIZE});

    eng::UIText* current = UIKit::Text(bar, "CurrentScore", "0", {0.f, -6.f}, {520.f, 150.f}, SCORE_SIZE,
                                       UIKit::TEXT_TITLE);
    current->bold = true;
    current->outline = true;
    current->outlineColor = UIKit::OUTLINE;
    current->outlineWidth = 6.f;
    hud->txtCurrentScore = current;

    // The best score sits on the right: its caption above, the number below.
    const float bestX = BAR_SIZE.x * 0.5f - 170.f;
    eng::UIText* caption = UIKit::Label(bar, "BestCaption", "common_best", {bestX, 34.f}, {280.f, 56.f},
                                        UIKit::SMALL_SIZE, UIKit::TEXT_TITLE);
    caption->outline = true;
    caption->outlineColor = UIKit::OUTLINE;
    eng::UIText* best = UIKit::Text(bar, "TopScore", "0", {bestX, -24.f}, {300.f, 70.f}, UIKit::LABEL_SIZE,
                                    UIKit::TEXT_TITLE);
    best->bold = true;
    best->outline = true;
    best->outlineColor = UIKit::OUTLINE;
    hud->txtTopScore = best;
    return hud;
}

void UIGameTopHud::Update() {
    if (!started_) FirstFrame();
}

// Returns whether the key was used, which BuildHud passes on as the result of its cancel handler.
// A locked input gives false, so the key is not reported as handled when no popup opens.
bool UIGameTopHud::OnCancelKey() {
    // The pause popup closes itself (its own cancel); here the game is in front.
    UIViewManager* views = UIViewManager::instance();
    if (views && views->IsOpen(PAUSE_VIEW)) return false;
    if (UIGameScreen::InputLocked()) return false;
    OnClickPause();
    return true;
}

void UIGameTopHud::FirstFrame() {
    started_ = true;
    // A profile that has already been set is kept; the lookup is just the fallback, and without
    // any profile the best score shows as 0.
    if (!user) user = UIGameScreen::CurrentUser();
    prevTopScore = user ? user->bestScore() : 0;
    UpdateScore(0);
    UpdateTopScore(false);
}

// The running counts target these labels, so they are stopped before the HUD goes away.
void UIGameTopHud::OnDestroy() {
    if (eng::UIText* text = txtCurrentScore.get()) eng::tween::Kill(text);
    if (eng::UIText* text = txtTopScore.get()) eng::tween::Kill(text);
}

// Counts from the previous target, not from the number on screen. Going from 120 to 150 counts 120
// to 150; if 180 arrives midway, the count restarts at 150.
void UIGameTopHud::UpdateScore(uint64_t score) {
    // The counter works on 32-bit values.
    const auto from = static_cast<int32_t>(prevScore);
    const auto to = static_cast<int32_t>(score);
    scoreCounter_ = UIGameScreen::CountUp(txtCurrentScore.get(), from, to, COUNT_TIME);
    scoreCounter_->SetEase(eng::Ease::OutExpo);
    prevScore = score;
}

void UIGameTopHud::UpdateTopScore(bool counter) {
    if (!user) user = UIGameScreen::CurrentUser();
    const uint64_t best = user ? user->bestScore() : 0;
    if (counter) {
        topCounter_ = UIGameScreen::CountUp(txtTopScore.get(), static_cast<int32_t>(prevScore),
                                            static_cast<int32_t>(best), COUNT_TIME);
        topCounter_->SetEase(eng::Ease::OutExpo);
    } else if (eng::UIText* text = txtTopScore.get()) {
        // A count still running would overwrite the number set here, so it is stopped first.
        eng::tween::Kill(text);
        text->text = StringUtil::SplitThousandNumber(best);
    }
    prevTopScore = best;
}

void UIGameTopHud::OnClickPause() {
    // OnCancelKey has checked this already, but the pause button calls straight in.
    if (UIGameScreen::InputLocked()) return;
    UIKit::Click();
    if (UIViewManager* views = UIViewManager::instance()) views->Open(PAUSE_VIEW);
}

}  // namespace tenfold
