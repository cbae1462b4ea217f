// The tenfold executable: parses the command line, prepares what every command shares (the
// data directory, the log file, the random seed) and runs the chosen command.
//
// Exit status: 0 success, 1 the command failed (or is not part of this build), 2 the
// command line was wrong (a message on standard error says why).
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "cli/CommandRegistry.h"
#include "cli/Options.h"

namespace tenfold::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// Every command this build has. Front ends add theirs here.
void RegisterCommands(CommandRegistry& registry);

// The overview printed by "tenfold --help", and the page of one command.
std::string UsageText(const CommandRegistry& registry);
std::string CommandUsageText(const CommandRegistry::Command& command);

// Runs one command line (`args` without the program name), writing to `out` and `err`.
int Run(const std::vector<std::string>& args, const CommandRegistry& registry, std::ostream& out,
        std::ostream& err);

int Main(int argc, char** argv);

}  // namespace tenfold::cli
