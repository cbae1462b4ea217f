// A run split into shards (`sim --shard K/N`) and merged back (`sim merge`) gives the statistics
// of the run played in one piece; slices that do not make up one run are refused.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "cli/Cli.h"
#include "cli/Options.h"
#include "cli/SimCommand.h"
#include "cli/SimStats.h"
#include "engine/Log.h"
#include "support/ScratchDir.h"

namespace tenfold::cli {
namespace {

// Every seeded call of Sim uses this one seed, so shards played by separate calls belong to the
// same run and can be compared with the run played whole.
constexpr uint64_t SEED = 7;

// What one command left behind: its exit code and the text of its two streams, kept apart so that
// a test can check notes and errors without touching the statistics.
struct Output {
    int code = 0;
    std::string out;
    std::string err;
};

// Runs the command in this process through RunSim, with string streams in place of the console.
// With seeded false the options carry no seed, which is how the merge calls run and how the
// missing-seed error is reached.
Output Sim(std::vector<std::string> args, bool seeded = true) {
    Options options;
    options.command = "sim";
    options.commandArgs = std::move(args);
    if (seeded) options.seed = SEED;
    std::ostringstream out;
    std::ostringstream err;
    Output o;
    o.code = RunSim(options, out, err);
    o.out = out.str();
    o.err = err.str();
    return o;
}

// The figures that depend on the games only, not on how fast or on how many cores they ran.
nlohmann::json Figures(const std::string& jsonLine) {
    // Parsing throws unless the whole text is one JSON value, so this takes the output of a single
    // run or merge, not several joined ones. The job count goes too: the merged run reports 4
    // where the whole run reports 1.
    nlohmann::json j = nlohmann::json::parse(jsonLine);
    for (const char* key : {"jobs", "wallSeconds", "coreSeconds", "gamesPerSecond", "gamesPerSecondPerCore"}) j.erase(key);
    return j;
}

// Cuts the table at the first "speed ", dropping that and all that follows. Without that word find
// gives npos and the text comes back whole.
std::string TextWithoutSpeed(const std::string& text) {
    return text.substr(0, text.find("speed "));
}

class SimShardTest : public ::testing::Test {
protected:
    void SetUp() override { eng::log::SetQuiet(true); }
    void TearDown() override { eng::log::SetQuiet(false); }

    std::string Write(const std::string& name, const std::string& text) const {
        const std::string path = (dir / name).string();
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a command gets the path. Writing the same name again replaces the
        // earlier text.
        std::ofstream(path) << text;
        return path;
    }

    testing::ScratchDir dir{"tenfold-shards"};
};

TEST(SimShardSlices, AreDisjointCoverTheRunAndDifferByAtMostOne) {
    for (uint64_t games : {1u, 7u, 10u, 1000u, 100'000'000u}) {
        for (int count : {1, 3, 7}) {
            // More shards than games would leave some shard empty; the argument test below expects
            // 2 games in 3 shards to be refused.
            if (static_cast<uint64_t>(count) > games) continue;
            // Where the previous shard ended. Requiring each slice to start exactly here rules out
            // gaps and overlaps at once, and the last end must equal the number of games.
            uint64_t next = 0;
            uint64_t smallest = games;
            uint64_t largest = 0;
            for (int k = 1; k <= count; ++k) {
                const SimSlice slice = ShardSlice(games, k, count);
                EXPECT_EQ(slice.first, next) << games << " games, shard " << k << "/" << count;
                next = slice.first + slice.games;
                smallest = std::min(smallest, slice.games);
                largest = std::max(largest, slice.games);
            }
            EXPECT_EQ(next, games) << games << " games in " << count;
            EXPECT_LE(largest - smallest, 1u) << games << " games in " << count;
        }
    }
}

TEST(SimShardArgs, GoodAndBadShards) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        uint64_t first;
        uint64_t games;
    };
    // Ten games in three shards fall into 3, 3 and 4: shard 1/3 starts at game 0 with 3 games,
    // shard 3/3 at game 6 with 4. The second row puts --shard before --games, so the slice must
    // not depend on the order of the arguments.
    const Case cases[] = {
        {{"--games", "10", "--shard", "1/3"}, true, 0, 3},
        {{"--shard", "3/3", "--games", "10"}, true, 6, 4},
        {{"--games", "5", "--shard", "5/5"}, true, 4, 1},
        {{"--games", "10", "--shard", "0/3"}, false, 0, 0},
        {{"--games", "10", "--shard", "4/3"}, false, 0, 0},
        {{"--games", "10", "--shard", "3"}, false, 0, 0},
        {{"--games", "10", "--shard", "a/b"}, false, 0, 0},
        {{"--games", "10", "--shard", "1/-3"}, false, 0, 0},
        {{"--games", "2", "--shard", "1/3"}, false, 0, 0},
        {{"--games", "10", "--shard"}, false, 0, 0},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto line = ParseSimArgs(c.args, 1, &error);
        ASSERT_EQ(line.has_value(), c.ok) << c.args[1] << " " << c.args[c.args.size() - 1] << ": " << error;
        if (!line) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(line->run.first, c.first);
        EXPECT_EQ(line->run.games, c.games);
        // The slice replaces the run's own count of games, while runGames keeps the whole run's
        // number. That number is the second or the fourth argument, depending on which flag the
        // case puts first.
        EXPECT_EQ(line->runGames, c.args[0] == "--games" ? std::stoull(c.args[1]) : std::stoull(c.args[3]));
    }
}

TEST_F(SimShardTest, MergedShardsGiveTheStatisticsOfOneRun) {
    const std::vector<std::string> run = {"--games", "12", "--continues", "1", "--json"};
    const auto withArgs = [&run](std::vector<std::string> more) {
        std::vector<std::string> args = run;
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    const Output whole = Sim(withArgs({"--jobs", "1"}));
    ASSERT_EQ(whole.code, kExitOk) << whole.err;

    // Three shards, one of them on two workers; two of them in one file, in the wrong order.
    std::vector<Output> shards;
    for (const char* k : {"1/3", "2/3", "3/3"}) {
        // Shard 2/3 runs on two workers and the others on one, so the merged job count checked
        // below is 1 + 2 + 1 = 4.
        shards.push_back(Sim(withArgs({"--shard", k, "--jobs", std::string(k) == "2/3" ? "2" : "1"})));
        ASSERT_EQ(shards.back().code, kExitOk) << shards.back().err;
        EXPECT_EQ(nlohmann::json::parse(shards.back().out)["slice"]["shard"], k);
    }
    EXPECT_EQ(nlohmann::json::parse(shards[1].out)["games"], 4);
    // The last shard comes before the first here and the middle one is in the other file, so the
    // merge has to order slices by their games, not by where it reads them. The added newline
    // keeps the two objects on separate lines.
    const std::string a = Write("a.jsonl", shards[2].out + "\n" + shards[0].out);
    const std::string b = Write("b.json", shards[1].out);

    const Output merged = Sim({"merge", "--json", a, b}, false);
    ASSERT_EQ(merged.code, kExitOk) << merged.err;
    // A complete run merges without a note; the partial merge at the end of this test does print
    // one.
    EXPECT_EQ(merged.err, "");
    EXPECT_EQ(Figures(merged.out), Figures(whole.out));
    EXPECT_EQ(nlohmann::json::parse(merged.out)["jobs"], 4);

    // The table too, and the merged statistics merge again like any slice.
    const Output table = Sim({"merge", a, b}, false);
    ASSERT_EQ(table.code, kExitOk) << table.err;
    const Output wholeTable = Sim({"--games", "12", "--continues", "1", "--jobs", "1"});
    EXPECT_EQ(TextWithoutSpeed(table.out), TextWithoutSpeed(wholeTable.out));
    const Output again = Sim({"merge", "--json", Write("merged.json", merged.out)}, false);
    EXPECT_EQ(Figures(again.out), Figures(whole.out));

    // Two shards of three: merged, with a note that the run is not complete.
    const Output part = Sim({"merge", "--json", b, Write("c.json", shards[2].out)}, false);
    ASSERT_EQ(part.code, kExitOk) << part.err;
    EXPECT_NE(part.err.find("games 4 to 11 of a run of 12"), std::string::npos) << part.err;
    EXPECT_EQ(nlohmann::json::parse(part.out)["games"], 8);
}

TEST_F(SimShardTest, SlicesThatAreNotOneRunAreRefused) {
    // Plays one shard of a six-game run and returns its JSON. The check is an EXPECT because a
    // fatal ASSERT returns no value and would not compile in a lambda that returns a string.
    const auto shard = [](const char* k, std::vector<std::string> more = {}) {
        std::vector<std::string> args = {"--games", "6", "--json", "--jobs", "1", "--shard", k};
        args.insert(args.end(), more.begin(), more.end());
        const Output o = Sim(args);
        EXPECT_EQ(o.code, kExitOk) << o.err;
        return o.out;
    };
    // Of games 0 to 5, shard 1/2 holds 0 to 2, 2/2 holds 3 to 5, and 2/3 holds 2 and 3. The next
    // two files cover the same games as 2/2 but differ in a setting, so only the settings can get
    // them refused.
    const std::string one = Write("one.json", shard("1/2"));
    const std::string two = Write("two.json", shard("2/2"));
    const std::string third = Write("third.json", shard("2/3"));
    const std::string other = Write("other.json", shard("2/2", {"--continues", "2"}));
    const std::string scene = Write("scene.json", shard("2/2", {"--scene"}));
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* says;
    };
    // Shard 2/3 shares just game 2 with 1/2, hence "2 to 2". Shards 1/3 and 3/3 hold games 0 to 1
    // and 4 to 5, leaving 2 to 3 uncovered. A missing end is accepted with a note, but a hole
    // between slices is a failure.
    const Case cases[] = {
        {{"merge", one, one}, kExitFailure, "repeats games 0 to 2"},
        {{"merge", one, third}, kExitFailure, "repeats games 2 to 2"},
        {{"merge", one, other}, kExitFailure, "is from another run"},
        {{"merge", one, scene}, kExitFailure, "is from another run"},
        {{"merge", two}, kExitOk, "games 3 to 5 of a run of 6"},
        {{"merge", Write("gap.json", shard("1/3") + "\n" + shard("3/3"))}, kExitFailure, "games 2 to 3 are in none"},
        {{"merge", Write("bad.json", "{\"games\": 3}")}, kExitFailure, "bad.json:1 is not the statistics of a run"},
        {{"merge", Write("text.json", "games 3\n")}, kExitFailure, "text.json:1 is not the statistics"},
        {{"merge", Write("empty.json", "\n\n")}, kExitFailure, "hold no statistics"},
        {{"merge", (dir / "missing.json").string()}, kExitFailure, "cannot read"},
        {{"merge"}, kExitUsage, "name the files"},
        {{"merge", "--frobnicate", one}, kExitUsage, "unknown argument"},
    };
    for (const Case& c : cases) {
        const Output o = Sim(c.args, false);
        EXPECT_EQ(o.code, c.code) << c.says << ": " << o.err;
        EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
    }
    // A shard must name the run's seed, or its slice would belong to no run.
    const Output unseeded = Sim({"--games", "6", "--shard", "1/2"}, false);
    EXPECT_EQ(unseeded.code, kExitUsage);
    EXPECT_NE(unseeded.err.find("--shard needs --seed"), std::string::npos) << unseeded.err;
}

TEST(SimStatsJson, RoundTripsItsTotals) {
    // The records agree with themselves: 2 + 1 entries in linesPerPut make 3 puts, and one tray
    // deals three pieces. The scores are 0, 100, 200, 0, 100, so the median is 100, and five games
    // of 1.25 seconds give 6.25.
    std::vector<SimRecord> records(5);
    for (size_t i = 0; i < records.size(); ++i) {
        records[i].index = 10 + i;
        records[i].score = 100 * (i % 3);
        records[i].puts = 3;
        records[i].linesPerPut = {2, 1, 0, 0, 0};
        records[i].trays = 1;
        records[i].sizesDealt[1][2] = 3;
        records[i].gameSeconds = 1.25;
    }
    // The last two arguments place these records as games 10 to 14 of a run of 40, matching their
    // indexes.
    SimStats stats = SimStats::From(records, 3, 2, {}, 0.5, 10, 40);
    stats.shardIndex = 2;
    stats.shardCount = 4;
    const nlohmann::json json = stats.ToJson();
    EXPECT_EQ(SimStats::FromJson(json).ToJson(), json);
    EXPECT_DOUBLE_EQ(stats.gameSeconds, 6.25);
    EXPECT_EQ(stats.scoreMedian, 100.0);

    nlohmann::json wrong = json;
    // One counted score cannot account for five games, so the totals contradict the rest.
    wrong["totals"]["scoreCounts"] = nlohmann::json::array({{0, 1}});
    EXPECT_THROW(SimStats::FromJson(wrong), std::invalid_argument);
    wrong = json;
    // The slice ends after game 14, beyond a run of 12 games.
    wrong["slice"]["runGames"] = 12;
    EXPECT_THROW(SimStats::FromJson(wrong), std::invalid_argument);
    wrong = json;
    // A missing field surfaces as the JSON library's own exception, unlike the contradictory
    // values above, which raise invalid_argument. Code that reads statistics has to expect both.
    wrong.erase("puts");
    EXPECT_THROW(SimStats::FromJson(wrong), nlohmann::json::exception);
}

}  // namespace
}  // namespace tenfold::cli
