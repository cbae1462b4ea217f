// The session's scene follows its rules: the tray's pieces, the board's blocks and features,
// the blasts' cells, each as the rules' events say (GameManagerImpl's half that shows).
#include "game/GameManagerImpl.h"

#include <bit>
#include <optional>
#include "board/BlockAni.h"
#include "board/Board.h"
#include "board/BoardCell.h"
#include "data/User.h"
#include "data/UserCollect.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "features/BlockSearch.h"
#include "features/BlockSpecialFeature.h"
#include "features/FeatureRules.h"
#include "features/GameItemProvide.h"
#include "game/GameSessionView.h"
#include "game/IGameExp.h"
#include "game/ScoreRules.h"
#include "pieces/BlockGenerator.h"
#include "pieces/BlockPattern.h"
#include "pieces/BlockSet.h"
#include "pieces/BlockSetSpareController.h"
#include "pieces/DealTable.h"
#include "pieces/DifficultyConfig.h"
#include "pieces/GameInput.h"

namespace tenfold {

namespace {

// Splits a cell index (row * SIDE + column) back into its row and column. FindCell takes the row
// first, while the FeatureRules calls below take the column first. Gives null without a board, so
// callers test the result.
BoardCell* CellAt(Board* board, int index) {
    return board ? board->FindCell(index / Bitboard::SIDE, index % Bitboard::SIDE) : nullptr;
}

}  // namespace

// --- the scene follows the rules ----------------------------------------------------------------

void GameManagerImpl::ApplyPendingMove() {
    // A waiting park or turn is held as a slot number, with -1 for none. OnTrayDealt and
    // OnRotateModeShown play it on the piece before they bring the tray in line with the rules.
    if (pendingPark_ >= 0) {
        // Emptied before the piece is touched, so a nested call set off by Select or Park finds no
        // park left to play.
        const int slot = std::exchange(pendingPark_, -1);
        BlockSet* piece = generateBlocks[static_cast<size_t>(slot)];
        if (piece && blockSetSpare) {
            if (!piece->isSelected()) piece->Select();
            piece->Park(blockSetSpare);
        }
    }
    if (pendingTurn_ >= 0) {
        const int slot = std::exchange(pendingTurn_, -1);
        if (BlockSet* piece = generateBlocks[static_cast<size_t>(slot)]) piece->Rotate(1);
    }
}

// Rebuilds the pieces from the rules' state: what stands in the slots is disposed of, each filled
// slot is dealt anew, and FollowTray then sets mode, turn and whether a put fits. With withSpare
// false both loops stop at TRAY_SIZE, so a parked piece stays as it is.
void GameManagerImpl::LayTray(bool withSpare) {
    if (!rules_) return;
    const int slots = withSpare ? TrayRules::SLOTS : TRAY_SIZE;
    for (int a = 0; a < slots; ++a) {
        BlockSet*& piece = generateBlocks[static_cast<size_t>(a)];
        if (!piece) continue;
        // Taken from the spare holder before Dispose, so the holder is not left with a disposed
        // piece.
        if (blockSetSpare) blockSetSpare->Remove(piece);
        piece->Dispose();
        piece = nullptr;
    }
    // Hidden before the list is emptied: the list is the record of which cells are lit, and
    // clearing it first would leave them lit.
    VisiblePutIndicator(indicatorBoardCells, false);
    indicatorBoardCells.clear();
    if (!blockGen) return;
    for (int a = 0; a < slots; ++a) {
        const std::optional<GameState::Piece>& p = rules_->state().slots[static_cast<size_t>(a)];
        if (!p) continue;
        // A bomb has its own shared pattern and is dealt without turns. Other pieces are dealt
        // with dealtTurns only; the turn made since then is applied by FollowTray.
        const PatternPtr pattern = p->bomb ? BlockPattern::bombPattern : blockGen->blockPattern().FindPattern(p->pattern);
        if (!pattern) continue;
        // The spare slot lies outside the tray's range, so its piece is dealt with 0 and gets its
        // real index from SetIdx.
        BlockSet* piece = blockGen->DealPattern(pattern, p->bomb ? 0 : p->dealtTurns, a < TRAY_SIZE ? a : 0);
        if (!piece) continue;
        piece->SetIdx(a);
        // Entered in its slot before Hold, so an onMovedSpare raised for it finds the piece
        // already there and returns.
        generateBlocks[static_cast<size_t>(a)] = piece;
        BindPiece(piece);
        if (a == SPARE_SLOT && blockSetSpare) {
            piece->spare = blockSetSpare;
            blockSetSpare->Hold(piece);
            piece->SetAddedSpare(true);
            piece->ScaleDefault();
        }
        piece->Init();
        if (p->bomb) piece->ChangeBombBlock();
    }
    FollowTray();
}

// Corrects the standing pieces where they differ from the rules' state. A slot that is empty on
// either side is skipped, so pieces are neither dealt nor removed here; that is LayTray's work.
void GameManagerImpl::FollowTray() {
    if (!rules_) return;
    for (int a = 0; a < TrayRules::SLOTS; ++a) {
        BlockSet* piece = generateBlocks[static_cast<size_t>(a)];
        const std::optional<GameState::Piece>& p = rules_->state().slots[static_cast<size_t>(a)];
        if (!piece || !p) continue;
        if (p->bomb && !piece->bombBlock()) piece->ChangeBombBlock();
        const bool mode = rules_->pieceInRotateMode(a);
        if (mode && !piece->isRotateMode()) {
            piece->RotateMode();
        } else if (!mode && piece->isRotateMode()) {
            piece->CancelRotateMode();
        } else if (!mode && !piece->bombBlock() && piece->rotateIdx != 0) {
            // Neither side is in rotate mode, yet the piece still carries a turn, so the cancel is
            // called for the turn's sake.
            piece->CancelRotateMode();
        }
        // Turns are compared modulo 4. With rotateIdx at 3 and the rules' turn at 1, two steps (3,
        // 0, 1) bring them together. The guard ends the loop after four steps even if Rotate does
        // not advance the index, so it cannot hang.
        for (int guard = 0; mode && (piece->rotateIdx & 3) != (p->turn & 3) && guard < 4; ++guard) piece->Rotate(1);
        piece->PutEnable(rules_->Fits(a));
    }
}

void GameManagerImpl::LayBoard() {
    if (!board || !rules_) return;
    for (const auto& row : board->GetBoardCells()) {
        for (BoardCell* c : row) LayCell(c);
    }
}

// The cell is stripped of feature, block and put mark before the rules' cell is read, so the
// result does not depend on what stood there. An unfilled cell ends at that point.
void GameManagerImpl::LayCell(BoardCell* c) {
    if (!c || !rules_) return;
    c->RemoveSpecialFeature();
    c->Reset();
    c->UnPut();
    const GameState::Cell& cell = rules_->state().cell(c->x, c->y);
    if (!cell.filled()) return;
    c->Put(cell.group);
    if (cell.feature != CollectFeatureType::None) c->AttachSpecialFeature(cell.feature);
}

// Works on a copy, because PopFirst takes out each cell it returns; the caller's set stays whole.
void GameManagerImpl::ClearBlocks(const Bitboard& cells) {
    for (Bitboard left = cells; left.Any();) {
        BoardCell* cell = CellAt(board, left.PopFirst());
        if (!cell) continue;
        cell->Reset();
        cell->RemoveSpecialFeature();
    }
}

// OnLineCleared and OnBombBlast only collect; the lines and the bomb's square go from the board
// here, together. OnFeatureFired and OnClearEnded both call this, and the first to come does the
// work: clear_ and bombCell_ are emptied, so the next call finds nothing.
void GameManagerImpl::FlushClear() {
    if (clear_.count > 0 && board) {
        // The lines' look, read before their blocks go (a featured block keeps its feature,
        // to go off when the rules fire it).
        Bitboard cells;
        featuredInClear_.count = 0;
        const BoardGrid& grid = board->GetBoardCells();
        for (int i = 0; i < clear_.count; ++i) {
            const LineClearPlan::Line& line = clear_.lines[static_cast<size_t>(i)];
            for (int k = 0; k < Bitboard::SIDE; ++k) {
                const int cell = line.Cell(k);
                // A cell where two cleared lines cross is visited twice. The test against cells,
                // filled as the loop goes, lists its feature once.
                if (grid[cell / Bitboard::SIDE][cell % Bitboard::SIDE]->isFeatured() && !cells.Test(cell)) {
                    featuredInClear_.Add(static_cast<uint8_t>(cell));
                    // This mark outlives the flush: OnFeatureFired reads it later to clear the
                    // carrier's cell, and then takes it away.
                    carriers_.Set(cell);
                }
                cells.Set(cell);
            }
        }
        clear_.cells = cells;
        board->ShowLineClear(clear_, clearGroup_);
        board->EmptyCells(cells);
        if (featuredInClear_.count > 0) {
            // The risen featured blocks settle back before they go off.
            ExecuteAfter(FEATURE_TRIGGER_WAIT, [self = eng::Ref<GameManagerImpl>(this), featured = featuredInClear_] {
                // The list was copied into the lambda, as another clear may refill
                // featuredInClear_ before the wait is over. The session and its board are tested
                // again for the same reason: either may be gone by then.
                if (!self || !self->board) return;
                for (const uint8_t cell : featured) self->board->ShowFeatureSettled(cell);
            });
        }
    }
    // Outside the test above, so lines collected while there is no board are dropped and not
    // carried into the next clear.
    clear_ = {};
    if (bombCell_ >= 0) {
        // The bomb's square goes after its lines (the view showed its clear at the blast).
        const int centre = std::exchange(bombCell_, -1);
        CellList square;
        FeatureRules::Square3Cells(centre % Bitboard::SIDE, centre / Bitboard::SIDE, square);
        Bitboard cells;
        for (const uint8_t cell : square) cells.Set(cell);
        ClearBlocks(cells);
    }
}

// --- the pieces -----------------------------------------------------------------------------------

void GameManagerImpl::VisiblePutIndicator(const std::vector<BoardCell*>& cells, bool visible) {
    for (BoardCell* cell : cells) {
        if (cell) cell->VisibleIndicator(visible);
    }
}

// Connects a piece to this session. The callbacks hold a plain this pointer, so a piece may raise
// them only while the session lives. LayTray binds each piece it deals before calling Init on it.
void GameManagerImpl::BindPiece(BlockSet* piece) {
    piece->onMatched = [this](BlockSet* b, const std::vector<BoardCell*>&) {
        // Shown while the piece is still where it was let go (its points float up from there).
        events().OnPiecePut(b->idx(), b->blockCount());
        if (board) board->StopSimulateLinesMatch();
    };
    piece->onMatchingPrepare = [this](BlockSet*) {
        if (board) board->StopSimulateLinesMatch();
    };
    piece->onMatching = [this](BlockSet* b) {
        if (board) board->SimulateLinesMatch(b->group());
    };
    piece->onNotMatching = [this] {
        if (board) board->StopSimulateLinesMatch();
    };
    piece->onMovedSpare = [this](BlockSet* b) {
        // A parked piece coming back to the slot is already there.
        if (generateBlocks[SPARE_SLOT] == b) return;
        const int old = b->idx();
        // The old slot is emptied only while it still holds this very piece, so a piece that has
        // taken the slot since is not lost.
        if (old >= 0 && old < TRAY_SIZE && generateBlocks[static_cast<size_t>(old)] == b) {
            generateBlocks[static_cast<size_t>(old)] = nullptr;
            // The turned mark belongs to the tray slot the piece has left.
            if (view_) view_->ShowTurned(old, false);
        }
        b->SetIdx(SPARE_SLOT);
        generateBlocks[SPARE_SLOT] = b;
        VisiblePutIndicator(indicatorBoardCells, false);
    };
    piece->onRotated = [this](BlockSet* b) {
        if (view_) view_->ShowTurned(b->idx(), b->isRotateMode() && b->isRotated());
    };
    piece->onSelected = [this](BlockSet* b) {
        // Cells are lit on picking up only when the piece has exactly one place to go. With no
        // place or several, nothing is lit.
        if (board && board->IsPutEnableCount(*b, 2) == 1) {
            std::vector<BoardCell*> cells = board->GetPutEnableBoardCells(*b);
            VisiblePutIndicator(cells, true);
            // Remembered so that a cancel, a put, a park or a new tray can hide the same cells
            // again.
            indicatorBoardCells = std::move(cells);
        }
        OnPieceSelected();
    };
    piece->onCanceled = [this] { VisiblePutIndicator(indicatorBoardCells, false); };
    piece->moves = pieceMoves;
}

// --- the rules' events ------------------------------------------------------------------------

void GameManagerImpl::OnTrayDealt(bool regen) {
    // A waiting park has to move its piece out of the tray first, since LayTray disposes of
    // whatever still stands in a tray slot.
    ApplyPendingMove();
    Follow();
    LayTray(false);
    // Raised after LayTray, because the view answers by starting an effect on each new piece in
    // the slots.
    events().OnTrayDealt(regen);
}

void GameManagerImpl::OnPiecePut(int slot, int blockCount) {
    BlockSet* piece = slot >= 0 && slot <= SPARE_SLOT ? generateBlocks[static_cast<size_t>(slot)] : nullptr;
    Follow();
    // Without a piece, or with a waiting put for another slot, there is nothing to let go in the
    // scene and the event is raised here. Otherwise the piece's onMatched raises it.
    if (!piece || pendingPut_.slot != slot) {
        events().OnPiecePut(slot, blockCount);
        return;
    }
    generateBlocks[static_cast<size_t>(slot)] = nullptr;
    // Kept for FlushClear, which draws the lines this put completes in a later event.
    clearGroup_ = piece->group();
    if (piece->bombBlock() && view_) {
        // The bomb over its middle block, timed to go off at the rules' blast.
        const std::vector<BoardCell*>& cells = pendingPut_.cells;
        // A list too short for BOMB_CENTRE_INDEX gives its middle entry. An empty list gives null,
        // which goes to ShowBomb as -1 and puts the bomb over the board's middle.
        const BoardCell* centre = cells.size() > BOMB_CENTRE_INDEX ? cells[BOMB_CENTRE_INDEX] : cells.empty() ? nullptr : cells[cells.size() / 2];
        view_->ShowBomb(centre ? Bitboard::Index(centre->x, centre->y) : -1);
    }
    VisiblePutIndicator(indicatorBoardCells, false);
    indicatorBoardCells.clear();
    // Picked up (unless the finger holds it already), then let go over its cells.
    if (!piece->isSelected()) piece->Select();
    piece->PutOn(pendingPut_.cells);
}

void GameManagerImpl::OnLineCleared(const LineClearPlan::Line& line) {
    // Only collected; FlushClear draws the lines together. A line beyond the array's size is left
    // out of the drawing, but its event is still raised.
    if (clear_.count < static_cast<int>(clear_.lines.size())) clear_.lines[static_cast<size_t>(clear_.count++)] = line;
    events().OnLineCleared(line);
}

void GameManagerImpl::OnClearEnded(int lines) {
    // Shows a clear in which no feature went off. If one did, OnFeatureFired has flushed already
    // and this call has nothing to do.
    FlushClear();
    Push();
    Follow();
    events().OnClearEnded(lines);
}

void GameManagerImpl::OnBombBlast(int cell) {
    // Only remembered. The blocks of the square stay until FlushClear, so the view can still show
    // them going.
    bombCell_ = cell;
    events().OnBombBlast(cell);
}

void GameManagerImpl::OnFeatureFired(CollectFeatureType type, int cell) {
    // The lines go before the feature's own shape, and this flush also fills carriers_, which is
    // tested below. Without it the first feature of a clear would not be known as a line's
    // carrier.
    FlushClear();
    events().OnFeatureFired(type, cell);
    if (!board) return;
    // Its burst and its shape's look, then the shape's blocks and its own are gone.
    board->ShowFeatureFired(type, cell);
    CellList shape;
    FeatureRules::CellsOf(type, cell % Bitboard::SIDE, cell / Bitboard::SIDE, shape);
    Bitboard cells;
    for (const uint8_t c : shape) cells.Set(c);
    ClearBlocks(cells);
    if (BoardCell* carrier = CellAt(board, cell)) {
        // Done whether or not the feature's shape covered its own cell.
        carrier->RemoveSpecialFeature();
        // A cleared line's carrier clears where it stands once its feature is gone.
        if (carriers_.Test(cell)) board->ShowCellCleared(cell);
        // Taken away after the test, so a later feature on this cell is not mistaken for the
        // carrier of an old line.
        carriers_.Reset(cell);
    }
}

void GameManagerImpl::OnFeatureFlying(CollectFeatureType type, int cell) { events().OnFeatureFlying(type, cell); }

void GameManagerImpl::OnFeatureLanded(CollectFeatureType type, int cell) {
    events().OnFeatureLanded(type, cell);
    if (BoardCell* target = CellAt(board, cell)) target->AttachSpecialFeature(type);
}

void GameManagerImpl::OnBoxHandedOut(ItemBoxKind kind) {
    // Shown, then the bar shows the box as handed out.
    events().OnBoxHandedOut(kind);
    Push();
}

void GameManagerImpl::OnItemAdded(ItemType item, int count) {
    Push();
    events().OnItemAdded(item, count);
}

void GameManagerImpl::OnScored(int points, int lines) {
    // The view answers this event by reading the score from the session, not from the points it is
    // given, so Push and Follow come first.
    Push();
    Follow();
    events().OnScored(points, lines);
}

void GameManagerImpl::OnBestScore(uint64_t best) {
    Push();
    Follow();
    events().OnBestScore(best);
}

void GameManagerImpl::OnBestScoreBanner() { events().OnBestScoreBanner(); }

void GameManagerImpl::OnLevelUp(int level) {
    Push();
    // Zero stands for a level, where OnFeatureCollected stores the feature's type; the later of
    // the two events decides the value.
    rewardFeature_ = 0;
    events().OnLevelUp(level);
}

void GameManagerImpl::OnFeatureCollected(CollectFeatureType type) {
    Push();
    rewardFeature_ = static_cast<int>(type);
    events().OnFeatureCollected(type);
}

void GameManagerImpl::OnRewardOffered() {
    events().OnRewardOffered();
    OnRewardOfferOpens();
}

void GameManagerImpl::OnSpareHint() { events().OnSpareHint(); }

void GameManagerImpl::OnForcedRotate() { events().OnForcedRotate(); }

void GameManagerImpl::OnHelpOffered(int slot) { events().OnHelpOffered(slot); }

void GameManagerImpl::OnHelpWithdrawn() { events().OnHelpWithdrawn(); }

void GameManagerImpl::OnRotateModeShown(bool on, bool forced) {
    // A waiting turn is played first, so FollowTray finds the piece turned already and corrects
    // only what still differs.
    ApplyPendingMove();
    Follow();
    FollowTray();
    events().OnRotateModeShown(on, forced);
}

void GameManagerImpl::OnBlocked() {
    eng::log::Info(GAME_OVER_LOG);
    OnGameBlocked();
    events().OnBlocked();
}

void GameManagerImpl::OnContinueOffered(int offersMade) {
    Follow();
    events().OnContinueOffered(offersMade);
    OnContinueOfferOpens(offersMade);
}

void GameManagerImpl::OnContinueBlast() {
    // Shown first (the view's growing circle reads the blocks it clears), then emptied.
    events().OnContinueBlast();
    // The same set of cells the view blasts, so what is shown and what is emptied agree.
    ClearBlocks(FeatureRules::BlastCells());
}

void GameManagerImpl::OnGameOver() {
    Follow();
    // Runs before the event. The view reads the scores for its popup only after its sweep, so it
    // finds what this call has left.
    OnGameEnds(declined_);
    events().OnGameOver();
}

}  // namespace tenfold
