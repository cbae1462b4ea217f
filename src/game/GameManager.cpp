#include "game/GameManager.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "services/GameServices.h"
#include "services/LogEvent.h"
#include "board/Board.h"
#include "board/BoardCell.h"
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
#include "engine/UI.h"
#include "features/FeatureRules.h"
#include "data/UserCollect.h"
#include "game/GameCommands.h"
#include "game/IMoveObserver.h"
#include "game/GameReactionEffect.h"
#include "game/GameRules.h"
#include "game/GameSave.h"
#include "game/GameSessionView.h"
#include "game/GameStateCapture.h"
#include "game/IGameBlockGen.h"
#include "game/IGameContinueView.h"
#include "game/IGameExp.h"
#include "game/IGameRewardView.h"
#include "game/IGameScreens.h"
#include "game/IGameTopHud.h"
#include "pieces/BlockSet.h"
#include "pieces/BlockSetSpareController.h"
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
    if (profile) Listen(profile->onLevelUp, [this](int32_t level) { OnLevelUp(level); });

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
    // kept; the game waits as it was after the last settled move. Items given whose icons
    // are still on their way are the player's too, written with it.
    HandOverItemsOnTheirWay();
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
    GenerateBlock(false);
    playing = true;
    const bool continued = keepsGame_ && ContinueSavedGame();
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
    // A game saved as it was found blocked finds it again: the offer (or the end) comes back.
    // A game in the rotate mode the game holds on (its one rescue by a turn, under way or
    // just granted by the restore's own check) is not blocked: a turn saves its tray.
    if (!forcedRotateMode) CheckPutTheBlockAvailable(true);
    return true;
}

void GameManager::OnBlocked() { blockedSave_ = keepsGame_; }

void GameManager::OnMatched(BlockSet* blockSet, const std::vector<BoardCell*>& matchedCells) {
    BeginMove();
    GameManagerImpl::OnMatched(blockSet, matchedCells);
}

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

void GameManager::LateUpdate() { SaveIfSettled(); }

void GameManager::SaveIfSettled() {
    if (!keepsGame_ || !playing || gameOver_) return;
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

void GameManager::OnBlockSelected() {
    engine().prefs().SetInt(FIRST_PLAY_KEY, 1);
    if (actionCursor) {
        actionCursor->SetActive(false);
        eng::tween::Kill(actionCursor);
    }
    view_->StopSpareHint();
}

void GameManager::OnMovedSpare(BlockSet* blockSet) {
    // The help offer stands for its piece in the tray: parked, the piece takes it along.
    if (helpSlot_ >= 0 && blockSet == helpPiece_ && generateBlocks[SPARE_SLOT] != blockSet) WithdrawHelpOffer();
    GameManagerImpl::OnMovedSpare(blockSet);
}

// --- scoring ----------------------------------------------------------------------------------

void GameManager::AddScore(int value, int lines) {
    const uint64_t points = value > 0 ? static_cast<uint64_t>(value) : 0;
    score = User::SaturatedScore(score, points);
    {
        // The put's progress reaches the store together or not at all: the cumulative score,
        // the experience and level, and the item boxes the experience passes.
        User* profile = user();
        eng::PreferenceTransaction put(profile ? profile->store() : engine().prefs());
        if (profile) {
            profile->AddCumulativeScore(points);
            profile->AddExp(value);
        }
        DropRotateModeWithoutItems();
        // The points are shown (the HUD refresh and the floating points), then the boxes the
        // experience has passed are handed out.
        events().OnScored(value, lines);
        HandOutBoxes();
        put.Commit();
    }
    OnChangedScore(score);
}

void GameManager::OnChangedScore(uint64_t currentScore) {
    User* profile = user();
    if (!profile) return;
    if (currentScore > profile->bestScore()) {
        profile->SetBestScore(currentScore);
        // The record's banner (the view's) may take a level-up banner's place on the screen;
        // the level's reaction and its popup go on as they were.
        const bool banner = !bestScoreBreaking;
        events().OnBestScore(currentScore);
        if (banner) events().OnBestScoreBanner();
        bestScoreBreaking = true;
        GameServices::instance().ReportScore(currentScore);
    }

    const CollectFeatureType feature = profile->collect.CheckCollectEnableByScore(profile->cumulativeScore());
    if (feature == CollectFeatureType::None) return;
    profile->collect.Add(feature);
    StartReaction(feature);
    events().OnFeatureCollected(feature);
}

void GameManager::OnLevelUp(int32_t level) {
    StartReaction(CollectFeatureType::None);
    events().OnLevelUp(level);
}

void GameManager::StartReaction(CollectFeatureType animal) {
    // The input is held while the banner shows; REACTION_TIME on, the reward popup takes it
    // over. A reaction started meanwhile (the same put's new animal after its level) replaces
    // this one, popup included.
    HoldReactionLock();
    reaction_.Cancel();
    reaction_ = ExecuteAfter(REACTION_TIME, [this, animal] { EndReaction(animal); });
}

void GameManager::EndReaction(CollectFeatureType animal) {
    if (gameOver_) {
        // The game ended under the banner: no reward any more (the game over holds the input).
        reactionLock_ = false;
        return;
    }
    if (animal == CollectFeatureType::None) {
        OpenRewardPopup(StringTable::Get(LEVEL_UP_TITLE), [] { LogEvent::CustomEvent("a01_gamereward_levelup_ad_click"); });
        LogEvent::ScreenEvent("a01_gamereward_levelup_view");
    } else {
        OpenRewardPopup(StringTable::Get(NEW_COLLECT_TITLE), [] { LogEvent::CustomEvent("a01_gamereward_newcollect_ad_click"); });
        LogEvent::ScreenEvent("a01_gamereward_newcollect_view_" + std::to_string(static_cast<int>(animal)));
    }
}

void GameManager::HoldReactionLock() {
    if (input) input->Lock();
    reactionLock_ = true;
}

void GameManager::ReleaseReactionLock() {
    if (!reactionLock_) return;
    reactionLock_ = false;
    if (input) input->UnLock();
}

// --- rewards ----------------------------------------------------------------------------------

void GameManager::OpenRewardPopup(const std::string& title, std::function<void()> onStartAdReward) {
    IGameScreens* views = IGameScreens::current();
    if (!views || !views->HasView(VIEW_REWARD)) {
        // No popup to grant the reward and to give the input back when it closes: the
        // reaction's lock must not outlive it.
        ReleaseReactionLock();
        return;
    }
    if (IGameRewardView* reward = views->RewardView(VIEW_REWARD)) {
        reward->SetTitle(title);
        reward->onStartAdReward = std::move(onStartAdReward);
        eng::Ref<GameManager> self(this);
        // The popup's buttons take the reward through the session's commands, as every client does.
        reward->onAdReward = [self] {
            if (self) GameCommands(*self).TakeReward(true);
        };
        reward->onReward = [self] {
            if (self) GameCommands(*self).TakeReward(false);
        };
    }
    // From here the view holds the input; closing it gives it back.
    reactionLock_ = false;
    events().OnRewardOffered();
    views->Open(VIEW_REWARD);
}

void GameManager::GrantReward(bool ad) {
    AddItemWithGetEffect(ItemType::Rotate, ad ? AD_REWARD_ROTATE : PLAIN_REWARD_ROTATE, REWARD_ITEM_SPEED,
                         REWARD_ITEM_DELAY);
}

void GameManager::AddItemWithGetEffect(ItemType itemType, int count, float speed, float delay) {
    // The session counts the items on its clock; the view flies their icons.
    GiveItems(itemType, count, delay);
    view_->FlyRewardItems(itemType, count, speed, delay);
}

void GameManager::ReGenerateBlock() {
    User* profile = user();
    if (!profile || profile->regen() < 1) return;
    BeginMove();
    GenerateBlock(true);
    profile->SetRegen(profile->regen() - 1);
}

// --- continue ---------------------------------------------------------------------------------

void GameManager::Resurrection() { OpenContinuePopup(); }

void GameManager::OpenContinuePopup() {
    if (input) input->Lock();
    IGameScreens* views = IGameScreens::current();
    if (!views || !views->HasView(VIEW_CONTINUE)) {
        // Nobody can answer the offer (no screen): it counts as declined.
        eng::log::Info("No continue view; the game ends");
        GameOverSequence();
        return;
    }
    continueOffered_ = true;
    events().OnContinueOffered(continueCount);
    if (IGameContinueView* offer = views->ContinueView(VIEW_CONTINUE)) {
        offer->SetData(continueCount, MAX_CONTINUE);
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

void GameManager::AcceptContinue() {
    continueOffered_ = false;
    blockedSave_ = false;
    continueCount += 1;
    // The board is still blocked until the bomb goes off: closing the offer frees the input,
    // and a move in that moment (a Regen, a park in the spare slot) would judge the tray on
    // the full board and end the game the blast is about to save. The input is held from
    // here until the blast's own check of the tray has run.
    if (input && !continueHeld_) {
        input->Hold();
        continueHeld_ = true;
    }
    // The bomb goes off at its moment whatever shows it; the view's bomb is timed to explode then.
    ExecuteAfter(static_cast<float>(GameRules::CONTINUE_BLAST_AT), [this] { Blast(); });
    if (view_) view_->ShowContinueBomb();
    if (input) input->UnLock(CONTINUE_UNLOCK);
}

void GameManager::ReleaseContinueHold() {
    if (!continueHeld_) return;
    continueHeld_ = false;
    if (input) input->Release();
}

void GameManager::DeclineContinue() {
    continueOffered_ = false;
    blockedSave_ = false;
    GameOverSequence();
}

void GameManager::Blast() {
    // Shown first (the view's growing circle reads the blocks it clears), then emptied; the
    // tray is judged again once the circle has grown, and the input is given back.
    events().OnContinueBlast();
    EmptyCells(FeatureRules::BlastCells());
    ExecuteAfter(static_cast<float>(GameRules::CONTINUE_BLAST_GROWTH), [this] {
        CheckPutTheBlockAvailable(false);
        ReleaseContinueHold();
    });
}

// --- game over --------------------------------------------------------------------------------

void GameManager::GameOver() {
    if (User* profile = user()) GameServices::instance().ReportScore(profile->bestScore());
    GameOverSequence();
}

void GameManager::TellEnded(bool over) {
    if (!moveObserver_ || !observedBegin_ || observedEnd_) return;
    observedEnd_ = true;
    moveObserver_->OnGameEnded(*this, over);
}

void GameManager::GameOverSequence() {
    if (gameOver_) return;
    gameOver_ = true;
    // The game is over: nothing waits any more.
    if (keepsGame_) GameSave::Clear(engine().prefs());
    savedText_.clear();
    CommitMove();
    TellEnded(true);
    if (input) input->Lock();
    // Shown: the fail sound, the board's sweep and then the game-over popup.
    events().OnGameOver();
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

// --- help bomb --------------------------------------------------------------------------------

void GameManager::HideHelpBombs() { events().OnHelpWithdrawn(); }

void GameManager::OnTrayChecked(bool anyFit) {
    helpWanted_ = false;
    if (helpSlot_ >= 0) {
        // The offer stands for its piece in the tray it was made for, while another piece fits.
        const BlockSet* piece = generateBlocks[static_cast<size_t>(helpSlot_)];
        if (!anyFit || gameOver_ || piece != helpPiece_ || dealtTrays != helpTray_ || piece->bombBlock()) {
            WithdrawHelpOffer();
        }
        return;
    }
    if (helpOffered_ || !anyFit || gameOver_ || !board) return;
    helpWanted_ = TrayRules::WantsHelp(board->occupancy(), TraySlots(), anyFit);
    TryOfferHelp();
}

void GameManager::Update() {
    if (helpWanted_) TryOfferHelp();
}

void GameManager::TryOfferHelp() {
    if (!helpWanted_ || helpOffered_ || gameOver_ || !playing) return;
    if (!input || input->isInputLock()) return;  // asked again every frame until the game is free
    helpWanted_ = false;
    const int slot = OfferHelp(true, putCount);
    if (slot < 0) return;
    helpOffered_ = true;
    LogEvent::ScreenEvent("a01_play_helpbomb_view");
}

void GameManager::WithdrawHelpOffer() {
    helpSlot_ = -1;
    helpPiece_ = nullptr;
    HideHelpBombs();
}

int GameManager::OfferHelp(bool value, int putCount) {
    WithdrawHelpOffer();
    if (!value) return -1;
    // Without a board no piece fits: every piece is a candidate.
    const int winner = TrayRules::HelpSlot(board ? board->occupancy() : Bitboard::All(), TraySlots(), putCount);
    if (winner < 0) return winner;
    // The offer stands for this piece of this tray (see OnTrayChecked).
    helpSlot_ = winner;
    helpPiece_ = generateBlocks[static_cast<size_t>(winner)];
    helpTray_ = dealtTrays;
    events().OnHelpOffered(winner);
    return winner;
}

void GameManager::RestoreHelpOffer(bool offered, int slot) {
    WithdrawHelpOffer();
    helpWanted_ = false;
    helpOffered_ = offered;
    if (!offered || slot < 0 || slot >= TRAY_SIZE || !generateBlocks[static_cast<size_t>(slot)]) return;
    helpSlot_ = slot;
    helpPiece_ = generateBlocks[static_cast<size_t>(slot)];
    helpTray_ = dealtTrays;
    // The restored offer shows as it did (it is no new offer).
    view_->OnHelpOffered(slot);
}

void GameManager::OnSelectHelpBomb(int idx) {
    WithdrawHelpOffer();
    if (idx < 0 || idx >= TRAY_SIZE) return;
    if (BlockSet* piece = generateBlocks[static_cast<size_t>(idx)]) piece->ChangeBombBlock();
    helpCount += 1;
    view_->StopSpareHint();
    view_->ShowTurned(idx, false);
}

}  // namespace tenfold
