// The pattern table: loads the shapes from the data file, keeps the ones unlocked at the
// current difficulty level and indexes them by block count.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "pieces/Pattern.h"

namespace eng {
class Resources;
}  // namespace eng

namespace tenfold {

class BlockPattern {
public:
    using Pattern = tenfold::Pattern;

    static constexpr const char* PATH = "Data/block_pattern";
    static constexpr const char* PATH_LV5 = "Data/block_pattern_1";

    // Loads both table files through the resources and parses the one the level-5 mode selects.
    explicit BlockPattern(eng::Resources& resources);
    // The same from given texts (tools and tests).
    BlockPattern(std::string textAsset, std::string textAssetLv5);

    // Rebuilds the lists from the selected file for the current level.
    void Parsing();
    void ChangeLevel(int level);

    // The patterns of that size available at this level, or null.
    const std::vector<PatternPtr>* GetPatternsAtBlockCount(int blockCount) const;
    // patterns[index], clamped to the last entry; null when the table is empty.
    PatternPtr GetPattern(int index) const;
    const std::vector<PatternPtr>& GetPatterns() const { return patterns; }
    // The deal's view of the table (DealRules): by size, and all of this level.
    const std::vector<PatternPtr>* AtSize(int blockCount) const { return GetPatternsAtBlockCount(blockCount); }
    const std::vector<PatternPtr>& All() const { return patterns; }
    int maxPattern() const { return static_cast<int>(patterns.size()); }
    PatternPtr FindPattern(const std::string& id) const;

    // Every record of the table the level-5 mode selects, in the file's order (the deal's
    // table for a game's rules, DealTable): a copy, parsed anew.
    std::vector<PatternPtr> Records() const;

    int level() const { return level_; }
    bool modeLevel5() const { return modeLevel5_; }

    // The "o9" record of the last load (the bomb piece).
    static PatternPtr bombPattern;

    // Parses one table text; records that break the table's rules are skipped with an error
    // line naming `fileName` and the record. A text that is not a table gives no records.
    static std::vector<PatternPtr> ParseRecords(const std::string& text, const std::string& fileName);
    // The records a table of the given mode deals from: the file's (PATH_LV5 or PATH, read
    // through `resources`), or the built-in table when it yields none (logged). Table order.
    static std::vector<PatternPtr> LoadRecords(eng::Resources& resources, bool level5);

    std::vector<PatternPtr> patterns;
    std::map<std::string, PatternPtr> dicPatterns;
    std::map<int, std::vector<PatternPtr>> dicBlockCount;

private:
    static std::string LoadAsset(eng::Resources& resources, const char* path);
    static std::vector<PatternPtr> RecordsOrBuiltIn(const std::string& text, const char* path);

    std::string textAsset_;
    std::string textAssetLv5_;
    int level_ = 1;
    bool modeLevel5_ = true;
};

}  // namespace tenfold
