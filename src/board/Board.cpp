/*
 * Builds a ten by ten grid of cells and answers which are free, where a walk fits and which lines
 * a preview would fill. Fit tests read occupancy bits that the cells themselves update; only the
 * first fitting origin is then walked cell by cell. The clear methods leave the occupancy alone,
 * and EmptyCells is what frees cells. Awake must have supplied the background and panel before
 * Init sizes them, and Init must run before previews or line clears, which use the cells without a
 * null check.
 */
#include "board/Board.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "board/BoardCell.h"
#include "board/LineRules.h"
#include "content/GameResLoader.h"
#include "engine/Collider2D.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Particles.h"
#include "engine/Render.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "core/ScreenUtil.h"
#include "core/ShuffleArray.h"

namespace tenfold {

Board::Board() = default;
Board::~Board() = default;

// A panel or background assigned beforehand is kept; otherwise a child of the expected name is
// used, and failing that one is created. The sorting orders put the background (-20) behind the
// panel (-10).
void Board::Awake() {
    eng::GameObject* go = gameObject();
    col = go->GetComponent<eng::BoxCollider2D>();
    const auto sprite = [go](const char* name) {
        eng::GameObject* o = go->Find(name);
        return o ? o->GetComponent<eng::SpriteRenderer>() : nullptr;
    };
    if (!boardBG) boardBG = sprite("BoardBG");
    if (!boardBG) boardBG = go->scene().CreateObject("BoardBG", go)->AddComponent<eng::SpriteRenderer>("Img/UI/Background");
    boardBG->sortingOrder = -20;
    if (!boardPanel) boardPanel = sprite("BoardPanel");
    if (!boardPanel) boardPanel = go->scene().CreateObject("BoardPanel", go)->AddComponent<eng::SpriteRenderer>("Img/UI/Board_Panel");
    boardPanel->sortingOrder = -10;
    RegisterEffectTemplate(engine());
}

void Board::RegisterEffectTemplate(eng::Engine& engine) {
    eng::Resources& res = engine.resources();
    const std::string path = GameResLoader::BombFeatureBlockEffectPath();
    // A second board finds the template registered and leaves it alone. The builder captures
    // nothing, so it does not depend on the board that registered it.
    if (res.HasTemplate(path)) return;
    res.RegisterTemplate(path, [](eng::Scene& scene, eng::GameObject* parent) {
        eng::GameObject* go = scene.CreateObject("BombFeatureBlockEffect", parent);
        auto* burst = go->AddComponent<eng::ParticleBurst>();
        burst->count = 16;
        burst->speedMin = 1.5f;
        burst->speedMax = 4.f;
        burst->startSizeMin = 0.15f;
        burst->startSizeMax = 0.3f;
        burst->startColor = {1.f, 0.9f, 0.4f, 1.f};
        burst->sprite = "Img/Effect/Particle_Star";
        return go;
    });
}

void Board::Init() {
    const float w = ScreenUtil::SAFE_X();
    cellScale_ = w / BOARD_SIZE - 0.05f;
    cellPitch_ = cellScale_ + CELL_GAP;
    const float s = cellScale_;
    const float p = cellPitch_;

    for (int y = 0; y < BOARD_SIZE; ++y) {
        for (int x = 0; x < BOARD_SIZE; ++x) {
            eng::GameObject* go = BoardCell::CreateCellObject(gameObject(), std::to_string(x) + "/" + std::to_string(y));
            go->SetLocalScale(eng::Vec3{s, s, s});
            go->SetLocalPosition({(static_cast<float>(x) - 4.5f) * p, 0.1f * w + (5.f - static_cast<float>(y)) * p, -1.f});
            auto* cell = go->AddComponent<BoardCell>();
            // The coordinates must be set before BindOccupancy, which uses them to find the cell's
            // bit. Binding also clears that bit, as the occupancy starts out full.
            cell->x = x;
            cell->y = y;
            cells_[y][x] = cell;
            cell->BindOccupancy(&occupancy_);
        }
    }
    // Links need a second pass because right and lower neighbours do not exist yet during the
    // first. At the edge FindCell gives null, which ends a walk there.
    for (int y = 0; y < BOARD_SIZE; ++y) {
        for (int x = 0; x < BOARD_SIZE; ++x) {
            BoardCell* cell = cells_[y][x];
            cell->AddLink(BoardCell::NAVI_RIGHT, FindCell(y, x + 1));
            cell->AddLink(BoardCell::NAVI_DOWN, FindCell(y + 1, x));
            cell->AddLink(BoardCell::NAVI_LEFT, FindCell(y, x - 1));
            cell->AddLink(BoardCell::NAVI_UP, FindCell(y - 1, x));
        }
    }
    // Ten pitches plus 0.06, or 9.66 for a width of 10. The rows span 5 to -4 pitches, so their
    // middle lies half a pitch up.
    const float panel = 10.f * s + 10.f * CELL_GAP + 0.06f;
    boardPanel->size = {panel, panel};
    boardPanel->gameObject()->SetLocalPosition({0.f, 0.1f * w + 0.5f * p, 0.f});
    boardBG->gameObject()->SetLocalScale(eng::Vec3{w, w, 0.f});
}

BoardCell* Board::FindCell(int y, int x) const {
    if (y < 0 || x < 0 || y >= BOARD_SIZE || x >= BOARD_SIZE) return nullptr;
    return cells_[y][x];
}

std::vector<BoardCell*> Board::CollectCells(bool put, bool shuffle) const {
    std::vector<BoardCell*> list;
    for (const auto& row : cells_) {
        for (BoardCell* cell : row) {
            if (cell && cell->isPut == put) list.push_back(cell);
        }
    }
    if (shuffle) ShuffleArray::Shuffle(list);
    return list;
}

std::vector<BoardCell*> Board::GetEmptyBoardCells(bool shuffle) const { return CollectCells(false, shuffle); }
std::vector<BoardCell*> Board::GetPuttedBoardCells(bool shuffle) const { return CollectCells(true, shuffle); }

std::array<BoardCell*, BOARD_SIZE> Board::GetRowBoardCells(int idx) const {
    std::array<BoardCell*, BOARD_SIZE> out{};
    for (int x = 0; x < BOARD_SIZE; ++x) out[x] = FindCell(idx, x);
    return out;
}

std::array<BoardCell*, BOARD_SIZE> Board::GetColBoardCells(int idx) const {
    std::array<BoardCell*, BOARD_SIZE> out{};
    for (int y = 0; y < BOARD_SIZE; ++y) out[y] = FindCell(y, idx);
    return out;
}

bool Board::IsPutEnable(std::span<const int> navi) const { return IsPutEnable(WalkMask::FromWalk(navi)); }

// Caps the number of fitting origins: 7 fits with a limit of 3 give 3, and a limit of zero or less
// gives 0.
int Board::CountFits(const Bitboard& fits, int searchCount) { return searchCount <= 0 ? 0 : std::min(fits.Count(), searchCount); }

int Board::IsPutEnableCount(std::span<const int> navi, int searchCount) const {
    return CountFits(WalkMask::FromWalk(navi).FitOrigins(occupancy_), searchCount);
}

std::vector<BoardCell*> Board::GetPutEnableBoardCells(const WalkMask& mask, std::span<const int> walk) {
    // First is negative when nothing fits. Otherwise the index splits into row and column, so 37
    // is row 3, column 7. The list is copied out because the cell reuses it on its next walk.
    const int origin = mask.FitOrigins(occupancy_).First();
    if (origin < 0) return {};
    BoardCell* cell = cells_[origin / BOARD_SIZE][origin % BOARD_SIZE];
    // The walk itself gives the cells in walk order (a step back lists its cell again).
    if (const auto* cells = cell->ValidatingPattern(walk, false)) return *cells;
    return {};
}

// Marking a full line cannot complete another, since all its cells already counted as filled, so
// one sweep over rows and one over columns is enough. Previewed cells count through the
// placeholder flag that PreviewPut sets.
void Board::SimulateLinesMatch(int group) {
    for (int pass = 0; pass < 2; ++pass) {
        const bool row = pass == 0;
        for (int idx = 0; idx < BOARD_SIZE; ++idx) {
            bool filled = true;
            for (int i = 0; i < BOARD_SIZE && filled; ++i) {
                const BoardCell* c = row ? cells_[idx][i] : cells_[i][idx];
                filled = c->isPut || c->placeholder;
            }
            if (!filled) continue;
            for (int i = 0; i < BOARD_SIZE; ++i) (row ? cells_[idx][i] : cells_[i][idx])->placeholder = true;
        }
    }
    for (const auto& r : cells_) {
        for (BoardCell* c : r) c->Indicator(c->placeholder, c->placeholder ? group : 0);
    }
}

// Drops every placeholder, including those PreviewPut set, so a preview has to be placed again
// before the next simulation counts it.
void Board::StopSimulateLinesMatch() {
    for (const auto& r : cells_) {
        for (BoardCell* c : r) {
            c->placeholder = false;
            c->Indicator(false, 0);
        }
    }
}

// The origin becomes (x, y): row 3 with origin 4 gives (4, 3), column 3 gives (3, 4). Run this
// before EmptyCells, because Reset lowers the isFeatured flag that decides between rising and
// clearing.
void Board::ShowLineClear(const LineClearPlan& plan, int group) {
    for (int i = 0; i < plan.count; ++i) {
        const LineClearPlan::Line& line = plan.lines[static_cast<size_t>(i)];
        const float along = static_cast<float>(line.origin);
        const float across = static_cast<float>(line.index);
        const eng::Vec2 origin = line.row ? eng::Vec2{along, across} : eng::Vec2{across, along};
        for (int k = 0; k < BOARD_SIZE; ++k) {
            const int index = line.Cell(k);
            BoardCell* c = cells_[index / BOARD_SIZE][index % BOARD_SIZE];
            if (c->isFeatured()) {
                c->TriggingStart(line.Delay(k));
            } else {
                c->Clear(group, origin, line.row);
            }
        }
        if (onClearOneLine) onClearOneLine(BOARD_SIZE);
    }
}

void Board::ShowFeatureSettled(int cell) {
    // An index off the board finds no cell: 100 gives row 10, and -1 gives column -1.
    if (BoardCell* c = FindCell(cell / BOARD_SIZE, cell % BOARD_SIZE)) c->TriggingEnd(nullptr);
}

void Board::ShowFeatureFired(CollectFeatureType type, int cell) {
    BoardCell* c = FindCell(cell / BOARD_SIZE, cell % BOARD_SIZE);
    if (!c) return;
    if (const Prefab* prefab = GameResLoader::LoadBombFeatureBlockEffect()) {
        if (eng::GameObject* eff = prefab->Instantiate(c->gameObject())) {
            eff->SetLocalPosition({0.f, 0.f, 0.f});
            eff->SetLocalScale(1.f);
        }
    }
    // Raised even when the burst could not be built, so the feature's shape does not depend on its
    // picture.
    onFireSpecialFeature.Raise(type, {static_cast<float>(c->x), static_cast<float>(c->y)});
}

void Board::ShowCellCleared(int cell) {
    if (BoardCell* c = FindCell(cell / BOARD_SIZE, cell % BOARD_SIZE)) c->Clear();
}

void Board::EmptyCells(const Bitboard& cells) {
    for (Bitboard left = cells; left.Any();) {
        const int cell = left.PopFirst();
        cells_[cell / BOARD_SIZE][cell % BOARD_SIZE]->Reset();
    }
}

Bitboard Board::featured() const {
    Bitboard out;
    for (const auto& row : cells_) {
        for (const BoardCell* c : row) {
            if (c && c->isFeatured()) out.Set(Bitboard::Index(c->x, c->y));
        }
    }
    return out;
}

eng::GameObject* Board::GetBG() const { return boardBG ? boardBG->gameObject() : nullptr; }
eng::GameObject* Board::GetPanel() const { return boardPanel ? boardPanel->gameObject() : nullptr; }

eng::TimerHandle Board::ExecuteAfter(float wait, std::function<void()> callback) {
    return engine().scheduler().ExecuteAfter(this, wait, std::move(callback));
}

}  // namespace tenfold
