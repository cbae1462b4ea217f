/*
 * Builds the lobby's objects in code and then runs them as a view. Build creates the tree and
 * hands its parts to the component, Awake adds the animation clips, and OnEnable takes a game and
 * plays the entrance. From there clip events carry control on: the end of the entrance starts the
 * logo's sway and may open the weekly reward, while the exit clip starts the game and then closes
 * the view. One-time work waits for the first Update, and firstTick keeps focus changes out until
 * that is done. References are tested before use, since the objects behind them may be gone.
 */
#include "ui/UILobby.h"

#include <cmath>

#include "services/AppRemoteConfig.h"
#include "services/GameServices.h"
#include "game/IGameSession.h"
#include "services/LogEvent.h"
#include "content/SoundManager.h"
#include "content/StringTable.h"
#include "content/StringUtil.h"
#include "content/UILocalize.h"
#include "data/User.h"
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/Tweens.h"
#include "engine/UI.h"
#include "engine/UIFocus.h"
#include "engine/UISystem.h"
#include "engine/UIWidgets.h"
#include "game/GameSave.h"
#include "ui/IAppFlow.h"
#include "ui/IButtonBadge.h"
#include "ui/IRewardView.h"
#include "ui/UIKit.h"
#include "ui/UIStoreStatusNotice.h"
#include "ui/UIViewManager.h"
#include "ui/ViewRegistry.h"

namespace tenfold {

namespace {

// AddClips uses each of these names twice, in a clip's event list and in SetEventCallback. An
// event reaches its handler only if both use the same name.
constexpr const char* EVENT_FINISH_GAME = "OnFinishAnimation0";
constexpr const char* EVENT_FINISH_CLOSE = "OnFinishAnimation1";
constexpr const char* EVENT_LOGO_IDLE = "StartLogoAniIdle";

// Runs parallel to TOOL_LABELS and TOOL_BUTTONS. The shared index is also what OnClickToolBtn
// switches on and what picks the badge owners in Build (1 and 3), so a new order has to be made in
// all of these places.
constexpr const char* TOOL_SPRITES[UILobby::TOOL_COUNT] = {"Img/UI/Btn_Store", "Img/UI/Btn_Reward",
                                                           "Img/UI/Btn_Option", "Img/UI/Btn_Collection",
                                                           "Img/UI/Btn_Ranking"};
constexpr const char* TOOL_LABELS[UILobby::TOOL_COUNT] = {"lobby_store", "lobby_reward", "lobby_option",
                                                          "lobby_collection", "lobby_leaderboard"};

// Layout on the design canvas (centre origin, y up). Everything fits the 1080 x 1920 of the
// shortest phones; taller screens show more sky above and below.
constexpr eng::Vec2 TITLE_POS{0.f, 520.f};
constexpr eng::Vec2 LOGO_SIZE{900.f, 330.f};
constexpr float BEST_Y = 250.f;
constexpr eng::Vec2 BEST_SIZE{600.f, 100.f};
constexpr eng::Vec2 PLAY_POS{0.f, -60.f};
constexpr eng::Vec2 PLAY_SIZE{620.f, 210.f};
constexpr float TOOL_Y = -520.f;
// Five tools at this spacing have centres from -400 to 400. With half a button on either side they
// reach 480, inside the dock's half width of 520.
constexpr float TOOL_SPACING = 200.f;
constexpr float TOOL_SIZE = 160.f;
constexpr eng::Vec2 DOCK_SIZE{1040.f, 300.f};
// How far the title and the tools travel in on the entrance.
constexpr float TITLE_DROP = 260.f;
constexpr float TOOLS_RISE = 200.f;

// Eases in and out for t from 0 to 1: the ends stay at 0 and 1 with no speed there, and 0.25 gives
// about 0.16.
float Smooth(float t) { return t * t * (3.f - 2.f * t); }

// Overshoots a little before settling, like something dropped into place.
float OutBack(float t) {
    // This constant sets the size of the overshoot. The curve runs from 0 at t = 0 to a peak of
    // about 1.1 near t = 0.58 and ends at exactly 1, so a title dropping 260 units goes some 26
    // units too far before it comes back.
    constexpr float c = 1.70158f;
    const float u = t - 1.f;
    return 1.f + (c + 1.f) * u * u * u + c * u * u;
}

// Leaves x alone, and skips a null object, so callers can pass a reference's get() unchecked.
void SetY(eng::GameObject* object, float y) {
    if (!object) return;
    if (auto* rect = object->GetComponent<eng::RectTransform>()) rect->anchoredPosition.y = y;
}

}  // namespace

// --- building ------------------------------------------------------------------------------

UILobby* UILobby::Build(eng::Scene& scene, eng::GameObject* parent) {
    eng::GameObject* root = UIKit::ViewRoot(scene, parent, OBJECT_NAME);
    UIKit::Background(root)->sprite = UIKit::LOBBY_BACKGROUND;

    // Title: the game's name on an orange plate topped with a row of blocks.
    eng::GameObject* title = UIKit::Node(root, "Title", TITLE_POS, LOGO_SIZE);
    eng::GameObject* wood = UIKit::Image(title, "TitleWood", "Img/UI/Logo_Back", {}, LOGO_SIZE)->gameObject();
    eng::UIText* name = UIKit::Text(title, "TitleText", "Tenfold", {0.f, -28.f}, {800.f, 200.f}, 150.f,
                                    UIKit::TEXT_LIGHT);
    name->bold = true;
    name->outline = true;
    name->outlineColor = UIKit::OUTLINE;
    name->outlineWidth = 8.f;
    name->shadow = true;
    name->shadowOffset = {0.f, -8.f};
    name->shadowColor = UIKit::OUTLINE.WithAlpha(0.6f);

    // The best score on a soft pill; both hidden until there is a best score.
    eng::GameObject* bestBack = UIKit::Image(root, "BestBack", "Img/UI/Pill", {0.f, BEST_Y}, BEST_SIZE)->gameObject();
    // A child of the pill, so switching the pill hides both. RefreshBest relies on this and finds
    // the pill as the text's parent.
    eng::UIText* best = UIKit::Text(bestBack, "Best", "", {0.f, 2.f}, BEST_SIZE - eng::Vec2{60.f, 20.f},
                                    UIKit::LABEL_SIZE, UIKit::TEXT_ON_SKY);
    best->bold = true;
    best->outline = true;
    best->outlineColor = UIKit::OUTLINE_SKY;
    bestBack->SetActive(false);

    auto* lobby = root->AddComponent<UILobby>();
    lobby->awakeShow = true;
    lobby->trTitle = title;
    lobby->trTitleWood = wood;
    // The logo has its own animator so that its sway can run beside the lobby's clips and be
    // stopped alone. AddClips leaves the sway out if this reference is still empty, so it must be
    // set before Awake runs.
    lobby->aniLogo = title->AddComponent<eng::Animator>();
    lobby->txtBest = best;

    eng::Button* play = UIKit::PrimaryButton(root, PLAY_BUTTON, PLAY_LABEL, PLAY_POS,
                                             [lobby] { lobby->OnClickPlay(); }, PLAY_SIZE);
    if (eng::UIText* caption = UIKit::Caption(play->gameObject())) caption->fontSize = 84.f;
    lobby->trPlayBtn = play->gameObject();
    lobby->focusScope().defaultFocus = play->gameObject();

    // The five tools on a translucent dock, each with its name under it.
    eng::GameObject* tools = UIKit::Node(root, "Tools", {0.f, TOOL_Y}, DOCK_SIZE);
    UIKit::Image(tools, "Dock", "Img/UI/Dock", {}, DOCK_SIZE)->preserveAspect = false;
    for (int i = 0; i < TOOL_COUNT; ++i) {
        // Centres the row on x = 0: for five tools the middle index is 2, so i = 0 gives -400, i =
        // 2 gives 0 and i = 4 gives 400.
        const float x = (static_cast<float>(i) - (TOOL_COUNT - 1) * 0.5f) * TOOL_SPACING;
        eng::Button* button = UIKit::IconButton(tools, TOOL_BUTTONS[i], TOOL_SPRITES[i], {x, 36.f},
                                                [lobby, i] { lobby->OnClickToolBtn(i); }, {TOOL_SIZE, TOOL_SIZE});
        // The label sits beside the button, not inside it, and is named after it, as in
        // "lobby.store.label". Its width is 12 less than the spacing, which keeps neighbouring
        // labels apart.
        eng::UIText* label = UIKit::Label(tools, std::string(TOOL_BUTTONS[i]) + ".label", TOOL_LABELS[i],
                                          {x, -92.f}, {TOOL_SPACING - 12.f, 56.f}, UIKit::SMALL_SIZE,
                                          UIKit::TEXT_ON_SKY);
        label->bold = true;
        label->outline = true;
        label->outlineColor = UIKit::OUTLINE_SKY;
        label->outlineWidth = 3.f;
        if (i == 1) lobby->rewardBadge = UIKit::Badge(button->gameObject(), "RewardBadge");
        if (i == 3) lobby->collectBadge = UIKit::Badge(button->gameObject(), "CollectBadge");
    }
    // Attaches the badge logic only; FirstFrame looks these badges up again and initialises them.
    if (eng::GameObject* badge = lobby->rewardBadge.get()) IButtonBadge::Attach(IButtonBadge::REWARD, *badge);
    if (eng::GameObject* badge = lobby->collectBadge.get()) IButtonBadge::Attach(IButtonBadge::COLLECT, *badge);
    // Last, so that it lies over everything else of the lobby.
    UIStoreStatusNotice::Build(root);
    return lobby;
}

void UILobby::Register() {
    ViewRegistry::Register(VIEW_NAME, [](eng::Scene& scene, eng::GameObject* parent) -> ViewController* {
        return Build(scene, parent);
    });
}

// --- lifecycle -----------------------------------------------------------------------------

void UILobby::Awake() {
    group_ = gameObject()->GetComponent<eng::CanvasGroup>();
    animator = gameObject()->GetComponent<eng::Animator>();
    // Guarantees an animator, because AddClips uses it without a check. This has to stay ahead of
    // that call.
    if (!animator) animator = gameObject()->AddComponent<eng::Animator>();
    AddClips();
    AppRemoteConfig::instance().Fetch();
    Listen(engine().platform().onFocusChanged, [this](bool focused) { OnApplicationFocus(focused); });
}

void UILobby::OnEnable() {
    // OnClickPlay switches input off for the exit, so each new showing has to switch it on again
    // or the buttons would stay dead.
    if (eng::CanvasGroup* group = group_.get()) group->interactable = true;
    CreateGame();
    if (SoundManager* sound = SoundManager::instance()) sound->SetVolume(LOBBY_MUSIC_VOLUME);
    RefreshBest();
    RefreshPlayLabel();
    // The clip also undoes what the exit left behind: its steps set the alpha back to 1 and bring
    // the title down again.
    if (eng::Animator* ani = animator.get()) ani->Play(ANI_ENTRANCE);
}

void UILobby::RefreshPlayLabel() {
    eng::GameObject* play = trPlayBtn.get();
    eng::UIText* caption = play ? UIKit::Caption(play) : nullptr;
    if (!caption) return;
    // The saved game is looked up again on each call, so the caption follows the store. Without a
    // loaded string table only the id changes and the old text stays.
    const char* id = GameSave::HasSavedGame(engine().prefs()) ? CONTINUE_LABEL : PLAY_LABEL;
    if (auto* localize = caption->gameObject()->GetComponent<UILocalize>()) localize->stringId = id;
    if (StringTable::IsLoaded()) caption->text = StringTable::Get(id);
}

void UILobby::Update() {
    if (firstTick) FirstFrame();
    HoldStillWhileCovered();
}

// Behind a popup's veil or a full-screen list the lobby's motion is hardly seen, yet it would
// have everything drawn over it drawn again every frame: the screen in front could not be
// kept as a still picture and the game would not idle. So the sway and the pulse hold while
// another screen's focus scope is in front, and go on where they stopped once the lobby is in
// front again. A few looks a second are enough (each one lays out what is on screen).
void UILobby::HoldStillWhileCovered() {
    // A countdown in seconds that starts at 0, so the first Update looks at once. After that it
    // lets one frame through about every 0.25 s, roughly each fifteenth frame at 60 frames a
    // second.
    nextCoverCheck_ -= engine().time().deltaTime;
    if (nextCoverCheck_ > 0.f) return;
    nextCoverCheck_ = COVER_CHECK_INTERVAL;
    const eng::FocusScope* front = engine().ui().focus().FrontScope();
    // With no scope in front at all, the lobby counts as uncovered and keeps moving.
    const bool covered = front && front->gameObject() != gameObject();
    // Acts on a change only, so the animator and the tween are not told the same thing at every
    // look.
    if (covered == held_) return;
    held_ = covered;
    // Speed 0 freezes the sway at its present angle, where stopping the clip would lose its place.
    if (eng::Animator* logo = aniLogo.get()) logo->speed = covered ? 0.f : 1.f;
    if (pulse_) {
        if (covered) {
            pulse_->Pause();
        } else {
            pulse_->Play();
        }
    }
}

// Runs once, from the first Update. The badges are initialised before DailyCheck, which refreshes
// the reward badge, and firstTick is cleared last because OnApplicationFocus takes it as the sign
// that all this is done.
void UILobby::FirstFrame() {
    CreateGame();
    StartPlayPulse();
    if (IButtonBadge* badge = IButtonBadge::Find(collectBadge.get())) badge->Init();
    if (IButtonBadge* badge = IButtonBadge::Find(rewardBadge.get())) badge->Init();
    DailyCheck();
    LogEvent::ScreenEvent("a00_lobby_view");
    firstTick = false;
}

void UILobby::OnDisable() {
    // The counterpart of OnEnable: the volume falls from 0.7 to 0.15 whenever the lobby goes away.
    if (SoundManager* sound = SoundManager::instance()) sound->SetVolume(GAME_MUSIC_VOLUME);
}

void UILobby::OnDestroy() {
    // The pulse loops without end and so never finishes by itself; it has to be ended along with
    // the button it scales.
    if (eng::GameObject* play = trPlayBtn.get()) eng::tween::Kill(play);
    ViewController::OnDestroy();
}

void UILobby::CreateGame() {
    // Without an app flow the earlier value of inGame is kept.
    if (IAppFlow* app = UIViewManager::AppFlowOf(*this)) inGame = app->CreateGame();
}

void UILobby::StartPlayPulse() {
    eng::GameObject* play = trPlayBtn.get();
    if (!play) return;
    // Ending an old pulse can leave the button part-way grown. Setting the scale back to 1 keeps
    // the new pulse between 1 and 1.04 instead of starting from that larger size.
    eng::tween::Kill(play);
    play->SetLocalScale(1.f);
    // Yoyo plays each second loop backwards: 0.4 s up and 0.4 s down, so one full beat takes 0.8
    // s.
    pulse_ = eng::tween::Scale(play, PULSE_SCALE, PULSE_TIME)->SetLoops(-1, eng::LoopType::Yoyo);
    // HoldStillWhileCovered acts only when held_ changes, so a pulse started while the lobby is
    // already covered must be paused here.
    if (held_) pulse_->Pause();
}

void UILobby::RefreshBest() {
    eng::UIText* best = txtBest.get();
    if (!best) return;
    IAppFlow* app = UIViewManager::AppFlowOf(*this);
    eng::GameObject* back = best->gameObject()->parent();
    // A score of 0 means there is no best yet. The app is tested first because the score is read
    // through it.
    if (!app || app->user().bestScore() == 0 || !StringTable::IsLoaded()) {
        best->text.clear();
        if (back) back->SetActive(false);
        return;
    }
    best->text = UIKit::Format(StringTable::Get("lobby_best"), {StringUtil::SplitThousandNumber(app->user().bestScore())});
    if (back) back->SetActive(true);
}

void UILobby::OnApplicationFocus(bool focused) {
    // Only gaining focus matters, and only while the lobby is open and FirstFrame has set up the
    // badges.
    if (!focused || firstTick || !IsOpen()) return;
    OpenWeeklyRewardIfPossible();
    DailyCheck();
}

UIViewManager* UILobby::views() const {
    // The manager above this object in the tree wins over the shared instance. Both may be
    // missing, so callers test the result for null.
    if (UIViewManager* manager = gameObject()->GetComponentInParent<UIViewManager>()) return manager;
    return UIViewManager::instance();
}

// --- animations ----------------------------------------------------------------------------

void UILobby::AddClips() {
    eng::Animator* ani = animator.get();
    // Entrance: the sky is there at once (no dark first frame); the title drops into place
    // and the tools rise, both settling with a small overshoot.
    ani->AddClip({ANI_ENTRANCE, ENTRANCE_TIME, false,
                  [this](float t) {
                      // At k = 0 the title stands at 780 and the tools at -720. At the overshoot's
                      // peak, k of about 1.1, they reach about 494 and -500, then settle at 520
                      // and -520.
                      const float k = OutBack(t);
                      if (eng::CanvasGroup* group = group_.get()) group->alpha = 1.f;
                      SetY(trTitle.get(), TITLE_POS.y + (1.f - k) * TITLE_DROP);
                      // Looked up by the name given in Build; if the two names differ, the tools
                      // simply stay where they are.
                      if (eng::GameObject* tools = gameObject()->Find("Tools")) SetY(tools, TOOL_Y - (1.f - k) * TOOLS_RISE);
                  },
                  {{1.f, EVENT_LOGO_IDLE}}});
    // Going into the game: the title flies up and the screen fades out over the board.
    ani->AddClip({ANI_GOTO_INGAME, GOTO_INGAME_TIME, false,
                  [this](float t) {
                      // The game's entrance is called at 0.35 of 0.7 s, about 0.25 s in. There k
                      // is about 0.28, so the lobby is still some 72% opaque and covers the game's
                      // first moments.
                      const float k = Smooth(t);
                      if (eng::CanvasGroup* group = group_.get()) group->alpha = 1.f - k;
                      SetY(trTitle.get(), TITLE_POS.y + k * 400.f);
                  },
                  {{GAME_APPEARS_AT, EVENT_FINISH_GAME}, {1.f, EVENT_FINISH_CLOSE}}});
    ani->SetEventCallback(EVENT_LOGO_IDLE, [this] { StartLogoAniIdle(); });
    ani->SetEventCallback(EVENT_FINISH_GAME, [this] { OnFinishAnimation(0); });
    ani->SetEventCallback(EVENT_FINISH_CLOSE, [this] { OnFinishAnimation(1); });

    // The logo's idle: a slow sway of the plank.
    if (eng::Animator* logo = aniLogo.get()) {
        // One turn of the sine per loop: it is 0 at both ends, so the repeat shows no jump, and
        // peaks at 1.5 after 0.6 s. It sets only the rotation, which leaves the title's height to
        // the other clips.
        logo->AddClip({ANI_LOGO_IDLE, LOGO_IDLE_TIME, true,
                       [this](float t) {
                           if (eng::GameObject* title = trTitle.get())
                               title->SetLocalRotation(1.5f * std::sin(t * 2.f * 3.14159265f));
                       },
                       {}});
    }
}

void UILobby::StartLogoAniIdle() {
    if (eng::Animator* logo = aniLogo.get()) logo->Play(ANI_LOGO_IDLE);
    // Waiting for the end of the entrance keeps the reward view from opening over a title still in
    // motion.
    OpenWeeklyRewardIfPossible();
}

void UILobby::OnFinishAnimation(int idx) {
    if (idx == 0) {
        // With no game, or one without a session, this step is skipped, and the later event still
        // closes the lobby.
        if (eng::GameObject* game = inGame.get()) {
            if (auto* session = game->GetComponent<IGameSession>()) session->PlayEntranceAni();
        }
        return;
    }
    Close();
}

// --- buttons -------------------------------------------------------------------------------

void UILobby::OnClickPlay() {
    eng::Animator* ani = animator.get();
    if (ani && ani->IsPlaying(ANI_GOTO_INGAME)) return;  // the exit is already under way
    LogEvent::CustomEvent("a00_lobby_play_click");
    // Blocks the other buttons during the exit. The view is not closed here; the clip's last event
    // does that.
    if (eng::CanvasGroup* group = group_.get()) group->interactable = false;
    if (ani) ani->Play(ANI_GOTO_INGAME);
    UIKit::Click();
}

void UILobby::OnClickToolBtn(int idx) {
    if (idx < 0 || idx >= TOOL_COUNT) return;
    if (idx == 1) {
        OnClickDailyCheck();  // plays the click itself
        return;
    }
    UIKit::Click();
    // May be null. The click is still logged then, but no view opens.
    UIViewManager* manager = views();
    switch (idx) {
        case 0:
            LogEvent::CustomEvent("a00_lobby_store_click");
            if (manager) manager->Open("store");
            break;
        case 2:
            LogEvent::CustomEvent("a00_lobby_option_click");
            if (manager) manager->Open("option");
            break;
        case 3:
            LogEvent::CustomEvent("a00_lobby_collect_click");
            if (manager) manager->Open("collect");
            break;
        case 4: {
            LogEvent::CustomEvent("a00_lobby_rank_click");
            // The app flow's own services come first; the shared instance stands in when there is
            // no app flow.
            IAppFlow* app = UIViewManager::AppFlowOf(*this);
            (app ? app->gameServices() : GameServices::instance()).ShowLeaderBoardUI();
            if (app) app->LateCancelAppFocusInAD();
            break;
        }
        default: break;
    }
}

void UILobby::OnClickDailyCheck() {
    UIKit::Click();
    LogEvent::CustomEvent("a00_lobby_reward_click");
    UIViewManager* manager = views();
    // Fetched as a plain view because onClose is needed below; the tab is set through a separate
    // cast.
    ViewController* view = manager ? manager->Find("reward") : nullptr;
    if (!view) return;
    // Set on every tap, since OpenWeeklyRewardIfPossible may have left the same view on its weekly
    // tab.
    if (auto* reward = dynamic_cast<IRewardView*>(view)) reward->SetOpenTab(IRewardView::TAB_DAILY);
    // One refresh subscription at a time, however often the button is tapped.
    StopListening(rewardCloseSubscription_);
    rewardCloseSubscription_ = Listen(view->onClose, [this] { UpdateRewardBadge(); });
    // Opened last, so the tab and the close listener are in place beforehand. The manager cannot
    // be null here, as the view was found through it.
    manager->Open("reward");
}

// --- rewards -------------------------------------------------------------------------------

bool UILobby::OpenWeeklyRewardIfPossible() {
    UIViewManager* manager = views();
    auto* reward = manager ? manager->Get<IRewardView>("reward") : nullptr;
    if (!reward || !reward->IsWeeklyReceiveEnable()) return false;
    // Chosen before opening, so the view comes up on the weekly tab.
    reward->SetOpenTab(IRewardView::TAB_WEEKLY);
    return manager->Open("reward");
}

void UILobby::DailyCheck() {
    UIViewManager* manager = views();
    // The daily gifts are brought up to date before the badge is refreshed. The badge is refreshed
    // even if there is no reward view.
    if (auto* reward = manager ? manager->Get<IRewardView>("reward") : nullptr) reward->InitDaily();
    UpdateRewardBadge();
}

void UILobby::UpdateRewardBadge() {
    if (IButtonBadge* badge = IButtonBadge::Find(rewardBadge.get())) badge->UpdateBadge();
}

}  // namespace tenfold
