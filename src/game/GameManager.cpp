#include "game/GameManager.h"

#include <optional>
#include <string>

#include "services/GameServices.h"
#include "services/LogEvent.h"
#include "board/Board.h"
#include "content/StringTable.h"
#include "data/User.h"
#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "game/GameCommands.h"
#include "game/IMoveObserver.h"
#include "game/GameSave.h"
#include "game/GameSessionView.h"
#include "game/GameStateCapture.h"
#include "game/IGameBlockGen.h"
#include "game/IGameContinueView.h"
#include "game/IGameExp.h"
#include "game/IGameRewardView.h"
#include "game/IGameScreens.h"
#include "pieces/BlockSet.h"
#include "pieces/DifficultyConfig.h"
#include "pieces/GameInput.h"

namespace tenfold {

GameManager* GameManager::_instance = nullptr;

GameManager::GameManager() = default;
GameManager::~GameManager() {
    if (_instance == this) _instance = nullptr;
}

// --- creation and start -----------------------------------------------------------------------

void GameManager::Awake() {
    _instance = this;
    pieceMoves = this;
    view_ = std::make_unique<GameSessionView>(*this);
}

// --- moves of the finger ----------------------------------------------------------------------

namespace {
// The slot a released piece is dealt in, or -1 when it is not (any more) the session's.
int SlotOf(const GameManager& game, const BlockSet& piece) {
    const int slot = piece.idx();
    if (slot < 0 || slot >= static_cast<int>(game.generateBlocks.size())) return -1;
    return game.generateBlocks[static_cast<size_t>(slot)] == &piece ? slot : -1;
}

bool Taken(const MoveResult& result) {
    if (!result) eng::log::Info("move not taken: " + result.text);
    return result.taken();
}
}  // namespace

bool GameManager::PutPiece(BlockSet& piece, int col, int row) {
    const int slot = SlotOf(*this, piece);
    return slot >= 0 && Taken(GameCommands(*this).Put(slot, col, row));
}

bool GameManager::ParkPiece(BlockSet& piece) {
    const int slot = SlotOf(*this, piece);
    return slot >= 0 && Taken(GameCommands(*this).Park(slot));
}

bool GameManager::TurnPiece(BlockSet& piece) {
    const int slot = SlotOf(*this, piece);
    return slot >= 0 && Taken(GameCommands(*this).Turn(slot));
}

void GameManager::Start() {
    if (actionCursor) actionCursor->SetActive(false);
    if (!animator) animator = gameObject()->GetComponent<eng::Animator>();
    if (animator) animator->SetEventCallback(ENTRANCE_END_EVENT, [this] { OnFinishEntranceAnimation(); });
    GameManagerImpl::Start();
}

void GameManager::AutoPlayEntranceAni() { autoplayEntranceAni = true; }

void GameManager::OnStart() {
    LogEvent::CustomEvent("game_level_type" + std::to_string(DifficultyConfig::GameLevelType()));
    // The help-bomb button's earned ad takes the offered bomb as every client takes it.
    if (uiBlockGen) uiBlockGen->onSelectHelpBomb = [this](int idx) { GameCommands(*this).TakeHelpBomb(idx); };
    playing = false;
    if (animator && animator->HasClip(STATE_INIT)) animator->Play(STATE_INIT);

    User* profile = user();
    const uint64_t best = profile ? profile->bestScore() : 0;
    bestScoreBreaking = best == 0;
    isFirstPlay = engine().prefs().GetInt(FIRST_PLAY_KEY, 0) == 0;
    tmpBestScore = best;

    // Keep the playing area above the bottom of the safe area (the screen is 10 units high).
    const eng::Camera& camera = engine().camera();
    eng::Vec3 pos = gameObject()->localPosition();
    pos.y = -(camera.safeAreaInsets().bottom * 10.f / static_cast<float>(camera.pixelHeight()));
    gameObject()->SetLocalPosition(pos);

    gameObject()->SetActive(false);
    if (autoplayEntranceAni) PlayEntranceAni();
    GameServices::instance().ReportScore(best);
}

void GameManager::OnDestroy() {
    // Left (to the lobby, or the window closed) with a move not yet settled: its progress is
    // kept; the game waits as it was after the last settled move.
    CommitMove();
    TellEnded(false);
    if (_instance == this) _instance = nullptr;
    GameManagerImpl::OnDestroy();
}

// --- entrance and first-play hint -------------------------------------------------------------

void GameManager::PlayEntranceAni() {
    if (!isStarted()) {
        // Asked before the session has started: the start sequence plays it.
        autoplayEntranceAni = true;
        return;
    }
    LogEvent::ScreenEvent("a01_play_view");
    // Told before the entrance draws anything: the level's item boxes are laid out as they
    // open, below.
    if (moveObserver_ && !observedBegin_) {
        observedBegin_ = true;
        moveObserver_->OnGameBegun(*this);
    }
    gameObject()->SetActive(true);
    UpdateHudUI();
    if (uiExp) uiExp->Init();
    OpenItemBoxes();
    if (animator && animator->HasClip(STATE_ENTRANCE)) {
        animator->Play(STATE_ENTRANCE);
    } else {
        OnFinishEntranceAnimation();
    }
}

void GameManager::OnFinishEntranceAnimation() {
    if (playing) return;
    // Told first (the deal is the moment a replay lays its clock on), then dealt.
    if (moveObserver_ && observedBegin_ && !observedDeal_) {
        observedDeal_ = true;
        moveObserver_->OnFirstDeal(*this);
    }
    gameObject()->SetActive(true);
    BeginRules();
    playing = true;
    const bool continued = keepsGame_ && ContinueSavedGame();
    if (!continued) StartRules();
    if (isFirstPlay && !continued) StartFirstPlayHint();
}

// --- the game kept in the store ----------------------------------------------------------------

bool GameManager::ContinueSavedGame() {
    eng::PreferenceStore& store = engine().prefs();
    const std::optional<GameState> saved = GameSave::Read(store);
    if (!saved) return false;
    try {
        GameStateCapture::Restore(*this, *saved);
    } catch (const GameStateError& e) {
        GameSave::SetAside(store, std::string("it does not fit this game: ") + e.what());
        return false;
    }
    savedText_ = saved->ToText();
    eng::log::Info("game continued: score " + std::to_string(score) + ", " + std::to_string(putCount) + " puts");
    return true;
}

void GameManager::OnGameBlocked() { blockedSave_ = keepsGame_; }

void GameManager::OnMoveBegins() { BeginMove(); }

void GameManager::BeginMove() {
    if (!keepsGame_ || moveOpen_) return;
    engine().prefs().BeginTransaction();
    moveOpen_ = true;
}

void GameManager::CommitMove() {
    if (!moveOpen_) return;
    moveOpen_ = false;
    engine().prefs().CommitTransaction();
}

void GameManager::LateUpdate() {
    GameManagerImpl::LateUpdate();
    SaveIfSettled();
}

void GameManager::SaveIfSettled() {
    if (!keepsGame_ || !playing || gameOver()) return;
    const bool blocked = blockedSave_;
    if (!GameStateCapture::Unsettled(*this, blocked).empty()) return;
    blockedSave_ = false;
    std::string text = GameStateCapture::Capture(*this, blocked).ToText();
    if (text != savedText_) {
        GameSave::Write(engine().prefs(), text);
        savedText_ = std::move(text);
    }
    CommitMove();
}

void GameManager::StartFirstPlayHint() {
    if (input) input->Lock();
    ExecuteAfter(FIRST_PLAY_LOCK, [this] {
        if (input) input->UnLock();
        if (!actionCursor) return;
        actionCursor->SetActive(true);
        BlockSet* first = generateBlocks[0];
        if (!first) return;
        actionCursor->SetPosition(first->gameObject()->position());
        const eng::Vec3 target = board && board->GetPanel() ? board->GetPanel()->position() : eng::Vec3{};
        eng::tween::MoveWorld(actionCursor, target, FIRST_PLAY_MOVE)
            ->SetEase(eng::Ease::InOutExpo)
            ->SetLoops(-1, eng::LoopType::Restart);
    });
}

void GameManager::OnPieceSelected() {
    engine().prefs().SetInt(FIRST_PLAY_KEY, 1);
    if (actionCursor) {
        actionCursor->SetActive(false);
        eng::tween::Kill(actionCursor);
    }
    view_->StopSpareHint();
}

// --- the popups the rules ask for ---------------------------------------------------------------

void GameManager::OnRewardOfferOpens() {
    IGameScreens* views = IGameScreens::current();
    if (!views || !views->HasView(VIEW_REWARD)) {
        // No popup to grant the reward: the reaction's hold must not outlive it.
        Later([this] { DismissRewardOffer(); });
        return;
    }
    const bool animal = rewardFeature_ != 0;
    if (IGameRewardView* reward = views->RewardView(VIEW_REWARD)) {
        reward->SetTitle(StringTable::Get(animal ? NEW_COLLECT_TITLE : LEVEL_UP_TITLE));
        reward->onStartAdReward = [animal] {
            LogEvent::CustomEvent(animal ? "a01_gamereward_newcollect_ad_click" : "a01_gamereward_levelup_ad_click");
        };
        eng::Ref<GameManager> self(this);
        // The popup's buttons take the reward through the session's commands, as every client does.
        reward->onAdReward = [self] {
            if (self) GameCommands(*self).TakeReward(true);
        };
        reward->onReward = [self] {
            if (self) GameCommands(*self).TakeReward(false);
        };
    }
    LogEvent::ScreenEvent(animal ? "a01_gamereward_newcollect_view_" + std::to_string(rewardFeature_) : std::string("a01_gamereward_levelup_view"));
    views->Open(VIEW_REWARD);
}

void GameManager::OnContinueOfferOpens(int offersMade) {
    IGameScreens* views = IGameScreens::current();
    if (!views || !views->HasView(VIEW_CONTINUE)) {
        // Nobody can answer the offer (no screen): it counts as declined.
        eng::log::Info("No continue view; the game ends");
        Later([this] { AnswerContinue(false); });
        return;
    }
    if (IGameContinueView* offer = views->ContinueView(VIEW_CONTINUE)) {
        offer->SetData(offersMade, MAX_CONTINUE);
        eng::Ref<GameManager> self(this);
        // The offer's buttons answer through the session's commands, as every client does.
        offer->onContinue = [self] {
            if (self) GameCommands(*self).AcceptContinue();
        };
        offer->onCancel = [self] {
            if (self) GameCommands(*self).DeclineContinue();
        };
    }
    views->Open(VIEW_CONTINUE);
}

// --- game over --------------------------------------------------------------------------------

void GameManager::OnGameEnds(bool declined) {
    blockedSave_ = false;
    if (!declined) {
        if (User* profile = user()) GameServices::instance().ReportScore(profile->bestScore());
    }
    // The game is over: nothing waits any more.
    if (keepsGame_) GameSave::Clear(engine().prefs());
    savedText_.clear();
    CommitMove();
    TellEnded(true);
}

void GameManager::TellEnded(bool over) {
    if (!moveObserver_ || !observedBegin_ || observedEnd_) return;
    observedEnd_ = true;
    moveObserver_->OnGameEnded(*this, over);
}

void GameManager::GotoLobby() {
    eng::Engine& e = engine();
    auto load = [&e] {
        e.resources().UnloadUnused();
        e.scene().LoadScene();
    };
    if (IGameScreens* views = IGameScreens::current()) {
        views->Fade(LOBBY_FADE, load);
    } else {
        load();
    }
}

}  // namespace tenfold
