/*
 * Parses the pattern texts into shared Pattern records and keeps the lookups the deal draws from.
 * Both texts stay in memory, so a change of mode or level parses again without going back to the
 * resources. Parsing filters by level_ and by the mode DifficultyConfig reports at that moment; a
 * changed mode is picked up when ChangeLevel is called. A bad record is skipped, and a text with
 * no usable record gives way to the built-in table.
 */
#include "pieces/BlockPattern.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "pieces/DifficultyConfig.h"

namespace tenfold {

// Shared by all tables: whichever parses last with an "o9" record sets it.
PatternPtr BlockPattern::bombPattern;

namespace {

const char* BoolText(bool v) { return v ? "True" : "False"; }

// Reads one key of a record; a missing key or a wrong type names the key.
template <typename T>
T Field(const nlohmann::json& rec, const char* key) {
    // Gives a record that is no object its own message; find would report the key as missing
    // instead.
    if (!rec.is_object()) throw std::runtime_error("record is not an object");
    const auto it = rec.find(key);
    if (it == rec.end()) throw std::runtime_error(std::string("key \"") + key + "\" is missing");
    try {
        // A number with a fraction passes for an int here and is cut: 2.7 is read as 2.
        return it->template get<T>();
    } catch (const nlohmann::json::exception&) {
        throw std::runtime_error(std::string("key \"") + key + "\" has the wrong type");
    }
}

std::string Lower(std::string s) {
    // The unsigned char matters: tolower is undefined for negative values, which a plain char can
    // hold.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// A small table the game falls back to when a table file yields no usable record, so that
// dealing always ends: a single block, the two straight pieces of two and three, a corner.
const char* kFallbackTable = R"({"patterns":[
 {"id":"1","level":1,"shape":[[2]],"navi":[-1],"rotate":[0,0,0,0],"group":1},
 {"id":"i2","level":1,"shape":[[2,0],[1,0]],"navi":[2,-1],"rotate":[0,1,0,1],"group":2},
 {"id":"i3","level":1,"shape":[[0,1,0],[0,2,0],[0,1,0]],"navi":[4,2,2,-1],"rotate":[0,1,0,1],"group":3},
 {"id":"v3","level":1,"shape":[[2,1],[1,0]],"navi":[1,3,2,-1],"rotate":[0,1,1,1],"group":4}]})";

}  // namespace

// A file that cannot be read is logged and yields an empty text, not an exception, so construction
// goes on.
std::string BlockPattern::LoadAsset(eng::Resources& resources, const char* path) {
    std::optional<std::string> text = resources.LoadText(path);
    if (!text) {
        eng::log::Error(std::string("pattern table ") + path + ": cannot be read");
        return {};
    }
    return *text;
}

BlockPattern::BlockPattern(eng::Resources& resources)
    : BlockPattern(LoadAsset(resources, PATH), LoadAsset(resources, PATH_LV5)) {}

BlockPattern::BlockPattern(std::string textAsset, std::string textAssetLv5)
    : textAsset_(std::move(textAsset)), textAssetLv5_(std::move(textAssetLv5)) {
    Parsing();
}

// Works record by record: a failed check throws to the catch inside the loop, which costs that
// record and leaves the others.
std::vector<PatternPtr> BlockPattern::ParseRecords(const std::string& text, const std::string& fileName) {
    std::vector<PatternPtr> out;
    std::string problem;
    nlohmann::json root = eng::json::Parse(text, eng::json::kMaxDepth, &problem);
    if (root.is_discarded()) {
        eng::log::Error("pattern table " + fileName + ": " + problem);
        return out;
    }
    if (!root.is_object() || !root.contains("patterns") || !root["patterns"].is_array()) {
        eng::log::Error("pattern table " + fileName + ": no \"patterns\" array");
        return out;
    }
    const auto& list = root["patterns"];
    for (size_t p = 0; p < list.size(); ++p) {
        const auto& rec = list[p];
        const std::string where = "pattern table " + fileName + ": record " + std::to_string(p + 1);
        try {
            auto pattern = std::make_shared<Pattern>();
            pattern->id = Lower(Field<std::string>(rec, "id"));
            // Counted from the place in the file, skipped records included: if record 2 is bad,
            // the next good one is still number 3.
            pattern->patternNum = static_cast<int>(p) + 1;
            pattern->level = Field<int>(rec, "level");
            pattern->navi = Field<std::vector<int>>(rec, "navi");
            pattern->shape = Field<std::vector<std::vector<int>>>(rec, "shape");
            if (pattern->shape.empty()) throw std::runtime_error("shape is empty");
            // The first row sets the width; the check above makes sure there is one.
            const size_t width = pattern->shape[0].size();
            for (const auto& row : pattern->shape) {
                if (row.size() != width) throw std::runtime_error("shape rows differ in length");
            }
            for (const auto& row : pattern->shape) {
                // Pivot (2) and plain (1) cells both count: the shape [[2,1],[1,0]] has 3 blocks.
                pattern->blockCount += static_cast<int>(std::count_if(row.begin(), row.end(), [](int v) { return v != 0; }));
            }
            const auto rotate = Field<std::vector<int>>(rec, "rotate");
            // std::copy does not check the room at its target, so the length is settled first.
            if (rotate.size() != 4) throw std::runtime_error("rotate needs 4 entries");
            std::copy(rotate.begin(), rotate.end(), pattern->rotate.begin());
            pattern->group = Field<int>(rec, "group");
            if ((pattern->group < 1 || pattern->group > 9) && pattern->group != 100) {
                throw std::runtime_error("group must be 1 to 9 or 100");
            }
            // Runs last, when the fields read above are filled in.
            if (const std::string problem = pattern->Validate(); !problem.empty()) throw std::runtime_error(problem);
            out.push_back(std::move(pattern));
        } catch (const std::exception& e) {
            std::string id;
            // The id is tested before it is read: a throw inside this handler would leave the loop
            // and lose the whole table.
            if (rec.is_object() && rec.contains("id") && rec["id"].is_string()) id = " (id \"" + rec["id"].get<std::string>() + "\")";
            eng::log::Error(where + id + " skipped: " + e.what());
        }
    }
    return out;
}

// It is one table or the other, not a mix: a single good record is enough to keep the file's
// table.
std::vector<PatternPtr> BlockPattern::RecordsOrBuiltIn(const std::string& text, const char* path) {
    auto records = ParseRecords(text, path);
    if (records.empty()) {
        eng::log::Error(std::string("pattern table ") + path + ": no usable record, using the built-in table");
        records = ParseRecords(kFallbackTable, "built-in");
    }
    return records;
}

std::vector<PatternPtr> BlockPattern::LoadRecords(eng::Resources& resources, bool level5) {
    const char* path = level5 ? PATH_LV5 : PATH;
    return RecordsOrBuiltIn(LoadAsset(resources, path), path);
}

// Unlike the lists Parsing builds, the result also holds "t5" and the records above the current
// level.
std::vector<PatternPtr> BlockPattern::Records() const {
    const bool lv5 = DifficultyConfig::BlockLevel5();
    return RecordsOrBuiltIn(lv5 ? textAssetLv5_ : textAsset_, lv5 ? PATH_LV5 : PATH);
}

// Makes new Pattern objects; a piece that holds a PatternPtr keeps the old one alive.
void BlockPattern::Parsing() {
    dicPatterns.clear();
    patterns.clear();
    dicBlockCount.clear();

    const bool lv5 = DifficultyConfig::BlockLevel5();
    const char* path = lv5 ? PATH_LV5 : PATH;
    eng::log::Info(std::string("[parsing block] lv5:") + BoolText(lv5));
    auto records = RecordsOrBuiltIn(lv5 ? textAssetLv5_ : textAsset_, path);
    for (auto& pattern : records) {
        // Dropped before any lookup is filled, so FindPattern does not know this id either.
        if (pattern->id == "t5") continue;
        // A table without this record, such as the built-in one, leaves the earlier value in
        // place.
        if (pattern->id == "o9") bombPattern = pattern;
        dicPatterns[pattern->id] = pattern;
        // Comes after the dicPatterns entry: at level 3 a level 4 pattern can be found by its id
        // but is not dealt. On a repeated id the later record wins in dicPatterns, while both stay
        // in the deal lists.
        if (pattern->level > level_) continue;
        patterns.push_back(pattern);
        eng::log::Info("BLOCK_" + pattern->id + " / " + std::to_string(pattern->level));
        dicBlockCount[pattern->blockCount].push_back(pattern);
    }
}

void BlockPattern::ChangeLevel(int newLevel) {
    const bool lv5 = DifficultyConfig::BlockLevel5();
    // Tested before the level, so that a mode change reloads the table even when the level stays
    // the same.
    if (modeLevel5_ != lv5) {
        eng::log::Info(std::string("Mode Level 5: ") + BoolText(modeLevel5_));
        modeLevel5_ = lv5;
        Parsing();
    }
    modeLevel5_ = lv5;
    if (newLevel == level_) return;
    eng::log::Info("ChangeLevel " + std::to_string(newLevel));
    // Must be set before Parsing, which filters by it.
    level_ = newLevel;
    Parsing();
}

// The pointer leads into dicBlockCount and dangles after the next Parsing, so it must not be kept
// across ChangeLevel.
const std::vector<PatternPtr>* BlockPattern::GetPatternsAtBlockCount(int blockCount) const {
    const auto it = dicBlockCount.find(blockCount);
    if (it == dicBlockCount.end() || it->second.empty()) return nullptr;
    return &it->second;
}

PatternPtr BlockPattern::GetPattern(int index) const {
    // Without this check size() - 1 below would wrap around on an empty list. With 10 patterns,
    // index 12 gives the last one and -1 the first.
    if (patterns.empty()) return nullptr;
    if (index < 0) index = 0;
    return patterns[std::min<size_t>(static_cast<size_t>(index), patterns.size() - 1)];
}

// Ids are stored in lower case, so the search ignores case. Patterns above the current level are
// found too.
PatternPtr BlockPattern::FindPattern(const std::string& id) const {
    const auto it = dicPatterns.find(Lower(id));
    return it == dicPatterns.end() ? nullptr : it->second;
}

}  // namespace tenfold
