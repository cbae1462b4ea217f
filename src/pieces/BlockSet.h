// One piece: the blocks of a pattern around a pivot block, its current walk (turned with the
// piece), its tray position, rotate mode, spare state, and the callbacks the session follows.
// The drag input and the spare-slot side live in BlockSetInput.cpp.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "board/WalkMask.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Scheduler.h"
#include "pieces/Pattern.h"

namespace eng {
class BoxCollider2D;
class Collider2D;
}  // namespace eng

namespace tenfold {

class Block;
class BoardCell;
class BlockSetSpareController;
class IPieceMoves;

class BlockSet : public eng::Component {
public:
    static constexpr int BLOCK_OBJECT_COUNT = 25;
    static constexpr int BOMB_GROUP = 100;
    static constexpr float TRAY_DEPTH = -1.f;
    static constexpr float DRAG_DEPTH = -2.f;
    static constexpr float TAP_LIMIT = 0.13f;
    static constexpr float LEAVE_GRACE = 0.1f;
    static constexpr float SPARE_RADIUS = 1.f;
    static constexpr float MOVING_DELTA_Y = 1.15f;
    static constexpr float MOVING_DELTA_Y_I4 = 1.45f;
    static constexpr float MOVING_DELTA_Y_I5 = 1.55f;
    static constexpr float TOUCH_SIZE = 4.1f;
    static constexpr float TOUCH_SIZE_I5 = 5.1f;

    using BlockTemplate = std::function<eng::GameObject*(eng::GameObject* parent)>;

    // --- state ---
    PatternPtr pattern;
    std::vector<int> patternNaviClone;
    std::vector<int> orgPatternNavi;
    int rotateIdx = 0;
    // Quarter turns the deal gave the piece (its resting orientation, before rotate mode).
    int dealtTurns = 0;
    float orgRotate = 0.f;
    std::vector<Block*> blocks;
    Block* pivotBlock = nullptr;
    eng::GameObject* blockContainer = nullptr;
    eng::GameObject* rotateIcon = nullptr;
    eng::GameObject* helpBomb = nullptr;
    std::vector<BoardCell*> matchingCells;
    // The cell under the pivot block whose walk gave `matchingCells` (null while the piece
    // fits nowhere under the finger).
    BoardCell* matchingCell = nullptr;
    // Where a piece let go of by the finger sends its put, park and turn (the game's
    // commands); set with the callbacks by the session. Without it the piece acts alone.
    IPieceMoves* moves = nullptr;
    BlockSetSpareController* spare = nullptr;
    bool verticalLongPattern = false;
    bool horizontalLongPattern = false;
    float movingDeltaY = MOVING_DELTA_Y;
    eng::BoxCollider2D* col = nullptr;  // the touch area, in the piece's units
    int spareLayerMask = 0;
    static constexpr const char* LAYER = "BlockSet";
    static constexpr const char* SPARE_LAYER = "Spare";
    eng::TimerHandle updateInput;
    eng::TimerHandle enumHandleExitBlock;

    // Scale of a picked-up piece, computed by the first piece that starts.
    static float scaleUpSize;

    // --- callbacks ---
    std::function<void(BlockSet*)> onSelected;
    std::function<void(BlockSet*)> onMatchingPrepare;
    std::function<void(BlockSet*)> onMatching;
    std::function<void()> onNotMatching;
    std::function<void(BlockSet*, const std::vector<BoardCell*>&)> onMatched;
    std::function<void()> onCanceled;
    std::function<void(BlockSet*)> onMovedSpare;
    std::function<void(BlockSet*)> onRotated;
    std::function<void(BlockSet*)> onDispose;

    // --- derived ---
    const std::vector<int>& patternNavi() const { return patternNaviClone; }
    // The current walk turned `turns` more quarter turns clockwise (0 to 3), as bit masks for
    // the board's fit tests; rebuilt whenever the walk changes.
    const WalkMask& walkMask(int turns = 0) const { return walkMasks_[static_cast<size_t>(turns & 3)]; }
    int blockCount() const { return pattern ? pattern->blockCount : 0; }
    const std::string& patternId() const;
    int group() const { return bombBlock_ ? BOMB_GROUP : (pattern ? pattern->group : 0); }
    bool isRotated() const { return pattern && pattern->rotate[rotateIdx & 3] == 1; }
    bool bombBlock() const { return bombBlock_; }
    bool isSelected() const { return isSelected_; }
    bool isRotateMode() const { return isRotateMode_; }
    bool isMatched() const { return isMatched_; }
    bool isAddedSpare() const { return isAddedSpare_; }
    bool isAccessSpare() const { return isAccessSpare_; }
    int idx() const { return idx_; }
    void SetIdx(int value) { idx_ = value; }
    eng::Vec3 orgPos() const { return orgPos_; }
    bool colliderEnable() const { return colliderEnable_; }
    // Side of the touch area in the piece's units.
    float touchSize() const;

    // --- building ---
    void SetBlock(const BlockTemplate& blockTemplate = nullptr);
    void SetPattern(PatternPtr pattern);
    void CreateBlocks(const std::vector<std::vector<int>>* shape = nullptr);
    void DeActivateUnUsedBlock(int first);
    void Rotate(int direction);
    static void RotateNavi(std::vector<int>& navi, int direction) { Pattern::RotateNavi(navi, direction); }
    // Rebuilds walkMask() from patternNaviClone; every change of the walk here calls it.
    void UpdateWalkMasks();
    void ConfirmCurrentRotateToDefault();

    // --- session ---
    void Init();
    void GenerateEffect();
    void RotateMode();
    void CancelRotateMode();
    void PutEnable(bool enable);
    void ChangeBombBlock();
    void Dispose();
    void Select();
    void Cancel();
    void PutBlocks();
    // The put itself: fills `cells` (the walk from the pivot's cell), leaves the spare slot if
    // it was parked there, reports onMatched and goes back to the pool.
    void PutOn(const std::vector<BoardCell*>& cells);
    // Parks the piece in `slot` (which must be free) and reports onMovedSpare.
    void Park(BlockSetSpareController* slot);
    void ScaleUp();
    void ScaleDefault();
    void ReturnToOrgPos();
    float TrayScale() const;

    // --- input (BlockSetInput.cpp) ---
    void HandleInputStart(eng::Vec3 position);
    void HandleInputMove(eng::Vec3 position);
    void HandleInputEnd();
    // The game lost the input while the piece was held (a popup, the pause, the window
    // losing focus): the piece goes back where it was taken from and nothing is put.
    void HandleInputCancel();
    void SetMovingDeltaY(const std::string& patternId, int rotateIdx);
    void SetInputCollideSize();
    void SetColliderEnable(bool enable);
    void SetBlockCollideEnable(bool enable);
    void OnUpdateMatching(Block* block, BoardCell* cell, bool entered);

    // --- held by keys or a gamepad (BlockSetInput.cpp) ---
    // Picks the piece up at once, as a press outside rotate mode does (in rotate mode too: a
    // turn has its own key). The cell sensor stays off: the holder names the cell.
    void HoldByKeys();
    // Places the held piece with its pivot block over `cell` and evaluates the placement as
    // the drag does when the pivot block enters a cell (preview, line highlight, callbacks).
    void HoverByKeys(BoardCell* cell);
    // Ends the hold before a move of the game's commands (put, park): preview and line
    // highlight cleared, touch area back on; the piece stays where it is, picked up.
    void EndHoldByKeys();
    // Back to its slot (or the spare slot) without putting, preview cleared, onCanceled.
    void CancelByKeys();
    // Tints the held piece red while it does not fit where it is.
    void ShowFit(bool fits);

    // --- spare (BlockSetInput.cpp) ---
    void MoveToSpare();
    void UpdateSpareDetection();
    void SetAddedSpare(bool value) { isAddedSpare_ = value; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void ClearMatchingPreview();
    void SetTint(eng::Color color, float duration);
    void KillTweens();
    BlockSetSpareController* FindSpareNear(eng::Vec3 position);
    std::vector<eng::Collider2D*> spareHits_;

    std::array<WalkMask, 4> walkMasks_{};
    std::array<Block*, BLOCK_OBJECT_COUNT> blockObjects_{};
    bool blocksCreated_ = false;
    eng::Vec3 orgPos_;
    int idx_ = 0;
    bool isSelected_ = false;
    bool isMatched_ = false;
    bool isRotateMode_ = false;
    bool bombBlock_ = false;
    bool isAddedSpare_ = false;
    bool isAccessSpare_ = false;
    bool colliderEnable_ = true;
    bool started_ = false;
};

}  // namespace tenfold
