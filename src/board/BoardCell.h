// One square of the board: its logical state (occupied, previewed, highlighted, carrying a
// feature), its links to the four neighbours, the pattern walk from it, and what it shows.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "board/BlockAni.h"
#include "board/Bitboard.h"
#include "core/GameTypes.h"
#include "board/LineRules.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {
class BoxCollider2D;
class SortingGroup;
class SpriteRenderer;
}  // namespace eng

namespace tenfold {

class BoardCell : public eng::Component {
public:
    // Direction codes of the links and of pattern walks.
    static constexpr int NAVI_RIGHT = 1;
    static constexpr int NAVI_DOWN = 2;
    static constexpr int NAVI_LEFT = 3;
    static constexpr int NAVI_UP = 4;
    static constexpr int NAVI_END = -1;
    static constexpr float CLEAR_DELAY_PER_CELL = LineClearPlan::CLEAR_DELAY_PER_CELL;

    BoardCell();

    eng::SpriteRenderer* spCollect = nullptr;
    // Written only by Put and Reset, which keep the board's occupancy (BindOccupancy) in step.
    bool isPut = false;
    bool placeholder = false;
    int x = 0;
    int y = 0;
    bool isPreviewPut = false;
    bool isIndicator = false;
    int group = 0;
    eng::SpriteRenderer* spBoard = nullptr;
    eng::SpriteRenderer* spCell = nullptr;
    eng::SpriteRenderer* blockGray = nullptr;
    eng::GameObject* indicator = nullptr;
    eng::BoxCollider2D* col = nullptr;
    eng::SortingGroup* sorting = nullptr;
    std::function<void()> onClear;

    bool isFeatured() const { return _isFeatured; }
    CollectFeatureType specialFeature() const { return specialFeature_; }
    BlockAni* blockAni() const { return _blockAni.get(); }
    bool indicatorVisible() const { return indicatorVisible_; }

    // Logical reset; what the cell shows and its feature stay.
    void Reset();
    void Put(int group);
    void UnPut();
    void PreviewPut(bool enable, int group, bool forcePreview);
    void Indicator(bool enable, int group);
    void ReturnToPrevState();
    void VisibleIndicator(bool visible);

    // The clear family: each starts the timed clear and returns this cell.
    BoardCell* Clear(int group, eng::Vec2 origin, bool row);
    BoardCell* Clear(eng::Vec2 origin, bool row, std::function<void()> onClear);
    BoardCell* Clear(int group);
    BoardCell* Clear();
    float GetClearDelayAtOrigin(eng::Vec2 origin, bool row) const;
    void CoClear(int group, float delay);

    // The block carries `type` (shown with the animal on it) until it goes off or is
    // cleared; one that goes off as it lands is fired by whoever lands it.
    void AttachSpecialFeature(CollectFeatureType type);
    void RemoveSpecialFeature();
    void TriggingStart(float delay);
    void TriggingEnd(std::function<void()> onTrigging);
    void GameOver();

    // Neighbour `naviIndex` (1 to 4); null off the board or for any other code.
    void AddLink(int naviIndex, BoardCell* cell);
    BoardCell* GetLink(int naviIndex) const;

    // The board's occupancy set, whose bit for this cell Put and Reset keep equal to isPut.
    void BindOccupancy(Bitboard* occupancy);

    // Follows `patternNavi` from this cell. Returns this cell's own list of the visited
    // cells, or null when the walk leaves the board, meets an occupied cell (unless
    // `forceValidating`) or reads a code that is not a direction. The list is rebuilt by the
    // next walk from this cell.
    const std::vector<BoardCell*>* ValidatingPattern(std::span<const int> patternNavi, bool forceValidating);
    const std::vector<BoardCell*>& naviCells() const { return naviCells_; }

    // Sets the start colour of every particle burst inside `eff`.
    static void SetParticleEffectColor(eng::GameObject* eff, eng::Color color);

    // Builds the object of one cell: its own background sprite, trigger area and sorting
    // group, with the block sprite, the put-hint marker, the grey overlay and the animal icon
    // as its children. The BoardCell component is added by the caller.
    static eng::GameObject* CreateCellObject(eng::GameObject* parent, const std::string& name);
    // Registers the builders of the clear effects (once per engine).
    static void RegisterEffectTemplates(eng::Engine& engine);

    static constexpr const char* LAYER = "BoardCell";

    // The clear effects, by name under "Effect/".
    static constexpr const char* CLEAR_EFFECT = "Fx_Skill_SSM_SG_3_1";
    static constexpr const char* CLEAR_EFFECT_1 = "DustDirtyPoofSoft";
    static constexpr const char* CLEAR_EFFECT_2 = "Piece";

protected:
    void Awake() override;

private:
    void ShowCell(const std::string& sprite, eng::Color color);
    void ScaleCell(float scale, float duration);
    void FadeCell(float alpha, float duration);
    void SpawnClearEffect(const char* path, float scale, const eng::Color* color);

    bool _isFeatured = false;
    CollectFeatureType specialFeature_ = CollectFeatureType::None;
    std::array<BoardCell*, 4> linkCells_{};
    Bitboard* occupancy_ = nullptr;
    std::vector<BoardCell*> naviCells_;
    std::unique_ptr<BlockAni> _blockAni;
    bool indicatorVisible_ = false;
};

}  // namespace tenfold
