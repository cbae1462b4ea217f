// Deals pieces: draws a size by the level's weights, a pattern of that size, turns it at
// random and hands out a ready piece from a pool of five. A tray refilled by the Regen item
// may start with a small helper piece known to fit.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "pieces/BlockSet.h"
#include "pieces/DealRules.h"
#include "pieces/Pattern.h"

namespace tenfold {

class BoardAPI;
class BlockPattern;

class BlockGenerator : public eng::Component {
public:
    static constexpr int POOL_SIZE = 5;
    static constexpr int TRAY_SIZE = 3;
    // Draws after which the repeat rules give way, so that a broken table cannot hang a deal.
    static constexpr int MAX_DRAWS = DealRules::MAX_DRAWS;

    using PieceTemplate = std::function<eng::GameObject*(eng::GameObject* parent)>;

    BlockGenerator();
    ~BlockGenerator() override;

    PieceTemplate pieceTemplate;
    BlockSet::BlockTemplate blockTemplate;
    std::array<eng::Vec3, TRAY_SIZE> blockPlaceholder{};
    std::span<const int> BLOCK_COUNT_PER;
    BoardAPI* board = nullptr;
    int level = 0;
    std::string prevPatternId;
    std::array<std::string, TRAY_SIZE> getBlockIds{};
    int genIdx = 0;
    // Patterns the next deals take, in order and in their file's orientation, instead of a
    // random draw and turn (fixed trays for automation scripts). Empty in normal play.
    std::deque<PatternPtr> nextPatterns;

    void SetBoardAPI(BoardAPI* api) { board = api; }
    void SetPatternLevel(int level);
    BlockSet* RandomBlock(bool useHelperBlock);
    // A pooled piece of `pattern` turned `turns` quarter turns clockwise as its resting
    // orientation, at tray place `place` (a restored game's tray); the deal rules' memory
    // (genIdx, prevPatternId, getBlockIds) is left as it is. Null when the pool is empty.
    BlockSet* DealPattern(PatternPtr pattern, int turns, int place);
    int PickUpBlockCount();
    int PickUpRandomIdx();
    PatternPtr HelperBlock();
    int RandomRotate(BlockSet* piece);

    BlockPattern& blockPattern() { return *blockPattern_; }
    // Uses this table instead of the one loaded from the data files.
    void SetBlockPattern(std::unique_ptr<BlockPattern> table);
    const std::deque<BlockSet*>& pool() const { return pool_; }

protected:
    void Awake() override;

private:
    PatternPtr DrawPattern(bool useHelperBlock);
    BlockSet* TakeFromPool(PatternPtr pattern, int place);
    void Name(BlockSet* piece, int turns);

    std::unique_ptr<BlockPattern> blockPattern_;
    std::deque<BlockSet*> pool_;
};

}  // namespace tenfold
