// One shape of the pattern table: block layout with its pivot, the walk over its blocks, the
// rotate flags, size, colour group and unlock level. Immutable once loaded.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace tenfold {

struct Pattern {
    static constexpr int MAX_BLOCKS = 25;

    std::string id;
    int patternNum = 0;
    std::vector<std::vector<int>> shape;  // n x n, row by row; 0 empty, 2 pivot, else block
    std::vector<int> navi;
    std::array<int, 4> rotate{};
    int blockCount = 0;
    int group = 1;
    int level = 1;

    // Turns a walk by `direction` quarter turns clockwise: right becomes down, down left, left
    // up, up right. The end marker -1 (and any other non-direction entry) is kept as it is.
    static void RotateNavi(std::vector<int>& navi, int direction);

    // Checks the record against the rules of the table: square shape, one pivot, at most 25
    // blocks, a walk of direction codes that visits exactly the blocks of the shape from the
    // pivot, rotate flags for four turns. Returns an empty text when it holds, else what is wrong.
    std::string Validate() const;

    // The cells (row, column) of the shape the walk visits, in walk order, or empty when the
    // walk leaves the shape. Used by Validate and by the content checks.
    std::vector<std::pair<int, int>> WalkShape() const;
};

using PatternPtr = std::shared_ptr<const Pattern>;

}  // namespace tenfold
