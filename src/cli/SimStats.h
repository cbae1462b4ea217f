// The statistics of a simulation run, computed from its games' records: score spread, puts,
// lines per put, levels reached, forced rotates, and the share of each piece size dealt at
// each difficulty level beside the weight table that level draws from.
#pragma once

#include <array>
#include <cstdint>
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

    static SimStats From(const std::vector<SimRecord>& records, uint64_t seed, int jobs, const SimSettings& settings,
                         double wallSeconds);

    // Nearest-rank percentile (0 to 100) of sorted values; 0 for none.
    static uint64_t Percentile(const std::vector<uint64_t>& sorted, double p);

    nlohmann::json ToJson() const;
    std::string ToText() const;
};

}  // namespace tenfold::cli
