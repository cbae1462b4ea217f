#include "game/GameCommands.h"

#include "board/Board.h"
#include "board/BoardCell.h"
#include "data/User.h"
#include "engine/Engine.h"
#include "game/GameManager.h"
#include "game/IGameScreens.h"
#include "game/IMoveObserver.h"
#include "pieces/BlockSet.h"
#include "pieces/BlockSetSpareController.h"
#include "pieces/GameInput.h"

namespace tenfold {

std::string_view ToString(MoveRefusal refusal) {
    switch (refusal) {
        case MoveRefusal::None: return "none";
        case MoveRefusal::NotPlaying: return "not-playing";
        case MoveRefusal::GameOver: return "game-over";
        case MoveRefusal::InputLocked: return "input-locked";
        case MoveRefusal::NoSuchSlot: return "no-such-slot";
        case MoveRefusal::EmptySlot: return "empty-slot";
        case MoveRefusal::NoSuchCell: return "no-such-cell";
        case MoveRefusal::DoesNotFit: return "does-not-fit";
        case MoveRefusal::NotInRotateMode: return "not-in-rotate-mode";
        case MoveRefusal::RotateModeForced: return "rotate-mode-forced";
        case MoveRefusal::Unchanged: return "unchanged";
        case MoveRefusal::NoItem: return "no-item";
        case MoveRefusal::NoSpareSlot: return "no-spare-slot";
        case MoveRefusal::SpareSlotTaken: return "spare-slot-taken";
        case MoveRefusal::NoHelpOffer: return "no-help-offer";
        case MoveRefusal::NoContinueOffer: return "no-continue-offer";
        case MoveRefusal::NoRewardOffer: return "no-reward-offer";
    }
    return "unknown";
}

namespace {

std::string SlotText(int slot) { return "slot " + std::to_string(slot); }

std::string CellText(int col, int row) { return "(" + std::to_string(col) + ", " + std::to_string(row) + ")"; }

using Verb = ReplayCommand::Verb;

ReplayCommand Move(Verb verb, int slot = 0) {
    ReplayCommand move;
    move.verb = verb;
    move.slot = slot;
    return move;
}

ReplayCommand Answer(Verb verb, bool yes) {
    ReplayCommand move = Move(verb);
    move.yes = yes;
    return move;
}

}  // namespace

MoveResult GameCommands::Took(ReplayCommand move) const {
    if (IMoveObserver* observer = game_.moveObserver()) {
        move.time = game_.engine().time().time;
        observer->OnMoveTaken(game_, move);
    }
    return MoveResult::Taken();
}

MoveResult GameCommands::CanMove() const {
    if (game_.gameOver()) return MoveResult::Refused(MoveRefusal::GameOver, "the game is over");
    if (!game_.IsPlaying() || !game_.board) {
        return MoveResult::Refused(MoveRefusal::NotPlaying, "the game has not dealt its first tray");
    }
    const GameInput* input = game_.gameInput();
    if (!input || input->isInputLock()) {
        return MoveResult::Refused(MoveRefusal::InputLocked,
                                   "the game's input is held (a line clear, an effect or an open view)");
    }
    return MoveResult::Taken();
}

BlockSet* GameCommands::Piece(int slot, int last, MoveResult* refused) const {
    if (slot < 0 || slot > last) {
        *refused = MoveResult::Refused(MoveRefusal::NoSuchSlot,
                                       SlotText(slot) + " is not a slot (0 to " + std::to_string(last) + ")");
        return nullptr;
    }
    BlockSet* piece = game_.generateBlocks[static_cast<size_t>(slot)];
    if (!piece) *refused = MoveResult::Refused(MoveRefusal::EmptySlot, SlotText(slot) + " holds no piece");
    return piece;
}

MoveResult GameCommands::Put(int slot, int col, int row) {
    if (MoveResult r = CanMove(); !r) return r;
    MoveResult refused;
    BlockSet* piece = Piece(slot, SPARE_SLOT, &refused);
    if (!piece) return refused;
    BoardCell* cell = game_.board->FindCell(row, col);
    if (!cell) return MoveResult::Refused(MoveRefusal::NoSuchCell, CellText(col, row) + " is not a board cell");
    // The walk a finger's preview makes from the cell under the pivot block.
    const bool bomb = piece->bombBlock();
    const std::vector<BoardCell*>* walk =
        bomb || !cell->isPut ? cell->ValidatingPattern(piece->patternNavi(), bomb) : nullptr;
    if (!walk) {
        return MoveResult::Refused(MoveRefusal::DoesNotFit,
                                   "the piece in " + SlotText(slot) + " does not fit at " + CellText(col, row));
    }
    const std::vector<BoardCell*> cells = *walk;
    // Picked up (unless the finger holds it already), then let go over the place.
    if (!piece->isSelected()) piece->Select();
    piece->matchingCell = cell;
    piece->PutOn(cells);
    ReplayCommand move = Move(Verb::Put, slot);
    move.col = col;
    move.row = row;
    return Took(move);
}

MoveResult GameCommands::Turn(int slot) {
    if (MoveResult r = CanMove(); !r) return r;
    MoveResult refused;
    BlockSet* piece = Piece(slot, SPARE_SLOT, &refused);
    if (!piece) return refused;
    if (!piece->isRotateMode()) {
        return MoveResult::Refused(MoveRefusal::NotInRotateMode, "the piece in " + SlotText(slot) + " is not in rotate mode");
    }
    piece->Rotate(1);
    return Took(Move(Verb::Turn, slot));
}

MoveResult GameCommands::SetRotateMode(bool on) {
    if (MoveResult r = CanMove(); !r) return r;
    if (game_.forcedRotateMode) {
        return MoveResult::Refused(MoveRefusal::RotateModeForced, "the game holds the rotate mode on until the next put");
    }
    if (game_.rotateMode == on) {
        return MoveResult::Refused(MoveRefusal::Unchanged, on ? "the rotate mode is on already" : "the rotate mode is off");
    }
    const User* profile = game_.user();
    if (on && (!profile || profile->rotate() <= 0)) {
        return MoveResult::Refused(MoveRefusal::NoItem, "the player has no Rotate item");
    }
    game_.SetRotateMode(on);
    return Took(Answer(Verb::RotateMode, on));
}

MoveResult GameCommands::Park(int slot) {
    if (MoveResult r = CanMove(); !r) return r;
    MoveResult refused;
    BlockSet* piece = Piece(slot, GameManager::TRAY_SIZE - 1, &refused);
    if (!piece) return refused;
    BlockSetSpareController* spare = game_.blockSetSpare;
    if (!spare) return MoveResult::Refused(MoveRefusal::NoSpareSlot, "the game has no spare slot");
    if (!spare->isEmpty()) return MoveResult::Refused(MoveRefusal::SpareSlotTaken, "the spare slot holds a piece");
    if (!spare->IsAddEnable()) return MoveResult::Refused(MoveRefusal::NoItem, "the player has no Spare item");
    if (!piece->isSelected()) piece->Select();
    piece->Park(spare);
    return Took(Move(Verb::Spare, slot));
}

MoveResult GameCommands::Regen() {
    if (MoveResult r = CanMove(); !r) return r;
    const User* profile = game_.user();
    if (!profile || profile->regen() < 1) return MoveResult::Refused(MoveRefusal::NoItem, "the player has no Regen item");
    game_.ReGenerateBlock();
    return Took(Move(Verb::Regen));
}

MoveResult GameCommands::TakeHelpBomb(int slot) {
    if (MoveResult r = CanMove(); !r) return r;
    if (slot < 0 || slot >= GameManager::TRAY_SIZE || game_.helpOfferSlot() != slot) {
        return MoveResult::Refused(MoveRefusal::NoHelpOffer, "no help bomb is offered over " + SlotText(slot));
    }
    game_.OnSelectHelpBomb(slot);
    return Took(Move(Verb::HelpBomb, slot));
}

MoveResult GameCommands::AnswerContinue(bool accept) {
    if (!game_.continueOffered()) return MoveResult::Refused(MoveRefusal::NoContinueOffer, "no continue offer is open");
    if (IGameScreens* views = IGameScreens::current(); views && views->IsOpen(GameManager::VIEW_CONTINUE)) {
        views->Close(GameManager::VIEW_CONTINUE);
    }
    // Told before it is carried out: declining begins the game over, which ends the record.
    Took(Answer(Verb::Continue, accept));
    if (accept) {
        game_.AcceptContinue();
    } else {
        game_.DeclineContinue();
    }
    return MoveResult::Taken();
}

MoveResult GameCommands::TakeReward(bool ad) {
    const IGameScreens* views = IGameScreens::current();
    if (!views || !views->IsOpen(GameManager::VIEW_REWARD)) {
        return MoveResult::Refused(MoveRefusal::NoRewardOffer, "no reward popup is open");
    }
    game_.GrantReward(ad);
    return Took(Answer(Verb::Reward, ad));
}

MoveResult GameCommands::TakeAdItems(ItemType item) {
    if (!game_.IsPlaying()) return MoveResult::Refused(MoveRefusal::NotPlaying, "the game has not dealt its first tray");
    game_.AddItemWithGetEffect(item, GameManager::AD_ITEM_COUNT, GameManager::AD_ITEM_SPEED, GameManager::AD_ITEM_DELAY);
    ReplayCommand move = Move(Verb::ItemAd);
    move.item = item;
    return Took(move);
}

}  // namespace tenfold
