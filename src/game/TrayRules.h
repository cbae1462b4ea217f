// The judgement of the tray after every change, and the help-bomb offer, on plain masks: the
// session's components (GameManagerImpl, GameManager) and the game without a scene
// (GameRules) both judge through these.
//
// After a change the tray is judged: a piece fits somewhere (or is the bomb piece, which fits
// anywhere), or else the rescues in turn: the spare hint (one piece left, the spare slot free
// and a Spare item to park it), the game's one forced rotate mode (some piece fits turned and
// a Rotate item is left), and when none applies the game is blocked (when the check may end
// the game: the continue offer or the game over follows).
#pragma once

#include <array>

#include "board/Bitboard.h"
#include "board/WalkMask.h"

namespace tenfold {

class TrayRules {
public:
    static constexpr int TRAY_SIZE = 3;
    static constexpr int SLOTS = 4;  // the tray and the spare slot
    // Up to this many puts, only a piece that fits nowhere is offered the help bomb.
    static constexpr int HELP_ANY_PIECE_PUTS = 75;

    // One slot as the judgement sees it: the piece's walk in its present turn and the three
    // further quarter turns (null: the slot is empty), its size and the bomb mark.
    struct Slot {
        const WalkMask* turned[4] = {nullptr, nullptr, nullptr, nullptr};
        int blockCount = 0;
        bool bomb = false;
        bool present() const { return turned[0] != nullptr; }
    };

    enum class Verdict { Fits, SpareHint, ForcedRotate, Open, Blocked };

    struct Judgement {
        Verdict verdict = Verdict::Fits;
        std::array<bool, SLOTS> fits{};  // each piece as it is turned now
        bool anyFit = false;
    };

    struct Rescues {
        bool spareSlotFree = false;  // a spare slot that is empty and a Spare item to park with
        int remainBlock = 0;         // tray pieces not yet put or parked
        int rotateItems = 0;
        int forceRotateCount = 0;    // forced rotate modes this game has had
    };

    // `mayEnd`: the check may end the game (after a put or a deal); otherwise a tray with no
    // move is left Open.
    static Judgement Judge(const Bitboard& occupied, const std::array<Slot, SLOTS>& slots, const Rescues& rescues,
                           bool mayEnd) {
        Judgement j;
        bool anyBomb = false;
        for (size_t i = 0; i < slots.size(); ++i) {
            if (!slots[i].present()) continue;
            j.fits[i] = slots[i].turned[0]->FitsAnywhere(occupied);
            j.anyFit = j.anyFit || j.fits[i];
            anyBomb = anyBomb || slots[i].bomb;
        }
        if (j.anyFit || anyBomb) return j;
        if (rescues.spareSlotFree && rescues.remainBlock == 1) {
            j.verdict = Verdict::SpareHint;
            return j;
        }
        if (rescues.rotateItems >= 1 && rescues.forceRotateCount == 0 && FitsTurned(occupied, slots)) {
            j.verdict = Verdict::ForcedRotate;
            return j;
        }
        j.verdict = mayEnd ? Verdict::Blocked : Verdict::Open;
        return j;
    }

    // Some piece fits after one, two or three more quarter turns.
    static bool FitsTurned(const Bitboard& occupied, const std::array<Slot, SLOTS>& slots) {
        for (const Slot& slot : slots) {
            if (!slot.present()) continue;
            for (int turns = 1; turns < 4; ++turns) {
                if (slot.turned[turns] && slot.turned[turns]->FitsAnywhere(occupied)) return true;
            }
        }
        return false;
    }

    // A tray with some piece fitting (`anyFit`) wants the help bomb when one of its tray
    // pieces (not the bomb) fits nowhere.
    static bool WantsHelp(const Bitboard& occupied, const std::array<Slot, SLOTS>& slots, bool anyFit) {
        if (!anyFit) return false;
        for (int i = 0; i < TRAY_SIZE; ++i) {
            const Slot& slot = slots[static_cast<size_t>(i)];
            if (slot.present() && !slot.bomb && !slot.turned[0]->FitsAnywhere(occupied)) return true;
        }
        return false;
    }

    // The tray slot the help bomb is offered over: the biggest piece that fits nowhere (after
    // HELP_ANY_PIECE_PUTS puts, the biggest of all), the lower slot on equal sizes; -1: none.
    static int HelpSlot(const Bitboard& occupied, const std::array<Slot, SLOTS>& slots, int putCount) {
        int winner = -1;
        int most = -1;
        for (int i = 0; i < TRAY_SIZE; ++i) {
            const Slot& slot = slots[static_cast<size_t>(i)];
            if (!slot.present() || slot.bomb) continue;
            if (putCount <= HELP_ANY_PIECE_PUTS && slot.turned[0]->FitsAnywhere(occupied)) continue;
            if (slot.blockCount > most) {
                most = slot.blockCount;
                winner = i;
            }
        }
        return winner;
    }
};

}  // namespace tenfold
