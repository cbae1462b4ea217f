/*
 * Runs the rules of a block-placing game: it deals a tray of pieces, takes the player's moves and
 * judges after them whether play can go on. The savable state is mirrored in faster forms,
 * bitboards for the cells and pattern pointers for the slots, and both sides have to change
 * together. Start or Restore comes first; a move is then checked in full before it changes
 * anything. Changes to the tray lead to one judgement, which may hint, force the rotate mode,
 * offer a help bomb or lock the input as blocked. Effects that take time are queued as timers
 * while the input is held.
 */
#include "game/GameRules.h"

#include <sstream>
#include <string>

#include "data/ProfileRules.h"
#include "pieces/DealRules.h"
#include "pieces/GameLevel.h"

namespace tenfold {

namespace {

constexpr int N = Bitboard::SIDE;

std::string SlotText(int slot) { return "slot " + std::to_string(slot); }

std::string CellText(int col, int row) { return "(" + std::to_string(col) + ", " + std::to_string(row) + ")"; }

// Follows the pattern's steps from the origin and returns the cell reached after k of them.
// Directions 1 to 4 mean x+1, y+1, x-1 and y-1, and each turn moves a direction on by one, so 4
// turned once becomes 1. Steps 1, 2 from (0, 0) with k = 2 and no turns end at (1, 1). The last
// entry of navi is not walked. The result is -1 for a bad direction or a k past the end; the
// board's edge is not tested, so the caller must know that the walk fits.
int VisitedCell(const Pattern& pattern, int turns, int origin, int k) {
    int x = origin % N;
    int y = origin / N;
    const size_t steps = pattern.navi.empty() ? 0 : pattern.navi.size() - 1;
    for (size_t i = 0; i < steps && static_cast<int>(i) < k; ++i) {
        int d = pattern.navi[i];
        if (d < 1 || d > 4) return -1;
        d = (d - 1 + turns) % 4 + 1;
        x += d == 1 ? 1 : d == 3 ? -1 : 0;
        y += d == 2 ? 1 : d == 4 ? -1 : 0;
        if (static_cast<int>(i) + 1 == k) return Bitboard::Index(x, y);
    }
    return k == 0 ? origin : -1;
}

// Counts the start cell plus the valid steps up to the first bad one, again without the last
// entry: three entries 1, 1, 0 give 3, and an empty list gives 1. A k below this count gets a cell
// from VisitedCell, not -1.
int VisitedCount(const Pattern& pattern) {
    int count = 1;
    for (size_t i = 0; i + 1 < pattern.navi.size() && pattern.navi[i] >= 1 && pattern.navi[i] <= 4; ++i) ++count;
    return count;
}

}  // namespace

// --- the profile ------------------------------------------------------------------------------

int32_t RulesProfile::Item(ItemType type) const {
    switch (type) {
        case ItemType::Rotate: return rotate;
        case ItemType::Regen: return regen;
        default: return spare;
    }
}

void RulesProfile::AddItem(ItemType type, int32_t count) {
    switch (type) {
        case ItemType::Regen: regen = ProfileRules::SaturatedCount(regen, count, 0); break;
        case ItemType::Rotate: rotate = ProfileRules::SaturatedCount(rotate, count, 0); break;
        case ItemType::Spare: spare = ProfileRules::SaturatedCount(spare, count, 0); break;
    }
}

// --- set-up -----------------------------------------------------------------------------------

GameRules::GameRules(const DealTable& table, RulesProfile& profile, uint64_t seed, Config config, IRulesEvents* events)
    : table_(table), profile_(profile), config_(config), events_(events ? events : &none_), ownRandom_(seed), random_(ownRandom_) {
    state_.bestScoreAtStart = profile_.bestScore;
    state_.bestScoreBreaking = profile_.bestScore == 0;
    weights_ = GameLevel::WeightsFor(1, config_.blockLevel5);
}

GameRules::GameRules(const DealTable& table, RulesProfile& profile, RuleRandom& random, Config config, IRulesEvents* events)
    : table_(table), profile_(profile), config_(config), events_(events ? events : &none_), random_(random) {
    state_.bestScoreAtStart = profile_.bestScore;
    state_.bestScoreBreaking = profile_.bestScore == 0;
    weights_ = GameLevel::WeightsFor(1, config_.blockLevel5);
}

// The first deal runs with started_ still false, which keeps TryOfferHelp from making an offer
// inside it. The wish stays noted in helpWanted_ and is met by the call at the end. A second Start
// does nothing.
void GameRules::Start() {
    if (started_) return;
    UpdateBoxes();
    Deal(false);
    started_ = true;
    TryOfferHelp();
}

void GameRules::Restore(const GameState& settled) {
    // Everything is checked before anything changes.
    std::array<const Pattern*, TrayRules::SLOTS> patterns{};
    for (size_t i = 0; i < patterns.size(); ++i) {
        const std::optional<GameState::Piece>& piece = settled.slots[i];
        if (!piece) continue;
        // A bomb piece is looked up as the table's own bomb pattern first; other pieces go by
        // their id.
        const PatternPtr pattern = piece->bomb && table_.bomb() && piece->pattern == table_.bomb()->id ? table_.bomb() : table_.Find(piece->pattern);
        if (!pattern) throw GameStateError("slots[" + std::to_string(i) + "].pattern: \"" + piece->pattern + "\" is not in the table");
        patterns[i] = pattern.get();
    }
    // The text is read into a copy, so a bad one throws with the running generator untouched. An
    // empty text keeps the current generator as it is.
    RuleRandom random = random_;
    if (!settled.generator.random.empty()) {
        std::istringstream in(settled.generator.random);
        in >> random;
        if (!in) throw GameStateError("generator.random: not a random generator's state");
    }

    state_ = settled;
    // No rotate mode without Rotate items (the profile may have spent them since).
    state_.rotateMode = state_.rotateMode && profile_.rotate > 0;
    state_.forcedRotate = state_.rotateMode && state_.forcedRotate;
    random_ = random;
    // The bitboards are not taken from the save but rebuilt from its cells, so they can't disagree
    // with them.
    occupied_ = {};
    featured_ = {};
    for (int i = 0; i < Bitboard::CELLS; ++i) {
        const GameState::Cell& c = state_.cells[static_cast<size_t>(i)];
        if (c.filled()) occupied_.Set(i);
        if (c.feature != CollectFeatureType::None) featured_.Set(i);
    }
    for (size_t i = 0; i < patterns.size(); ++i) {
        slots_[i] = Slot{};
        if (!patterns[i]) continue;
        const GameState::Piece& piece = *state_.slots[i];
        // Turns are cut to 0 to 3, so the walk index stays in range. The piece gets a new serial,
        // and its rotate mode follows the game's mode, which a bomb doesn't join.
        slots_[i] = Slot{patterns[i], &table_.Walks(*patterns[i]), piece.dealtTurns & 3, piece.turn & 3, piece.bomb,
                         state_.rotateMode && !piece.bomb, ++serials_};
    }
    // Timers, holds and open offers belong to the game that was running and are dropped; a timer
    // left over would act on the new board.
    timerCount_ = 0;
    pending_ = {};
    holds_ = 0;
    locked_ = false;
    continueOffered_ = false;
    continueHeld_ = false;
    rewardOpen_ = false;
    gameOver_ = false;
    helpWanted_ = false;
    // Serials were handed out anew above, so a kept offer has to be tied to its piece's new one.
    // With the old serial the next tray check would withdraw it.
    helpSerial_ = state_.helpBombSlot >= 0 ? slots_[static_cast<size_t>(state_.helpBombSlot)].serial : 0;
    helpTray_ = dealtTrays_;
    const std::span<const int> weights = GameLevel::WeightsFor(state_.generator.level, config_.blockLevel5);
    if (!weights.empty()) weights_ = weights;
    started_ = true;
    ShowRotateMode();
    // Judged as after a move; a game kept in the rotate mode the game holds on (its one rescue
    // by a turn is under way) is not blocked: a turn saves its tray.
    CheckTray(!state_.forcedRotate);
    TryOfferHelp();
}

// Tells why the state can't be captured now, or gives an empty text when it can. Restore drops
// timers and holds, so a pending effect would be lost from a save. With `blocked` set only the
// counted holds refuse: a plain lock passes, since Restore judges the tray again and finds the
// block itself.
std::string GameRules::Unsettled(bool blocked) const {
    if (!started_) return "the game has not started";
    if (gameOver_) return "the game is over";
    if (continueOffered_) return "the continue offer is open";
    if (blocked ? holds_ > 0 : inputLocked()) return "the input is held (a line clear, an effect or an open view)";
    for (int i = 0; i < timerCount_; ++i) {
        const TimerKind kind = timers_[static_cast<size_t>(i)].kind;
        if (kind == TimerKind::FeaturesRise || kind == TimerKind::FireFeatures || kind == TimerKind::FeatureLands) {
            return "a feature is about to go off";
        }
    }
    return {};
}

// The generator lives outside state_, so its text is written into the copy here; Restore reads it
// back with the matching operator. Nothing is checked, so ask Unsettled first.
GameState GameRules::Capture() const {
    GameState out = state_;
    std::ostringstream text;
    text << random_;
    out.generator.random = text.str();
    return out;
}

// Fills the gap with the last timer instead of shifting the rest: taking index 0 of three moves
// index 2 there. Order is not kept, and a loop over the timers must look at the same index again.
// The index must be below timerCount_.
GameRules::Timer GameRules::TakeTimer(int index) {
    const Timer timer = timers_[static_cast<size_t>(index)];
    timers_[static_cast<size_t>(index)] = timers_[static_cast<size_t>(--timerCount_)];
    return timer;
}

// --- cells and slots --------------------------------------------------------------------------

void GameRules::FillCell(int cell, int group) {
    // The group and the bitboard change as a pair: the fit tests read one and the save the other.
    // The feature is left alone, so a bomb put over a filled cell doesn't wipe it here.
    state_.cells[static_cast<size_t>(cell)].group = group;
    occupied_.Set(cell);
}

void GameRules::EmptyCell(int cell) {
    GameState::Cell& c = state_.cells[static_cast<size_t>(cell)];
    c.group = 0;
    c.feature = CollectFeatureType::None;
    occupied_.Reset(cell);
    featured_.Reset(cell);
}

// Puts a fresh piece in both copies of the slot, unturned and out of rotate mode. The new serial
// is what tells a help offer that its piece has been replaced. The pattern must not be null, and
// the table has to keep it alive, as only the pointer is stored.
void GameRules::SetSlot(int slot, const Pattern* pattern, int dealtTurns) {
    Slot& s = slots_[static_cast<size_t>(slot)];
    s = Slot{pattern, &table_.Walks(*pattern), dealtTurns & 3, 0, false, false, ++serials_};
    std::optional<GameState::Piece>& piece = state_.slots[static_cast<size_t>(slot)];
    if (!piece) piece = GameState::Piece{};
    piece->pattern = pattern->id;
    piece->dealtTurns = s.dealtTurns;
    piece->turn = 0;
    piece->bomb = false;
}

void GameRules::ClearSlot(int slot) {
    slots_[static_cast<size_t>(slot)] = Slot{};
    state_.slots[static_cast<size_t>(slot)].reset();
}

const WalkMask& GameRules::walk(int slot, int more) const {
    const Slot& s = slots_[static_cast<size_t>(slot)];
    static const WalkMask nowhere;
    if (!s.walks) return nowhere;
    // The turns it was dealt with, the player's turns and the asked extra ones add up modulo 4: 3
    // + 2 + 0 = 5 gives walk 1.
    return (*s.walks)[static_cast<size_t>((s.dealtTurns + s.turn + more) & 3)];
}

bool GameRules::spareSlotFree() const {
    // An empty slot alone is not enough: parking costs a Spare item, so without one the slot is no
    // way out for a stuck tray. The two flags override the slot's content while Park and Put are
    // halfway through.
    return config_.spareSlot && !parking_ && profile_.spare > 0 && (spareLetGo_ || slots_[SPARE_SLOT].pattern == nullptr);
}

// --- dealing ----------------------------------------------------------------------------------

void GameRules::UpdatePatternLevel() {
    // The score is capped before the cast, as a larger unsigned value would turn negative and give
    // a wrong level.
    const int level = GameLevel::GetLevel(static_cast<int64_t>(std::min<uint64_t>(state_.score, INT64_MAX)),
                                          config_.levelType, config_.blockLevel5);
    state_.generator.level = level;
    const std::span<const int> weights = GameLevel::WeightsFor(level, config_.blockLevel5);
    // A level without weights keeps those in force, so the draw still has some to work with.
    if (!weights.empty()) weights_ = weights;
}

// Replaces the three tray pieces and leaves the spare slot alone. The level is updated before the
// draws, which depend on it. While dealing_ is set the pieces' rotate mode doesn't set off a
// judgement, because a half-filled tray could look stuck; the full tray is judged once at the end,
// after the event.
void GameRules::Deal(bool regen) {
    for (int a = 0; a < TRAY_SIZE; ++a) ClearSlot(a);
    state_.remainBlock = TRAY_SIZE;
    dealtTrays_ += 1;
    UpdatePatternLevel();
    dealing_ = true;
    for (int a = 0; a < TRAY_SIZE; ++a) {
        DealPiece(a, regen);
        if (!slots_[static_cast<size_t>(a)].pattern) continue;
        PieceRotateMode(a, state_.rotateMode && profile_.rotate > 0);
    }
    dealing_ = false;
    events_->OnTrayDealt(regen);
    CheckTray(true);
}

void GameRules::DealPiece(int place, bool helper) {
    GameState::Generator& g = state_.generator;
    // genIdx counts the pieces drawn for the current tray. Once it reaches the tray size, the next
    // draw starts a new round and forgets the ids of the last one, which Draw is given along with
    // the previous piece's id.
    if (g.genIdx >= TRAY_SIZE) {
        g.genIdx = 0;
        for (std::string& id : g.getBlockIds) id.clear();
    }
    const DealTable::Level& table = table_.AtLevel(g.level);
    // Only the first piece of a helper tray is picked with the board in view; if none is found, it
    // is drawn like the rest.
    const PatternPtr* pattern = helper && g.genIdx == 0 ? DealRules::Helper(table, occupied_, random_) : nullptr;
    if (!pattern) {
        pattern = DealRules::Draw(table, weights_, g.level, config_.blockLevel5, g.prevPatternId, g.getBlockIds, random_);
    }
    if (!pattern) return;
    const Pattern& p = **pattern;
    g.prevPatternId = p.id;
    g.getBlockIds[static_cast<size_t>(g.genIdx)] = p.id;
    SetSlot(place, &p, DealRules::RandomTurns(random_));
    ++g.genIdx;
}

// --- rotate mode ------------------------------------------------------------------------------

void GameRules::PieceRotateMode(int slot, bool on) {
    Slot& s = slots_[static_cast<size_t>(slot)];
    if (!s.pattern) return;
    if (on) {
        if (s.bomb) return;
        s.rotateMode = true;
    } else {
        s.rotateMode = false;
        // Leaving the mode undoes the player's turns but keeps those the piece was dealt with. The
        // saved copy must follow, or a restored game would show the piece turned.
        s.turn = 0;
        state_.slots[static_cast<size_t>(slot)]->turn = 0;
    }
    // Every piece reports its mode; the tray is judged again (not while a tray is dealt: the
    // deal's own judgement of the whole tray follows).
    if (!dealing_) CheckTray(false);
}

void GameRules::EnterRotateModeAll(bool check) {
    if (profile_.rotate <= 0) return;
    state_.rotateMode = true;
    for (int i = 0; i < TrayRules::SLOTS; ++i) PieceRotateMode(i, true);
    if (check) CheckTray(false);
}

// The flags go first, so a judgement made on the way sees the mode as over. The pieces' own checks
// can't end the game; the last one can, since pieces that fitted only when turned may now be
// stuck.
void GameRules::CancelRotateModeAll() {
    state_.rotateMode = false;
    state_.forcedRotate = false;
    for (int i = 0; i < TrayRules::SLOTS; ++i) PieceRotateMode(i, false);
    CheckTray(true);
}

void GameRules::SpendRotate(int slot) {
    const Slot& s = slots_[static_cast<size_t>(slot)];
    // A turn that leaves the piece looking as dealt costs nothing.
    if (!s.pattern || s.pattern->rotate[static_cast<size_t>(s.turn & 3)] != 1) return;
    // An item is paid when a turned piece is put, not when it is turned. Paying the last one ends
    // the mode for the whole tray and turns the pieces back, including the one being put, so Put
    // must have worked out its cells before this.
    profile_.rotate -= 1;
    if (profile_.rotate > 0) return;
    state_.rotateMode = false;
    state_.forcedRotate = false;
    for (int i = 0; i < TrayRules::SLOTS; ++i) PieceRotateMode(i, false);
    ShowRotateMode();
}

void GameRules::ShowRotateMode() { events_->OnRotateModeShown(state_.rotateMode, state_.forcedRotate); }

void GameRules::DropRotateModeWithoutItems() {
    if (!state_.rotateMode || profile_.rotate > 0) return;
    state_.rotateMode = false;
    state_.forcedRotate = false;
    ShowRotateMode();
}

// --- the tray's judgement ---------------------------------------------------------------------

std::array<TrayRules::Slot, TrayRules::SLOTS> GameRules::TraySlots() const {
    std::array<TrayRules::Slot, TrayRules::SLOTS> slots{};
    for (size_t i = 0; i < slots.size(); ++i) {
        const Slot& s = slots_[i];
        if (!s.pattern) continue;
        // Entry t is the piece after t more turns from how it stands now, so entry 0 is its
        // present look. Dealt with 1 turn, turned once, t = 3: 5 & 3 gives walk 1.
        for (int t = 0; t < 4; ++t) slots[i].turned[t] = &(*s.walks)[static_cast<size_t>((s.dealtTurns + s.turn + t) & 3)];
        slots[i].blockCount = s.pattern->blockCount;
        slots[i].bomb = s.bomb;
    }
    return slots;
}

// Judges the tray and acts on the verdict. Returns false only when the game is blocked, with the
// input locked and a timer set for what follows. Callers pass mayEnd as false where the tray is
// halfway through a change or the player can still turn pieces.
bool GameRules::CheckTray(bool mayEnd) {
    const std::array<TrayRules::Slot, TrayRules::SLOTS> slots = TraySlots();
    TrayRules::Rescues rescues;
    rescues.spareSlotFree = spareSlotFree();
    rescues.remainBlock = state_.remainBlock;
    rescues.rotateItems = profile_.rotate;
    rescues.forceRotateCount = state_.forceRotateCount;
    const TrayRules::Judgement judged = TrayRules::Judge(occupied_, slots, rescues, mayEnd);
    TrayChecked(judged.anyFit);
    switch (judged.verdict) {
        case TrayRules::Verdict::Fits:
        case TrayRules::Verdict::Open: return true;
        case TrayRules::Verdict::SpareHint: events_->OnSpareHint(); return true;
        case TrayRules::Verdict::ForcedRotate: {
            // Counted before the mode goes on, because each piece entering it judges the tray
            // again through this method, and those inner judgements have to see this rescue as
            // used.
            state_.forceRotateCount += 1;
            EnterRotateModeAll(false);
            // Read after the pieces have entered the mode: if an inner judgement has already
            // forced it, the event is not sent twice.
            const bool was = state_.forcedRotate;
            state_.forcedRotate = state_.rotateMode;
            ShowRotateMode();
            if (state_.forcedRotate && !was) {
                forcedRotates_ += 1;
                events_->OnForcedRotate();
            }
            return true;
        }
        case TrayRules::Verdict::Blocked: break;
    }
    events_->OnBlocked();
    Lock();
    At(BLOCKED_WAIT, TimerKind::Blocked);
    return false;
}

void GameRules::TrayChecked(bool anyFit) {
    helpWanted_ = false;
    if (state_.helpBombSlot >= 0) {
        // The offer stands for its piece in the tray it was made for, while another piece fits.
        const Slot& s = slots_[static_cast<size_t>(state_.helpBombSlot)];
        if (!anyFit || gameOver_ || !s.pattern || s.serial != helpSerial_ || dealtTrays_ != helpTray_ || s.bomb) WithdrawHelp();
        return;
    }
    // WithdrawHelp leaves helpOffered set, so losing an offer does not by itself lead to another.
    if (state_.helpOffered || !anyFit || gameOver_) return;
    helpWanted_ = TrayRules::WantsHelp(occupied_, TraySlots(), anyFit);
    // Made at once when the input is free, else as soon as it is.
    TryOfferHelp();
}

void GameRules::TryOfferHelp() {
    // Returning here keeps helpWanted_, so the offer is only put off and a later call can make it
    // once the input is free.
    if (!helpWanted_ || state_.helpOffered || gameOver_ || !started_ || inputLocked() || rewardOpen_ || covered_) return;
    helpWanted_ = false;
    // Every offer made takes the marks away first.
    WithdrawHelp();
    const int slot = TrayRules::HelpSlot(occupied_, TraySlots(), state_.puts);
    // No fitting slot was found: helpOffered stays false, so a later tray check may ask again.
    if (slot < 0) return;
    state_.helpBombSlot = slot;
    helpSerial_ = slots_[static_cast<size_t>(slot)].serial;
    helpTray_ = dealtTrays_;
    state_.helpOffered = true;
    events_->OnHelpOffered(slot);
}

void GameRules::OfferHelpAfterMove() {
    // A game run by frames makes it at the next frame's start, as the session does.
    if (!framed_) TryOfferHelp();
}

void GameRules::WithdrawHelp() {
    state_.helpBombSlot = -1;
    helpSerial_ = 0;
    events_->OnHelpWithdrawn();
}

// --- moves ------------------------------------------------------------------------------------

MoveResult GameRules::CanMove() const {
    // The gate that player moves pass first. A finished game is reported before a held input, so
    // the caller gets the lasting reason rather than the passing one.
    if (gameOver_) return MoveResult::Refused(MoveRefusal::GameOver, "the game is over");
    if (!started_) return MoveResult::Refused(MoveRefusal::NotPlaying, "the game has not dealt its first tray");
    if (inputLocked()) {
        return MoveResult::Refused(MoveRefusal::InputLocked, "the game's input is held (a line clear, an effect or an open view)");
    }
    return MoveResult::Taken();
}

MoveResult GameRules::Put(int slot, int col, int row) {
    if (MoveResult r = CanMove(); !r) return r;
    if (slot < 0 || slot > SPARE_SLOT) return MoveResult::Refused(MoveRefusal::NoSuchSlot, SlotText(slot) + " is not a slot (0 to 3)");
    Slot& s = slots_[static_cast<size_t>(slot)];
    if (!s.pattern) return MoveResult::Refused(MoveRefusal::EmptySlot, SlotText(slot) + " holds no piece");
    if (col < 0 || row < 0 || col >= N || row >= N) {
        return MoveResult::Refused(MoveRefusal::NoSuchCell, CellText(col, row) + " is not a board cell");
    }
    const int origin = Bitboard::Index(col, row);
    const WalkMask& w = walk(slot);
    // The bomb piece goes anywhere its walk stays on the board; a piece where its cells are free.
    const bool fits = w.origins().Test(origin) && (s.bomb || (w.CellsAt(origin) & occupied_).None());
    if (!fits) {
        return MoveResult::Refused(MoveRefusal::DoesNotFit, "the piece in " + SlotText(slot) + " does not fit at " + CellText(col, row));
    }

    // Worked out before the Rotate item is paid, as that can turn the piece back and change its
    // walk.
    const Bitboard cells = w.CellsAt(origin);
    const int group = s.bomb ? GameState::BOMB_GROUP : s.pattern->group;
    for (Bitboard left = cells; left.Any();) FillCell(left.PopFirst(), group);
    const int blockCount = s.pattern->blockCount;
    const bool bomb = s.bomb;
    int centre = -1;
    if (bomb) {
        const int visited = VisitedCount(*s.pattern);
        // The blast starts from a fixed step of the walk, or from the middle of a walk too short
        // for it: 3 cells would give 3 / 2 = 1, the second cell. Either way k is below the visited
        // count, so a cell is found.
        const int k = visited > BOMB_CENTRE_INDEX ? BOMB_CENTRE_INDEX : visited / 2;
        centre = VisitedCell(*s.pattern, (s.dealtTurns + s.turn) & 3, origin, k);
    }
    events_->OnPiecePut(slot, blockCount);

    if (state_.forceRotateCount > 0 && state_.forcedRotate) {
        state_.forcedRotate = false;
        ShowRotateMode();
    }
    if (s.rotateMode) {
        // The spare slot has let its piece go already (the piece is still the slot's until the
        // put is counted): the checks on the way see the spare slot free, as the session's do.
        spareLetGo_ = slot == SPARE_SLOT;
        SpendRotate(slot);
        spareLetGo_ = false;
    }
    // A parked piece was taken off the count when it was parked. With one of three parked, 2
    // remain, and putting the parked one leaves 2.
    if (slot != SPARE_SLOT) state_.remainBlock -= 1;
    state_.puts += 1;
    // The reference s reads as an empty slot from here on, which is why the block count and the
    // bomb flag were copied earlier.
    ClearSlot(slot);

    pending_.blockCount = blockCount;
    pending_.lines = 0;
    pending_.held = false;
    pending_.cells = cells;
    pending_.featured.count = 0;
    if (bomb) {
        // The board is not settled until the blast, so the input is held now and given back by the
        // release timer. An ordinary piece goes straight to the line check.
        Hold();
        At(BOMB_BLAST_WAIT, TimerKind::BombBlast, centre < 0 ? origin : centre);
        At(BOMB_UNLOCK_WAIT, TimerKind::Release);
    } else {
        ClearStep();
    }
    OfferHelpAfterMove();
    return MoveResult::Taken();
}

MoveResult GameRules::Turn(int slot) {
    if (MoveResult r = CanMove(); !r) return r;
    if (slot < 0 || slot > SPARE_SLOT) return MoveResult::Refused(MoveRefusal::NoSuchSlot, SlotText(slot) + " is not a slot (0 to 3)");
    Slot& s = slots_[static_cast<size_t>(slot)];
    if (!s.pattern) return MoveResult::Refused(MoveRefusal::EmptySlot, SlotText(slot) + " holds no piece");
    if (!s.rotateMode) {
        return MoveResult::Refused(MoveRefusal::NotInRotateMode, "the piece in " + SlotText(slot) + " is not in rotate mode");
    }
    // A fourth turn comes back to 0, since (3 + 1) & 3 = 0. Turning is free; Put decides whether
    // the final position costs an item.
    s.turn = (s.turn + 1) & 3;
    state_.slots[static_cast<size_t>(slot)]->turn = s.turn;
    CheckTray(false);
    OfferHelpAfterMove();
    return MoveResult::Taken();
}

MoveResult GameRules::SetRotateMode(bool on) {
    if (MoveResult r = CanMove(); !r) return r;
    if (state_.forcedRotate) {
        return MoveResult::Refused(MoveRefusal::RotateModeForced, "the game holds the rotate mode on until the next put");
    }
    if (state_.rotateMode == on) {
        return MoveResult::Refused(MoveRefusal::Unchanged, on ? "the rotate mode is on already" : "the rotate mode is off");
    }
    if (on && profile_.rotate <= 0) return MoveResult::Refused(MoveRefusal::NoItem, "the player has no Rotate item");
    if (on) {
        EnterRotateModeAll(true);
    } else {
        // Switching off can block the game, as the tray is judged without the turns; switching on
        // can't, and neither costs an item.
        CancelRotateModeAll();
    }
    ShowRotateMode();
    OfferHelpAfterMove();
    return MoveResult::Taken();
}

MoveResult GameRules::Park(int slot) {
    if (MoveResult r = CanMove(); !r) return r;
    if (slot < 0 || slot >= TRAY_SIZE) {
        return MoveResult::Refused(MoveRefusal::NoSuchSlot, SlotText(slot) + " is not a slot (0 to 2)");
    }
    if (!slots_[static_cast<size_t>(slot)].pattern) return MoveResult::Refused(MoveRefusal::EmptySlot, SlotText(slot) + " holds no piece");
    if (!config_.spareSlot) return MoveResult::Refused(MoveRefusal::NoSpareSlot, "the game has no spare slot");
    if (slots_[SPARE_SLOT].pattern) return MoveResult::Refused(MoveRefusal::SpareSlotTaken, "the spare slot holds a piece");
    if (profile_.spare <= 0) return MoveResult::Refused(MoveRefusal::NoItem, "the player has no Spare item");

    // A piece in rotate mode goes in as dealt, still in rotate mode; the tray is judged on the
    // way with the spare slot already holding it (the piece still in its slot, the item not
    // spent yet), as the session's spare slot takes it first.
    if (slots_[static_cast<size_t>(slot)].rotateMode) {
        parking_ = true;
        PieceRotateMode(slot, false);
        PieceRotateMode(slot, true);
        parking_ = false;
    }
    profile_.spare -= 1;
    // The whole slot is copied, so the piece keeps its serial and its rotate mode in the spare
    // slot.
    slots_[SPARE_SLOT] = slots_[static_cast<size_t>(slot)];
    state_.slots[SPARE_SLOT] = std::move(state_.slots[static_cast<size_t>(slot)]);
    ClearSlot(slot);
    // The help offer over the piece goes with it (it stands for that piece in the tray).
    if (state_.helpBombSlot == slot) WithdrawHelp();
    state_.remainBlock -= 1;
    // Parking the last piece counts as emptying the tray: a count of 1 drops to 0 and a new tray
    // is dealt, with the parked piece still in the spare slot.
    if (state_.remainBlock <= 0) Deal(false);
    // The refresh after a park: no rotate mode without Rotate items, then the boxes.
    DropRotateModeWithoutItems();
    UpdateBoxes();
    OfferHelpAfterMove();
    return MoveResult::Taken();
}

MoveResult GameRules::Regen() {
    if (MoveResult r = CanMove(); !r) return r;
    if (profile_.regen < 1) return MoveResult::Refused(MoveRefusal::NoItem, "the player has no Regen item");
    // Asks for a helper tray, whose first piece is chosen for the board. The pieces left in the
    // old tray are lost; the one in the spare slot stays.
    Deal(true);
    profile_.regen -= 1;
    OfferHelpAfterMove();
    return MoveResult::Taken();
}

MoveResult GameRules::TakeHelpBomb(int slot) {
    if (MoveResult r = CanMove(); !r) return r;
    // The offer stands for a piece: over a slot left empty there is none.
    if (slot < 0 || slot >= TRAY_SIZE || state_.helpBombSlot != slot || !slots_[static_cast<size_t>(slot)].pattern) {
        return MoveResult::Refused(MoveRefusal::NoHelpOffer, "no help bomb is offered over " + SlotText(slot));
    }
    WithdrawHelp();
    const PatternPtr& bomb = table_.bomb();
    if (bomb) {
        const uint32_t serial = slots_[static_cast<size_t>(slot)].serial;
        SetSlot(slot, bomb.get(), 0);
        Slot& s = slots_[static_cast<size_t>(slot)];
        s.bomb = true;
        // SetSlot gave the slot a new serial; the old one is put back, so the bomb goes on under
        // the number of the piece it replaced.
        s.serial = serial;
        state_.slots[static_cast<size_t>(slot)]->bomb = true;
    }
    state_.helpCount += 1;
    return MoveResult::Taken();
}

// Doesn't go through CanMove, because the open offer itself locks the input and would refuse its
// own answer.
MoveResult GameRules::AnswerContinue(bool accept) {
    if (!continueOffered_) return MoveResult::Refused(MoveRefusal::NoContinueOffer, "no continue offer is open");
    // The offer's view closes (and gives the input back), then the answer.
    UnLock();
    continueOffered_ = false;
    if (!accept) {
        GameOverSequence();
        return MoveResult::Taken();
    }
    state_.continueCount += 1;
    // The board is still blocked until the bomb goes off: the input is held until the blast's
    // own judgement of the tray.
    if (!continueHeld_) {
        // The flag keeps this to one hold, as a second would need a second release before the
        // input came free.
        Hold();
        continueHeld_ = true;
    }
    At(CONTINUE_BLAST_AT, TimerKind::ContinueBlast);
    UnLockAfter(CONTINUE_UNLOCK);
    return MoveResult::Taken();
}

bool GameRules::AnswerReward(bool ad) {
    if (!rewardOpen_) return false;
    GiveFlyingItems(ItemType::Rotate, ad ? AD_REWARD_ROTATE : PLAIN_REWARD_ROTATE, REWARD_DELAY);
    // The flag and the lock must both be gone before the help offer below, which is put off while
    // either stands. Clearing the flag also means that a repeated answer returns false and gives
    // nothing more.
    rewardOpen_ = false;
    UnLock();
    OfferHelpAfterMove();
    return true;
}

// Closes the reward without giving items; the order of the steps matters as in AnswerReward.
bool GameRules::DismissReward() {
    if (!rewardOpen_) return false;
    rewardOpen_ = false;
    UnLock();
    OfferHelpAfterMove();
    return true;
}

MoveResult GameRules::TakeAdItems(ItemType item) {
    // Asks only that the game has started, not that the input is free, so items can also arrive
    // during an effect or after the game is over.
    if (!started_) return MoveResult::Refused(MoveRefusal::NotPlaying, "the game has not dealt its first tray");
    GiveFlyingItems(item, AD_ITEM_COUNT, AD_ITEM_DELAY);
    return MoveResult::Taken();
}

}  // namespace tenfold
