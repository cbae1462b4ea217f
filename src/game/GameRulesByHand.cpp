// The game set by hand (automation and tests) and the looks a session asks of the rules (GameRules).
#include "game/GameRules.h"

namespace tenfold {

// Sets the tray without drawing: ids go into the deal's memory and the tray is then judged with an
// ending allowed. A null pattern leaves its slot empty and adds nothing to that memory.
void GameRules::DealTray(const std::array<const Pattern*, TRAY_SIZE>& patterns) {
    for (int a = 0; a < TRAY_SIZE; ++a) ClearSlot(a);
    state_.remainBlock = TRAY_SIZE;
    dealtTrays_ += 1;
    UpdatePatternLevel();
    GameState::Generator& g = state_.generator;
    dealing_ = true;
    for (int a = 0; a < TRAY_SIZE; ++a) {
        // A full memory is wiped only when the next place comes up. With genIdx at 2, the first
        // piece takes index 2, then the second clears all ids and takes index 0.
        if (g.genIdx >= TRAY_SIZE) {
            g.genIdx = 0;
            for (std::string& id : g.getBlockIds) id.clear();
        }
        const Pattern* p = patterns[static_cast<size_t>(a)];
        if (!p) continue;
        g.prevPatternId = p->id;
        g.getBlockIds[static_cast<size_t>(g.genIdx)] = p->id;
        SetSlot(a, p, 0);
        ++g.genIdx;
        PieceRotateMode(a, state_.rotateMode && profile_.rotate > 0);
    }
    dealing_ = false;
    events_->OnTrayDealt(false);
    CheckTray(true);
}

void GameRules::SetPiece(int slot, const Pattern* pattern) {
    if (slot < 0 || slot >= TRAY_SIZE) return;
    if (pattern) {
        SetSlot(slot, pattern, 0);
        slots_[static_cast<size_t>(slot)].rotateMode = state_.rotateMode && profile_.rotate > 0;
    } else {
        ClearSlot(slot);
    }
    // Recounted from the tray alone, the spare slot left out, so replacing a piece never counts it
    // twice. ScorePut deals a new tray once this reaches 0.
    state_.remainBlock = 0;
    for (int a = 0; a < TRAY_SIZE; ++a) state_.remainBlock += slots_[static_cast<size_t>(a)].pattern ? 1 : 0;
}

void GameRules::SetFeature(int cell, CollectFeatureType type) {
    if (cell < 0 || cell >= Bitboard::CELLS || !occupied_.Test(cell)) return;
    // The cell's type and its featured_ bit change together: ClearStep picks cells by the bit,
    // FireFeatures reads the type.
    state_.cells[static_cast<size_t>(cell)].feature = type;
    if (type == CollectFeatureType::None) {
        featured_.Reset(cell);
    } else {
        featured_.Set(cell);
    }
}

void GameRules::SetCell(int cell, int group) {
    if (cell < 0 || cell >= Bitboard::CELLS) return;
    if (group > 0) {
        FillCell(cell, group);
    } else {
        EmptyCell(cell);
    }
}

bool GameRules::reactionShowing() const {
    for (int i = 0; i < timerCount_; ++i) {
        const Timer& t = timers_[static_cast<size_t>(i)];
        // A replaced banner's timer keeps waiting, so the serial must match: after a second
        // StartReaction, the timer carrying 1 is ignored and the one carrying 2 counts.
        if (t.kind == TimerKind::Reaction && static_cast<uint32_t>(t.a) == reactionSerial_) return true;
    }
    return false;
}

void GameRules::Refresh() {
    if (!started_) return;
    DropRotateModeWithoutItems();
    UpdateBoxes();
}

bool GameRules::JudgeTray(bool mayEnd) {
    const bool open = CheckTray(mayEnd);
    OfferHelpAfterMove();
    return open;
}

bool GameRules::Fits(int slot) const {
    if (slot < 0 || slot >= TrayRules::SLOTS) return false;
    const Slot& s = slots_[static_cast<size_t>(slot)];
    return s.pattern && (s.bomb || walk(slot).FitsAnywhere(occupied_));
}

int GameRules::itemsOnTheirWay() const {
    int items = 0;
    for (int i = 0; i < timerCount_; ++i) {
        const Timer& t = timers_[static_cast<size_t>(i)];
        // Three reward items count as 3 on one ItemsStart, later as one ItemLands plus two
        // ItemAppears, whose b stays 0.
        if (t.kind == TimerKind::ItemsStart || t.kind == TimerKind::ItemLands) items += t.b;
        if (t.kind == TimerKind::ItemAppears) items += 1;
    }
    return items;
}

void GameRules::GiveFlyingItemsNow() {
    // The index moves only past timers that are kept, since a removal can bring another timer to
    // this place.
    for (int i = 0; i < timerCount_;) {
        const Timer t = timers_[static_cast<size_t>(i)];
        int icons = 0;
        if (t.kind == TimerKind::ItemsStart) icons = t.b;
        if (t.kind == TimerKind::ItemAppears) icons = 1;
        if (t.kind == TimerKind::ItemLands) icons = t.b;
        if (icons == 0) {
            ++i;
            continue;
        }
        // Taken off before the items are given, so it cannot land later and pay twice.
        TakeTimer(i);
        const auto item = static_cast<ItemType>(t.a);
        for (int k = 0; k < icons; ++k) {
            profile_.AddItem(item, 1);
            events_->OnItemAdded(item, 1);
        }
    }
}

}  // namespace tenfold
