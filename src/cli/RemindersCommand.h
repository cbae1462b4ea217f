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
// The command: lists, or with --notify-due shows the due reminders, or with --remove-timer
// takes the desktop timer away.
int RunReminders(const Options& options, std::ostream& out);
// Shows every reminder that has come due through the desktop's notifications; those no
// notification service takes stay for the game's next start.
int NotifyDueReminders(const Options& options, std::ostream& out);

}  // namespace tenfold::cli
