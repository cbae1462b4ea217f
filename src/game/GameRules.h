// The game's rules on its plain state, with no scene: a GameState, the parts of the player's
// profile the rules use (RulesProfile) and the pattern table (DealTable), moved by the same
// moves as the session's commands (GameCommands), answered the same way, and raising what
// happens as events (IRulesEvents). Its timers (the line clear's feature wait, the bomb's,
// the blocked wait, the continue blast, the reward reactions, the item flights) run on its
// own game clock in event order, so a game can jump from one event to the next; or frame by
// frame, as a live session's frames run them (AdvanceFrameTo), the same game move for move
// as the session's (tests/sim/RulesLockstepTest).
//
//     GameRules rules(table, profile, seed);
//     rules.Start();
//     while (!rules.gameOver()) {
//         if (rules.CanMove()) { rules.Put(0, 4, 3); rules.Advance(0.1); }
//         else rules.AdvanceToNextEvent();
//     }
//
// Everything it decides comes from the rules the scene's components follow too (DealRules,
// LineClearPlan, ScoreRules, FeatureRules, TrayRules, ItemBoxRules, ProfileRules). Each game
// draws from its own random generator, seeded from the game's seed; nothing is shared between
// games, so games may run on any number of threads at once. A put allocates nothing and logs
// nothing.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <span>
#include <string>

#include "board/Bitboard.h"
#include "core/GameTypes.h"
#include "board/LineRules.h"
#include "core/RuleRandom.h"
#include "board/WalkMask.h"
#include "features/FeatureRules.h"
#include "features/ItemProvideData.h"
#include "game/GameCommands.h"
#include "game/IRulesEvents.h"
#include "game/GameState.h"
#include "game/TrayRules.h"
#include "pieces/DealTable.h"
#include "pieces/Pattern.h"

namespace tenfold {

// What the rules read and change of the player's profile: the item stocks, experience and
// level, the scores, the owned features and the item boxes of the present level.
struct RulesProfile {
    int32_t rotate = 0;
    int32_t regen = 0;
    int32_t spare = 0;
    int32_t exp = 0;
    int32_t level = 1;
    uint64_t bestScore = 0;
    uint64_t cumulativeScore = 0;
    uint32_t owned = 0;  // features owned, bit k: feature k + 1
    // The boxes of `boxLevel` and which of them were handed out (0: none laid out yet).
    int boxLevel = 0;
    ItemProvideData boxes;
    std::array<int, ITEM_BOX_KIND_COUNT> provided{};

    int32_t Item(ItemType type) const;
    void AddItem(ItemType type, int32_t count);
};

// The remotely tuned switches a game is played with.
struct RulesConfig {
    int levelType = 10;       // "game_level_type"
    bool blockLevel5 = true;  // "block_lv5" (the table must have been loaded the same way)
    bool bonusCol = true;     // "bonus_col_block"
    bool spareSlot = true;    // the game has a spare slot
    // How long a box's feature flies from the experience bar to its block, the input held,
    // before it lands there (GameRules::HUD_FEATURE_FLIGHT with the game's HUD); 0: it lands
    // at once (no bar on screen).
    double featureFlight = 0;
};

class GameRules {
public:
    static constexpr int TRAY_SIZE = 3;
    static constexpr int SPARE_SLOT = 3;
    static constexpr int MAX_CONTINUE = 2;
    // The waits of the session (GameManagerImpl, GameManager) and of the effects it waits for;
    // a test checks each against the scene's own constant.
    static constexpr double BLOCKED_WAIT = 0.5;
    static constexpr double BOMB_BLAST_WAIT = 0.8;
    static constexpr double BOMB_UNLOCK_WAIT = 1.3;
    static constexpr int BOMB_CENTRE_INDEX = 4;
    static constexpr double FEATURE_RISE = LineClearPlan::FEATURE_TRIGGER_WAIT;
    static constexpr double FEATURE_FIRE = LineClearPlan::FEATURE_FIRE_WAIT;
    static constexpr double FEATURE_WAIT = FEATURE_RISE + FEATURE_FIRE;
    // The continue: the bomb's blast moment, the growth of the blast, the input's unlock.
    static constexpr double CONTINUE_BLAST_AT = 0.8;
    static constexpr double CONTINUE_BLAST_GROWTH = 0.3;
    static constexpr double CONTINUE_UNLOCK = 1.0;
    // A level-up or new-feature reaction holds the input this long before its reward popup
    // (its banner shows meanwhile).
    static constexpr double REACTION_TIME = 2.0;
    // Items given: a box's three icons (BOX_ICONS), one every ICON_INTERVAL after BOX_DELAY,
    // and a reward's icons one every ICON_INTERVAL after REWARD_DELAY; each item is the
    // player's ITEM_FLIGHT after its icon appears, as the icon starts to fly to its button.
    static constexpr int BOX_ICONS = 3;
    static constexpr double BOX_DELAY = 0.25;
    static constexpr double REWARD_DELAY = 0.3;
    static constexpr double ICON_INTERVAL = 0.15;
    static constexpr double ITEM_FLIGHT = 0.4;
    // A feature's flight from the HUD's experience bar to its block (it rises, then moves).
    static constexpr double HUD_FEATURE_FLIGHT = 1.4;
    static constexpr int AD_REWARD_ROTATE = 3;
    static constexpr int PLAIN_REWARD_ROTATE = 1;
    // An ad watched from an empty item button: its items, and their delay.
    static constexpr int AD_ITEM_COUNT = 2;
    static constexpr double AD_ITEM_DELAY = 0.3;
    static constexpr double NEVER = std::numeric_limits<double>::infinity();

    using Config = RulesConfig;

    // The table and the profile must outlive the game; `events` may be null.
    GameRules(const DealTable& table, RulesProfile& profile, uint64_t seed, Config config = {},
              IRulesEvents* events = nullptr);
    // A game drawing from a generator it shares (the live session's: the game stream of
    // eng::Random, which a recorder seeds), at the moments it draws; `random` must outlive it.
    GameRules(const DealTable& table, RulesProfile& profile, RuleRandom& random, Config config = {},
              IRulesEvents* events = nullptr);
    GameRules(const GameRules&) = delete;
    GameRules& operator=(const GameRules&) = delete;

    // Lays out the level's item boxes and deals the first tray.
    void Start();
    // Lays a settled game into this one instead (its board, tray, counters, marks, the
    // generator and, when the state carries it, the random generator's state), then judges
    // the tray as after any move. Throws GameStateError (nothing changed) for a piece the
    // table lacks or a random state that cannot be read.
    void Restore(const GameState& settled);
    // Why the game is not settled now ("" when it is): not begun, over, the continue offer
    // open, the input held, a feature about to go off. `blocked`: the game has just been
    // found blocked (held by its offer on the way, not by an effect), which counts as settled.
    std::string Unsettled(bool blocked = false) const;
    // The game as a value, the random generator's state included (for a settled game: no
    // line clearing, no timer waiting).
    GameState Capture() const;

    // --- moves (as GameCommands) ---
    MoveResult Put(int slot, int col, int row);
    MoveResult Turn(int slot);
    MoveResult SetRotateMode(bool on);
    MoveResult Park(int slot);
    MoveResult TakeFromSpare(int col, int row) { return Put(SPARE_SLOT, col, row); }
    MoveResult Regen();
    MoveResult TakeHelpBomb(int slot);
    MoveResult AnswerContinue(bool accept);
    MoveResult CanMove() const;
    // CanMove().taken(), without writing out a refusal.
    bool movable() const { return started_ && !gameOver_ && !inputLocked(); }
    // Answers the open reward popup: with the ad watched (three Rotate items) or without (one).
    // False when none is open.
    bool AnswerReward(bool ad);
    // Closes the open reward popup with nothing given (no popup on screen to answer it).
    // False when none is open.
    bool DismissReward();
    // An ad watched to its end from an empty item button: AD_ITEM_COUNT of `item`, flying in
    // as a reward's do (taken whenever the game is going, the input held or not).
    MoveResult TakeAdItems(ItemType item);

    // The game is left: the items whose icons are still on their way are the player's now.
    void GiveFlyingItemsNow();
    // The items given and not counted yet (their icons still to appear or on their way).
    int itemsOnTheirWay() const;

    // --- set by hand (automation and tests): no move, nothing judged unless asked ---
    // A new tray of these patterns (null: the slot stays empty), as dealt in their table
    // orientation, the deal's memory moved on as a deal moves it; then judged as a deal is.
    // The table must hold them.
    void DealTray(const std::array<const Pattern*, TRAY_SIZE>& patterns);
    // Gives tray slot `slot` (0 to 2) a piece of `pattern` in its table orientation, or
    // empties it (null); the tray's count of pieces left follows.
    void SetPiece(int slot, const Pattern* pattern);
    // The block of cell `cell` carries feature `type` (None: none); nothing on an empty cell.
    void SetFeature(int cell, CollectFeatureType type);
    // Fills cell `cell` (a board index) with colour group `group`, or empties it (0).
    void SetCell(int cell, int group);
    // The profile as it stands now (items bought, experience gained outside the game): no
    // rotate mode without Rotate items, and the item boxes the experience passed handed out.
    void Refresh();
    // A screen covers the game (a popup, the pause): a help offer waits until it is free, as it
    // waits for the game's own holds.
    void SetCovered(bool covered) { covered_ = covered; }
    // The HUD's feature flight as it is now (RulesConfig::featureFlight; the bar may come later).
    void SetFeatureFlight(double seconds) { config_.featureFlight = seconds; }
    // Feature `type` landed on the block at `cell` (a board index) as a box's feature lands
    // (one that goes off on landing goes off); nothing on an empty cell.
    void AttachFeature(CollectFeatureType type, int cell) {
        if (cell < 0 || cell >= Bitboard::CELLS || !occupied_.Test(cell)) return;
        LandFeature(type, cell);
    }
    // A feature box's feature handed to the game, as the experience bar passing the box does.
    void GiveFeature(CollectFeatureType type) { HandOutFeature(type); }
    // Judges the tray as after a move (`mayEnd`: a tray with no move is found blocked).
    bool JudgeTray(bool mayEnd);
    // Whether the piece of `slot`, as it is turned now, fits somewhere (the bomb anywhere).
    bool Fits(int slot) const;

    // --- the game clock (kept in whole microseconds, so that a wait ends at the same moment
    // whenever it starts) ---
    //
    // Two ways to run it. AdvanceTo / Advance / AdvanceToNextEvent run every timer at its own
    // moment (a game with no screen jumps from one event to the next). AdvanceFrameTo /
    // AdvanceFrame run one frame of a live session: what falls due by the frame's end runs in
    // the order it was set, as the session's timed calls do, a wait started by a timer in the
    // frame starts at the frame's end, and a wait ends on the first frame that reaches it (to
    // within FRAME_SLACK). A help offer that waits for free input is made at a frame's start.
    // Moves come between frames.
    static constexpr double TICKS_PER_SECOND = 1e6;
    static constexpr int64_t FRAME_SLACK = 10;  // ticks: frame lengths are floats and add up a little short
    double now() const { return static_cast<double>(now_) / TICKS_PER_SECOND; }
    // When the next timer runs (NEVER when none waits).
    double nextEventTime() const;
    // Runs every timer due up to `time` in order, then sets the clock there.
    void AdvanceTo(double time) { AdvanceToTick(Ticks(time)); }
    void Advance(double seconds) { AdvanceToTick(now_ + Ticks(seconds)); }
    // Jumps to the next timer and runs every timer due then; false when none waits.
    bool AdvanceToNextEvent();
    // One frame of a live session, from now() to `time` (or `seconds` long).
    void AdvanceFrameTo(double time) { AdvanceFrameToTick(Ticks(time)); }
    void AdvanceFrame(double seconds) { AdvanceFrameToTick(now_ + Ticks(seconds)); }

    // --- how the game stands ---
    const GameState& state() const { return state_; }
    const Bitboard& occupied() const { return occupied_; }
    const RulesProfile& profile() const { return profile_; }
    bool started() const { return started_; }
    bool gameOver() const { return gameOver_; }
    bool continueOffered() const { return continueOffered_; }
    bool rewardOffered() const { return rewardOpen_; }
    // A level-up's or new feature's banner holds the input, its reward popup still to come.
    bool reactionShowing() const;
    bool inputLocked() const { return locked_ || holds_ > 0; }
    // The two ways the input is held: locked (the blocked game, a banner and its popup, the
    // continue offer, the game over) and held (a clear, a blast, a flight under way).
    bool locked() const { return locked_; }
    bool held() const { return holds_ > 0; }
    bool rotateMode() const { return state_.rotateMode; }
    bool forcedRotateMode() const { return state_.forcedRotate; }
    int level() const { return state_.generator.level; }
    int trays() const { return dealtTrays_; }
    int forcedRotates() const { return forcedRotates_; }
    int helpOfferSlot() const { return state_.helpBombSlot; }
    // The piece of a slot: its pattern (null when empty), its walk as it is turned now (and
    // `more` further quarter turns), whether it is in rotate mode or the bomb.
    const Pattern* pattern(int slot) const { return slots_[static_cast<size_t>(slot)].pattern; }
    const WalkMask& walk(int slot, int more = 0) const;
    bool pieceInRotateMode(int slot) const { return slots_[static_cast<size_t>(slot)].rotateMode; }
    bool spareSlotFree() const;
    // The random generator's state, as the saved game's text form carries it.
    const RuleRandom& random() const { return random_; }

private:
    enum class TimerKind : uint8_t {
        FeaturesRise, FireFeatures, BombBlast, Release, Blocked, ContinueBlast, ContinueChecked, Unlock, Reaction,
        ItemsStart, ItemAppears, ItemLands, FeatureLands
    };
    static int64_t Ticks(double seconds) { return static_cast<int64_t>(seconds * TICKS_PER_SECOND + (seconds < 0 ? -0.5 : 0.5)); }
    void AdvanceToTick(int64_t tick);
    void AdvanceFrameToTick(int64_t tick);

    struct Timer {
        int64_t at = 0;
        uint32_t seq = 0;
        TimerKind kind = TimerKind::Release;
        int a = 0;
        int b = 0;
    };
    // The index of the first timer to run of those due by `limit` (by time, or, inside a
    // frame, `asSet`: in the order they were set), or -1.
    int NextTimer(bool asSet, int64_t limit) const;
    Timer TakeTimer(int index);
    struct Slot {
        const Pattern* pattern = nullptr;
        const std::array<WalkMask, 4>* walks = nullptr;  // the pattern's, from the table
        int dealtTurns = 0;
        int turn = 0;
        bool bomb = false;
        bool rotateMode = false;
        uint32_t serial = 0;  // a new piece in the slot gets a new one
    };
    // A put whose clear is under way (its features wait, or its bomb does).
    struct PendingPut {
        int blockCount = 0;
        int lines = 0;
        bool held = false;
        Bitboard cells;
        CellList featured;  // in the order they go off
    };

    void At(double wait, TimerKind kind, int a = 0, int b = 0);
    void RunTimer(const Timer& timer);

    void Deal(bool regen);
    void DealPiece(int place, bool helper);
    void SetSlot(int slot, const Pattern* pattern, int dealtTurns);
    void ClearSlot(int slot);
    void EnterRotateModeAll(bool check);
    void CancelRotateModeAll();
    void PieceRotateMode(int slot, bool on);
    void ShowRotateMode();
    void DropRotateModeWithoutItems();
    void SpendRotate(int slot);
    void UpdatePatternLevel();

    // The tray's judgement with its consequences; false when the game was found blocked.
    bool CheckTray(bool mayEnd);
    std::array<TrayRules::Slot, TrayRules::SLOTS> TraySlots() const;
    void TrayChecked(bool anyFit);
    void TryOfferHelp();
    void OfferHelpAfterMove();
    void WithdrawHelp();

    void ClearStep();
    void CompletePut();
    void ScorePut(int lines, int blockCount);
    void AddScore(int points, int lines);
    void UpdateBoxes();
    void HandOutFeature(CollectFeatureType type);
    void LandFeature(CollectFeatureType type, int cell);
    void FireFeature(CollectFeatureType type, int cell);
    void EmptyCell(int cell);
    void FillCell(int cell, int group);
    void StartReaction();
    void OpenNextReward();
    void GiveFlyingItems(ItemType item, int icons, double delay);
    void GiveBoxItems(ItemType item);
    void GameOverSequence();
    void Lock();
    void UnLock();
    void UnLockAfter(double wait);
    void Hold() { ++holds_; }
    void Release() {
        if (holds_ > 0) --holds_;
    }

    const DealTable& table_;
    RulesProfile& profile_;
    Config config_;
    IRulesEvents* events_;
    IRulesEvents none_;
    RuleRandom ownRandom_;
    RuleRandom& random_;

    GameState state_;
    std::array<Slot, TrayRules::SLOTS> slots_{};
    Bitboard occupied_;
    Bitboard featured_;  // cells whose block carries a feature still to go off
    std::span<const int> weights_;
    uint32_t serials_ = 0;
    int dealtTrays_ = 0;
    int forcedRotates_ = 0;

    int64_t now_ = 0;
    uint32_t timerSeq_ = 0;
    static constexpr int MAX_TIMERS = 64;
    std::array<Timer, MAX_TIMERS> timers_{};  // unordered: a handful wait at any time
    int timerCount_ = 0;
    bool framed_ = false;  // the clock runs by frames (help offers wait for a frame's start)

    PendingPut pending_;
    bool started_ = false;
    bool gameOver_ = false;
    bool dealing_ = false;
    bool parking_ = false;     // a piece is on its way into the spare slot
    bool spareLetGo_ = false;  // the spare slot's piece is being put
    bool locked_ = false;
    uint32_t lockSerial_ = 0;  // a Lock or UnLock since a delayed unlock was asked cancels it
    int holds_ = 0;
    bool continueOffered_ = false;
    bool continueHeld_ = false;
    bool rewardOpen_ = false;
    uint32_t reactionSerial_ = 0;  // a new banner replaces the one showing (and its popup)
    bool helpWanted_ = false;
    bool covered_ = false;
    uint32_t helpSerial_ = 0;
    int helpTray_ = 0;
};

}  // namespace tenfold
