// The game session object the rest of the program talks to: the game on its rules
// (GameManagerImpl) wrapped with the flow around it — the single live session, the entrance
// and the first-play hint, the game kept in the store and continued, the popups the rules ask
// for (the continue offer, the level-up and new-animal rewards), the game's end and the
// return to the lobby. What the player sees and hears of it is its view's (GameSessionView).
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

    GameManager();
    ~GameManager() override;

    // The live session, or null outside a game.
    static GameManager* instance() { return _instance; }

    eng::GameObject* actionCursor = nullptr;
    const Prefab* resScoreText = nullptr;
    bool isFirstPlay = false;
    bool autoplayEntranceAni = false;
    bool playing = false;
    eng::Animator* animator = nullptr;
    eng::SequencePtr moveToSpareSeq;

    bool IsPlaying() const { return playing; }

    void AutoPlayEntranceAni() override;
    void KeepGameWaiting() override { keepsGame_ = true; }
    bool keepsGame() const { return keepsGame_; }
    void PlayEntranceAni() override;
    void OnFinishEntranceAnimation();
    void GotoLobby();

    // A piece let go of by the finger: its move goes through GameCommands.
    bool PutPiece(BlockSet& piece, int col, int row) override;
    bool ParkPiece(BlockSet& piece) override;
    bool TurnPiece(BlockSet& piece) override;

    // Hears every move this game takes, and its beginning and end (null: nobody). The
    // observer must outlive the session, or be taken off first.
    void SetMoveObserver(IMoveObserver* observer) { moveObserver_ = observer; }
    IMoveObserver* moveObserver() const { return moveObserver_; }

protected:
    void Awake() override;
    void Start() override;
    void OnStart() override;
    void OnDestroy() override;
    void LateUpdate() override;
    void OnMoveBegins() override;
    void OnGameBlocked() override;
    void OnContinueOfferOpens(int offersMade) override;
    void OnRewardOfferOpens() override;
    void OnGameEnds(bool declined) override;
    void OnPieceSelected() override;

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
    void StartFirstPlayHint();
    // Tells the move observer, once, that the game has ended (over, or left).
    void TellEnded(bool over);

    static GameManager* _instance;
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
