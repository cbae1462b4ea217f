/*
 * Sets up and takes down a systemd user timer by writing two unit files and calling systemctl.
 * Install builds both texts, compares them with the files on disk, and on a difference writes
 * them, reloads systemd and enables the timer. Remove undoes this in the opposite order. Both
 * depend on available_, which says whether systemctl may be called at all.
 */
#include "services/ReminderTimer.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/Log.h"
#include "engine/Process.h"

namespace tenfold {
namespace {

// An unset or empty variable counts as no user manager. The error_code form of exists answers
// false on an access error instead of throwing.
bool UserManagerRuns() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return false;
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::path(runtime) / "systemd" / "private", ec);
}

// A file that is missing or cannot be opened reads as empty text, which never equals a generated
// unit text.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool WriteAll(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    // Buffered text may fail to reach the file only when flushed, so the state is taken after
    // that. A file that did not open also gives false, as its stream has already failed.
    return static_cast<bool>(out.flush());
}

}  // namespace

// Availability is looked up once, here, and stays the same for the object's lifetime.
SystemdUserTimer::SystemdUserTimer() : SystemdUserTimer(DefaultUnitDir(), eng::process::RunAndWait, UserManagerRuns()) {}

SystemdUserTimer::SystemdUserTimer(std::filesystem::path unitDir, Runner run, bool available)
    : unitDir_(std::move(unitDir)), run_(std::move(run)), available_(available) {}

std::filesystem::path SystemdUserTimer::DefaultUnitDir() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // A relative value is passed over: "cfg" leads to the folder under HOME instead.
    if (config && *config == '/') return std::filesystem::path(config) / "systemd" / "user";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".config" / "systemd" / "user";
}

// For example, /a b/50% becomes "/a b/50%%", which systemd reads back as one argument with a
// single percent sign.
std::string SystemdUserTimer::Quote(const std::string& word) {
    std::string quoted = "\"";
    for (char c : word) {
        switch (c) {
            case '\\': quoted += "\\\\"; break;
            case '"': quoted += "\\\""; break;
            case '%': quoted += "%%"; break;
            case '$': quoted += "$$"; break;
            case '\n': quoted += "\\n"; break;
            default: quoted += c;
        }
    }
    return quoted + "\"";
}

std::string SystemdUserTimer::ServiceText(const std::filesystem::path& program, const std::filesystem::path& dataDir) {
    return "[Unit]\n"
           "Description=Tenfold: show the reminders that have come due\n\n"
           "[Service]\n"
           "Type=oneshot\n"
           "ExecStart=" + Quote(program.string()) + " reminders --notify-due --data-dir " + Quote(dataDir.string()) +
           "\n";
}

// No service is named here: systemd starts the one with the same base name, so both files must
// keep sharing UNIT. A reminder due at 14:10 is picked up by the 14:30 run.
std::string SystemdUserTimer::TimerText() {
    return "[Unit]\n"
           "Description=Tenfold: look for due reminders every half hour\n\n"
           "[Timer]\n"
           "OnCalendar=*-*-* *:00,30:00\n"
           "Persistent=true\n\n"
           "[Install]\n"
           "WantedBy=timers.target\n";
}

bool SystemdUserTimer::Installed() const {
    std::error_code ec;
    return std::filesystem::exists(timerPath(), ec) && std::filesystem::exists(servicePath(), ec);
}

bool SystemdUserTimer::Systemctl(const std::vector<std::string>& args) const {
    std::vector<std::string> argv{"systemctl", "--user"};
    argv.insert(argv.end(), args.begin(), args.end());
    // Without a runner the status is -1, which counts as a failure like any other non-zero status.
    const int status = run_ ? run_(argv) : -1;
    if (status != 0) {
        std::string line;
        for (const auto& a : argv) line += (line.empty() ? "" : " ") + a;
        eng::log::Warning("Reminders timer: '" + line + "' failed (status " + std::to_string(status) + ")");
    }
    return status == 0;
}

bool SystemdUserTimer::Install(const std::filesystem::path& program, const std::filesystem::path& dataDir) {
    if (!available_) return false;
    const std::string service = ServiceText(program, dataDir);
    const std::string timer = TimerText();
    // Every start asks again; the files and systemd are touched only when something changed.
    if (ReadAll(servicePath()) == service && ReadAll(timerPath()) == timer) return true;
    // An error here is left to the writes below, which fail when the folder is not there.
    std::error_code ec;
    std::filesystem::create_directories(unitDir_, ec);
    if (!WriteAll(servicePath(), service) || !WriteAll(timerPath(), timer)) {
        eng::log::Warning("Reminders timer: cannot write the unit files in " + unitDir_.string());
        return false;
    }
    // systemd must read the new files before it can enable the timer they describe; --now also
    // starts it without waiting for the next login.
    if (!Systemctl({"daemon-reload"})) return false;
    if (!Systemctl({"enable", "--now", std::string(UNIT) + ".timer"})) return false;
    eng::log::Info("Reminders timer installed: " + timerPath().string());
    return true;
}

bool SystemdUserTimer::Remove() {
    if (!Installed()) return true;
    // Disabling comes while the unit files still exist, because systemctl needs them to find the
    // timer. Its result is not checked, so the files are deleted even when it fails, and the
    // reload afterwards makes systemd forget them.
    if (available_) Systemctl({"disable", "--now", std::string(UNIT) + ".timer"});
    std::error_code ec;
    std::filesystem::remove(timerPath(), ec);
    std::filesystem::remove(servicePath(), ec);
    if (available_) Systemctl({"daemon-reload"});
    eng::log::Info("Reminders timer removed");
    return !Installed();
}

}  // namespace tenfold
