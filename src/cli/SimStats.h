// The statistics of a simulation run, computed from its games' records: score spread, puts,
// lines per put, levels reached, forced rotates, and the share of each piece size dealt at
// each difficulty level beside the weight table that level draws from.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/SimGame.h"
#include "cli/SimRecord.h"

namespace tenfold::cli {

struct SimStats {
    struct SizeRow {
        int level = 0;
        int dealt = 0;                                     // pieces dealt at this level
        std::array<int, SimRecord::MAX_PIECE_SIZE> count{};  // by size 1 to 9
        std::array<int, SimRecord::MAX_PIECE_SIZE> weight{}; // the level's weights, by size
    };

    uint64_t games = 0;
    uint64_t seed = 0;
    int jobs = 1;
    SimSettings settings;
    // Which games of their run these are: games first to first + games - 1 of runGames. A
    // shard (`--shard K/N`) also knows its K and N; a whole run or a merge has 0 for both.
    uint64_t first = 0;
    uint64_t runGames = 0;
    int shardIndex = 0;
    int shardCount = 0;

    // Totals: they add up across shards (Add), and every figure below is computed from them.
    std::map<uint64_t, uint64_t> scoreCounts;  // games by score
    uint64_t scoreSum = 0;
    uint64_t playerLevelSum = 0;
    uint64_t gameMicroseconds = 0;  // game time, each game's rounded to the microsecond
    double coreSeconds = 0.0;       // wall time times jobs, summed over the runs merged

    double scoreMean = 0.0;
    double scoreMedian = 0.0;
    uint64_t scoreP10 = 0;
    uint64_t scoreP90 = 0;
    uint64_t scoreMax = 0;
    uint64_t puts = 0;
    double putsPerGame = 0.0;
    std::array<uint64_t, SimRecord::LINE_BUCKETS> linesPerPut{};
    uint64_t linesCleared = 0;
    std::array<uint64_t, SimRecord::LEVELS> difficultyReached{};  // games whose highest level was 1..5
    double playerLevelMean = 0.0;
    uint64_t trays = 0;
    uint64_t forcedRotateTrays = 0;
    double forcedRotateShare = 0.0;
    uint64_t rotatedPuts = 0;
    uint64_t spareMoves = 0;
    uint64_t continuesUsed = 0;
    uint64_t endedWithFit = 0;
    uint64_t stalled = 0;
    std::vector<SizeRow> sizes;  // levels at which anything was dealt
    uint64_t frames = 0;
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    double gamesPerSecond = 0.0;
    double gamesPerSecondPerCore = 0.0;

    // The statistics of games `first` on of a run of `runGames` (0: the records are the run).
    static SimStats From(const std::vector<SimRecord>& records, uint64_t seed, int jobs, const SimSettings& settings,
                         double wallSeconds, uint64_t first = 0, uint64_t runGames = 0);

    // Adds the totals of `other`, a slice of the same run, and recomputes every figure. The
    // games of the two must not overlap (the caller checks); the result covers both, its
    // wall time is the longer one's (shards run side by side) and its jobs the sum.
    void Add(const SimStats& other);

    // Recomputes the figures (mean, median, percentiles, shares, speed) from the totals.
    void Finish();

    // Nearest-rank percentile (0 to 100) of sorted values; 0 for none.
    static uint64_t Percentile(const std::vector<uint64_t>& sorted, double p);

    nlohmann::json ToJson() const;
    // Reads what ToJson wrote. Throws nlohmann::json::exception when a total is missing or of
    // the wrong kind, std::invalid_argument when the figures contradict each other.
    static SimStats FromJson(const nlohmann::json& json);
    std::string ToText() const;
};

}  // namespace tenfold::cli
