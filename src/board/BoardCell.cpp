/*
 * Keeps the state of one square, draws it through child sprites and follows walks to its
 * neighbours. Put and Reset change isPut together with the matching bit of the occupancy set
 * shared with the board. Previews and highlights lie over that state, and switching a highlight
 * off repaints from it. The Clear overloads all end in CoClear, a timed fade with bursts that
 * leaves isPut alone, so emptying the cell takes a separate Reset. Awake has to run first, because
 * the drawing methods use the block sprite unchecked.
 */
#include "board/BoardCell.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "board/BlockColor.h"
#include "content/GameResLoader.h"
#include "engine/Collider2D.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Particles.h"
#include "engine/Render.h"
#include "engine/RenderTweens.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/Tweens.h"

namespace tenfold {

namespace {
constexpr eng::Color kGrey{0.5f, 0.5f, 0.5f, 1.f};
constexpr eng::Color kRed{1.f, 0.f, 0.f, 1.f};
}  // namespace

BoardCell::BoardCell() { naviCells_.reserve(32); }

// The order of the children is fixed: Awake fetches them by index, Block 0, Indicator 1, Gray 2,
// Collect 3. The BoardCell component must be added after this call so that Awake finds them.
eng::GameObject* BoardCell::CreateCellObject(eng::GameObject* parent, const std::string& name) {
    eng::Scene& scene = parent->scene();
    eng::GameObject* cell = scene.CreateObject(name, parent);
    cell->AddComponent<eng::SortingGroup>();
    cell->AddComponent<eng::SpriteRenderer>("Img/Block/Blk_Empty")->sortingOrder = -1;
    auto* area = cell->AddComponent<eng::BoxCollider2D>();
    area->isTrigger = true;
    area->SetLayer(LAYER);
    scene.CreateObject("Block", cell)->AddComponent<eng::SpriteRenderer>();
    scene.CreateObject("Indicator", cell)->AddComponent<eng::SpriteRenderer>("Img/Block/Blk_Preview")->sortingOrder = 3;
    scene.CreateObject("Gray", cell)->AddComponent<eng::SpriteRenderer>("Img/Block/Blk_Preview")->color = {0.35f, 0.35f, 0.35f, 1.f};
    scene.CreateObject("Collect", cell)->AddComponent<eng::SpriteRenderer>()->SetAlpha(1.f);
    return cell;
}

namespace {
// A burst of particles that removes itself when done.
eng::GameObject* BuildBurst(eng::Scene& scene, eng::GameObject* parent, const std::string& name, int count, float speed,
                            float size, const char* sprite) {
    eng::GameObject* go = scene.CreateObject(name, parent);
    auto* burst = go->AddComponent<eng::ParticleBurst>();
    burst->count = count;
    // The arguments are upper limits: speed 2.5 and size 0.25 give speeds from 1.25 to 2.5 and
    // sizes from 0.15 to 0.25.
    burst->speedMin = speed * 0.5f;
    burst->speedMax = speed;
    burst->lifetimeMin = 0.3f;
    burst->lifetimeMax = 0.6f;
    burst->startSizeMin = size * 0.6f;
    burst->startSizeMax = size;
    burst->sprite = sprite;
    return go;
}
}  // namespace

void BoardCell::RegisterEffectTemplates(eng::Engine& engine) {
    eng::Resources& res = engine.resources();
    const auto effect = [](const char* name) { return GameResLoader::EffectPath(name); };
    if (!res.HasTemplate(effect(CLEAR_EFFECT))) {
        res.RegisterTemplate(effect(CLEAR_EFFECT), [](eng::Scene& scene, eng::GameObject* parent) {
            return BuildBurst(scene, parent, CLEAR_EFFECT, 14, 2.5f, 0.25f, "Img/Effect/Particle_Square");
        });
    }
    if (!res.HasTemplate(effect(CLEAR_EFFECT_1))) {
        res.RegisterTemplate(effect(CLEAR_EFFECT_1), [](eng::Scene& scene, eng::GameObject* parent) {
            eng::GameObject* go = BuildBurst(scene, parent, CLEAR_EFFECT_1, 8, 0.8f, 0.5f, "Img/Effect/Particle_Circle");
            go->GetComponent<eng::ParticleBurst>()->startColor = {1.f, 1.f, 1.f, 0.6f};
            return go;
        });
    }
    if (!res.HasTemplate(effect(CLEAR_EFFECT_2))) {
        res.RegisterTemplate(effect(CLEAR_EFFECT_2), [](eng::Scene& scene, eng::GameObject* parent) {
            eng::GameObject* go = BuildBurst(scene, parent, CLEAR_EFFECT_2, 6, 3.5f, 0.18f, "Img/Effect/Particle_Square");
            go->GetComponent<eng::ParticleBurst>()->gravity = {0.f, -9.f};
            return go;
        });
    }
}

void BoardCell::Awake() {
    eng::GameObject* go = gameObject();
    sorting = go->GetComponent<eng::SortingGroup>();
    spBoard = go->GetComponent<eng::SpriteRenderer>();
    col = go->GetComponent<eng::BoxCollider2D>();
    const auto childSprite = [go](size_t i) {
        return i < go->childCount() ? go->GetChild(i)->GetComponent<eng::SpriteRenderer>() : nullptr;
    };
    spCell = childSprite(0);
    if (go->childCount() > 1) indicator = go->GetChild(1);
    blockGray = childSprite(2);
    spCollect = childSprite(3);
    // A cell built without the usual children still has its block sprite.
    if (!spCell) spCell = go->scene().CreateObject("Block", go)->AddComponent<eng::SpriteRenderer>();
    RegisterEffectTemplates(engine());
    _blockAni = std::make_unique<BlockAni>(spCell->gameObject());
    if (blockGray) blockGray->visible = false;
    UnPut();
    VisibleIndicator(false);
    if (spCollect) spCollect->visible = false;
}

// The occupancy bit must fall together with isPut, or the fit tests would still see a block here.
// The isFeatured flag is lowered, while specialFeature keeps its value.
void BoardCell::Reset() {
    group = 0;
    isPut = false;
    if (occupancy_) occupancy_->Reset(Bitboard::Index(x, y));
    placeholder = false;
    isPreviewPut = false;
    isIndicator = false;
    _isFeatured = false;
}

// Group 0 only tints the current sprite red, and the bomb group shows its skin; neither is stored
// in group. The landing animation plays only on a cell that was empty, so a repaint from
// ReturnToPrevState does not replay it. The feature is dropped, hence AttachSpecialFeature has to
// come after Put.
void BoardCell::Put(int newGroup) {
    if (newGroup != 0) {
        ShowCell(GameResLoader::BlockSkinPath(newGroup), eng::Color::White());
        if (newGroup != BlockColor::BOMB_GROUP) group = newGroup;
    } else {
        spCell->color = kRed;
    }
    if (!isPut && _blockAni) _blockAni->PutOnBoard();
    isPreviewPut = false;
    isPut = true;
    if (occupancy_) occupancy_->Set(Bitboard::Index(x, y));
    specialFeature_ = CollectFeatureType::None;
    _isFeatured = false;
}

void BoardCell::UnPut() {
    if (isPut) return;
    ShowCell("", eng::Color::White());
}

// An occupied cell ignores previews unless forced. The placeholder flag makes the cell count as
// filled when the board simulates lines. A forced preview leaves isPreviewPut false, so Indicator
// may still repaint the cell.
void BoardCell::PreviewPut(bool enable, int previewGroup, bool forcePreview) {
    if (isPut && !forcePreview) return;
    if (enable) {
        ShowCell(GameResLoader::BlockSkinPath(previewGroup), kGrey);
    } else {
        ShowCell("", spCell->color);
    }
    placeholder = enable;
    isPreviewPut = forcePreview ? false : enable;
}

// Featured cells are left alone because switching off goes through Put, which would drop the
// feature. An unchanged state is ignored too, so repeated calls do not restart the scaling, and a
// new group shows only after the highlight was switched off.
void BoardCell::Indicator(bool enable, int previewGroup) {
    if (isPreviewPut || _isFeatured || enable == isIndicator) return;
    if (enable) {
        ShowCell(GameResLoader::BlockSkinPath(previewGroup), spCell->color);
        ScaleCell(1.07f, 0.1f);
    } else {
        ReturnToPrevState();
        ScaleCell(1.f, 0.1f);
    }
    isIndicator = enable;
}

void BoardCell::ReturnToPrevState() {
    if (isPut) {
        Put(group);
    } else {
        UnPut();
    }
}

void BoardCell::VisibleIndicator(bool visible) {
    indicatorVisible_ = visible;
    if (indicator) indicator->SetActive(visible);
}

BoardCell* BoardCell::Clear(int clearGroup, eng::Vec2 origin, bool row) {
    CoClear(clearGroup, GetClearDelayAtOrigin(origin, row));
    return this;
}

BoardCell* BoardCell::Clear(eng::Vec2 origin, bool row, std::function<void()> clearDone) {
    onClear = std::move(clearDone);
    CoClear(group, GetClearDelayAtOrigin(origin, row));
    return this;
}

BoardCell* BoardCell::Clear(int clearGroup) {
    CoClear(clearGroup, 0.f);
    return this;
}

BoardCell* BoardCell::Clear() {
    CoClear(group, 0.f);
    return this;
}

// Distance from the origin along the line: with origin x 4, the cell at x 7 of a row waits three
// cell delays. A column compares y instead.
float BoardCell::GetClearDelayAtOrigin(eng::Vec2 origin, bool row) const {
    const float d = row ? std::fabs(static_cast<float>(x) - origin.x) : std::fabs(static_cast<float>(y) - origin.y);
    return d * CLEAR_DELAY_PER_CELL;
}

// Group 0 takes the colour of group 1. The colour is copied into the steps, so a Reset that zeroes
// the group during the wait does not change it. The fade starts after the delay; the last burst,
// the hiding of the icon and the callback follow 0.15 later, halfway through the 0.3 fade.
void BoardCell::CoClear(int clearGroup, float delay) {
    const int g = std::max(1, clearGroup);
    const eng::Color c = BlockColor::GetColor(g);
    eng::Sequence seq(this);
    seq.Wait(delay).Then([this, c] {
        FadeCell(0.f, 0.3f);
        SpawnClearEffect(CLEAR_EFFECT, 0.8f, &c);
        SpawnClearEffect(CLEAR_EFFECT_1, 0.8f, nullptr);
    });
    seq.Wait(0.15f).Then([this, c] {
        SpawnClearEffect(CLEAR_EFFECT_2, 0.6f, &c);
        if (spCollect) spCollect->visible = false;
        if (onClear) {
            // Moved out and cleared before the call, so the callback can start another clear with
            // a new onClear without losing it.
            auto done = std::move(onClear);
            onClear = nullptr;
            done();
        }
    });
    seq.Start(engine());
}

// Call it on a block already put. Once isFeatured is set, Indicator skips the cell and a line
// clear makes it rise instead of fading.
void BoardCell::AttachSpecialFeature(CollectFeatureType type) {
    eng::log::Info("AttachSpecialFeature : " + std::string(ToString(type)));
    specialFeature_ = type;
    if (_blockAni) _blockAni->AttachFeature();
    if (spCollect) {
        spCollect->visible = true;
        spCollect->sprite = GameResLoader::CollectAnimalPath(true, static_cast<int>(type));
    }
    ShowCell(GameResLoader::CollectBlockSkinPath(), spCell->color);
    _isFeatured = true;
}

void BoardCell::RemoveSpecialFeature() {
    _isFeatured = false;
    specialFeature_ = CollectFeatureType::None;
}

// The icon stays one order above the block as both are raised. Setting the scale to 1 first undoes
// the 1.07 a highlight may have left.
void BoardCell::TriggingStart(float delay) {
    spCell->sortingOrder = 1;
    if (spCollect) spCollect->sortingOrder = 2;
    spCell->gameObject()->SetLocalScale(1.f);
    eng::tween::Scale(spCell->gameObject(), 1.8f, 0.25f)->SetDelay(delay);
}

// The sorting orders fall back only when the block has shrunk, and the callback follows them; a
// null callback is allowed.
void BoardCell::TriggingEnd(std::function<void()> onTrigging) {
    eng::tween::Scale(spCell->gameObject(), 1.f, 0.1f)->OnComplete([this, onTrigging = std::move(onTrigging)] {
        spCell->sortingOrder = 0;
        if (spCollect) spCollect->sortingOrder = 0;
        if (onTrigging) onTrigging();
    });
}

void BoardCell::GameOver() {
    if (!isPut || !blockGray) return;
    blockGray->visible = true;
    blockGray->SetAlpha(0.f);
    eng::tween::FadeSprite(blockGray, 1.f, 0.3f);
}

void BoardCell::AddLink(int naviIndex, BoardCell* cell) {
    if (naviIndex < 1 || naviIndex > 4) return;
    linkCells_[naviIndex - 1] = cell;
}

// x and y must be final here, as they pick the bit. The bit takes the present isPut, overwriting
// whatever the set held.
void BoardCell::BindOccupancy(Bitboard* occupancy) {
    occupancy_ = occupancy;
    if (occupancy_) occupancy_->Assign(Bitboard::Index(x, y), isPut);
}

BoardCell* BoardCell::GetLink(int naviIndex) const {
    if (naviIndex < 1 || naviIndex > 4) return nullptr;
    return linkCells_[naviIndex - 1];
}

// The last entry is never read as a step: {1, 1, 2, -1} goes right, right, down and lists four
// cells, while {1, 1} lists two. The starting cell is not tested for being occupied, so that is up
// to the caller. After a failure naviCells holds the cells reached so far.
const std::vector<BoardCell*>* BoardCell::ValidatingPattern(std::span<const int> patternNavi, bool forceValidating) {
    naviCells_.clear();
    BoardCell* current = this;
    naviCells_.push_back(current);
    const size_t steps = patternNavi.empty() ? 0 : patternNavi.size() - 1;
    for (size_t k = 0; k < steps; ++k) {
        const int d = patternNavi[k];
        // Tested before the range check, which would otherwise treat the end code as a failure.
        if (d == NAVI_END) break;
        if (d < 1 || d > 4) return nullptr;  // not a direction: the walk fails
        current = current->linkCells_[d - 1];
        if (!current) return nullptr;
        if (current->isPut && !forceValidating) return nullptr;
        naviCells_.push_back(current);
    }
    return &naviCells_;
}

void BoardCell::SetParticleEffectColor(eng::GameObject* eff, eng::Color color) {
    if (eff) eng::ParticleBurst::SetStartColorInChildren(*eff, color);
}

void BoardCell::ShowCell(const std::string& sprite, eng::Color color) {
    spCell->sprite = sprite;
    spCell->color = color;
}

void BoardCell::ScaleCell(float scale, float duration) { eng::tween::Scale(spCell->gameObject(), scale, duration); }

void BoardCell::FadeCell(float alpha, float duration) { eng::tween::FadeSprite(spCell, alpha, duration); }

// The effect hangs on the cell's own object, not on the block sprite, so the block's scaling does
// not affect it. A null colour keeps the one the template set.
void BoardCell::SpawnClearEffect(const char* path, float scale, const eng::Color* color) {
    const Prefab* prefab = GameResLoader::LoadEffect(path);
    if (!prefab) return;  // a template that did not load is skipped
    eng::GameObject* eff = prefab->Instantiate(gameObject());
    if (!eff) return;
    eff->SetLocalPosition({0.f, 0.f, 0.f});
    eff->SetLocalScale(scale);
    if (color) SetParticleEffectColor(eff, *color);
}

}  // namespace tenfold
