/*
 * Assembles the HUD for a game session and provides the helpers its widgets and popups share.
 * Register hands BuildHud to InGameTemplate as the screen builder; BuildHud then creates the
 * canvas under the session object, stores the widgets in the session and wires up cancel and
 * layout. The class keeps no state of its own: the helpers look up the current session on each
 * call and have an answer ready for when there is none.
 */
#include "ui/UIGameScreen.h"

#include <utility>

#include "services/ads/AdsManager.h"
#include "services/ads/CommandADReward.h"
#include "content/StringUtil.h"
#include "data/User.h"
#include "board/Board.h"
#include "engine/Camera.h"
#include "engine/Ease.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/TweenSequence.h"
#include "engine/Tweens.h"
#include "engine/UI.h"
#include "engine/UIFocus.h"
#include "game/GameManager.h"
#include "game/InGameTemplate.h"
#include "pieces/GameInput.h"
#include "ui/IAppFlow.h"
#include "ui/UIGameBlockGen.h"
#include "ui/UIGameContinue.h"
#include "ui/UIGameExp.h"
#include "ui/UIGameHudLayout.h"
#include "ui/UIGameOver.h"
#include "ui/UIGamePause.h"
#include "ui/UIGameReward.h"
#include "ui/UIGameKeyPlay.h"
#include "ui/UIGameTopHud.h"
#include "ui/UIViewManager.h"

namespace tenfold {

namespace {
// The HUD's design canvas: the design phone. UIGameHudLayout then ties its scale to the
// camera, so that it keeps its size beside the board on every screen.
constexpr eng::Vec2 HUD_REFERENCE{1080.f, 2340.f};
}  // namespace

void UIGameScreen::Register() {
    UIGameContinue::Register();
    UIGameReward::Register();
    UIGamePause::Register();
    UIGameOver::Register();
    InGameTemplate::SetScreenBuilder([](GameManager& session) { BuildHud(session); });
}

void UIGameScreen::BuildHud(GameManager& session) {
    eng::GameObject* root = session.gameObject();
    eng::GameObject* hud = root->scene().CreateObject(HUD_OBJECT, root);
    eng::RequireRectTransform(*hud);
    auto* canvas = hud->AddComponent<eng::Canvas>();
    canvas->referenceResolution = HUD_REFERENCE;
    canvas->matchWidthOrHeight = 0.f;
    canvas->sortingOrder = HUD_SORTING_ORDER;

    auto* topHud = UIGameTopHud::Build(hud);
    auto* exp = UIGameExp::Build(hud);
    session.uiTopHud = topHud;
    session.uiExp = exp;
    session.featureFlight = GameManager::HUD_FEATURE_FLIGHT;
    session.uiBlockGen = UIGameBlockGen::Build(hud, session);

    // The game screen plays by keys itself; Escape and the pad's B let a held piece go,
    // and pause when none is held.
    UIGameKeyPlay* keys = UIGameKeyPlay::Build(hud, session);
    auto* scope = hud->AddComponent<eng::FocusScope>();
    scope->navigation = false;
    // The order matters: `||` stops at the first true, so a press that lets a piece go does not
    // also open the pause popup. The result is false when neither handled the key.
    scope->onCancel = [keys, topHud] { return keys->LetGo() || topHud->OnCancelKey(); };

    auto* layout = hud->AddComponent<UIGameHudLayout>();
    layout->canvas = canvas;
    layout->topBar = topHud->bar;
    layout->expBar = exp->gameObject();
    layout->board = session.board;
    // Apply comes last because the layout works from the canvas, bars and board assigned just
    // above.
    layout->Apply();
}

GameManager* UIGameScreen::Session() { return GameManager::instance(); }

User* UIGameScreen::CurrentUser() {
    if (GameManager* session = Session()) {
        if (User* profile = session->user()) return profile;
    }
    IAppFlow* app = UIViewManager::CurrentAppFlow();
    return app ? &app->user() : nullptr;
}

// A missing session or input counts as locked, so callers can test this alone before acting on a
// tap.
bool UIGameScreen::InputLocked() {
    GameManager* session = Session();
    GameInput* input = session ? session->gameInput() : nullptr;
    return !input || input->isInputLock();
}

// No session counts as game over, so a false result also means that a session exists.
bool UIGameScreen::IsGameOver() {
    GameManager* session = Session();
    return !session || session->gameOver();
}

// With no ad provider set, `onRewarded` is dropped without being called, so a caller must not wait
// for it to restore its state.
void UIGameScreen::ShowRewardedAd(std::function<void()> onRewarded, AdPlacement placement) {
    if (!AdsManager::reward) {
        eng::log::Info("No rewarded ads ready; nothing is shown");
        return;
    }
    CommandADReward(std::move(onRewarded), nullptr, std::move(placement)).Execute();
}

void UIGameScreen::ReturnToLobby(eng::Engine& engine) {
    // The fade may run `load` after this function has returned, so the lambda holds its own copy
    // of the pointer; the engine has to outlive the fade.
    eng::Engine* e = &engine;
    auto load = [e] {
        e->resources().UnloadUnused();
        e->scene().LoadScene();
    };
    if (UIViewManager* views = UIViewManager::instance()) {
        views->Fade(LOBBY_FADE, load);
    } else {
        load();
    }
}

// Kills the tweens already on the label first, or two counts would write to it in turn. The
// starting number is written at once instead of waiting for the first step. A null label yields an
// ended tween, which lets callers chain SetEase without a check.
eng::TweenPtr UIGameScreen::CountUp(eng::UIText* text, int32_t from, int32_t to, float duration,
                                    std::function<void()> onStep) {
    if (!text) return eng::tween::Ended();
    eng::tween::Kill(text);
    text->text = StringUtil::SplitThousandNumber(from);
    eng::Ref<eng::UIText> ref(text);
    return eng::tween::Count(text, from, to, duration, [ref, onStep](int value) {
        if (eng::UIText* label = ref.get()) label->text = StringUtil::SplitThousandNumber(static_cast<int32_t>(value));
        if (onStep) onStep();
    });
}

void UIGameScreen::Pop(eng::GameObject* object) {
    if (!object) return;
    eng::tween::Kill(object);
    // A pop cut short leaves the object part-way, say at 1.2, so the scale is reset before the
    // next one starts. The resting scale is taken to be 1; an object with another scale would end
    // up at 1.
    object->SetLocalScale(1.f);
    eng::tween::NewSequence(object)
        ->Append(eng::tween::Scale(object, POP_SCALE, POP_TIME))
        ->Append(eng::tween::Scale(object, 1.f, POP_TIME));
}

// For a parent 200 high with its pivot at the top middle, the rect's centre is (0, -100). A local
// point of (50, -30) then becomes (50, 70), measured from the middle.
eng::Vec2 UIGameScreen::WorldToAnchored(eng::Engine& engine, const eng::RectTransform& parent, eng::Vec3 world) {
    const eng::Vec2 screen = engine.camera().WorldToScreenPoint(world);
    const eng::Vec2 local = parent.ScreenToLocalPoint(screen);
    // Local points are relative to the parent's pivot; a centre anchor sits at its middle.
    const eng::Vec2 centre = parent.rect().center;
    return {local.x - centre.x, local.y - centre.y};
}

eng::Vec3 UIGameScreen::AnchoredToWorld(eng::Engine& engine, const eng::RectTransform& rect) {
    return engine.camera().ScreenToWorldPoint(rect.WorldCenter());
}

}  // namespace tenfold
