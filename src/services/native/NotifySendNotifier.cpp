/*
 * Shows a desktop notification by spawning an external program directly, without a shell. Show
 * checks for a session and the program, builds the arguments, starts the child and leaves the
 * waiting to a detached thread. Its result says whether the child was started, not whether a
 * notification appeared.
 */
#include "services/NotifySendNotifier.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

#include "engine/Log.h"

extern char** environ;

namespace tenfold {
namespace {

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::stringstream entries(path);
    for (std::string dir; std::getline(entries, dir, ':');) {
        if (dir.empty()) continue;
        const auto candidate = std::filesystem::path(dir) / program;
        if (::access(candidate.c_str(), X_OK) == 0) return true;
    }
    return false;
}

// A variable set to an empty string counts as absent.
bool HasEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

}  // namespace

bool NotifySendNotifier::Available() {
    const bool session = HasEnv("DBUS_SESSION_BUS_ADDRESS") || HasEnv("DISPLAY") || HasEnv("WAYLAND_DISPLAY");
    return session && OnPath(PROGRAM);
}

std::vector<std::string> NotifySendNotifier::BuildArgv(const std::string& appName, const std::string& title,
                                                       const std::string& text) {
    // "--" ends the options: a title that starts with "-" is still a title.
    return {PROGRAM, "--app-name=" + appName, "--", title, text};
}

bool NotifySendNotifier::Show(const std::string& title, const std::string& text) {
    if (!Available()) return false;
    const auto args = BuildArgv("Tenfold", title, text);
    std::vector<char*> argv;
    // The pointers refer to the strings in args, so args must stay alive and unchanged until the
    // spawn call returns. The null pointer added last ends the list for posix_spawnp.
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, PROGRAM, nullptr, nullptr, argv.data(), environ) != 0) return false;
    // Reaped off the main thread so a slow notification service never holds up a frame.
    std::thread([pid] {
        // Without this wait a finished child would stay a zombie until the game exits.
        int status = 0;
        ::waitpid(pid, &status, 0);
    }).detach();
    return true;
}

std::unique_ptr<DesktopNotifier> CreateSystemNotifier() { return std::make_unique<NotifySendNotifier>(); }

}  // namespace tenfold
