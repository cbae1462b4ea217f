// "tenfold sim": plays bot games headless through the real game session and prints their
// statistics (see docs/sim.md).
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "cli/CommandRegistry.h"
#include "cli/SimRunner.h"

namespace tenfold::cli {

struct Options;

struct SimCommandLine {
    SimRunOptions run;       // with --shard: this shard's slice of the games
    uint64_t runGames = 0;   // the games of the whole run (--games)
    int shardIndex = 0;      // K of --shard K/N (1 to N), 0 without
    int shardCount = 0;
    bool json = false;
};

// The games shard `index` (1 to `count`) of a run of `games` plays: one contiguous slice,
// first and size. The slices of 1 to `count` are disjoint and cover the run, and differ in
// size by at most one game.
struct SimSlice {
    uint64_t first = 0;
    uint64_t games = 0;
};
SimSlice ShardSlice(uint64_t games, int index, int count);

// Reads the command's own arguments; the run's seed is `seed`. Returns nothing and sets
// `error` when an argument is unknown or out of range.
std::optional<SimCommandLine> ParseSimArgs(const std::vector<std::string>& args, uint64_t seed, std::string* error);

// Registers the "sim" command (replacing a placeholder of that name).
void RegisterSimCommand(CommandRegistry& registry);

// Runs the command for `options`, printing to `out` and the progress bar to `err`.
int RunSim(const Options& options, std::ostream& out, std::ostream& err);

// "tenfold sim merge [--json] FILES...": reads the JSON statistics of slices of one run (one
// object per line, any number of lines per file) and prints the statistics of all of them, the
// same as one run of those games would print. Slices of different runs (seed, settings or
// size), slices that overlap and gaps between them are errors.
int RunSimMerge(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tenfold::cli
