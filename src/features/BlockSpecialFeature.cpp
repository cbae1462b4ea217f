/*
 * Turns a fired feature or a bomb blast into cell clears and block shakes. Execute looks up the
 * carrier's cell, takes the shape's cells from FeatureRules, starts their clears and then, if the
 * type has a shake radius, a growing circle that shakes the blocks it reaches. Execute, Blast and
 * ShowBombBlast all use one BlockSearch through StartSearch, so a new effect ends the one still
 * growing and runs its completion at that moment. Cells travel as single indices, row times
 * BOARD_SIZE plus column.
 */
#include "features/BlockSpecialFeature.h"

#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include "board/BlockAni.h"
#include "board/Board.h"
#include "board/BoardAPI.h"
#include "board/BoardCell.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "features/BlockSearch.h"
#include "features/FeatureRules.h"

namespace tenfold {

namespace {

// Accepts null and cells without an animation, so callers can pass neighbours and search results
// unchecked.
void ShakeBlock(BoardCell* cell) {
    if (cell && cell->blockAni()) cell->blockAni()->Shake();
}

std::string CoordText(eng::Vec2 coord) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.1f, %.1f)", static_cast<double>(coord.x), static_cast<double>(coord.y));
    return text;
}

}  // namespace

// A second call returns the feature already attached without subscribing again, so one fired event
// runs Execute once.
BlockSpecialFeature& BlockSpecialFeature::AttachTo(Board& board) {
    if (BlockSpecialFeature* attached = board.GetSpecialFeature()) return *attached;
    auto feature = std::make_shared<BlockSpecialFeature>(&board);
    // Taken before the move below empties feature. The handler holds this plain pointer, so it
    // does not itself keep the feature alive.
    BlockSpecialFeature* runner = feature.get();
    // Both live as long as the board: the feature is the board's, and so is the event.
    board.onFireSpecialFeature.Subscribe([runner](CollectFeatureType type, eng::Vec2 coord) { runner->Execute(type, coord); });
    board.SetSpecialFeature(std::move(feature));
    return *runner;
}

bool BlockSpecialFeature::IsImmediatelyFeature(CollectFeatureType type) { return FeatureRules::GoesOffOnLanding(type); }

int BlockSpecialFeature::CarrierMin(CollectFeatureType type) { return FeatureRules::CarrierMin(type); }

int BlockSpecialFeature::CarrierMax(CollectFeatureType type) { return FeatureRules::CarrierMax(type); }

void BlockSpecialFeature::Execute(CollectFeatureType type, eng::Vec2 coord) {
    eng::log::Info("Feature Execute " + std::string(ToString(type)) + " / " + CoordText(coord));
    // The carrier's own column and row are used from here on, without the fractions of coord.
    BoardCell* carrier = GetBoardCellAtCoord(coord);
    if (!carrier) return;
    CellList cells;
    switch (FeatureRules::CellsOf(type, carrier->x, carrier->y, cells)) {
        case FeatureRules::Shape::Rows: ShowLineCellsCleared(true, cells, coord); break;
        case FeatureRules::Shape::Columns: ShowLineCellsCleared(false, cells, coord); break;
        case FeatureRules::Shape::Cross:
        case FeatureRules::Shape::Square: ShowCellsCleared(cells); break;
        case FeatureRules::Shape::None: return;  // None or out of range: nothing goes off
    }
    if (const float radius = FeatureRules::ShakeRadius(type); radius > 0.f) AnimationEffectToNearbyBlocks(coord, radius);
}

// Gives null off the board or without a board, which lets callers pass unchecked positions. The
// array is indexed by row first.
BoardCell* BlockSpecialFeature::GetBoardCellAt(int x, int y) const {
    if (!boardAPI || x < 0 || y < 0 || x >= BOARD_SIZE || y >= BOARD_SIZE) return nullptr;
    return boardAPI->GetBoardCells()[y][x];
}

BoardCell* BlockSpecialFeature::GetBoardCellAtCoord(eng::Vec2 coord) const {
    // Truncation toward zero; anything below 0 is off the board.
    if (coord.x < 0.f || coord.y < 0.f) return nullptr;
    // (3.7, 5.2) is column 3, row 5. The test above is needed because -0.5 would otherwise
    // truncate to 0 and land on the board.
    return GetBoardCellAt(static_cast<int>(coord.x), static_cast<int>(coord.y));
}

void BlockSpecialFeature::ShowCellsCleared(const CellList& cells) {
    for (const uint8_t index : cells) {
        // Index BOARD_SIZE + 3, for example, is column 3 of row 1.
        if (BoardCell* cell = GetBoardCellAt(index % BOARD_SIZE, index / BOARD_SIZE)) cell->Clear();
    }
}

void BlockSpecialFeature::ShowLineCellsCleared(bool row, const CellList& cells, eng::Vec2 coord) {
    BoardCell* carrier = GetBoardCellAtCoord(coord);
    if (!carrier) return;
    const eng::Vec2 origin{static_cast<float>(carrier->x), static_cast<float>(carrier->y)};
    // The two cells beside a cleared one, across its line: below then above for a row,
    // right then left for a column.
    const int besideA = row ? BoardCell::NAVI_DOWN : BoardCell::NAVI_RIGHT;
    const int besideB = row ? BoardCell::NAVI_UP : BoardCell::NAVI_LEFT;
    for (const uint8_t index : cells) {
        BoardCell* cell = GetBoardCellAt(index % BOARD_SIZE, index / BOARD_SIZE);
        if (!cell) continue;
        // The callback is handed to the cell's clear, so the shakes follow the timing of the
        // ripple. It holds the cell by plain pointer, so the cell must outlive its clear.
        cell->Clear(origin, row, [cell, besideA, besideB] {
            ShakeBlock(cell->GetLink(besideA));
            ShakeBlock(cell->GetLink(besideB));
        });
    }
}

// Made late because it needs a cell that already stands in a scene; until cell (0, 0) has a game
// object the answer is null, and a later call tries again.
BlockSearch* BlockSpecialFeature::search() {
    if (search_) return search_.get();
    BoardCell* anyCell = GetBoardCellAt(0, 0);
    if (!anyCell || !anyCell->gameObject()) return nullptr;
    // The search hangs under the board's own object when the board is a component, and otherwise
    // under the parent of the cell.
    eng::GameObject* boardObject = anyCell->gameObject()->parent();
    if (auto* component = dynamic_cast<eng::Component*>(boardAPI); component && component->gameObject()) {
        boardObject = component->gameObject();
    }
    eng::GameObject* object = anyCell->gameObject()->scene().CreateObject("BlockSearch", boardObject);
    search_ = object->AddComponent<BlockSearch>();
    return search_.get();
}

// Without a search onComplete runs at once, so a caller waiting for it still goes on. onCell is
// called without a test and must not be empty; objects that carry no BoardCell are passed over.
void BlockSpecialFeature::StartSearch(eng::Vec3 centre, float radius, float duration,
                                      std::function<void(BoardCell*, float)> onCell,
                                      std::function<void()> onComplete) {
    BlockSearch* s = search();
    if (!s) {
        if (onComplete) onComplete();
        return;
    }
    s->pos = centre;
    s->startRadius = 0.f;
    s->radius = radius;
    s->duration = duration;
    s->onSearch = [onCell = std::move(onCell)](eng::GameObject* object, float progress) {
        if (auto* cell = object ? object->GetComponent<BoardCell>() : nullptr) onCell(cell, progress);
    };
    s->onComplete = std::move(onComplete);
    // Comes last, because Search copies the callbacks as they stand. If a blast is still growing,
    // this call first finishes it: its remaining cells clear and its onComplete runs before the
    // new growth begins.
    s->Search();
}

void BlockSpecialFeature::AnimationEffectToNearbyBlocks(eng::Vec2 coord, float radius) {
    BoardCell* carrier = GetBoardCellAtCoord(coord);
    if (!carrier) return;
    StartSearch(carrier->gameObject()->position(), radius, SHAKE_DURATION,
                [](BoardCell* cell, float) { ShakeBlock(cell); }, nullptr);
}

void BlockSpecialFeature::Blast(const Bitboard& cells, std::function<void()> onComplete) {
    BoardCell* middle = GetBoardCellAt(4, 4);
    if (!middle) {
        if (onComplete) onComplete();
        return;
    }
    // Each cell's clear shows the colour of the block it had when the blast began.
    struct Pending {
        // The cells whose clear has not been played yet. The state is shared because both search
        // callbacks use it after Blast has returned.
        Bitboard left;
        std::array<int, Bitboard::CELLS> groups{};
    };
    auto pending = std::make_shared<Pending>();
    pending->left = cells;
    // The colours are noted now, since the search reaches most cells later, when they may already
    // have been emptied. PopFirst consumes the copy and leaves pending->left whole.
    for (Bitboard each = cells; each.Any();) {
        const int index = each.PopFirst();
        if (const BoardCell* cell = GetBoardCellAt(index % BOARD_SIZE, index / BOARD_SIZE)) {
            pending->groups[static_cast<size_t>(index)] = cell->group;
        }
    }
    // Plays a cell's clear at most once: a cell outside the blast or already done has no bit in
    // left. If the circle reaches cell (4, 4), its bit is reset and the final sweep passes it
    // over.
    const auto clear = [pending](BoardCell* cell) {
        const int index = Bitboard::Index(cell->x, cell->y);
        if (!pending->left.Test(index)) return;
        pending->left.Reset(index);
        cell->Clear(pending->groups[static_cast<size_t>(index)]);
    };
    const eng::Vec3 centre = middle->gameObject()->position() + eng::Vec3{BLAST_OFFSET_X, 0.f, 0.f};
    StartSearch(
        centre, BLAST_RADIUS, BLAST_DURATION,
        [clear](BoardCell* cell, float) {
            // Every reached cell shakes, including those the blast does not clear.
            ShakeBlock(cell);
            clear(cell);
        },
        [this, pending, clear, onComplete = std::move(onComplete)] {
            // Walks a copy, because clear resets bits in pending->left. The leftovers clear before
            // onComplete, so the caller may empty the cells there.
            for (Bitboard left = pending->left; left.Any();) {
                const int index = left.PopFirst();
                if (BoardCell* cell = GetBoardCellAt(index % BOARD_SIZE, index / BOARD_SIZE)) clear(cell);
            }
            if (onComplete) onComplete();
        });
}

void BlockSpecialFeature::ShowBombBlast(int x, int y) {
    BoardCell* middle = GetBoardCellAt(x, y);
    if (!middle) return;
    CellList square;
    FeatureRules::Square3Cells(x, y, square);
    // The square clears all at once; only the shake below spreads with the growing circle.
    for (const uint8_t index : square) {
        if (BoardCell* cell = GetBoardCellAt(index % BOARD_SIZE, index / BOARD_SIZE)) cell->Clear();
    }
    StartSearch(middle->gameObject()->position(), BOMB_SHAKE_RADIUS, BOMB_SHAKE_DURATION,
                [](BoardCell* cell, float) { ShakeBlock(cell); }, nullptr);
}

}  // namespace tenfold
