// The one way to make a move in a running game. Every client of a move (the finger through
// the touch router, the keyboard and gamepad, `tenfold drive`, the simulator, the soak and
// the replays) calls these; each goes to the game's rules (GameRules) through the session,
// which shows it on its scene as it shows a finger's (the same pickup, put, sounds, effects
// and input holds), and answers whether the game took the move and, when it did not, why. Every move taken is told to the session's move observer (a replay
// recorder), with the game time it was taken at.
//
//     GameCommands moves(*GameManager::instance());
//     if (const MoveResult r = moves.Put(0, 4, 3); !r) log(r.text);
//
// Slots: 0 to 2 the tray, 3 the piece parked in the spare slot (putting slot 3 takes the piece
// out of the spare slot). Cells: column `col` 0 (left) to 9, row `row` 0 (top) to 9; a piece
// is put with its pivot block (the first cell of its walk) on the cell.
#pragma once

#include <string>
#include <string_view>

#include "core/GameTypes.h"
#include "game/ReplayRecord.h"

namespace tenfold {

class GameManager;

// Why a move was not taken.
enum class MoveRefusal {
    None,              // taken
    NotPlaying,        // the game has not dealt its first tray (or has no board)
    GameOver,          // the game-over sequence has started
    InputLocked,       // a line clear, a blast, an effect, a reward reaction or a view holds the input
    NoSuchSlot,        // not a slot number (0 to 3; the tray alone for some moves)
    EmptySlot,         // the slot holds no piece
    NoSuchCell,        // not a board cell
    DoesNotFit,        // the piece, as it is turned, does not fit there
    NotInRotateMode,   // turning a piece that is not in rotate mode
    RotateModeForced,  // the game switched the rotate mode on; it is released by the next put
    Unchanged,         // the rotate mode already is as asked
    NoItem,            // the player has none of the item the move uses
    NoSpareSlot,       // the game has no spare slot
    SpareSlotTaken,    // the spare slot holds a piece already
    NoHelpOffer,       // no help bomb is offered over that slot
    NoContinueOffer,   // the continue offer is not open
    NoRewardOffer,     // no level-up or new-animal reward popup is open
};

// The code of a refusal as the automation protocol prints it ("input-locked").
std::string_view ToString(MoveRefusal refusal);

struct MoveResult {
    MoveRefusal refusal = MoveRefusal::None;
    std::string text;  // for a person: what stood in the way ("" when taken)

    bool taken() const { return refusal == MoveRefusal::None; }
    explicit operator bool() const { return taken(); }

    static MoveResult Taken() { return {}; }
    static MoveResult Refused(MoveRefusal refusal, std::string text) { return {refusal, std::move(text)}; }
};

class GameCommands {
public:
    explicit GameCommands(GameManager& game) : game_(game) {}

    // Puts the piece of `slot` with its pivot block on cell (col, row): picked up, then let go
    // there, as a finger does.
    MoveResult Put(int slot, int col, int row);
    // A quarter turn clockwise of the piece of `slot` (rotate mode must be on for it).
    MoveResult Turn(int slot);
    // The Rotate switch: on (needs a Rotate item; no item is spent until a turned piece is
    // put) or off. Refused while the game holds the mode on.
    MoveResult SetRotateMode(bool on);
    MoveResult EnterRotateMode() { return SetRotateMode(true); }
    MoveResult LeaveRotateMode() { return SetRotateMode(false); }
    // Parks the tray piece of `slot` (0 to 2) in the free spare slot, for one Spare item.
    MoveResult Park(int slot);
    // Takes the parked piece out of the spare slot onto the board: Put(3, col, row).
    MoveResult TakeFromSpare(int col, int row) { return Put(SPARE_SLOT, col, row); }
    // A fresh tray for one Regen item (the tray's first piece may be a helper known to fit).
    MoveResult Regen();
    // Takes the help bomb offered over tray slot `slot`: the piece becomes the bomb piece.
    MoveResult TakeHelpBomb(int slot);
    // Answers the open continue offer: accepted (the board is blasted, play goes on) or
    // declined (the game ends). The offer's view is closed first, as its buttons do.
    MoveResult AnswerContinue(bool accept);
    MoveResult AcceptContinue() { return AnswerContinue(true); }
    MoveResult DeclineContinue() { return AnswerContinue(false); }
    // Takes the reward the open level-up or new-animal popup offers: the ad's (the ad has been
    // watched to its end) or the plain one. The popup is closed by its view.
    MoveResult TakeReward(bool ad);
    // The items an ad pays for, watched to its end from an empty item button. Taken whenever
    // the game has begun (the ad may end after the game did: the player earned them).
    MoveResult TakeAdItems(ItemType item);

    // Whether a move on the board could be made now (the checks every move above begins
    // with): the game is playing, not over, and nothing holds the input.
    MoveResult CanMove() const;

    static constexpr int SPARE_SLOT = 3;

private:
    // Tells the session's move observer about a move taken; returns Taken.
    MoveResult Took(ReplayCommand move) const;

    GameManager& game_;
};

}  // namespace tenfold
