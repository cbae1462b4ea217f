/*
 * Wraps the session's moves so that a move taken is also reported to the observer as a
 * ReplayCommand. The usual path is to ask the session, hand a refusal straight back, and otherwise
 * pack the arguments into a command and send it through Took. AnswerContinue reverses this,
 * reporting before the session acts.
 */
#include "game/GameCommands.h"

#include "engine/Engine.h"
#include "game/GameManager.h"
#include "game/IGameScreens.h"
#include "game/IMoveObserver.h"

namespace tenfold {

// The switch has no default; a value outside the enum falls through to "unknown".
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

using Verb = ReplayCommand::Verb;

// Fields not set here keep ReplayCommand's own defaults, so callers fill in only what their verb
// needs.
ReplayCommand Move(Verb verb, int slot = 0) {
    ReplayCommand move;
    move.verb = verb;
    move.slot = slot;
    return move;
}

// The meaning of yes depends on the verb: switched on for RotateMode, accepted for Continue, the
// ad's reward for Reward.
ReplayCommand Answer(Verb verb, bool yes) {
    ReplayCommand move = Move(verb);
    move.yes = yes;
    return move;
}

}  // namespace

// Takes the command by value so it can stamp the time on its own copy. Without an observer nothing
// is stamped, and the move still counts as taken.
MoveResult GameCommands::Took(ReplayCommand move) const {
    if (IMoveObserver* observer = game_.moveObserver()) {
        move.time = game_.engine().time().time;
        observer->OnMoveTaken(game_, move);
    }
    return MoveResult::Taken();
}

MoveResult GameCommands::CanMove() const { return game_.CanMove(); }

MoveResult GameCommands::Put(int slot, int col, int row) {
    // A refusal returns here with its reason and text intact, and the observer never hears of it.
    if (MoveResult r = game_.Put(slot, col, row); !r) return r;
    ReplayCommand move = Move(Verb::Put, slot);
    move.col = col;
    move.row = row;
    return Took(move);
}

MoveResult GameCommands::Turn(int slot) {
    if (MoveResult r = game_.Turn(slot); !r) return r;
    return Took(Move(Verb::Turn, slot));
}

MoveResult GameCommands::SetRotateMode(bool on) {
    if (MoveResult r = game_.SetRotateMode(on); !r) return r;
    return Took(Answer(Verb::RotateMode, on));
}

MoveResult GameCommands::Park(int slot) {
    if (MoveResult r = game_.Park(slot); !r) return r;
    return Took(Move(Verb::Spare, slot));
}

MoveResult GameCommands::Regen() {
    if (MoveResult r = game_.Regen(); !r) return r;
    return Took(Move(Verb::Regen));
}

MoveResult GameCommands::TakeHelpBomb(int slot) {
    if (MoveResult r = game_.TakeHelpBomb(slot); !r) return r;
    return Took(Move(Verb::HelpBomb, slot));
}

MoveResult GameCommands::AnswerContinue(bool accept) {
    // Checked before anything else, so an answer without an open offer neither closes the view nor
    // reaches the observer.
    if (!game_.continueOffered()) return MoveResult::Refused(MoveRefusal::NoContinueOffer, "no continue offer is open");
    if (IGameScreens* views = IGameScreens::current(); views && views->IsOpen(GameManager::VIEW_CONTINUE)) {
        views->Close(GameManager::VIEW_CONTINUE);
    }
    // Told before it is carried out: declining begins the game over, which ends the record.
    Took(Answer(Verb::Continue, accept));
    // The caller gets the session's own answer; the result of Took above is dropped.
    return game_.AnswerContinue(accept);
}

MoveResult GameCommands::TakeReward(bool ad) {
    if (MoveResult r = game_.TakeReward(ad); !r) return r;
    return Took(Answer(Verb::Reward, ad));
}

MoveResult GameCommands::TakeAdItems(ItemType item) {
    if (MoveResult r = game_.TakeAdItems(item); !r) return r;
    ReplayCommand move = Move(Verb::ItemAd);
    // The item travels in its own field, and the slot stays at 0.
    move.item = item;
    return Took(move);
}

}  // namespace tenfold
