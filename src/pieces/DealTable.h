// The pattern table as the deal reads it at every difficulty level at once, built once from the
// table's records and shared, read-only, by every game without a scene (any number of threads):
// for each level 1 to 5 the patterns unlocked there, in the table's order, by size (what
// BlockPattern holds after ChangeLevel to that level), and each pattern's walk as bit masks
// in its four turns.
#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "board/WalkMask.h"
#include "pieces/Pattern.h"

namespace tenfold {

class DealTable {
public:
    static constexpr int LEVELS = 5;
    static constexpr int MAX_SIZE = Pattern::MAX_BLOCKS;

    // One level's patterns: the deal's view (DealRules' `Table`).
    struct Level {
        std::array<std::vector<PatternPtr>, MAX_SIZE + 1> bySize;
        std::vector<PatternPtr> all;
        const std::vector<PatternPtr>* AtSize(int blockCount) const {
            if (blockCount < 0 || blockCount > MAX_SIZE) return nullptr;
            const auto& list = bySize[static_cast<size_t>(blockCount)];
            return list.empty() ? nullptr : &list;
        }
        const std::vector<PatternPtr>& All() const { return all; }
    };

    // The table of these records (BlockPattern::LoadRecords or ParseRecords), in their order;
    // as BlockPattern keeps them, without "t5".
    explicit DealTable(const std::vector<PatternPtr>& records);

    // Level 1 to 5 (clamped).
    const Level& AtLevel(int level) const;
    // A pattern by id, or null.
    PatternPtr Find(std::string_view id) const;
    // The bomb piece's pattern ("o9"), or null.
    const PatternPtr& bomb() const { return bomb_; }
    // The pattern's walk as masks after `turns` quarter turns clockwise.
    const WalkMask& Walk(const Pattern& pattern, int turns) const { return Walks(pattern)[static_cast<size_t>(turns & 3)]; }
    // ... in all four turns.
    const std::array<WalkMask, 4>& Walks(const Pattern& pattern) const;

private:
    std::array<Level, LEVELS> levels_;
    std::vector<PatternPtr> records_;
    std::unordered_map<const Pattern*, std::array<WalkMask, 4>> walks_;
    PatternPtr bomb_;
};

}  // namespace tenfold
