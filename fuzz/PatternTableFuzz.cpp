// The pattern table loader: any text gives a usable table (the records that pass its rules,
// or the built-in table), at every difficulty level and in both level-5 modes.
#include <set>

#include "FuzzSupport.h"
#include "pieces/BlockPattern.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tenfold;
    fuzz::QuietOnce();
    const std::string text = fuzz::Text(data, size);

    // Every record the loader keeps obeys the table's rules, and four quarter turns of its
    // walk give the walk back.
    for (const auto& record : BlockPattern::ParseRecords(text, "fuzz")) {
        fuzz::Require(record != nullptr && record->Validate().empty());
        // A walk may step back over blocks; it visits each block of the shape.
        const auto walk = record->WalkShape();
        fuzz::Require(std::set<std::pair<int, int>>(walk.begin(), walk.end()).size() ==
                      static_cast<size_t>(record->blockCount));
        std::vector<int> navi = record->navi;
        for (int turn = 0; turn < 4; ++turn) Pattern::RotateNavi(navi, 1);
        fuzz::Require(navi == record->navi);
    }

    BlockPattern table(text, text);
    for (int level = 0; level <= 6; ++level) {
        table.ChangeLevel(level);
        for (int count = 0; count <= 10; ++count) {
            if (const auto* patterns = table.GetPatternsAtBlockCount(count)) {
                for (const auto& pattern : *patterns) fuzz::Require(pattern != nullptr);
            }
        }
        for (int index = -1; index <= table.maxPattern(); ++index) (void)table.GetPattern(index);
        for (const auto& pattern : table.GetPatterns()) fuzz::Require(table.FindPattern(pattern->id) != nullptr);
    }
    return 0;
}
