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
    SimRunOptions run;
    bool json = false;
};

// Reads the command's own arguments; the run's seed is `seed`. Returns nothing and sets
// `error` when an argument is unknown or out of range.
std::optional<SimCommandLine> ParseSimArgs(const std::vector<std::string>& args, uint64_t seed, std::string* error);

// Registers the "sim" command (replacing a placeholder of that name).
void RegisterSimCommand(CommandRegistry& registry);

// Runs the command for `options`, printing to `out` and the progress bar to `err`.
int RunSim(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace tenfold::cli
