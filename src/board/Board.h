// The 10 x 10 board: builds and links its cells, answers the fit tests, previews the lines a
// put would complete and shows a put's clear (the lines' ripple, featured blocks rising and
// going off) when the session asks. The board knows the pieces only as what the fit tests
// read of them (BoardPiece), and the special features only as the event it raises when one
// goes off; the features are attached from above.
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

    Board();
    ~Board() override;

    // Raised for each line the board shows cleared (ShowLineClear), with the line's length.
    std::function<void(int)> onClearOneLine;
    // A special feature goes off at a board coordinate (x = column, y = row), after its burst
    // is shown (ShowFeatureFired); the attached special features run its shape.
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

    // --- the looks of a put's clear and of its features (the session decides when) ---
    // The clear of `plan`'s lines, in its order: each line's blocks go in a ripple from the
    // put (`group`: the colour of the put's piece); a block carrying a feature rises instead,
    // to go off later. Only the look: the cells' state is the caller's (read before it
    // empties them).
    void ShowLineClear(const LineClearPlan& plan, int group);
    // A risen featured block settles back, about to go off.
    void ShowFeatureSettled(int cell);
    // Feature `type` goes off at `cell` (a board index): the burst on its block, then its
    // shape (onFireSpecialFeature).
    void ShowFeatureFired(CollectFeatureType type, int cell);
    // The block of `cell` clears where it stands (a featured block of a cleared line, once
    // its feature is gone).
    void ShowCellCleared(int cell);

    // The blocks of `cells` are gone (a cleared line's: their look is the clear's); a
    // featured block keeps its feature, to go off later.
    void EmptyCells(const Bitboard& cells);
    // The cells whose block carries a feature still to go off.
    Bitboard featured() const;

    eng::TimerHandle ExecuteAfter(float wait, std::function<void()> callback);

    // The special features attached to this board (BlockSpecialFeature::AttachTo), or null.
    BlockSpecialFeature* GetSpecialFeature() const { return specialFeature_.get(); }
    // Keeps `feature` with the board (it lives as long as the board does).
    void SetSpecialFeature(std::shared_ptr<BlockSpecialFeature> feature) { specialFeature_ = std::move(feature); }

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
