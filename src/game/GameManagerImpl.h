// One game on its scene. The game itself is a GameRules on a plain GameState: every move goes
// to the rules, the game clock runs them frame by frame with the engine, and what they decide
// comes back as IRulesEvents. The session keeps its scene in step with them — the tray's
// pieces dealt, turned, parked and put, the board's blocks laid, cleared and blasted, the
// features attached and going off, the input held while the rules hold it — and passes every
// event on to its view (GameSessionView), which plays the sounds, effects and banners. The
// scene holds no truth of its own: what is saved, judged and answered is the rules'.
//
// GameManager derives from it and supplies the flow around the game (the entrance, the
// popups, the saved game, the lobby) through the hooks.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/Bitboard.h"
#include "board/LineRules.h"
#include "core/GameTypes.h"
#include "features/FeatureRules.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Scheduler.h"
#include "features/ItemProvideData.h"
#include "game/GameCommands.h"
#include "game/GameRules.h"
#include "game/IRulesEvents.h"
#include "game/TrayRules.h"

namespace eng {
class GameObject;
}

namespace tenfold {

class Board;
class BoardAPI;
class BoardCell;
class BlockGenerator;
class BlockSet;
class BlockSetSpareController;
class DealTable;
class GameInput;
class GameItemProvide;
class GameReactionEffect;
class GameSessionView;
class IGameBlockGen;
class IGameExp;
class IGameTopHud;
class IPieceMoves;
class User;

class GameManagerImpl : public eng::Component, private IRulesEvents {
public:
    static constexpr int TRAY_SIZE = GameRules::TRAY_SIZE;
    static constexpr int SPARE_SLOT = GameRules::SPARE_SLOT;
    static constexpr int MAX_CONTINUE = GameRules::MAX_CONTINUE;
    static constexpr float LINE_CLEAR_SOUND_DELAY = 0.2f;
    static constexpr float CAMERA_SHAKE_TIME = 0.2f;
    static constexpr float CAMERA_SHAKE_STRENGTH = 0.1f;
    static constexpr float BLOCKED_WAIT = static_cast<float>(GameRules::BLOCKED_WAIT);
    static constexpr float BOMB_BLAST_WAIT = static_cast<float>(GameRules::BOMB_BLAST_WAIT);
    static constexpr float BOMB_UNLOCK_WAIT = static_cast<float>(GameRules::BOMB_UNLOCK_WAIT);
    static constexpr float BOMB_EFFECT_LIFE = 1.5f;
    static constexpr int BOMB_CENTRE_INDEX = GameRules::BOMB_CENTRE_INDEX;
    static constexpr const char* FIRST_BLOCK_CLEAR_KEY = "first_block_clear";
    static constexpr const char* FIRST_BLOCK_CLEAR_EVENT = "a01_first_block_clear";
    static constexpr const char* GAME_OVER_LOG = "<color=red>Game Over</color>";
    // Item-box flights from the experience bar.
    static constexpr float BOX_ITEM_SCALE = 0.3f;
    static constexpr int BOX_ITEM_ICONS = GameRules::BOX_ICONS;
    static constexpr float BOX_ITEM_DELAY = static_cast<float>(GameRules::BOX_DELAY);
    // A feature box's feature flies from the game's experience bar to its block this long.
    static constexpr float HUD_FEATURE_FLIGHT = static_cast<float>(GameRules::HUD_FEATURE_FLIGHT);
    // After a put's clear, its lines' featured blocks rise this long, then settle and go off
    // FEATURE_FIRE_WAIT later; the put's points follow.
    static constexpr float FEATURE_TRIGGER_WAIT = LineClearPlan::FEATURE_TRIGGER_WAIT;
    static constexpr float FEATURE_FIRE_WAIT = LineClearPlan::FEATURE_FIRE_WAIT;
    // The items given fly in as icons, one every ITEM_ICON_INTERVAL; each item is the
    // player's ITEM_FLIGHT after its icon appears, as the icon starts to fly to its button.
    static constexpr float ITEM_ICON_INTERVAL = static_cast<float>(GameRules::ICON_INTERVAL);
    static constexpr float ITEM_FLIGHT = static_cast<float>(GameRules::ITEM_FLIGHT);
    // A reward's Rotate items (with the ad watched, or not), and how they fly in.
    static constexpr int AD_REWARD_ROTATE = GameRules::AD_REWARD_ROTATE;
    static constexpr int PLAIN_REWARD_ROTATE = GameRules::PLAIN_REWARD_ROTATE;
    static constexpr float REWARD_ITEM_SPEED = 0.7f;
    static constexpr float REWARD_ITEM_DELAY = static_cast<float>(GameRules::REWARD_DELAY);
    static constexpr float REWARD_ITEM_SCALE = 0.35f;
    // A level-up or new-animal banner holds the input this long before its reward popup.
    static constexpr float REACTION_TIME = static_cast<float>(GameRules::REACTION_TIME);
    // What an ad watched from an empty item button pays: items, and how they fly in.
    static constexpr int AD_ITEM_COUNT = GameRules::AD_ITEM_COUNT;
    static constexpr float AD_ITEM_SPEED = 0.7f;
    static constexpr float AD_ITEM_DELAY = static_cast<float>(GameRules::AD_ITEM_DELAY);

    GameManagerImpl();
    ~GameManagerImpl() override;

    // --- scene parts (set by the template builder; the HUD parts may stay null) ---
    Board* board = nullptr;
    BlockGenerator* blockGen = nullptr;
    IGameExp* uiExp = nullptr;
    IGameTopHud* uiTopHud = nullptr;
    IGameBlockGen* uiBlockGen = nullptr;
    BlockSetSpareController* blockSetSpare = nullptr;
    GameInput* input = nullptr;
    // How long a feature box's feature flies from the experience bar to its block, the input
    // held, before it lands (HUD_FEATURE_FLIGHT with the game's HUD, set by its builder);
    // 0: it lands at once.
    float featureFlight = 0.f;
    // Template path of the bomb effect (the bomb piece and the continue blast).
    std::string blastBombTemplate;
    GameReactionEffect* reactionEffect = nullptr;
    eng::GameObject* foregroundCanvas = nullptr;
    // Where a piece let go of by the finger sends its move (GameManager: its commands).
    IPieceMoves* pieceMoves = nullptr;

    // --- the game as the rules hold it (read only: brought up to date after every move and
    // every frame) ---
    int allCombo = 0;
    // The scene's pieces of the four slots (the tray, then the spare slot).
    std::array<BlockSet*, 4> generateBlocks{};
    std::vector<BoardCell*> indicatorBoardCells;
    uint64_t score = 0;
    int remainBlock = 0;
    int tryContinueCount = 0;
    int forceRotateCount = 0;
    int putCount = 0;
    int dealtTrays = 0;
    int continueCount = 0;
    int helpCount = 0;
    uint64_t tmpBestScore = 0;
    bool bestScoreBreaking = false;
    // The Rotate switch: the tray's pieces turn on a tap. `forcedRotateMode`: the game
    // switched it on when only a turn could save the tray; the player cannot switch it off
    // until the next put.
    bool rotateMode = false;
    bool forcedRotateMode = false;

    // The player profile, handed in by whoever builds the session (the application root,
    // the simulator, a test) before its first frame.
    User* user() const;
    void SetUser(User* profile) { user_ = profile; }
    BoardAPI* boardAPI() const;
    GameInput* gameInput() const { return input; }
    GameItemProvide* itemProvide() const { return _itemProvide.get(); }
    // True once the start sequence has run (the first tray may still be to come).
    bool isStarted() const { return started_; }
    // The game's rules, from its first deal (or its restore) on; null before.
    const GameRules* rules() const { return rules_.get(); }
    bool gameOver() const { return rules_ && rules_->gameOver(); }
    bool continueOffered() const { return rules_ && rules_->continueOffered(); }
    // The slot whose help bomb is on offer now, or -1.
    int helpOfferSlot() const { return rules_ ? rules_->helpOfferSlot() : -1; }
    bool helpOffered() const { return rules_ && rules_->state().helpOffered; }

    // --- the moves (GameCommands asks these) ---
    MoveResult CanMove() const;
    MoveResult Put(int slot, int col, int row);
    MoveResult Turn(int slot);
    MoveResult SetRotateMode(bool on);
    MoveResult Park(int slot);
    MoveResult Regen();
    MoveResult TakeHelpBomb(int slot);
    MoveResult AnswerContinue(bool accept);
    MoveResult TakeReward(bool ad);
    MoveResult TakeAdItems(ItemType item);

    // --- set by hand (automation, tests): no move of the player ---
    // A new tray of these patterns (the table's ids), as dealt, judged as a deal is. False
    // (with `error`) when an id is not in the table or the game has not begun.
    bool DealTray(const std::array<std::string, TRAY_SIZE>& ids, std::string* error);
    // Gives tray slot `slot` a piece of pattern `id` in its table orientation ("" empties it),
    // nothing judged; false when the id is not in the table.
    bool SetPiece(int slot, const std::string& id);
    // The block of cell (col, row) carries feature `type`, nothing judged.
    void SetFeature(int col, int row, CollectFeatureType type);
    // Fills the cell (col, row) with colour group `group`, or empties it (0).
    void SetCell(int col, int row, int group);
    // Feature `type` lands on the block at `cell` (a board index) as a box's feature lands.
    void LandFeature(CollectFeatureType type, int cell);
    // A feature box's feature handed to the game (as the experience bar passing it does).
    void GiveFeature(CollectFeatureType type);
    // The items given and not counted yet (their icons still on their way).
    int itemsOnTheirWay() const { return rules_ ? rules_->itemsOnTheirWay() : 0; }
    // Input is held by a level-up or new-animal banner that has not opened its popup yet.
    bool reactionLockHeld() const { return rules_ && rules_->reactionShowing(); }
    // Judges the tray as after a move; false when it was found blocked.
    bool JudgeTray(bool mayEnd);
    // Why the game cannot be captured now ("" when it can). `blocked`: the game has just been
    // found blocked (it may be written with its offer on the way).
    std::string Unsettled(bool blocked = false) const;
    // The game laid into this session instead (its board, tray, counters and marks), as the
    // rules take it (GameRules::Restore; throws GameStateError, nothing changed).
    void RestoreGame(const GameState& settled);

    // Drops a rotate mode left without Rotate items, then refreshes the HUD (the view).
    void UpdateHudUI();
    // Tells the item buttons what the Rotate switch is now.
    void ShowRotateMode();
    eng::TimerHandle ExecuteAfter(float wait, std::function<void()> callback);
    void VisiblePutIndicator(const std::vector<BoardCell*>& cells, bool visible);
    // Gives a dealt piece the session's handlers.
    void BindPiece(BlockSet* piece);
    // Teardown: runs the OnDestroy hook.
    void Destroy();

    // Points of one put: 2 x streak + 10 x lines x (lines + 1) / 2 + the piece's blocks.
    static int PutScore(int streak, int lines, int blockCount);

    // Raised once per haptic pulse (a cleared line with the haptic switch on).
    eng::Event<> onHaptic;

    // What the player sees and hears of this game (GameManager builds it); null: nothing.
    GameSessionView* view() const { return view_.get(); }
    // Where the session passes the rules' events on: the view, or a listener set in between
    // (which then passes them on to the view as it sees fit; null gives the view back).
    IRulesEvents& events() {
        if (events_) return *events_;
        if (IRulesEvents* shown = ViewEvents()) return *shown;
        return none_;
    }
    void SetRulesEvents(IRulesEvents* events) { events_ = events; }

protected:
    // --- hooks for the game flow ---
    virtual void OnStart() {}
    void OnDestroy() override;
    // A move is about to change the game (a put, a park, a Regen): the flow may open its store
    // transaction.
    virtual void OnMoveBegins() {}
    // The game was found blocked: the continue offer or the game over follows.
    virtual void OnGameBlocked() {}
    virtual void OnContinueOfferOpens(int /*offersMade*/) {}
    virtual void OnRewardOfferOpens() {}
    virtual void OnGameEnds(bool /*declined*/) {}
    virtual void OnPieceSelected() {}

    void Start() override;
    void LateUpdate() override;

    // The game's rules, made as the first tray is due; then a new game's start (StartRules)
    // or the saved game (RestoreGame).
    void BeginRules();
    void StartRules();
    // Runs `next` once the call into the rules under way has returned (at once outside one).
    void Later(std::function<void()> next);
    // Closes the open reward offer with nothing given (no popup to answer it).
    void DismissRewardOffer();
    // From the game's entrance on, its item boxes are laid out and shown on the bar.
    void OpenItemBoxes();
    // Runs the rules' clock to this frame's end.
    void AdvanceRules();

    std::unique_ptr<GameItemProvide> _itemProvide;
    std::unique_ptr<GameSessionView> view_;
    // The feature whose banner ends in the reward popup (0: a level-up's).
    int rewardFeature_ = 0;

private:
    // --- the rules' events: the scene follows, then the view shows ---
    void OnTrayDealt(bool regen) override;
    void OnPiecePut(int slot, int blockCount) override;
    void OnLineCleared(const LineClearPlan::Line& line) override;
    void OnClearEnded(int lines) override;
    void OnBombBlast(int cell) override;
    void OnFeatureFired(CollectFeatureType type, int cell) override;
    void OnFeatureFlying(CollectFeatureType type, int cell) override;
    void OnFeatureLanded(CollectFeatureType type, int cell) override;
    void OnBoxHandedOut(ItemBoxKind kind) override;
    void OnItemAdded(ItemType item, int count) override;
    void OnScored(int points, int lines) override;
    void OnBestScore(uint64_t score) override;
    void OnBestScoreBanner() override;
    void OnLevelUp(int level) override;
    void OnFeatureCollected(CollectFeatureType type) override;
    void OnRewardOffered() override;
    void OnSpareHint() override;
    void OnForcedRotate() override;
    void OnHelpOffered(int slot) override;
    void OnHelpWithdrawn() override;
    void OnRotateModeShown(bool on, bool forced) override;
    void OnBlocked() override;
    void OnContinueOffered(int offersMade) override;
    void OnContinueBlast() override;
    void OnGameOver() override;

    // A call into the rules with the profile brought in first and the scene, profile and
    // input brought up to date after (and what the events left to do done then).
    template <typename F>
    auto WithRules(F&& call);
    void Pull();
    void Push();
    void Follow();
    void CatchUp();
    void FollowLock();
    // The scene's side of a park or a turn the rules took, carried out before anything else
    // the rules raise (a deal that follows a park replaces the tray the piece left).
    void ApplyPendingMove();
    // The rules' tray on the scene: pieces dealt anew (LayTray) or brought to their slot's
    // rotate mode, turn and bomb mark, tinted where they fit nowhere.
    void LayTray(bool withSpare);
    void FollowTray();
    // The rules' board on the scene, block by block (a restore), or one cell of it (a cell
    // set by hand).
    void LayBoard();
    void LayCell(BoardCell* cell);
    void FlushClear();
    // The blocks of `cells` are gone, features and all (a blast's, a feature's shape).
    void ClearBlocks(const Bitboard& cells);
    IRulesEvents* ViewEvents() const;
    RulesConfig Config() const;

    IRulesEvents* events_ = nullptr;
    IRulesEvents none_;

    std::unique_ptr<DealTable> table_;
    RulesProfile profile_;
    std::unique_ptr<GameRules> rules_;
    double clockStart_ = 0;
    int calls_ = 0;
    std::vector<std::function<void()>> afterCall_;
    bool inputLocked_ = false;
    bool inputHeld_ = false;
    int storedBoxLevel_ = 0;  // the level whose box set the store holds
    int boxVersion_ = -1;     // the provider's set last taken in

    // A put on its way to the board: its piece's cells (walk order) from the pivot's cell.
    struct PendingPut {
        int slot = -1;
        std::vector<BoardCell*> cells;
    };
    PendingPut pendingPut_;
    int pendingPark_ = -1;
    int pendingTurn_ = -1;
    // The clear the rules raised in this call: its lines, the put's colour group, the bomb's
    // centre (-1: none).
    LineClearPlan clear_;
    int clearGroup_ = 0;
    int bombCell_ = -1;
    CellList featuredInClear_;
    Bitboard carriers_;  // the featured blocks of cleared lines, their features still to go off
    bool declined_ = false;

    User* user_ = nullptr;
    bool started_ = false;
    bool boxesOpen_ = false;
};

}  // namespace tenfold
