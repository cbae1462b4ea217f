/*
 * Drives one piece from the pool to the board and back. SetBlock makes the block objects once,
 * SetPattern lays them out for a shape, Rotate turns the look and the walk together, and PutBlocks
 * or Dispose ends the piece's use. Two states run side by side: the present walk and rotation, and
 * the confirmed ones (orgPatternNavi, orgRotate, orgPos_) that cancelling returns to. The walk
 * masks are derived from the present walk and must be rebuilt whenever it changes.
 */
#include "pieces/BlockSet.h"

#include <algorithm>

#include "board/Block.h"
#include "board/BoardCell.h"
#include "core/GameTypes.h"
#include "content/GameResLoader.h"
#include "content/SoundManager.h"
#include "engine/Collider2D.h"
#include "engine/GameObject.h"
#include "engine/Render.h"
#include "engine/RenderTweens.h"
#include "engine/Tweens.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "pieces/BlockPattern.h"
#include "core/ScreenUtil.h"

namespace tenfold {

// Shared by all pieces; 0 means not yet worked out, and the first Start fills it in.
float BlockSet::scaleUpSize = 0.f;

namespace {
// patternId returns a reference, so a piece without a pattern needs a string that outlives the
// call.
const std::string kNoId;
constexpr eng::Color kRed{1.f, 0.f, 0.f, 1.f};
}  // namespace

const std::string& BlockSet::patternId() const { return pattern ? pattern->id : kNoId; }

void BlockSet::Awake() {
    eng::GameObject* go = gameObject();
    eng::Scene& scene = go->scene();
    // The container has to be the first child, so it is made before the icon and the bomb look; a
    // template piece must keep to the same order.
    if (go->childCount() == 0) scene.CreateObject("BlockContainer", go);
    blockContainer = go->GetChild(0);
    if (!rotateIcon) rotateIcon = go->Find("RotateIcon");
    if (!rotateIcon) {
        // The rotate mark: the Rotate item's icon over the middle of the piece.
        rotateIcon = scene.CreateObject("RotateIcon", go);
        auto* mark = rotateIcon->AddComponent<eng::SpriteRenderer>(GameResLoader::ItemIconPath(static_cast<int>(ItemType::Rotate)),
                                                                   eng::Vec2{1.6f, 1.6f});
        mark->sortingOrder = 5;
        rotateIcon->SetLocalPosition({0.f, 0.f, -1.5f});
    }
    if (!helpBomb) helpBomb = go->Find("HelpBomb");
    if (!helpBomb) {
        // The bomb look: one bomb sprite over the 3 x 3 area of the bomb piece.
        helpBomb = scene.CreateObject("HelpBomb", go);
        auto* look = helpBomb->AddComponent<eng::SpriteRenderer>(GameResLoader::BlockSkinPath(BOMB_GROUP), eng::Vec2{3.f, 3.f});
        look->sortingOrder = 4;
        helpBomb->SetLocalPosition({0.f, 0.f, -1.5f});
    }
    rotateIcon->SetActive(false);
    helpBomb->SetActive(false);
    col = go->GetComponent<eng::BoxCollider2D>();
    if (!col) {
        col = go->AddComponent<eng::BoxCollider2D>();
        // A collider that came with the template keeps its own trigger flag and layer.
        col->isTrigger = true;
        col->SetLayer(LAYER);
    }
}

void BlockSet::Start() {
    started_ = true;
    orgPos_ = gameObject()->position();
    orgRotate = gameObject()->localRotation();
    spareLayerMask = static_cast<int>(eng::LayerMask::Of({SPARE_LAYER}).value);
    // Eight tenths of a tenth of the safe width: a width of 10 gives 0.8.
    if (scaleUpSize <= 0.f) scaleUpSize = ScreenUtil::SAFE_X() / 10.f * 0.8f;
    // Has to follow the recording of orgPos_, since it moves the piece there.
    Cancel();
}

void BlockSet::Update() { UpdateSpareDetection(); }

float BlockSet::TrayScale() const {
    // With a safe width of 10 neighbouring blocks stand 0.5 apart in the tray, those of "i5" 0.38.
    return ScreenUtil::SAFE_X() * (patternId() == "i5" ? 0.038f : 0.05f);
}

float BlockSet::touchSize() const { return col ? col->size.x : TOUCH_SIZE; }

void BlockSet::SetBlock(const BlockTemplate& blockTemplate) {
    // The objects are made once and reused for later patterns, so a template given on a later call
    // has no effect.
    if (blocksCreated_) return;
    blocksCreated_ = true;
    for (int k = 0; k < BLOCK_OBJECT_COUNT; ++k) {
        eng::GameObject* go = blockTemplate ? blockTemplate(gameObject()) : Block::CreateBlockObject(gameObject());
        Block* block = go->GetComponent<Block>();
        if (!block) block = go->AddComponent<Block>();
        go->SetActive(false);
        blockObjects_[k] = block;
    }
}

// The object's rotation must be back at 0 before this call, because CreateBlocks records it as the
// resting one; Dispose and ChangeBombBlock see to that. A null pattern leaves the blocks and walks
// as they were.
void BlockSet::SetPattern(PatternPtr newPattern) {
    pattern = std::move(newPattern);
    if (!pattern) return;
    patternNaviClone = pattern->navi;
    orgPatternNavi = pattern->navi;
    UpdateWalkMasks();
    CreateBlocks(nullptr);
    SetInputCollideSize();
    Cancel();
}

// Lays the pooled block objects out one unit apart, columns to the right and rows downward, then
// shifts them around the piece's origin. A null shape means the pattern's own.
void BlockSet::CreateBlocks(const std::vector<std::vector<int>>* shape) {
    if (!shape && pattern) shape = &pattern->shape;
    if (!shape) return;
    if (!blocksCreated_) SetBlock();
    blocks.clear();
    pivotBlock = nullptr;
    int k = 0;
    int maxRow = 0;
    int maxCol = 0;
    for (size_t row = 0; row < shape->size(); ++row) {
        for (size_t col = 0; col < (*shape)[row].size(); ++col) {
            const int v = (*shape)[row][col];
            if (v == 0 || k >= BLOCK_OBJECT_COUNT) continue;
            Block* block = blockObjects_[k];
            eng::GameObject* go = block->gameObject();
            go->SetActive(true);
            go->SetParent(blockContainer);
            go->SetLocalScale(1.f);
            go->SetLocalPosition({static_cast<float>(col), -static_cast<float>(row), -1.f});
            block->onUpdateMatching = [this](Block* b, BoardCell* c, bool entered) { OnUpdateMatching(b, c, entered); };
            block->idx = k;
            block->SetColliderEnable(false);
            block->SetSkin(group());
            block->blockSp->color = eng::Color::White();
            // Takes back the counter-turns that Rotate gave this block in an earlier use.
            go->SetLocalRotation(0.f);
            const std::string suffix = std::to_string(col) + "_" + std::to_string(row);
            if (v == 2) {
                pivotBlock = block;
                go->SetName("pivot_" + suffix);
            } else {
                go->SetName("block_" + suffix);
            }
            blocks.push_back(block);
            maxRow = std::max(maxRow, static_cast<int>(row));
            maxCol = std::max(maxCol, static_cast<int>(col));
            ++k;
        }
    }
    // Hides the blocks left over from a larger earlier pattern.
    DeActivateUnUsedBlock(k);
    // Half the extent of the filled cells: for [[2,0],[1,0]] maxCol is 0 and maxRow 1, so the
    // shift is (0, 0.5) and the two blocks land at y 0.5 and -0.5. The empty right column does not
    // count.
    const eng::Vec3 shift{-static_cast<float>(maxCol) * 0.5f, static_cast<float>(maxRow) * 0.5f, 0.f};
    for (Block* b : blocks) b->gameObject()->SetLocalPosition(b->gameObject()->localPosition() + shift);
    orgPos_ = gameObject()->position();
    orgRotate = gameObject()->localRotation();
    if (!pivotBlock) eng::log::Info("Pivot Block not Exist");
}

void BlockSet::DeActivateUnUsedBlock(int first) {
    for (int k = std::max(0, first); k < BLOCK_OBJECT_COUNT; ++k) {
        if (blockObjects_[k]) blockObjects_[k]->gameObject()->SetActive(false);
    }
}

void BlockSet::Rotate(int direction) {
    RotateNavi(patternNaviClone, direction);
    UpdateWalkMasks();
    // Counts turns whichever way they go, and wraps after the fourth; the long-piece flags need
    // just odd or even.
    rotateIdx = rotateIdx >= 3 ? 0 : rotateIdx + 1;
    for (Block* b : blocks) {
        eng::GameObject* go = b->gameObject();
        // The blocks turn against the piece, so their skins stay upright while the shape turns.
        go->SetLocalRotation(go->localRotation() + 90.f * static_cast<float>(direction));
    }
    if (helpBomb) helpBomb->SetLocalRotation(0.f);
    gameObject()->SetLocalRotation(gameObject()->localRotation() - 90.f * static_cast<float>(direction));
    // Turns made while dealing stay silent, as the piece is not in rotate mode then.
    if (isRotateMode_ && onRotated) onRotated(this);
}

void BlockSet::UpdateWalkMasks() {
    // Entry 0 is the present turn and 1 to 3 the further quarter turns, the order TrayRules::Slot
    // uses.
    for (int turns = 0; turns < 4; ++turns) walkMasks_[static_cast<size_t>(turns)] = WalkMask::FromWalk(patternNaviClone, turns);
}

// Makes the present turn the one CancelRotateMode goes back to. The flags read rotateIdx before it
// is reset: an "i4" dealt with one turn is marked horizontal.
void BlockSet::ConfirmCurrentRotateToDefault() {
    const bool longPiece = patternId() == "i4" || patternId() == "i5";
    verticalLongPattern = longPiece && (rotateIdx == 0 || rotateIdx == 2);
    horizontalLongPattern = longPiece && (rotateIdx == 1 || rotateIdx == 3);
    orgPatternNavi = patternNaviClone;
    orgRotate = gameObject()->localRotation();
    rotateIdx = 0;
}

// Call it once the piece stands in its place: Cancel returns to the position recorded here.
void BlockSet::Init() {
    orgPos_ = gameObject()->position();
    orgRotate = gameObject()->localRotation();
}

void BlockSet::GenerateEffect() {
    if (!blockContainer) return;
    // Scales the container, leaving the piece's own scale to ScaleUp and ScaleDefault.
    blockContainer->SetLocalScale(0.f);
    eng::tween::Scale(blockContainer, 1.f, 0.25f)->SetEase(eng::Ease::InOutCubic);
}

void BlockSet::RotateMode() {
    if (bombBlock_) return;
    isRotateMode_ = true;
    // A single block and "o4" enter the mode as well but show no icon.
    if (rotateIcon) rotateIcon->SetActive(blockCount() > 1 && patternId() != "o4");
    if (onRotated) onRotated(this);
}

// Goes back to the last confirmed turn. Walk and object rotation are restored together, or the
// piece would fit differently from how it lies.
void BlockSet::CancelRotateMode() {
    isRotateMode_ = false;
    gameObject()->SetLocalRotation(orgRotate);
    patternNaviClone = orgPatternNavi;
    UpdateWalkMasks();
    if (rotateIcon) rotateIcon->SetActive(false);
    rotateIdx = 0;
    if (onRotated) onRotated(this);
}

void BlockSet::PutEnable(bool enable) {
    if (bombBlock_) return;
    SetTint(enable ? eng::Color::White() : kRed, 0.3f);
}

void BlockSet::ChangeBombBlock() {
    blocks.clear();
    // Before SetPattern, which records the rotation as the resting one.
    gameObject()->SetLocalRotation(0.f);
    bombBlock_ = true;  // set first so the blocks take the bomb skin
    dealtTurns = 0;
    // The bomb is never turned: a piece in rotate mode gives its mode and its turn up.
    isRotateMode_ = false;
    rotateIdx = 0;
    SetPattern(BlockPattern::bombPattern);
    gameObject()->SetActive(true);
    if (helpBomb) helpBomb->SetActive(true);
    Init();
    GenerateEffect();
    // The blocks remain for matching but are invisible under the single bomb sprite. SetPattern
    // has to come first, as it fills the list.
    for (Block* b : blocks) b->SetAlpha(0.f);
    if (rotateIcon) rotateIcon->SetActive(false);
}

void BlockSet::Dispose() {
    // The hook runs before the clean-up, so it must not hand the piece out again: the lines below
    // would wipe what the new user had set.
    if (onDispose) onDispose(this);
    gameObject()->SetActive(false);
    if (rotateIcon) rotateIcon->SetActive(false);
    if (helpBomb) helpBomb->SetActive(false);
    Cancel();
    blocks.clear();
    gameObject()->SetLocalRotation(0.f);
    isAddedSpare_ = false;
    isMatched_ = false;
    isRotateMode_ = false;
    isSelected_ = false;
    isAccessSpare_ = false;
    bombBlock_ = false;
    rotateIdx = 0;
    dealtTurns = 0;
    // The callbacks go, so that a pooled piece cannot call its former user; whoever takes it next
    // sets them again.
    onSelected = nullptr;
    onMatchingPrepare = nullptr;
    onMatching = nullptr;
    onNotMatching = nullptr;
    onMatched = nullptr;
    onCanceled = nullptr;
    onMovedSpare = nullptr;
    onRotated = nullptr;
    onDispose = nullptr;
    moves = nullptr;
    matchingCell = nullptr;
}

void BlockSet::Select() {
    isSelected_ = true;
    if (SoundManager* sound = SoundManager::instance()) sound->BlockSelect();
    ScaleUp();
    if (onSelected) onSelected(this);
}

void BlockSet::Cancel() {
    // First, or a running ScaleUp would overwrite the tray scale set next.
    KillTweens();
    ScaleDefault();
    ReturnToOrgPos();
    isSelected_ = false;
    isMatched_ = false;
}

void BlockSet::PutBlocks() {
    // A copy, so that the loop and the callback keep their cells even if the member changes during
    // the put.
    const std::vector<BoardCell*> cells = matchingCells;
    for (BoardCell* cell : cells) {
        if (cell) cell->Put(group());
    }
    // Before Dispose, which clears this callback and the piece's state.
    if (onMatched) onMatched(this, cells);
    Dispose();
}

void BlockSet::ScaleUp() { eng::tween::Scale(gameObject(), scaleUpSize, 0.3f)->SetEase(eng::Ease::OutExpo); }

void BlockSet::ScaleDefault() { gameObject()->SetLocalScale(TrayScale()); }

void BlockSet::ReturnToOrgPos() { gameObject()->SetPosition(orgPos_); }

void BlockSet::SetTint(eng::Color color, float duration) {
    // Keeps the alpha each block has now, so a tint does not bring a transparent block into view.
    for (Block* b : blocks) eng::tween::ColorSprite(b->blockSp, color.WithAlpha(b->blockSp->color.a), duration);
}

void BlockSet::KillTweens() { eng::tween::Kill(gameObject()); }

}  // namespace tenfold
