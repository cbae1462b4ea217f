// The driver's touches on pieces: press, glide in frames, release, through the engine's
// input as a finger would.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "board/Block.h"
#include "board/Board.h"
#include "board/BoardCell.h"
#include "cli/DriveSession.h"
#include "engine/Camera.h"
#include "engine/Collider2D.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Physics2D.h"
#include "engine/UISystem.h"
#include "game/GameManager.h"
#include "pieces/BlockSet.h"
#include "pieces/BlockSetSpareController.h"
#include "pieces/GameInput.h"
#include "ui/UIGameKeyPlay.h"

namespace tenfold::cli {

using nlohmann::json;

namespace {

// Whether putting `piece` where it is previewed completes a row or a column.
bool PutCompletesLines(const Board& board, const BlockSet& piece) {
    const auto filled = [&](const BoardCell* cell) {
        if (!cell) return false;
        if (cell->isPut) return true;
        return std::find(piece.matchingCells.begin(), piece.matchingCells.end(), cell) != piece.matchingCells.end();
    };
    for (int i = 0; i < BOARD_SIZE; ++i) {
        const auto row = board.GetRowBoardCells(i);
        const auto col = board.GetColBoardCells(i);
        if (std::all_of(row.begin(), row.end(), filled) || std::all_of(col.begin(), col.end(), filled)) return true;
    }
    return false;
}

// While the finger is held before a press has picked the piece up (a piece in rotate mode
// waits for the tap limit first).
constexpr double PICK_UP_LIMIT = 1.0;

std::string CoveredError(int slot) {
    return "the piece in slot " + std::to_string(slot) + " is covered (by the screen's UI or another piece)";
}

}  // namespace

eng::Vec2 DriveSession::ToScreen(eng::Vec2 world) const {
    return engine_.camera().WorldToScreenPoint(eng::Vec3(world, 0.f));
}

BlockSet* DriveSession::TouchablePiece(int slot, std::string* error) {
    GameManager* game = Game(error);
    if (!game) return nullptr;
    BlockSet* piece = game->generateBlocks[static_cast<size_t>(slot)];
    if (!piece || !piece->gameObject()->activeInHierarchy()) {
        *error = "slot " + std::to_string(slot) + " holds no piece";
        return nullptr;
    }
    if (!game->gameInput()) {
        *error = "the session has no touch input";
        return nullptr;
    }
    if (game->gameInput()->isInputLock()) {
        *error = "the game's input is locked (a line clear, an effect or an open view)";
        return nullptr;
    }
    return piece;
}

std::optional<eng::Vec2> DriveSession::PressPoint(GameManager& game, BlockSet& piece) {
    // A finger goes where the piece can be seen: the centre of its touch area, else the
    // free point of it nearest the centre. Part of a piece may lie under the screen's
    // UI (the ad banner along the bottom edge can reach over the lowest pieces, such as the
    // parked one), and a press there belongs to the UI, not to the game.
    const eng::Rect area = piece.col ? piece.col->bounds()
                                     : eng::Rect{piece.gameObject()->position().xy(), {0.f, 0.f}};
    std::vector<eng::Vec2> candidates;
    constexpr int kSteps = PRESS_GRID;
    for (int iy = 0; iy <= kSteps; ++iy) {
        for (int ix = 0; ix <= kSteps; ++ix) {
            // The inner 90 % of the area, so that a point never sits on its very edge.
            const float fx = (static_cast<float>(ix) / kSteps - 0.5f) * 0.9f;
            const float fy = (static_cast<float>(iy) / kSteps - 0.5f) * 0.9f;
            candidates.push_back({area.center.x + fx * area.size.x, area.center.y + fy * area.size.y});
        }
    }
    const auto fromCentre = [&](eng::Vec2 p) { return std::hypot(p.x - area.center.x, p.y - area.center.y); };
    std::stable_sort(candidates.begin(), candidates.end(),
                     [&](eng::Vec2 a, eng::Vec2 b) { return fromCentre(a) < fromCentre(b); });
    GameInput* input = game.gameInput();
    for (const eng::Vec2& world : candidates) {
        if (input && input->FindBlockSetAt(world) != &piece) continue;
        if (engine_.ui().Raycast(ToScreen(world))) continue;
        return world;
    }
    return std::nullopt;
}

bool DriveSession::LetGoOfKeys(GameManager& game, BlockSet& piece) {
    std::vector<UIGameKeyPlay*> found;
    game.gameObject()->GetComponentsInChildren(found, false);
    UIGameKeyPlay* keys = found.empty() ? nullptr : found.front();
    if (!keys || keys->heldSlot() < 0 || game.generateBlocks[static_cast<size_t>(keys->heldSlot())] != &piece) return true;
    keys->LetGo();
    eng::Ref<BlockSet> held(&piece);
    const double until = engine_.time().time + KEY_RETURN_LIMIT;
    while (held && !PressPoint(game, *held) && engine_.time().time < until) backend_.Step();
    return static_cast<bool>(held);
}

eng::Vec2 DriveSession::Press(eng::Vec2 world) {
    const eng::Vec2 finger = ToScreen(world);
    backend_.PointerDown(finger);
    backend_.Step();
    return finger;
}

template <typename Tracked>
eng::Vec2 DriveSession::Glide(eng::Vec2 finger, eng::Vec2 target, Tracked tracked) {
    // The piece follows the finger with an offset (and grows while picked up), so each
    // frame aims the finger anew from where the tracked point is now.
    for (int frame = 0; frame < DRAG_FRAMES; ++frame) {
        const eng::Vec2 aim = finger + (ToScreen(target) - ToScreen(tracked()));
        const float share = 1.f / static_cast<float>(DRAG_FRAMES - frame);
        finger = finger + (aim - finger) * share;
        backend_.PointerMove(finger);
        backend_.Step();
    }
    for (int frame = 0; frame < SETTLE_FRAMES; ++frame) {
        const eng::Vec2 miss = target - tracked();
        if (std::hypot(miss.x, miss.y) <= TARGET_TOLERANCE) break;
        finger = finger + (ToScreen(target) - ToScreen(tracked()));
        backend_.PointerMove(finger);
        backend_.Step();
    }
    // One still frame so that the sensor's contact with the cell below is reported.
    backend_.Step();
    return finger;
}

std::string DriveSession::Release(GameManager& game, BlockSet& piece, eng::Vec2 finger) {
    const bool put = piece.isMatched();
    const bool lines = put && (piece.bombBlock() || PutCompletesLines(*game.board, piece));
    BlockSetSpareController* spare = game.blockSetSpare;
    const bool wasParked = spare && spare->IsAdded(&piece);
    const int streak = game.allCombo;
    const int rotateIdx = piece.rotateIdx;

    backend_.PointerUp(finger);
    backend_.Step();
    if (put) {
        // The streak moves when the put is scored, which is when its clear has completed.
        const double until = engine_.time().time + CLEAR_WAIT_LIMIT;
        eng::Ref<GameManager> session(&game);
        while (lines && session && session->allCombo == streak && engine_.time().time < until) backend_.Step();
        return "put";
    }
    if (piece.rotateIdx != rotateIdx) return "rotated";
    if (spare && spare->IsAdded(&piece) && !wasParked) return "spare";
    return "canceled";
}

std::optional<eng::Vec2> DriveSession::OffBoardPoint(GameManager& game, BlockSet& piece) {
    const eng::Camera& camera = engine_.camera();
    const eng::Rect view = camera.worldRect();
    const eng::Vec2 half = view.size * 0.5f;
    const eng::Vec2 pivotOffset =
        piece.pivotBlock ? piece.pivotBlock->gameObject()->position().xy() - piece.gameObject()->position().xy()
                         : eng::Vec2{};
    const eng::LayerMask cells = eng::LayerMask::Of({BoardCell::LAYER});
    // Near the corners of the view, inside it.
    const eng::Vec2 candidates[] = {{-0.8f, 0.9f}, {0.8f, 0.9f}, {-0.8f, -0.9f}, {0.8f, -0.9f}, {0.f, 0.95f}};
    for (const eng::Vec2& c : candidates) {
        const eng::Vec2 at{view.center.x + c.x * half.x, view.center.y + c.y * half.y};
        if (engine_.physics().OverlapPoint(at + pivotOffset, cells)) continue;
        if (game.blockSetSpare) {
            const eng::Vec2 d = at - game.blockSetSpare->gameObject()->position().xy();
            if (std::hypot(d.x, d.y) <= BlockSet::SPARE_RADIUS * 2.f) continue;
        }
        return at;
    }
    return std::nullopt;
}

json DriveSession::Drag(const DriveCommand& c) {
    std::string error;
    BlockSet* piece = TouchablePiece(c.slot, &error);
    if (!piece) return Error("drag: " + error);
    GameManager& game = *GameManager::instance();

    eng::Vec2 target;
    bool trackPivot = true;
    switch (c.target) {
        case DragTarget::Cell: {
            BoardCell* cell = game.board->FindCell(c.row, c.col);
            if (!cell) return Error("drag: no board cell at " + std::to_string(c.col) + "," + std::to_string(c.row));
            target = cell->gameObject()->position().xy();
            break;
        }
        case DragTarget::Spare:
            if (!game.blockSetSpare) return Error("drag: the session has no spare slot");
            target = game.blockSetSpare->gameObject()->position().xy();
            trackPivot = false;
            break;
        case DragTarget::Off: {
            const auto off = OffBoardPoint(game, *piece);
            if (!off) return Error("drag: found no empty space outside the board on this screen");
            target = *off;
            trackPivot = false;
            break;
        }
    }

    if (!LetGoOfKeys(game, *piece)) return Error("drag: the piece went away as the keys let it go");
    const auto pressAt = PressPoint(game, *piece);
    if (!pressAt) return Error("drag: " + CoveredError(c.slot));
    eng::Ref<BlockSet> held(piece);
    eng::Vec2 finger = Press(*pressAt);
    const double until = engine_.time().time + PICK_UP_LIMIT;
    while (held && !held->isSelected() && engine_.time().time < until) backend_.Step();
    if (!held || !held->isSelected()) {
        backend_.PointerUp(finger);
        backend_.Step();
        return Error("drag: the piece in slot " + std::to_string(c.slot) + " was not picked up");
    }
    const auto tracked = [&]() -> eng::Vec2 {
        if (!held) return target;
        if (trackPivot && held->pivotBlock) return held->pivotBlock->gameObject()->position().xy();
        return held->gameObject()->position().xy();
    };
    finger = Glide(finger, target, tracked);
    if (!held) return Error("drag: the piece went away during the drag");
    return json{{"ok", true}, {"result", Release(game, *held, finger)}};
}

json DriveSession::TapPiece(const DriveCommand& c) {
    std::string error;
    BlockSet* piece = TouchablePiece(c.slot, &error);
    if (!piece) return Error("tap-piece: " + error);
    GameManager& game = *GameManager::instance();
    if (!LetGoOfKeys(game, *piece)) return Error("tap-piece: the piece went away as the keys let it go");
    const auto pressAt = PressPoint(game, *piece);
    if (!pressAt) return Error("tap-piece: " + CoveredError(c.slot));
    eng::Ref<BlockSet> held(piece);
    const eng::Vec2 finger = Press(*pressAt);
    backend_.Advance(std::max(0.0, c.seconds - eng::HeadlessBackend::kFrameSeconds));
    if (!held) return Error("tap-piece: the piece went away while pressed");
    const std::string result = Release(game, *held, finger);
    json answer{{"ok", true}, {"result", result}};
    answer["rotateIdx"] = held ? json(held->rotateIdx) : json(nullptr);
    return answer;
}

}  // namespace tenfold::cli
