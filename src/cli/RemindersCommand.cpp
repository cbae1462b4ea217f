#include "cli/RemindersCommand.h"

#include <cstdio>
#include <iostream>

#include "app/LocalNotificationStore.h"
#include "cli/Cli.h"
#include "cli/Options.h"
#include "engine/Platform.h"

namespace tenfold::cli {
namespace {

std::string FormatTicks(int64_t ticks) {
    const auto t = eng::LocalTime::FromTicks(ticks);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour, t.minute);
    return text;
}

}  // namespace

int ListReminders(const Options& options, std::ostream& out) {
    const auto dir = options.dataDir.empty() ? eng::Platform::DefaultDataDir() : options.dataDir;
    auto store = LocalNotificationStore::OpenExisting(dir / LocalNotificationStore::FILE_NAME);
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
    for (const auto& r : reminders) {
        char id[16];
        std::snprintf(id, sizeof id, "%-3d", r.id);
        out << id << " " << FormatTicks(r.fireTicks) << "    " << r.channel << "  " << r.title << " / " << r.text
            << "\n";
    }
    return kExitOk;
}

void RegisterRemindersCommand(CommandRegistry& registry) {
    registry.RegisterCommand("reminders", "list the daily reminders the game has scheduled",
                             [](const Options& options) { return ListReminders(options, std::cout); });
}

}  // namespace tenfold::cli
