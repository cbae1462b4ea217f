/*
 * Turns key and pad presses into actions on one held piece and shows whether it fits where it
 * hovers. Update first ends a hold that something else has overtaken, then maps the frame's
 * presses through ActionOf to Do, and last refreshes the fit look. The hold is the piece, its slot
 * and its cell; methods read it through Held, which treats an outdated hold as none. A hold ends
 * with Drop plus a call on the piece: CancelByKeys to send it back, or EndHoldByKeys before a game
 * command takes it.
 */
#include "ui/UIGameKeyPlay.h"

#include <cmath>
#include <limits>

#include "board/Board.h"
#include "board/BoardCell.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/UIFocus.h"
#include "engine/UISystem.h"
#include "engine/UIWidgets.h"
#include "game/GameCommands.h"
#include "game/GameManager.h"
#include "pieces/BlockSet.h"
#include "pieces/BlockSetSpareController.h"
#include "pieces/GameInput.h"
#include "ui/UIGameBlockGen.h"
#include "ui/UIGameScreen.h"
#include "ui/UIGameTopHud.h"

namespace tenfold {

namespace {

constexpr int kSlots = GameManager::TRAY_SIZE + 1;  // the tray and the spare slot
// The middle of the board in cell coordinates, halfway between two cells when the size is even: a
// size of 8 would give 3.5.
constexpr float kCentre = (BOARD_SIZE - 1) * 0.5f;

bool Repeats(UIGameKeyPlay::Action a) {
    using A = UIGameKeyPlay::Action;
    return a == A::Up || a == A::Down || a == A::Left || a == A::Right;
}

// Fits as the drag's placement test has it: a normal piece needs its pivot on an empty cell
// and every cell of the walk on the board and empty; the bomb ignores what is filled.
const std::vector<BoardCell*>* Walk(BoardCell& cell, BlockSet& piece) {
    if (!piece.bombBlock() && cell.isPut) return nullptr;
    return cell.ValidatingPattern(piece.patternNavi(), piece.bombBlock());
}

}  // namespace

// An exact match of key and shift wins at once, while an unshifted binding is only remembered as a
// fallback. Shift+Tab therefore notes Next from the first Tab entry, then returns Previous from
// the second. Auto-repeat passes for the four moves alone, so holding Enter puts one piece, not
// several.
UIGameKeyPlay::Action UIGameKeyPlay::ActionOf(const eng::ButtonPress& press) {
    Action found = Action::None;
    if (press.device == eng::ButtonPress::Device::Keyboard) {
        for (const KeyBinding& b : KEYS) {
            if (b.key != press.key) continue;
            if (b.shift == press.shift) return press.repeat && !Repeats(b.action) ? Action::None : b.action;
            if (!b.shift && found == Action::None) found = b.action;  // Shift+1 still chooses
        }
    } else {
        for (const PadBinding& b : PADS) {
            if (b.button == press.pad) found = b.action;
        }
    }
    return press.repeat && !Repeats(found) ? Action::None : found;
}

UIGameKeyPlay* UIGameKeyPlay::Build(eng::GameObject* canvas, GameManager& session) {
    auto* keys = canvas->AddComponent<UIGameKeyPlay>();
    keys->session_ = &session;
    return keys;
}

// The hold counts only while the slot still contains this very piece and the piece is still
// selected. A piece put, replaced or released by other code thus reads as not held, even before
// Update clears the fields.
BlockSet* UIGameKeyPlay::Held() const {
    BlockSet* piece = held_.get();
    if (!piece || !session_ || heldSlot_ < 0) return nullptr;
    if (session_->generateBlocks[static_cast<size_t>(heldSlot_)] != piece || !piece->isSelected()) return nullptr;
    return piece;
}

bool UIGameKeyPlay::fits() const {
    const BlockSet* piece = Held();
    return piece && piece->isMatched();
}

// Leaves the piece itself untouched, so a caller that still has to cancel or end the hold keeps
// its own pointer. The fit flag goes back to true so that a next piece that does not fit is
// reported as a change. The column and row stay as they were.
void UIGameKeyPlay::Drop() {
    held_.reset();
    heldSlot_ = -1;
    shownFit_ = true;
}

// Scores a pivot cell by the average position of the cells the piece would cover, not by the
// pivot, so a lopsided piece is centred by its body. Covered columns 2, 3 and 4 average to 3.
// Squared distance is enough for comparing.
BoardCell* UIGameKeyPlay::FirstPlace(GameManager& session, BlockSet& piece) {
    Board* board = session.board;
    if (!board) return nullptr;
    BoardCell* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (int y = 0; y < BOARD_SIZE; ++y) {
        for (int x = 0; x < BOARD_SIZE; ++x) {
            BoardCell* cell = board->FindCell(y, x);
            const std::vector<BoardCell*>* walk = cell ? Walk(*cell, piece) : nullptr;
            if (!walk || walk->empty()) continue;
            float cx = 0.f, cy = 0.f;
            for (const BoardCell* c : *walk) {
                cx += static_cast<float>(c->x);
                cy += static_cast<float>(c->y);
            }
            const auto n = static_cast<float>(walk->size());
            const float dx = cx / n - kCentre, dy = cy / n - kCentre;
            const float distance = dx * dx + dy * dy;
            // The small margin makes places that differ only by float rounding count as equal, so
            // the earlier one in row order is kept.
            if (distance + 1e-4f < bestDistance) {
                best = cell;
                bestDistance = distance;
            }
        }
    }
    if (best) return best;
    const int middle = BOARD_SIZE / 2;
    return board->FindCell(middle, middle);
}

bool UIGameKeyPlay::Choose(int slot) {
    if (!session_ || slot < 0 || slot >= kSlots || UIGameScreen::InputLocked()) return false;
    BlockSet* piece = session_->generateBlocks[static_cast<size_t>(slot)];
    if (!piece || !piece->gameObject()->activeInHierarchy()) return false;
    if (Held() == piece) return Replace();
    // The earlier piece goes back before the new one is lifted, so two are not held at once. This
    // must come before Drop, after which Held finds nothing.
    if (BlockSet* before = Held()) before->CancelByKeys();
    Drop();
    BoardCell* cell = FirstPlace(*session_, *piece);
    if (!cell) return false;
    piece->HoldByKeys();
    held_ = piece;
    heldSlot_ = slot;
    col_ = cell->x;
    row_ = cell->y;
    piece->HoverByKeys(cell);
    return true;
}

bool UIGameKeyPlay::ChooseNext(int delta) {
    if (!session_) return false;
    // With nothing held the search starts just outside the range, so the first step forward lands
    // on slot 0 and the first step back on the last slot.
    const int from = heldSlot_ >= 0 ? heldSlot_ : (delta > 0 ? -1 : kSlots);
    for (int step = 1; step <= kSlots; ++step) {
        // The second addition and remainder keep the slot from going negative: with 4 slots,
        // stepping back from 0 gives -1, then 3.
        const int slot = ((from + delta * step) % kSlots + kSlots) % kSlots;
        // Back at the held slot means no other slot has a piece. With nothing held this does not
        // trigger, and the Replace after the loop returns false.
        if (slot == heldSlot_) break;
        if (session_->generateBlocks[static_cast<size_t>(slot)]) return Choose(slot);
    }
    return Replace();  // the only piece is the one held
}

bool UIGameKeyPlay::Replace() {
    BlockSet* piece = Held();
    BoardCell* cell = piece ? FirstPlace(*session_, *piece) : nullptr;
    if (!cell) return false;
    col_ = cell->x;
    row_ = cell->y;
    piece->HoverByKeys(cell);
    return true;
}

bool UIGameKeyPlay::Move(int dx, int dy) {
    BlockSet* piece = Held();
    if (!piece) return ChooseNext(1);  // the first piece comes up where it fits
    Board* board = session_->board;
    BoardCell* origin = board ? board->FindCell(0, 0) : nullptr;
    BoardCell* right = board ? board->FindCell(0, 1) : nullptr;
    BoardCell* next = board ? board->FindCell(1, 0) : nullptr;
    if (!origin || !right || !next) return false;
    // Up is up on screen (the world's +y), whichever way the rows and columns run.
    const float xStep = right->gameObject()->position().x - origin->gameObject()->position().x;
    const float yStep = next->gameObject()->position().y - origin->gameObject()->position().y;
    const int col = col_ + (xStep >= 0.f ? dx : -dx);
    // The sign comes from where row 1 lies against row 0. If rows run down the screen, Up (dy =
    // -1) goes from row 4 to 3; if they run up, it goes from 4 to 5.
    const int row = row_ + (yStep >= 0.f ? -dy : dy);
    // A move past the edge is refused and the piece stays where it was; there is no wrapping.
    if (col < 0 || col >= BOARD_SIZE || row < 0 || row >= BOARD_SIZE) return false;
    BoardCell* cell = board->FindCell(row, col);
    if (!cell) return false;
    col_ = col;
    row_ = row;
    piece->HoverByKeys(cell);
    return true;
}

// With nothing held, the put key lifts the next piece instead.
bool UIGameKeyPlay::Put() {
    BlockSet* piece = Held();
    if (!piece) return ChooseNext(1);
    if (!piece->isMatched() || !GameCommands(*session_).CanMove()) return false;
    // Copied because Drop resets the slot to -1. The hold ends before the command runs, so the
    // piece is no longer held by keys when the game takes it; the local pointer is what allows the
    // cancel if the command refuses.
    const int slot = heldSlot_;
    Drop();
    piece->EndHoldByKeys();
    if (GameCommands(*session_).Put(slot, col_, row_)) return true;
    piece->CancelByKeys();  // not taken after all: back it goes
    return false;
}

bool UIGameKeyPlay::Turn() {
    BlockSet* piece = Held();
    if (!piece || !GameCommands(*session_).Turn(heldSlot_)) return false;
    // A turn changes which cells the piece covers, so it is evaluated again over the same cell to
    // bring the preview and the fit up to date.
    if (Board* board = session_->board) piece->HoverByKeys(board->FindCell(row_, col_));
    return true;
}

bool UIGameKeyPlay::Park() {
    BlockSet* piece = Held();
    BlockSetSpareController* spare = session_ ? session_->blockSetSpare : nullptr;
    // Only a tray piece parks, in a free slot the player has an item for.
    if (!piece || heldSlot_ >= GameCommands::SPARE_SLOT || !spare || !spare->isEmpty() || !spare->IsAddEnable()) {
        return false;
    }
    const int slot = heldSlot_;
    Drop();
    piece->EndHoldByKeys();
    if (GameCommands(*session_).Park(slot)) return true;
    piece->CancelByKeys();
    return false;
}

// A hold that has gone stale is only forgotten: the piece is not cancelled, since it no longer
// belongs to the keys, and the result is false.
bool UIGameKeyPlay::LetGo() {
    BlockSet* piece = Held();
    if (!piece) {
        Drop();
        return false;
    }
    Drop();
    piece->CancelByKeys();
    return true;
}

bool UIGameKeyPlay::PressButton(std::string_view name) {
    eng::GameObject* canvas = gameObject();
    eng::GameObject* button = nullptr;
    std::vector<eng::Button*> buttons;
    canvas->GetComponentsInChildren(buttons, false);
    for (eng::Button* b : buttons) {
        // The loop does not stop at a match, so the last button found with this name is the one
        // clicked.
        if (b->gameObject()->name() == name) button = b->gameObject();
    }
    return button && engine().ui().Click(button);
}

bool UIGameKeyPlay::Do(Action action) {
    switch (action) {
        case Action::Choose1: return Choose(0);
        case Action::Choose2: return Choose(1);
        case Action::Choose3: return Choose(2);
        case Action::Next: return ChooseNext(1);
        case Action::Previous: return ChooseNext(-1);
        case Action::Up: return Move(0, -1);
        case Action::Down: return Move(0, 1);
        case Action::Left: return Move(-1, 0);
        case Action::Right: return Move(1, 0);
        case Action::Put: return Put();
        case Action::Turn: return Turn();
        case Action::Rotate:
            LetGo();  // the tray changes its mode under a held piece
            return PressButton(UIGameBlockGen::ROTATE_BUTTON);
        case Action::Regen:
            LetGo();  // a fresh tray replaces the held piece
            return PressButton(UIGameBlockGen::REGEN_BUTTON);
        case Action::Spare:
            // When parking is not possible, the same key falls through to the Spare button, with
            // the held piece sent back first.
            if (Park()) return true;
            LetGo();
            return PressButton(UIGameBlockGen::SPARE_BUTTON);
        case Action::Pause:
            LetGo();
            return PressButton(UIGameTopHud::PAUSE_BUTTON);
        case Action::None: return false;
    }
    return false;
}

void UIGameKeyPlay::Update() {
    eng::Input& input = engine().input();
    // A finger or click takes over, and a locked game (a popup, a clear) lets go.
    bool pointerDown = false;
    for (const eng::PointerEvent& e : input.FramePointerEvents()) pointerDown = pointerDown || e.phase == eng::PointerPhase::Down;
    if (held_ && (pointerDown || UIGameScreen::InputLocked() || UIGameScreen::IsGameOver())) LetGo();
    // Tests the raw reference against the checked hold: a reference without a valid hold is
    // outdated and is dropped without cancelling the piece.
    if (held_ && !Held()) Drop();  // put, parked or disposed meanwhile

    int inFront = -1;  // whether the game screen is the front-most screen; found at the first press
    for (eng::ButtonPress& press : input.FramePresses()) {
        if (press.used) continue;
        const Action action = ActionOf(press);
        if (action == Action::None) continue;
        // A screen over the game (a popup, the store) takes the keys, even where the game's
        // input was let go under it (a popup opened from another closed again).
        if (inFront < 0) inFront = InFront() ? 1 : 0;
        // Stops without marking this press or the later ones as used, so they remain for the
        // screen in front.
        if (inFront == 0) break;
        // Marked even if the action then does nothing, so a refused move or put still consumes its
        // press.
        press.used = true;
        Do(action);
    }

    // Runs after the presses so that a move made this frame shows at once. ShowFit is called only
    // when the answer differs from the one last shown.
    if (BlockSet* piece = Held()) {
        const bool fit = piece->isMatched();
        if (fit != shownFit_) {
            shownFit_ = fit;
            piece->ShowFit(fit);
        }
    }
}

bool UIGameKeyPlay::InFront() {
    const eng::FocusScope* front = engine().ui().focus().FrontScope();
    // With no focus scope at all, the game screen counts as the front one.
    return !front || front->gameObject() == gameObject();
}

void UIGameKeyPlay::OnDestroy() { Drop(); }

}  // namespace tenfold
