// The turn loop of one game: sets the board up, deals trays of three pieces, follows every
// piece event, runs the line clear after each put, scores the put with its combo and streak
// bonus, feeds item boxes and collected features to the board, and decides after every
// change whether some piece can still be put (the spare hint, the one forced rotate mode,
// the continue offer or the game over when none can).
//
// GameManager derives from it and supplies the flow around the loop through the hooks.
// What the loop decides is raised as IRulesEvents (events()) into the session's view
// (GameSessionView), which shows it; the loop itself plays no sound and moves no effect.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/GameTypes.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Scheduler.h"
#include "board/LineRules.h"
#include "features/ItemProvideData.h"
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
class GameInput;
class GameItemProvide;
class GameReactionEffect;
class GameSessionView;
class IGameBlockGen;
class IGameExp;
class IGameTopHud;
class IPieceMoves;
class User;

class GameManagerImpl : public eng::Component {
public:
    static constexpr int TRAY_SIZE = 3;
    static constexpr int SPARE_SLOT = 3;
    static constexpr int MAX_CONTINUE = 2;
    static constexpr float LINE_CLEAR_SOUND_DELAY = 0.2f;
    static constexpr float CAMERA_SHAKE_TIME = 0.2f;
    static constexpr float CAMERA_SHAKE_STRENGTH = 0.1f;
    static constexpr float BLOCKED_WAIT = 0.5f;
    static constexpr float BOMB_BLAST_WAIT = 0.8f;
    static constexpr float BOMB_UNLOCK_WAIT = 1.3f;
    static constexpr int BOMB_CENTRE_INDEX = 4;
    static constexpr const char* FIRST_BLOCK_CLEAR_KEY = "first_block_clear";
    static constexpr const char* FIRST_BLOCK_CLEAR_EVENT = "a01_first_block_clear";
    static constexpr const char* GAME_OVER_LOG = "<color=red>Game Over</color>";
    // Item-box flights from the experience bar.
    static constexpr float BOX_ITEM_SCALE = 0.3f;
    static constexpr int BOX_ITEM_ICONS = 3;
    static constexpr float BOX_ITEM_DELAY = 0.25f;
    // A feature box's feature flies from the game's experience bar to its block this long.
    static constexpr float HUD_FEATURE_FLIGHT = 1.4f;
    // After a put's clear, its lines' featured blocks rise this long, then settle and go off
    // FEATURE_FIRE_WAIT later; the put's points follow.
    static constexpr float FEATURE_TRIGGER_WAIT = LineClearPlan::FEATURE_TRIGGER_WAIT;
    static constexpr float FEATURE_FIRE_WAIT = LineClearPlan::FEATURE_FIRE_WAIT;
    // The items given fly in as icons, one every ITEM_ICON_INTERVAL; each item is the
    // player's ITEM_FLIGHT after its icon appears, as the icon starts to fly to its button.
    static constexpr float ITEM_ICON_INTERVAL = 0.15f;
    static constexpr float ITEM_FLIGHT = 0.4f;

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

    // --- state ---
    int allCombo = 0;
    std::array<BlockSet*, 4> generateBlocks{};
    std::vector<BoardCell*> indicatorBoardCells;
    uint64_t score = 0;
    int remainBlock = 0;
    int tryContinueCount = 0;
    int forceRotateCount = 0;
    // Pieces put on the board and trays dealt (Regen included) in this game.
    int putCount = 0;
    int dealtTrays = 0;
    // The Rotate switch: the tray's pieces turn on a tap. `forcedRotateMode`: the game
    // switched it on when only a turn could save the tray; the player cannot switch it off
    // until the next put.
    bool rotateMode = false;
    bool forcedRotateMode = false;
    // True while GenerateBlock hands out a tray; see OnRotated.
    bool dealing = false;

    // The player profile, handed in by whoever builds the session (the application root,
    // the simulator, a test) before its first frame.
    User* user() const;
    void SetUser(User* profile) { user_ = profile; }
    BoardAPI* boardAPI() const;
    GameInput* gameInput() const { return input; }
    GameItemProvide* itemProvide() const { return _itemProvide.get(); }
    // True once the start sequence has run (the first tray may still be to come).
    bool isStarted() const { return started_; }

    // --- operations ---
    void GenerateBlock(bool support);
    void BlockRotateMode(bool checkBlock);
    void CancelBlockRotateMode();
    // The player's Rotate switch: on (with a Rotate item) turns the tray's pieces to rotate
    // mode, off turns them back. Does nothing while the mode is forced.
    void SetRotateMode(bool on);
    // The game switches the rotate mode on by itself (the tray's one rescue by a turn), and
    // gives the switch back to the player at the next put.
    void EnterForcedRotateMode();
    void ReleaseForcedRotateMode();
    // Tells the item buttons what the Rotate switch is now.
    void ShowRotateMode();
    bool CheckPutTheBlockAvailable(bool gameOver);
    bool CheckPutTheBlockWillRotate();
    // The four slots as the tray's judgement (TrayRules) sees them.
    std::array<TrayRules::Slot, TrayRules::SLOTS> TraySlots() const;
    // Drops a rotate mode left without Rotate items, then refreshes the HUD (the view).
    void UpdateHudUI();
    eng::TimerHandle ExecuteAfter(float wait, std::function<void()> callback);
    // Teardown: drops the provider's subscriptions, then runs the OnDestroy hook.
    void Destroy();

    // --- piece handlers ---
    void OnSelected(BlockSet* blockSet);
    void OnCanceled();
    void OnRotated(BlockSet* blockSet);
    void OnMatchingPrepare(BlockSet* blockSet);
    void OnNotMatching();
    void OnMatching(BlockSet* blockSet);
    virtual void OnMovedSpare(BlockSet* blockSet);
    virtual void OnMatched(BlockSet* blockSet, const std::vector<BoardCell*>& matchedCells);
    void VisiblePutIndicator(const std::vector<BoardCell*>& cells, bool visible);
    // Gives a dealt piece the session's eight handlers.
    void BindPiece(BlockSet* piece);

    // --- items given to the player, counted on the session's clock ---
    // `icons` items of `item` (one icon each): the icons appear one every ITEM_ICON_INTERVAL
    // from `delay` on, and each item is added to the profile (and OnItemAdded raised)
    // ITEM_FLIGHT after its icon appears. The icons themselves are the view's.
    void GiveItems(ItemType item, int icons, float delay);
    // An item box's BOX_ITEM_ICONS items, the first icon BOX_ITEM_DELAY from now.
    void GiveBoxItems(ItemType item);
    // Every item given and not counted yet is added to the profile now (the game is left
    // while icons fly: nothing given is lost).
    void HandOverItemsOnTheirWay();
    // The items given and not counted yet.
    int itemsOnTheirWay() const { return static_cast<int>(itemsOnTheirWay_.size()); }
    void OnProvideItem(ItemBoxKind provideType);
    void OnProvideFeatureBox(ItemBoxKind kind, CollectFeatureType type);
    // A feature box's feature: its block is chosen now (FeatureRules::SelectCarrier on the
    // deal's generator); it lands there at once, or after its flight from the bar.
    void OnProvideCollectFeature(CollectFeatureType type);
    // Feature `type` lands on the block at `cell` (a board index): the block carries it, or,
    // for one that goes off as it lands, it goes off at once.
    void LandFeature(CollectFeatureType type, int cell);
    // Feature `type` goes off at `cell`: the cells of its shape (FeatureRules::CellsOf) empty
    // with their look; a feature caught in them is lost without going off.
    void FireFeature(CollectFeatureType type, int cell);
    // The bomb piece's put: the input is held while the bomb burns; BOMB_BLAST_WAIT later it
    // goes off around its middle cell (the fifth it covers): OnBombBlast, then `onStart` (the
    // put's line clear), then its 3 x 3 square is emptied, then `onFinish`. The input is given
    // back BOMB_UNLOCK_WAIT after the put. What shows it is the view's.
    void BombBlockHandler(const std::vector<BoardCell*>& matchedCells, std::function<void()> onStart,
                          std::function<void()> onFinish);

    // Points of one put: 2 x streak + 10 x lines x (lines + 1) / 2 + the piece's blocks.
    static int PutScore(int streak, int lines, int blockCount);

    // Raised once per haptic pulse (a cleared line with the haptic switch on).
    eng::Event<> onHaptic;

    // What the player sees and hears of this game (GameManager builds it); null: nothing.
    GameSessionView* view() const { return view_.get(); }
    // Where the session raises what happens: the view, or a listener set in between (which
    // then passes the events on to the view as it sees fit; null gives the view back).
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
    virtual void GameOver() {}
    virtual void Resurrection() {}
    // The put's points, with the lines it cleared.
    virtual void AddScore(int /*score*/, int /*lines*/) {}
    virtual void OnBlockSelected() {}
    virtual void OnMatchedAfter() {}
    // The availability check found no move: the continue offer or the game over follows.
    virtual void OnBlocked() {}
    // After every availability check of the tray: `anyFit` says whether a tray piece fits.
    virtual void OnTrayChecked(bool /*anyFit*/) {}

    void Start() override;

    void UpdatePatternLevel();
    void UsedRotateMode(BlockSet* blockSet);
    // A put's clear: its lines (LineClearPlan) empty at once with their look; the features
    // on them go off after the features' wait; then `onComplete(lines)`. The input is held
    // meanwhile when a line is cleared.
    void ClearLines(const Bitboard& put, int group, std::function<void(int)> onComplete);
    // The scoring step after a put's line clear.
    void ScorePut(int combo, int blockCount);
    // Empties `cells` on the board at once (a blast's, a feature's shape): a feature on one is
    // lost without going off. Their clear's look is shown first (the view's, the board's).
    void EmptyCells(const Bitboard& cells);
    // The rule under the HUD refresh: without Rotate items there is no rotate mode.
    void DropRotateModeWithoutItems();
    // From the game's entrance on, its item boxes are handed out (HandOutBoxes). Before it
    // nothing is laid out: a new level's set draws from the deal's generator, which a
    // recorder seeds as the game begins.
    void OpenItemBoxes();
    // Lays out the level's set of item boxes when the level has changed, then hands out, in
    // box order, every box the profile's experience has passed (an item box's icons fly to
    // their button, a feature box's feature to a block). The experience bar only shows the
    // fill and the boxes still to come.
    void HandOutBoxes();

    std::unique_ptr<GameItemProvide> _itemProvide;
    std::unique_ptr<GameSessionView> view_;

private:
    void Unsubscribe();
    IRulesEvents* ViewEvents() const;
    // An item given and not counted yet; `id` tells its counting timer which it is.
    struct ItemOnItsWay {
        uint32_t id = 0;
        ItemType item = ItemType::Rotate;
    };
    uint32_t OweItem(ItemType item);
    // The icon of item `id` appears `appears` from now; its item is counted ITEM_FLIGHT later.
    void CountItemAfter(uint32_t id, float appears);
    void CountItem(uint32_t id);
    std::vector<ItemOnItsWay> itemsOnTheirWay_;
    uint32_t itemSerial_ = 0;

    IRulesEvents* events_ = nullptr;
    IRulesEvents none_;
    User* user_ = nullptr;
    bool started_ = false;
    // The item boxes: handed out from the entrance on; the level whose set is laid out.
    bool boxesOpen_ = false;
    int32_t boxLevel_ = 0;
    eng::SubscriptionId provideItemSub_ = 0;
    eng::SubscriptionId provideFeatureSub_ = 0;
};

}  // namespace tenfold
