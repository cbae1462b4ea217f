/*
 * Parses pattern tables from JSON text and checks what BlockPattern keeps, how it indexes the
 * records by block count and what it logs. A table is built from two texts, one for each mode, and
 * ChangeLevel parses again when the level or the mode differs from the last parse. The tests read
 * the log to count parses and to find the reason a record was refused. Bad records are dropped one
 * at a time, while a text without usable records gives way to a built-in table. The last test
 * covers only the turning of walks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/BoardFixture.h"
#include "pieces/BlockPattern.h"
#include "pieces/DifficultyConfig.h"

namespace tenfold {
namespace {

using testing::LogCapture;

// A small table: two singles of level 1 and 3, a domino, the skipped "t5" and the 3 x 3
// square at level 4.
const char* kTable = R"({"patterns":[
 {"id":"A1","level":1,"shape":[[2]],"navi":[-1],"rotate":[0,0,0,0],"group":1},
 {"id":"b1","level":3,"shape":[[2]],"navi":[-1],"rotate":[0,0,0,0],"group":2},
 {"id":"i2","level":1,"shape":[[2,0],[1,0]],"navi":[2,-1],"rotate":[0,1,0,1],"group":3},
 {"id":"T5","level":1,"shape":[[1,1,1],[0,2,0],[0,1,0]],"navi":[4,3,1,1,3,2,2,-1],"rotate":[0,1,1,1],"group":4},
 {"id":"o9","level":4,"shape":[[2,1,1],[1,1,1],[1,1,1]],"navi":[1,1,2,3,3,2,1,1,-1],"rotate":[0,0,0,0],"group":5}]})";
// The second constructor argument, used in level-5 mode. It shares no id with kTable, so the first
// id tells which text was parsed.
const char* kOtherTable = R"({"patterns":[
 {"id":"c1","level":1,"shape":[[2]],"navi":[-1],"rotate":[0,0,0,0],"group":1},
 {"id":"c2","level":1,"shape":[[2,1],[0,0]],"navi":[1,-1],"rotate":[0,1,0,1],"group":1}]})";

class BlockPatternTest : public ::testing::Test {
protected:
    // The provider reads the field at each call, so a test switches the mode by assigning lv5.
    void SetUp() override { DifficultyConfig::SetProviders([this] { return lv5; }, nullptr); }
    // The provider holds a pointer to this fixture, so it must be gone before the fixture is.
    void TearDown() override { DifficultyConfig::Reset(); }
    bool lv5 = false;
};

TEST_F(BlockPatternTest, ParsesRecordsInOrderAndIndexesThemBySize) {
    LogCapture log;
    BlockPattern table(kTable, kOtherTable);
    EXPECT_TRUE(log.Contains("[parsing block] lv5:False"));
    EXPECT_EQ(log.Count("BLOCK_a1 / 1"), 1);
    EXPECT_EQ(log.Count("BLOCK_i2 / 1"), 1);
    // At level 1 only A1 and i2 remain: b1 needs level 3, o9 needs level 4, and T5 is skipped.
    ASSERT_EQ(table.maxPattern(), 2);
    EXPECT_EQ(table.GetPattern(0)->id, "a1");  // lower-cased
    EXPECT_EQ(table.GetPattern(0)->patternNum, 1);
    EXPECT_EQ(table.GetPattern(1)->id, "i2");
    EXPECT_EQ(table.GetPattern(1)->patternNum, 3);  // skipped records still count
    // The walk {2, -1} is one step from the starting block, which makes two blocks.
    EXPECT_EQ(table.GetPattern(1)->blockCount, 2);
    EXPECT_EQ(table.GetPattern(1)->group, 3);
    EXPECT_EQ(table.GetPattern(1)->rotate, (std::array<int, 4>{0, 1, 0, 1}));
    EXPECT_EQ(table.GetPattern(99)->id, "i2");  // clamped
    ASSERT_NE(table.GetPatternsAtBlockCount(1), nullptr);
    EXPECT_EQ(table.GetPatternsAtBlockCount(1)->size(), 1u);
    // A size without patterns gives null, not an empty list, so callers must check before using
    // it.
    EXPECT_EQ(table.GetPatternsAtBlockCount(7), nullptr);
    EXPECT_EQ(table.GetPatternsAtBlockCount(9), nullptr);  // o9 is above the level
}

TEST_F(BlockPatternTest, T5IsNeverIndexedAndO9IsTheBombWhateverItsLevel) {
    BlockPattern table(kTable, kOtherTable);
    // The record is spelled "T5" in the text, so the skip holds whatever its case.
    EXPECT_EQ(table.FindPattern("t5"), nullptr);
    EXPECT_EQ(table.GetPatternsAtBlockCount(5), nullptr);
    // The bomb is a static member, set by parsing even though the table is at level 1 and o9 has
    // level 4.
    ASSERT_NE(BlockPattern::bombPattern, nullptr);
    EXPECT_EQ(BlockPattern::bombPattern->id, "o9");
    EXPECT_NE(table.FindPattern("o9"), nullptr);  // known, though not dealt yet
    table.ChangeLevel(5);
    EXPECT_EQ(table.FindPattern("t5"), nullptr);
    EXPECT_EQ(table.GetPatternsAtBlockCount(9)->front()->id, "o9");
}

TEST_F(BlockPatternTest, LevelUnlocksRecordsAndKeepsThemAtHigherLevels) {
    LogCapture log;
    BlockPattern table(kTable, kOtherTable);
    // A record counts once the level reaches its own: A1 is there from 1 and b1 joins at 3, so
    // level 2 still has one single and level 3 has two.
    for (auto [level, singles] : std::vector<std::pair<int, size_t>>{{1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 2}}) {
        table.ChangeLevel(level);
        EXPECT_EQ(table.GetPatternsAtBlockCount(1)->size(), singles) << "level " << level;
    }
    EXPECT_TRUE(log.Contains("ChangeLevel 3"));
    // The loop ended at level 5, so the next call asks for the level already set.
    const int parses = log.Count("[parsing block] lv5:False");
    table.ChangeLevel(5);  // same level: no reparse
    EXPECT_EQ(log.Count("[parsing block] lv5:False"), parses);
}

TEST_F(BlockPatternTest, SwitchingTheLevel5ModeReparsesTheOtherFileOnce) {
    // Set before the table is built, because the constructor already parses.
    lv5 = true;
    BlockPattern table(kTable, kOtherTable);
    EXPECT_EQ(table.GetPattern(0)->id, "c1");
    LogCapture log;
    lv5 = false;
    // The level is still 1; the changed mode alone causes the new parse.
    table.ChangeLevel(1);
    // This message reads True although the mode has just gone off, while the parse line reads
    // False.
    EXPECT_EQ(log.Count("Mode Level 5: True"), 1);
    EXPECT_EQ(log.Count("[parsing block] lv5:False"), 1);
    EXPECT_EQ(table.GetPattern(0)->id, "a1");
    table.ChangeLevel(1);
    EXPECT_EQ(log.Count("[parsing block] lv5:False"), 1);
    EXPECT_FALSE(table.modeLevel5());
}

TEST_F(BlockPatternTest, MalformedRecordsAreReportedByFileAndRecordAndSkipped) {
    struct Case {
        const char* name;
        const char* record;
        const char* error;
    };
    // Each error is only a fragment of the expected message. In "walk off shape" the step down
    // from the pivot lands on a 0 inside the grid, so an empty cell counts as outside the shape.
    // In "walk misses a block" the walk visits two of three blocks. "Too many blocks" has 6 * 6 =
    // 36 against a limit of 25, and must be reported for that though its walk is too short as
    // well.
    const std::vector<Case> cases = {
        {"not square", R"({"id":"x","level":1,"shape":[[2,1]],"navi":[1,-1],"rotate":[0,0,0,0],"group":1})", "not square"},
        {"ragged rows", R"({"id":"x","level":1,"shape":[[2,1],[1]],"navi":[1,-1],"rotate":[0,0,0,0],"group":1})", "differ in length"},
        {"bad code", R"({"id":"x","level":1,"shape":[[2,1],[0,0]],"navi":[7,-1],"rotate":[0,0,0,0],"group":1})", "not a direction"},
        {"walk off shape", R"({"id":"x","level":1,"shape":[[2,1],[0,0]],"navi":[2,-1],"rotate":[0,0,0,0],"group":1})", "leaves the shape"},
        {"walk misses a block", R"({"id":"x","level":1,"shape":[[2,1],[1,0]],"navi":[1,-1],"rotate":[0,0,0,0],"group":1})", "exactly the blocks"},
        {"no pivot", R"({"id":"x","level":1,"shape":[[1]],"navi":[-1],"rotate":[0,0,0,0],"group":1})", "pivot"},
        {"missing key", R"({"id":"x","level":1,"shape":[[2]],"navi":[-1],"group":1})", "rotate"},
        {"wrong type", R"({"id":"x","level":"one","shape":[[2]],"navi":[-1],"rotate":[0,0,0,0],"group":1})", "level"},
        {"three rotate flags", R"({"id":"x","level":1,"shape":[[2]],"navi":[-1],"rotate":[0,0,0],"group":1})", "4 entries"},
        {"bad group", R"({"id":"x","level":1,"shape":[[2]],"navi":[-1],"rotate":[0,0,0,0],"group":12})", "group"},
        {"too many blocks", R"({"id":"x","level":1,"shape":[[2,1,1,1,1,1],[1,1,1,1,1,1],[1,1,1,1,1,1],[1,1,1,1,1,1],[1,1,1,1,1,1],[1,1,1,1,1,1]],"navi":[-1],"rotate":[0,0,0,0],"group":1})", "25"},
        {"not an object", R"(42)", "record 2"},
    };
    for (const auto& c : cases) {
        // A new capture for each case, so the count of one line below covers this record alone.
        LogCapture log;
        // The good record comes first: the bad one is then record 2, counted from 1, and the good
        // one must survive it.
        const std::string text = std::string(R"({"patterns":[{"id":"ok","level":1,"shape":[[2]],"navi":[-1],"rotate":[0,0,0,0],"group":1},)") +
                                 c.record + "]}";
        const auto records = BlockPattern::ParseRecords(text, "Data/block_pattern");
        ASSERT_EQ(records.size(), 1u) << c.name;
        EXPECT_EQ(records[0]->id, "ok");
        ASSERT_EQ(log.lines.size(), 1u) << c.name;
        EXPECT_NE(log.lines[0].find("Data/block_pattern: record 2"), std::string::npos) << log.lines[0];
        EXPECT_NE(log.lines[0].find(c.error), std::string::npos) << c.name << ": " << log.lines[0];
    }
}

TEST_F(BlockPatternTest, AnUnusableFileFallsBackToTheBuiltInTable) {
    // The texts range from broken JSON to a valid but empty list, which counts as unusable too.
    // Both modes get the same text, so the other file cannot supply the patterns.
    for (const char* text : {"", "not json {", R"({"list":[]})", R"({"patterns":{}})", R"({"patterns":[]})"}) {
        LogCapture log;
        BlockPattern table(text, text);
        EXPECT_TRUE(log.Contains("pattern table Data/block_pattern:")) << text;
        EXPECT_TRUE(log.Contains("built-in")) << text;
        ASSERT_GT(table.maxPattern(), 1) << text;
        EXPECT_NE(table.GetPatternsAtBlockCount(1), nullptr);
    }
}

TEST(PatternTest, QuarterTurnsMapDirectionsClockwiseAndFourTurnsReturn) {
    // The codes 1, 2, 3, 4 are right, down, left and up as the shape rows are written, so a
    // clockwise quarter turn adds one and 4 wraps to 1.
    std::vector<int> navi{1, 2, 3, 4, -1};
    Pattern::RotateNavi(navi, 1);
    EXPECT_EQ(navi, (std::vector<int>{2, 3, 4, 1, -1}));
    // The end marker survives any number of turns, so an early end stays an end.
    std::vector<int> early{2, -1, 1};
    // Two turns add two: 2 becomes 4 and 1 becomes 3, while -1 stays in the middle and the code
    // after it is still turned.
    Pattern::RotateNavi(early, 1);
    Pattern::RotateNavi(early, 1);
    EXPECT_EQ(early, (std::vector<int>{4, -1, 3}));
    std::vector<int> back{1, 4};
    // A negative count turns the other way: 1 wraps to 4, and 4 becomes 3.
    Pattern::RotateNavi(back, -1);
    EXPECT_EQ(back, (std::vector<int>{4, 3}));
    std::vector<int> walk{1, 1, 2, 3, 4, 2};
    const auto original = walk;
    // Four single turns bring each code back to itself, for example 3, 4, 1, 2, 3.
    for (int i = 0; i < 4; ++i) Pattern::RotateNavi(walk, 1);
    EXPECT_EQ(walk, original);
}

}  // namespace
}  // namespace tenfold
