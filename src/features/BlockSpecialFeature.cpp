#include "features/BlockSpecialFeature.h"

#include <array>
#include <cstdio>
#include <string>

#include "board/BlockAni.h"
#include "board/BoardAPI.h"
#include "board/BoardCell.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "features/BlockSearch.h"

namespace tenfold {

namespace {

void ShakeBlock(BoardCell* cell) {
    if (cell && cell->blockAni()) cell->blockAni()->Shake();
}

std::string CoordText(eng::Vec2 coord) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.1f, %.1f)", static_cast<double>(coord.x), static_cast<double>(coord.y));
    return text;
}

}  // namespace

bool BlockSpecialFeature::IsImmediatelyFeature(CollectFeatureType type) { return IsInstantFeature(type); }

int BlockSpecialFeature::CarrierMin(CollectFeatureType type) {
    switch (type) {
        case CollectFeatureType::Feature8:
        case CollectFeatureType::Feature10: return 1;
        case CollectFeatureType::Feature9:
        case CollectFeatureType::Feature12: return 2;
        default: return 0;
    }
}

int BlockSpecialFeature::CarrierMax(CollectFeatureType type) { return BOARD_SIZE - 1 - CarrierMin(type); }

BoardCell* BlockSpecialFeature::SelectBlockFeature(CollectFeatureType type, bool alwaysRandom) {
    const int lo = alwaysRandom ? 0 : CarrierMin(type);
    const int hi = alwaysRandom ? BOARD_SIZE - 1 : CarrierMax(type);
    const std::vector<BoardCell*> cells = boardAPI->GetPuttedBoardCells(true);
    if (cells.empty()) {
        eng::log::Info("not find a putted block (1)");
        return nullptr;
    }
    for (BoardCell* cell : cells) {
        if (cell->isFeatured()) continue;
        if (cell->x < lo || cell->x > hi || cell->y < lo || cell->y > hi) continue;
        eng::log::Info("attach to feature " + std::to_string(cell->x) + "," + std::to_string(cell->y));
        return cell;
    }
    if (!alwaysRandom) {
        eng::log::Info("not find a suitable block (2)");
        return SelectBlockFeature(type, true);
    }
    eng::log::Info("not find a suitable block (3)");
    return nullptr;
}

void BlockSpecialFeature::Execute(CollectFeatureType type, eng::Vec2 coord) {
    eng::log::Info("Feature Execute " + std::string(ToString(type)) + " / " + CoordText(coord));
    switch (type) {
        case CollectFeatureType::Feature1:
            DestroyCrossShape(1, coord);
            AnimationEffectToNearbyBlocks(coord, SHAKE_RADIUS_CROSS_1);
            break;
        case CollectFeatureType::Feature2:
            DestroyCrossShape(2, coord);
            AnimationEffectToNearbyBlocks(coord, SHAKE_RADIUS_CROSS_2);
            break;
        case CollectFeatureType::Feature3:
            DestroyCrossShape(3, coord);
            AnimationEffectToNearbyBlocks(coord, SHAKE_RADIUS_CROSS_3);
            break;
        case CollectFeatureType::Feature4: DestroyLineShape(true, 2, coord); break;
        case CollectFeatureType::Feature5: DestroyLineShape(false, 2, coord); break;
        case CollectFeatureType::Feature6: DestroyLineShape(true, 3, coord); break;
        case CollectFeatureType::Feature7:
        case CollectFeatureType::Feature11: DestroyLineShape(false, 3, coord); break;
        case CollectFeatureType::Feature8:
            DestroySquareShape3(coord);
            AnimationEffectToNearbyBlocks(coord, SHAKE_RADIUS_SQUARE_3);
            break;
        case CollectFeatureType::Feature10:
            DestroySquareShape3(coord);
            AnimationEffectToNearbyBlocks(coord, SHAKE_RADIUS_LARGE);
            break;
        case CollectFeatureType::Feature9:
        case CollectFeatureType::Feature12:
            DestroySquareShape5(coord);
            AnimationEffectToNearbyBlocks(coord, SHAKE_RADIUS_LARGE);
            break;
        default: break;  // None or out of range: nothing goes off
    }
}

BoardCell* BlockSpecialFeature::GetBoardCellAt(int x, int y) const {
    if (!boardAPI || x < 0 || y < 0 || x >= BOARD_SIZE || y >= BOARD_SIZE) return nullptr;
    return boardAPI->GetBoardCells()[y][x];
}

BoardCell* BlockSpecialFeature::GetBoardCellAtCoord(eng::Vec2 coord) const {
    // Truncation toward zero; anything below 0 is off the board.
    if (coord.x < 0.f || coord.y < 0.f) return nullptr;
    return GetBoardCellAt(static_cast<int>(coord.x), static_cast<int>(coord.y));
}

void BlockSpecialFeature::ClearCell(BoardCell* cell) {
    if (!cell) return;
    cell->Clear();
    cell->Reset();
    cell->RemoveSpecialFeature();
}

BoardCell* BlockSpecialFeature::ClearBlockAndFindLink(BoardCell* cell, int dir) {
    if (!cell) return nullptr;
    ClearCell(cell);
    return cell->GetLink(dir);
}

BoardCell* BlockSpecialFeature::FindLinkAndClear(BoardCell* cell, int dir) {
    if (!cell) return nullptr;
    BoardCell* next = cell->GetLink(dir);
    if (!next) return nullptr;
    ClearCell(next);
    return next;
}

void BlockSpecialFeature::DestroyCrossShape(int count, eng::Vec2 coord) {
    BoardCell* carrier = GetBoardCellAtCoord(coord);
    if (!carrier) return;
    constexpr std::array<int, 4> dirs{BoardCell::NAVI_RIGHT, BoardCell::NAVI_DOWN, BoardCell::NAVI_LEFT,
                                      BoardCell::NAVI_UP};
    std::array<BoardCell*, 4> walkers{};
    for (size_t i = 0; i < dirs.size(); ++i) walkers[i] = carrier->GetLink(dirs[i]);
    for (int step = 0; step < count; ++step) {
        for (size_t i = 0; i < dirs.size(); ++i) walkers[i] = ClearBlockAndFindLink(walkers[i], dirs[i]);
    }
}

void BlockSpecialFeature::DestroyLineShape(bool row, int count, eng::Vec2 coord) {
    BoardCell* carrier = GetBoardCellAtCoord(coord);
    if (!carrier) return;
    const int first = row ? carrier->y : carrier->x;
    const eng::Vec2 origin{static_cast<float>(carrier->x), static_cast<float>(carrier->y)};
    // Lines toward index 9 first, then below the first line toward index 0.
    std::vector<int> lines;
    for (int i = first; i < BOARD_SIZE && static_cast<int>(lines.size()) < count; ++i) lines.push_back(i);
    for (int i = first - 1; i >= 0 && static_cast<int>(lines.size()) < count; --i) lines.push_back(i);

    // The two cells beside a cleared one, across its line: below then above for a row,
    // right then left for a column.
    const int besideA = row ? BoardCell::NAVI_DOWN : BoardCell::NAVI_RIGHT;
    const int besideB = row ? BoardCell::NAVI_UP : BoardCell::NAVI_LEFT;
    for (int idx : lines) {
        const auto line = row ? boardAPI->GetRowBoardCells(idx) : boardAPI->GetColBoardCells(idx);
        for (BoardCell* cell : line) {
            if (!cell) continue;
            cell->Clear(origin, row, [cell, besideA, besideB] {
                ShakeBlock(cell->GetLink(besideA));
                ShakeBlock(cell->GetLink(besideB));
            });
            cell->Reset();
            cell->RemoveSpecialFeature();
        }
    }
}

void BlockSpecialFeature::DestroySquareShape3(eng::Vec2 coord) {
    BoardCell* carrier = GetBoardCellAtCoord(coord);
    if (!carrier) return;
    const int x = carrier->x;
    const int y = carrier->y;
    // The carrier and its column, then the column to the right and the one to the left.
    constexpr std::array<std::array<int, 2>, 9> order{{
        {0, 0}, {0, -1}, {0, 1}, {1, 0}, {-1, 0}, {1, -1}, {1, 1}, {-1, -1}, {-1, 1}}};
    for (const auto& d : order) ClearCell(GetBoardCellAt(x + d[0], y + d[1]));
}

void BlockSpecialFeature::DestroySquareShape5(eng::Vec2 coord) {
    BoardCell* carrier = GetBoardCellAtCoord(coord);
    if (!carrier) return;
    const int x = carrier->x;
    const int y = carrier->y;
    // Columns: the carrier's, one and two to the right, one and two to the left; in each,
    // the cell in the carrier's row, then two up, then two down.
    constexpr std::array<int, 5> columns{0, 1, 2, -1, -2};
    constexpr std::array<int, 5> rows{0, -1, -2, 1, 2};
    for (int dx : columns) {
        for (int dy : rows) ClearCell(GetBoardCellAt(x + dx, y + dy));
    }
}

BlockSearch* BlockSpecialFeature::search() {
    if (search_) return search_.get();
    BoardCell* anyCell = GetBoardCellAt(0, 0);
    if (!anyCell || !anyCell->gameObject()) return nullptr;
    eng::GameObject* boardObject = anyCell->gameObject()->parent();
    if (auto* component = dynamic_cast<eng::Component*>(boardAPI); component && component->gameObject()) {
        boardObject = component->gameObject();
    }
    eng::GameObject* object = anyCell->gameObject()->scene().CreateObject("BlockSearch", boardObject);
    search_ = object->AddComponent<BlockSearch>();
    return search_.get();
}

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
    s->Search();
}

void BlockSpecialFeature::AnimationEffectToNearbyBlocks(eng::Vec2 coord, float radius) {
    BoardCell* carrier = GetBoardCellAtCoord(coord);
    if (!carrier) return;
    StartSearch(carrier->gameObject()->position(), radius, SHAKE_DURATION,
                [](BoardCell* cell, float) { ShakeBlock(cell); }, nullptr);
}

void BlockSpecialFeature::Blast(std::function<void()> onComplete) {
    BoardCell* middle = GetBoardCellAt(4, 4);
    if (!middle) {
        if (onComplete) onComplete();
        return;
    }
    const eng::Vec3 centre = middle->gameObject()->position() + eng::Vec3{BLAST_OFFSET_X, 0.f, 0.f};
    constexpr float clearProgress = BLAST_CLEAR_RADIUS / BLAST_RADIUS;
    StartSearch(
        centre, BLAST_RADIUS, BLAST_DURATION,
        [](BoardCell* cell, float progress) {
            ShakeBlock(cell);
            if (progress < clearProgress) ClearCell(cell);
        },
        std::move(onComplete));
}

}  // namespace tenfold
