// The game session object the rest of the program talks to: the turn loop of
// GameManagerImpl wrapped with the flow of a game — the single live session, the entrance
// and the first-play hint, the score text and best score, the level-up and new-animal
// rewards, the spare hint, the help bomb, the continue offer with its board blast, the
// game-over sweep and the return to the lobby. What the player sees and hears of it is its
// view's (GameSessionView), told through the events the session raises.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "game/IGameSession.h"
#include "core/GameTypes.h"
#include "engine/Event.h"
#include "engine/Tween.h"
#include "game/GameManagerImpl.h"
#include "pieces/IPieceMoves.h"

namespace eng {
class Animator;
class GameObject;
}  // namespace eng

namespace tenfold {

class IMoveObserver;
struct Prefab;

class GameManager : public GameManagerImpl, public IGameSession, public IPieceMoves {
public:
    static constexpr const char* FIRST_PLAY_KEY = "game.firstplay";
    static constexpr const char* STATE_INIT = "Init";
    static constexpr const char* STATE_ENTRANCE = "InGame_Entrance";
    static constexpr const char* ENTRANCE_END_EVENT = "OnFinishEntranceAnimation";
    static constexpr const char* VIEW_CONTINUE = "gameContinue";
    static constexpr const char* VIEW_GAME_OVER = "gameOver";
    // How far the floating score text stays from the sides of the playing area.
    static constexpr float SCORE_TEXT_MARGIN = 0.45f;
    static constexpr const char* VIEW_REWARD = "gameReward";
    static constexpr const char* LEVEL_UP_TITLE = "gamereward_levelup";
    static constexpr const char* NEW_COLLECT_TITLE = "gamereward_new_collect";
    static constexpr float FIRST_PLAY_LOCK = 1.f;
    static constexpr float FIRST_PLAY_MOVE = 1.f;
    static constexpr float SPARE_HINT_MOVE = 1.3f;
    static constexpr float CONTINUE_UNLOCK = 1.f;
    static constexpr float GAME_OVER_VIEW_WAIT = 1.f;
    static constexpr float LOBBY_FADE = 0.5f;
    static constexpr int HELP_ANY_PIECE_PUTS = TrayRules::HELP_ANY_PIECE_PUTS;
    static constexpr int AD_REWARD_ROTATE = 3;
    static constexpr int PLAIN_REWARD_ROTATE = 1;
    static constexpr float REWARD_ITEM_SPEED = 0.7f;
    static constexpr float REWARD_ITEM_DELAY = 0.3f;
    static constexpr float REWARD_ITEM_SCALE = 0.35f;
    // A level-up or new-animal reaction holds the input this long, then its reward popup opens.
    static constexpr float REACTION_TIME = 2.f;
    // What an ad watched from an empty item button pays: items, and how they fly in.
    static constexpr int AD_ITEM_COUNT = 2;
    static constexpr float AD_ITEM_SPEED = 0.7f;
    static constexpr float AD_ITEM_DELAY = 0.3f;

    GameManager();
    ~GameManager() override;

    // The live session, or null outside a game.
    static GameManager* instance() { return _instance; }

    eng::GameObject* actionCursor = nullptr;
    const Prefab* resScoreText = nullptr;
    uint64_t tmpBestScore = 0;
    bool bestScoreBreaking = false;
    bool isFirstPlay = false;
    bool autoplayEntranceAni = false;
    bool playing = false;
    eng::Animator* animator = nullptr;
    int continueCount = 0;
    eng::SequencePtr moveToSpareSeq;
    int helpCount = 0;

    bool IsPlaying() const { return playing; }
    bool gameOver() const { return gameOver_; }

    void AutoPlayEntranceAni() override;
    void KeepGameWaiting() override { keepsGame_ = true; }
    bool keepsGame() const { return keepsGame_; }
    void PlayEntranceAni() override;
    void OnFinishEntranceAnimation();
    void ReGenerateBlock();
    void OpenRewardPopup(const std::string& title, std::function<void()> onStartAdReward);
    void AddItemWithGetEffect(ItemType itemType, int count, float speed, float delay);
    // The reward of a level-up or new animal: the ad's or the plain one (clients take it
    // through GameCommands).
    void GrantReward(bool ad);
    // The continue's blast, GameRules::CONTINUE_BLAST_AT after the offer was accepted: the
    // middle of the board (FeatureRules::BlastCells) is emptied, and the tray is judged again
    // GameRules::CONTINUE_BLAST_GROWTH later, when the input's hold goes.
    void Blast();
    void GotoLobby();
    void OnSelectHelpBomb(int idx);
    // Shows the help-bomb mark over the best candidate (or hides every mark); returns the
    // slot marked, or -1.
    int OfferHelp(bool value, int putCount);
    // The slot whose help bomb is on offer now, or -1 (docs/game.md: when the offer is made).
    int helpOfferSlot() const { return helpSlot_; }
    bool helpOffered() const { return helpOffered_; }
    // Lays a stored offer into a restored game: whether this game has made its one offer,
    // and the tray slot it stands over (-1: none).
    void RestoreHelpOffer(bool offered, int slot);
    // The continue offer is open and not answered yet.
    bool continueOffered() const { return continueOffered_; }

    // A piece let go of by the finger: its move goes through GameCommands.
    bool PutPiece(BlockSet& piece, int col, int row) override;
    bool ParkPiece(BlockSet& piece) override;
    bool TurnPiece(BlockSet& piece) override;

    // The answers of the continue offer (the rules; clients answer through GameCommands).
    void AcceptContinue();
    void DeclineContinue();

    // Input is held by a level-up or new-animal reaction that has not handed it to a popup yet.
    bool reactionLockHeld() const { return reactionLock_; }

    // Hears every move this game takes, and its beginning and end (null: nobody). The
    // observer must outlive the session, or be taken off first.
    void SetMoveObserver(IMoveObserver* observer) { moveObserver_ = observer; }
    IMoveObserver* moveObserver() const { return moveObserver_; }

protected:
    void Awake() override;
    void Start() override;
    void OnStart() override;
    void OnDestroy() override;
    void GameOver() override;
    void Resurrection() override;
    void AddScore(int value, int lines) override;
    void OnBlockSelected() override;
    void OnMatchedAfter() override {}
    // A put: its progress and the game it leaves are written together (see BeginMove).
    void OnMatched(BlockSet* blockSet, const std::vector<BoardCell*>& matchedCells) override;
    void OnMovedSpare(BlockSet* blockSet) override;
    void OnTrayChecked(bool anyFit) override;
    void Update() override;
    void LateUpdate() override;
    void OnBlocked() override;

private:
    // Continues the game waiting in the store, if there is one (true) and it can be read.
    bool ContinueSavedGame();
    // Writes the game to the store when it is settled and has changed since it was last written.
    void SaveIfSettled();
    // A move opens a store transaction that the next save commits: what the move changes in
    // the profile (scores, experience, level, items) reaches the store together with the game
    // it leaves, or not at all. Game over and the end of the session commit it too.
    void BeginMove();
    void CommitMove();
    void OnChangedScore(uint64_t currentScore);
    void OnLevelUp(int32_t level);
    // A level-up's reaction (`animal` None) or a new animal's.
    void StartReaction(CollectFeatureType animal);
    void EndReaction(CollectFeatureType animal);
    void OpenContinuePopup();
    void GameOverSequence();
    void StartFirstPlayHint();
    void HoldReactionLock();
    void ReleaseReactionLock();
    void HideHelpBombs();
    void WithdrawHelpOffer();
    // Makes the waiting help offer once nothing covers the game (no view, reaction or clear).
    void TryOfferHelp();
    void ReleaseContinueHold();
    // Tells the move observer, once, that the game has ended (over, or left).
    void TellEnded(bool over);

    static GameManager* _instance;
    bool gameOver_ = false;
    bool continueHeld_ = false;  // AcceptContinue holds the input until the blast's check
    bool reactionLock_ = false;
    eng::TimerHandle reaction_;  // the end of the reaction under way
    // The help bomb: wanted by the last tray check, made at most once per game, and the piece
    // (with the tray it was dealt in) that the standing offer is for.
    bool helpWanted_ = false;
    bool helpOffered_ = false;
    int helpSlot_ = -1;
    const BlockSet* helpPiece_ = nullptr;
    int helpTray_ = 0;
    bool continueOffered_ = false;
    // The game is kept in the store (KeepGameWaiting); the text last written; the game has
    // just been found blocked (it is saved once more with the offer on its way).
    bool keepsGame_ = false;
    std::string savedText_;
    bool blockedSave_ = false;
    bool moveOpen_ = false;
    IMoveObserver* moveObserver_ = nullptr;
    bool observedBegin_ = false;
    bool observedDeal_ = false;
    bool observedEnd_ = false;
};

}  // namespace tenfold
