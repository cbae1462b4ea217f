// Checks both shipped pattern tables against the rules every record must follow.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "pieces/BlockPattern.h"
#include "pieces/GameLevel.h"

namespace tenfold {
namespace {

// A file that cannot be opened gives an empty string rather than an error, which is why SetUp
// asserts that the text is not empty before a test body runs.
std::string ReadAsset(const std::string& path) {
    std::ifstream in(std::string(TENFOLD_TEST_ASSETS) + "/" + path + ".json");
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct TableCase {
    const char* path;
    bool blockLevel5;
    int maxLevel;
};

// The flag and the highest level belong together: the flag picks the weights in GameLevel, and the
// tests below loop up to maxLevel. Level 5 has no weights without the flag, so the base table
// stops at 4.
const TableCase kTables[] = {{BlockPattern::PATH, false, 4}, {BlockPattern::PATH_LV5, true, 5}};

class PatternTableContentTest : public ::testing::TestWithParam<TableCase> {
protected:
    void SetUp() override {
        text = ReadAsset(GetParam().path);
        ASSERT_FALSE(text.empty()) << GetParam().path;
    }
    std::string text;
};

TEST_P(PatternTableContentTest, EveryRecordIsReadAndFollowsTheRules) {
    // The text is parsed a second time here, independently of ParseRecords, so that the raw record
    // count can show whether the loader left any out.
    const auto json = nlohmann::json::parse(text);
    const auto records = BlockPattern::ParseRecords(text, GetParam().path);
    // No record was dropped by the loader's checks.
    ASSERT_EQ(records.size(), json["patterns"].size());
    std::set<std::string> ids;
    for (const auto& p : records) {
        SCOPED_TRACE(p->id);
        // insert reports false in second when the id is already in the set.
        EXPECT_TRUE(ids.insert(p->id).second) << "duplicate id";
        EXPECT_EQ(p->Validate(), "");
        const size_t n = p->shape.size();
        for (const auto& row : p->shape) EXPECT_EQ(row.size(), n);
        EXPECT_LE(p->blockCount, Pattern::MAX_BLOCKS);
        EXPECT_GE(p->group, 1);
        EXPECT_LE(p->group, 9);
        EXPECT_GE(p->level, 1);
        EXPECT_EQ(p->rotate[0], 0) << "the dealt orientation never counts as turned";
        // The walk covers exactly the blocks of the shape, starting at the pivot.
        const auto walk = p->WalkShape();
        ASSERT_FALSE(walk.empty());
        // Walk entries are row first, then column, and the value 2 in a shape marks the pivot.
        EXPECT_EQ(p->shape[walk[0].first][walk[0].second], 2);
        std::set<std::pair<int, int>> blocks;
        for (size_t r = 0; r < n; ++r) {
            for (size_t c = 0; c < n; ++c) {
                if (p->shape[r][c] != 0) blocks.emplace(r, c);
            }
        }
        // Turning the walk into a set drops repeats, so a walk may step back over a block and
        // still match, as long as it reaches every block and no empty cell.
        const std::set<std::pair<int, int>> visited(walk.begin(), walk.end());
        EXPECT_EQ(visited, blocks);
        EXPECT_EQ(static_cast<int>(blocks.size()), p->blockCount);
        // A symmetric shape's half turn does not count as a rotation, an asymmetric one's does.
        auto turned = p->shape;
        for (size_t r = 0; r < n; ++r) {
            // A half turn sends row r, column c to n-1-r, n-1-c. The comparison with 0 also turns
            // the pivot's 2 into 1, so that the pivot's place does not make a symmetric shape look
            // asymmetric.
            for (size_t c = 0; c < n; ++c) turned[r][c] = p->shape[n - 1 - r][n - 1 - c] != 0;
        }
        auto plain = p->shape;
        for (auto& row : plain) {
            for (int& v : row) v = v != 0;
        }
        // Compare the half-turned footprint with the original up to a shift.
        auto footprint = [](const std::vector<std::vector<int>>& g) {
            std::set<std::pair<int, int>> cells;
            int minR = 99, minC = 99;
            for (size_t r = 0; r < g.size(); ++r) {
                for (size_t c = 0; c < g.size(); ++c) {
                    if (g[r][c]) {
                        minR = std::min(minR, static_cast<int>(r));
                        minC = std::min(minC, static_cast<int>(c));
                    }
                }
            }
            for (size_t r = 0; r < g.size(); ++r) {
                for (size_t c = 0; c < g.size(); ++c) {
                    // Taking off the smallest row and column removes the shift that the turn
                    // causes inside the grid. An upright bar in column 1 of a 4x4 grid lands in
                    // column 2 after a half turn, and both become column 0 here, so they count as
                    // equal.
                    if (g[r][c]) cells.emplace(static_cast<int>(r) - minR, static_cast<int>(c) - minC);
                }
            }
            return cells;
        };
        const bool halfTurnSymmetric = footprint(turned) == footprint(plain);
        EXPECT_EQ(p->rotate[2] == 1, !halfTurnSymmetric) << "half-turn flag";
    }
}

TEST_P(PatternTableContentTest, RecordsWithAFixedRoleHaveTheirShape) {
    const auto records = BlockPattern::ParseRecords(text, GetParam().path);
    std::map<std::string, PatternPtr> byId;
    for (const auto& p : records) byId[p->id] = p;

    // The ids are asserted before byId is indexed, because operator[] on a missing key would
    // insert a null pointer that the next lines dereference.
    ASSERT_TRUE(byId.count("t5"));
    ASSERT_TRUE(byId.count("o9"));
    const auto& o9 = *byId["o9"];
    EXPECT_EQ(o9.shape.size(), 3u);
    EXPECT_EQ(o9.blockCount, 9);
    const auto walk = o9.WalkShape();
    ASSERT_GE(walk.size(), 5u);
    // Index 4 is the fifth block visited, and row 1, column 1 is the centre of the 3x3 square.
    // Reordering the walk of o9 would break this even if it still covered the same blocks.
    EXPECT_EQ(walk[4], std::make_pair(1, 1)) << "the bomb's walk reaches the middle fifth";

    ASSERT_TRUE(byId.count("o4"));
    EXPECT_EQ(byId["o4"]->blockCount, 4);
    EXPECT_EQ(byId["o4"]->shape.size(), 2u);
    for (const char* id : {"i4", "i5"}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(byId.count(id));
        const auto& p = *byId[id];
        // Upright: every block in one column.
        std::set<int> columns;
        for (size_t r = 0; r < p.shape.size(); ++r) {
            for (size_t c = 0; c < p.shape.size(); ++c) {
                if (p.shape[r][c]) columns.insert(static_cast<int>(c));
            }
        }
        EXPECT_EQ(columns.size(), 1u);
        // The digit in the id is the expected length: for i4, '4' - '0' is 4.
        EXPECT_EQ(p.blockCount, id[1] - '0');
    }
}

TEST_P(PatternTableContentTest, EveryLevelOffersWhatItsWeightsDraw) {
    const auto records = BlockPattern::ParseRecords(text, GetParam().path);
    for (int level = 1; level <= GetParam().maxLevel; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        std::map<int, int> bySize;
        for (const auto& p : records) {
            // Patterns stay available once unlocked, so the count takes in the lower levels too.
            // The record t5 is left out, so it cannot be what satisfies a size.
            if (p->id != "t5" && p->level <= level) ++bySize[p->blockCount];
        }
        EXPECT_GT(bySize[1] + bySize[2] + bySize[3], 1) << "the deal needs more than one small pattern";
        const auto weights = GameLevel::WeightsFor(level, GetParam().blockLevel5);
        ASSERT_FALSE(weights.empty());
        int sum = 0;
        for (size_t i = 0; i < weights.size(); ++i) {
            sum += weights[i];
            if (weights[i] == 0) continue;
            // The position in the weight table is not simply the size minus one: at level 1 of the
            // base mode the size after 4 is 9. A weight above 0 for a size with no pattern would
            // let the deal draw something it cannot supply.
            const int size = GameLevel::IndexToBlockCount(static_cast<int>(i), level, GetParam().blockLevel5);
            EXPECT_GT(bySize[size], 0) << "size " << size << " has weight " << weights[i];
        }
        // Draws run from 1 to 100. With a smaller sum the highest draws would pass every weight
        // and fall back to the first size.
        EXPECT_EQ(sum, 100);
    }
}

TEST_P(PatternTableContentTest, DifficultyClimbsWithTheLevel) {
    const auto records = BlockPattern::ParseRecords(text, GetParam().path);
    std::map<int, int> unlocked;
    for (const auto& p : records) {
        // Here records are counted at exactly their own level, not cumulatively, so a level that
        // adds nothing new shows up as 0.
        if (p->id != "t5") ++unlocked[p->level];
    }
    for (int level = 2; level <= GetParam().maxLevel; ++level) {
        EXPECT_GT(unlocked[level], 0) << "level " << level << " unlocks nothing";
    }
}

// Runs each test of the suite once per table. The suffix must be unique and made of letters,
// digits or underscores, as it becomes part of the test name.
INSTANTIATE_TEST_SUITE_P(Tables, PatternTableContentTest, ::testing::ValuesIn(kTables),
                         [](const auto& info) { return std::string(info.param.blockLevel5 ? "Level5" : "Base"); });

}  // namespace
}  // namespace tenfold
