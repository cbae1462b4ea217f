// The 10 x 10 board: builds and links its cells, answers the fit tests, previews the lines a
// put would complete and clears full rows and columns with a timed ripple. The board knows
// the pieces only as what the fit tests read of them (BoardPiece), and the special features
// only as the event it raises when one goes off; the features are attached from above.
#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "board/BoardAPI.h"
#include "board/Bitboard.h"
#include "core/GameTypes.h"
#include "board/LineRules.h"
#include "board/WalkMask.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Scheduler.h"

namespace eng {
class BoxCollider2D;
class SpriteRenderer;
}  // namespace eng

namespace tenfold {

class BlockSpecialFeature;

// What the fit tests read of a piece: the mask of its walk in its present turn and the walk
// itself (the steps from its first cell). A BlockSet is one.
template <typename T>
concept BoardPiece = requires(const T& piece) {
    { piece.walkMask() } -> std::convertible_to<const WalkMask&>;
    { piece.patternNavi() } -> std::convertible_to<std::span<const int>>;
};

class Board : public eng::Component, public BoardAPI {
public:
    static constexpr float CELL_GAP = 0.01f;
    static constexpr float FEATURE_TRIGGER_WAIT = LineClearPlan::FEATURE_TRIGGER_WAIT;
    static constexpr float FEATURE_FIRE_WAIT = LineClearPlan::FEATURE_FIRE_WAIT;

    Board();
    ~Board() override;

    std::function<void(int)> onClearOneLine;
    // A special feature goes off at a board coordinate (x = column, y = row), after its
    // trigger effect is shown; the attached special features run its shape.
    eng::Event<CollectFeatureType, eng::Vec2> onFireSpecialFeature;
    eng::SpriteRenderer* boardPanel = nullptr;
    eng::SpriteRenderer* boardBG = nullptr;
    eng::BoxCollider2D* col = nullptr;

    // Builds, lays out and links the 100 cells. Called once.
    void Init();

    // BoardAPI
    const BoardGrid& GetBoardCells() const override { return cells_; }
    std::vector<BoardCell*> GetEmptyBoardCells(bool shuffle) const override;
    std::vector<BoardCell*> GetPuttedBoardCells(bool shuffle) const override;
    std::array<BoardCell*, BOARD_SIZE> GetRowBoardCells(int idx) const override;
    std::array<BoardCell*, BOARD_SIZE> GetColBoardCells(int idx) const override;

    // Row first; null outside the grid.
    BoardCell* FindCell(int y, int x) const;

    // The fit tests run on bit masks (WalkMask) over the occupancy below; they answer exactly
    // as trying BoardCell::ValidatingPattern from every empty cell in row-major order would.
    template <BoardPiece Piece>
    bool IsPutEnable(const Piece& piece) const {
        return IsPutEnable(piece.walkMask());
    }
    bool IsPutEnable(std::span<const int> navi) const;
    bool IsPutEnable(const WalkMask& walk) const { return walk.FitsAnywhere(occupancy_); }
    template <BoardPiece Piece>
    int IsPutEnableCount(const Piece& piece, int searchCount) const {
        return CountFits(piece.walkMask().FitOrigins(occupancy_), searchCount);
    }
    int IsPutEnableCount(std::span<const int> navi, int searchCount) const;
    // The cells of the first fitting origin in row-major order (a copy), or empty.
    template <BoardPiece Piece>
    std::vector<BoardCell*> GetPutEnableBoardCells(const Piece& piece) {
        return GetPutEnableBoardCells(piece.walkMask(), piece.patternNavi());
    }
    // The same for a walk and its mask.
    std::vector<BoardCell*> GetPutEnableBoardCells(const WalkMask& mask, std::span<const int> walk);

    // The occupied cells (isPut) as one set, kept in step by the cells' Put and Reset.
    const Bitboard& occupancy() const { return occupancy_; }

    void SimulateLinesMatch(int group);
    void StopSimulateLinesMatch();

    // Clears every full row, then every full column (LineClearPlan); returns the number of lines.
    int LineClear(int group, std::span<BoardCell* const> matchedCells, std::function<void(int)> onComplete,
                  std::function<void(int)> onStart);

    // The special features attached to this board (BlockSpecialFeature::AttachTo), or null.
    BlockSpecialFeature* GetSpecialFeature() const { return specialFeature_.get(); }
    // Keeps `feature` with the board (it lives as long as the board does).
    void SetSpecialFeature(std::shared_ptr<BlockSpecialFeature> feature) { specialFeature_ = std::move(feature); }
    void TriggingSpecialFeature(CollectFeatureType type, eng::Vec2 coord);
    void OnTriggingSpecialFeature(BoardCell* boardCell, CollectFeatureType type, eng::Vec2 coord);

    eng::TimerHandle ExecuteAfter(float wait, std::function<void()> callback);

    eng::GameObject* GetBG() const;
    eng::GameObject* GetPanel() const;

    // Registers the builder of the feature-trigger effect (once per engine).
    static void RegisterEffectTemplate(eng::Engine& engine);

    // Cell scale and pitch of the last Init.
    float cellScale() const { return cellScale_; }
    float cellPitch() const { return cellPitch_; }

protected:
    void Awake() override;

private:
    std::vector<BoardCell*> CollectCells(bool put, bool shuffle) const;

    static int CountFits(const Bitboard& fits, int searchCount);

    BoardGrid cells_{};
    Bitboard occupancy_ = Bitboard::All();  // until Init there is no cell to put on
    // Shared so that its deleter comes from where it was made: the board knows only its name.
    std::shared_ptr<BlockSpecialFeature> specialFeature_;
    float cellScale_ = 0.f;
    float cellPitch_ = 0.f;
};

}  // namespace tenfold
