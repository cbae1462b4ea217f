// "tenfold replay FILE": plays a recorded game headless to its end and prints how it ended
// (see docs/replay.md). A damaged or foreign record is refused with a line naming the fault;
// a replay that leaves the recorded game (a move not taken, another end) says where.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "cli/CommandRegistry.h"

namespace tenfold::cli {

struct Options;
struct ReplayOutcome;

// Registers the "replay" command.
void RegisterReplayCommand(CommandRegistry& registry);

// Runs the command for `options`: the final state to `out`, faults to `err`.
int RunReplay(const Options& options, std::ostream& out, std::ostream& err);

// The final state as the command prints it without --json.
std::string ReplayText(const ReplayOutcome& outcome);

}  // namespace tenfold::cli
