/*
 * Builds, in the constructor, the tables that the lookups then read without changing. Records are
 * first filtered into a kept list, and the walk masks and level lists are derived from that list,
 * so its order carries into the level lists. Walks are keyed by a pattern's address, not its id.
 */
#include "pieces/DealTable.h"

#include <algorithm>
#include <stdexcept>


namespace tenfold {

DealTable::DealTable(const std::vector<PatternPtr>& records) {
    for (const PatternPtr& pattern : records) {
        if (pattern->id != "t5") records_.push_back(pattern);
    }
    for (const PatternPtr& pattern : records_) {
        if (pattern->id == "o9") bomb_ = pattern;
        std::array<WalkMask, 4>& walks = walks_[pattern.get()];
        for (int turns = 0; turns < 4; ++turns) walks[static_cast<size_t>(turns)] = WalkMask::FromWalk(pattern->navi, turns);
        for (int level = 1; level <= LEVELS; ++level) {
            // A pattern joins its own level and those above it: level 3 goes into levels_[2] to
            // levels_[4].
            if (pattern->level > level) continue;
            Level& l = levels_[static_cast<size_t>(level - 1)];
            l.all.push_back(pattern);
            // A count outside 0 to MAX_SIZE has no bySize slot, but the pattern is still in `all`.
            if (pattern->blockCount >= 0 && pattern->blockCount <= MAX_SIZE) {
                l.bySize[static_cast<size_t>(pattern->blockCount)].push_back(pattern);
            }
        }
    }
}

const DealTable::Level& DealTable::AtLevel(int level) const {
    return levels_[static_cast<size_t>(std::clamp(level, 1, LEVELS) - 1)];
}

PatternPtr DealTable::Find(std::string_view id) const {
    for (const PatternPtr& p : records_) {
        if (p->id == id) return p;
    }
    return nullptr;
}

const std::array<WalkMask, 4>& DealTable::Walks(const Pattern& pattern) const {
    const auto it = walks_.find(&pattern);
    if (it == walks_.end()) throw std::out_of_range("DealTable: a pattern of another table");
    return it->second;
}

}  // namespace tenfold
