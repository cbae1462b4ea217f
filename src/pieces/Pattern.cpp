/*
 * Turns, traces and checks a pattern's walk, a list of steps (1 right, 2 down, 3 left, 4 up) that
 * starts at the pivot cell. Validate rules out a bad shape before it calls WalkShape, then
 * compares the visited cells with the blocks.
 */
#include "pieces/Pattern.h"

#include <set>

namespace tenfold {

void Pattern::RotateNavi(std::vector<int>& walk, int direction) {
    for (int& e : walk) {
        // The end marker stays an end marker: turned like a direction it would become 0 and,
        // after a second turn, a real step.
        if (e < 1 || e > 4) continue;
        // Adding 4 before the second remainder keeps negative turns in range: direction -1 takes
        // code 1 to -1, then 3, then code 4.
        e = ((e - 1 + direction) % 4 + 4) % 4 + 1;
    }
}

std::vector<std::pair<int, int>> Pattern::WalkShape() const {
    const int n = static_cast<int>(shape.size());
    int pr = -1;
    int pc = -1;
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < static_cast<int>(shape[r].size()); ++c) {
            if (shape[r][c] == 2 && pr < 0) {
                pr = r;
                pc = c;
            }
        }
    }
    if (pr < 0) return {};
    std::vector<std::pair<int, int>> visited{{pr, pc}};
    int r = pr;
    int c = pc;
    // The last entry is never taken as a step, so a walk of n entries makes at most n - 1 steps,
    // and a single entry visits just the pivot.
    for (size_t k = 0; k + 1 < navi.size(); ++k) {
        const int d = navi[k];
        if (d == -1) break;
        switch (d) {
            case 1: ++c; break;
            case 2: ++r; break;
            case 3: --c; break;
            case 4: --r; break;
            default: return {};
        }
        // Columns are checked against the row count, so the shape must be square, which Validate
        // checks first.
        if (r < 0 || c < 0 || r >= n || c >= n || shape[r][c] == 0) return {};
        visited.emplace_back(r, c);
    }
    return visited;
}

std::string Pattern::Validate() const {
    const size_t n = shape.size();
    if (n == 0) return "shape is empty";
    int pivots = 0;
    std::set<std::pair<int, int>> blocks;
    for (size_t r = 0; r < n; ++r) {
        if (shape[r].size() != n) return "shape is not square";
        for (size_t c = 0; c < n; ++c) {
            if (shape[r][c] == 2) ++pivots;
            if (shape[r][c] != 0) blocks.emplace(static_cast<int>(r), static_cast<int>(c));
        }
    }
    if (static_cast<int>(blocks.size()) > MAX_BLOCKS) return "shape has more than 25 blocks";
    if (pivots != 1) return "shape needs exactly one pivot block (2), has " + std::to_string(pivots);
    if (navi.empty()) return "navi is empty";
    for (size_t k = 0; k + 1 < navi.size(); ++k) {
        if (navi[k] == -1) break;
        if (navi[k] < 1 || navi[k] > 4) return "navi entry " + std::to_string(k) + " is not a direction (1-4) or -1";
    }
    const auto walk = WalkShape();
    if (walk.empty()) return "navi leaves the shape";
    // Sets drop order and repeats, so a walk may cross a block twice and still pass.
    const std::set<std::pair<int, int>> visited(walk.begin(), walk.end());
    if (visited != blocks) return "navi does not visit exactly the blocks of the shape";
    return {};
}

}  // namespace tenfold
