// "tenfold reminders": lists the reminders the game has scheduled in the data directory.
#pragma once

#include <iosfwd>

#include "cli/CommandRegistry.h"

namespace tenfold::cli {

struct Options;

// Registers the "reminders" command (replacing a placeholder of that name).
void RegisterRemindersCommand(CommandRegistry& registry);
// Writes the listing for the data directory of `options` to `out`; returns the exit status.
int ListReminders(const Options& options, std::ostream& out);

}  // namespace tenfold::cli
