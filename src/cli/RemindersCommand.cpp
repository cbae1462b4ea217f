/*
 * Lists the stored reminders, delivers the ones that are due, or removes the desktop timer.
 * RunReminders picks one of these from the arguments, and listing and delivering both open the
 * notification store in the chosen data directory without starting an engine. A store that does
 * not exist is a normal case and ends in success, since it means that nothing has been scheduled.
 */
#include "cli/RemindersCommand.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <iostream>

#include "services/LocalNotification.h"
#include "services/LocalNotificationStore.h"
#include "services/DesktopNotifier.h"
#include "services/ReminderTimer.h"
#include "cli/Cli.h"
#include "cli/Options.h"
#include "engine/Platform.h"

namespace tenfold::cli {
namespace {

// Gives 16 characters for a four-digit year, such as 2031-03-05 09:07. With the four blanks that
// ListReminders adds, this fills the 20 columns its heading keeps for the time.
std::string FormatTicks(int64_t ticks) {
    const auto t = eng::LocalTime::FromTicks(ticks);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour, t.minute);
    return text;
}

}  // namespace

int NotifyDueReminders(const Options& options, std::ostream& out) {
    // An empty data directory option means the platform's default one; ListReminders resolves it
    // the same way, so both see the same store.
    const auto dir = options.dataDir.empty() ? eng::Platform::DefaultDataDir() : options.dataDir;
    auto store = LocalNotificationStore::OpenExisting(dir / LocalNotificationStore::FILE_NAME);
    if (!store) return kExitOk;  // nothing was ever scheduled here
    try {
        // Without an engine: no timers of its own, nothing dropped; one that no notification
        // service takes stays for the game's next start.
        LocalNotification reminders(std::make_unique<LocalNotificationStore>(std::move(*store)),
                                    CreateSystemNotifier(), nullptr);
        // Fire times are kept as local time, so the system clock is converted to local time before
        // the comparison.
        const int due = reminders.DeliverDue(eng::LocalTime::FromTimePoint(std::chrono::system_clock::now()), true);
        // Only a count of exactly 1 takes the singular; zero prints "0 reminders came due."
        out << due << (due == 1 ? " reminder" : " reminders") << " came due.\n";
    } catch (const LocalNotificationStore::Error& e) {
        std::cerr << "tenfold: " << e.what() << "\n";
        return kExitFailure;
    }
    return kExitOk;
}

int RunReminders(const Options& options, std::ostream& out) {
    // Every branch in this loop returns, so the first argument alone decides and later ones are
    // not read. With no arguments the loop is skipped and the list is printed.
    for (const std::string& arg : options.commandArgs) {
        if (arg == "--notify-due") return NotifyDueReminders(options, out);
        if (arg == "--remove-timer") {
            // For an uninstall: the desktop timer goes with the game.
            return SystemdUserTimer().Remove() ? kExitOk : kExitFailure;
        }
        std::cerr << "tenfold: reminders does not know '" << arg << "' (see tenfold reminders --help)\n";
        return kExitUsage;
    }
    return ListReminders(options, out);
}

int ListReminders(const Options& options, std::ostream& out) {
    const auto dir = options.dataDir.empty() ? eng::Platform::DefaultDataDir() : options.dataDir;
    auto store = LocalNotificationStore::OpenExisting(dir / LocalNotificationStore::FILE_NAME);
    // A missing store and an empty one give the same message and the same status, so a script
    // cannot tell them apart.
    if (!store) {
        out << "No reminders are scheduled.\n";
        return kExitOk;
    }
    const auto reminders = store->Reminders();
    if (reminders.empty()) {
        out << "No reminders are scheduled.\n";
        return kExitOk;
    }
    out << "id  fires (local time)  channel         title / text\n";
    // Rows appear in the order the store returns them. Nothing is sorted here, so the "earliest
    // first" of the help text rests on Reminders().
    for (const auto& r : reminders) {
        char id[16];
        // Padded to three columns to sit under the heading; a longer id is printed in full and
        // pushes its row to the right.
        std::snprintf(id, sizeof id, "%-3d", r.id);
        out << id << " " << FormatTicks(r.fireTicks) << "    " << r.channel << "  " << r.title << " / " << r.text
            << "\n";
    }
    return kExitOk;
}

void RegisterRemindersCommand(CommandRegistry& registry) {
    registry.RegisterCommand("reminders", "list the daily reminders the game has scheduled",
                             [](const Options& options) { return RunReminders(options, std::cout); },
                             {.synopsis = "reminders [--notify-due | --remove-timer]",
                              .details = "With no argument: the scheduled reminders, earliest first.\n"
                                         "  --notify-due    show every reminder that has come due as a desktop\n"
                                         "                  notification (the desktop timer runs this while the\n"
                                         "                  game is closed); one no notification service takes\n"
                                         "                  stays for the game's next start\n"
                                         "  --remove-timer  take the desktop timer away (for an uninstall)\n",
                              .hidden = false});
}

}  // namespace tenfold::cli
