// Plays the games of a simulation run, on one core or on several. Game i of a run is seeded
// from the run's seed and i alone and its record comes back in index order, so a run's
// results do not depend on how many jobs played it.
//
// Games on the rules alone (the default) run on threads: they share nothing but the read-only
// pattern table. Games through the scene run in worker processes: the game's single services
// (the live session, the view manager, the sound manager, the string table, the difficulty
// switches, the resource caches) are process-wide by design, so each worker gets a whole
// process of its own.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <vector>

#include "cli/SimGame.h"
#include "cli/SimRecord.h"

namespace tenfold::cli {

struct SimRunOptions {
    uint64_t games = 100;  // games to play here: indices first to first + games - 1
    uint64_t first = 0;
    uint64_t seed = 0;
    int jobs = 1;
    SimSettings settings;
};

class SimRunner {
public:
    // Runs longer than this show a progress bar (when a progress stream is given).
    static constexpr double PROGRESS_AFTER_SECONDS = 1.0;

    // Every game's record, in index order. Throws std::runtime_error when a worker cannot be
    // started or dies before it has sent all its games.
    static std::vector<SimRecord> Run(const SimRunOptions& options, std::ostream* progress);

    // The games worker `job` of `jobs` plays: every jobs-th game starting at `job`.
    static std::vector<uint64_t> GamesOf(int job, int jobs, uint64_t games);
};

}  // namespace tenfold::cli
