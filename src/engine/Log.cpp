#include "engine/Log.h"

#include <cstdio>
#include <mutex>

namespace eng::log {

namespace {
struct LogState {
    std::mutex mutex;
    std::string filePath;
    std::FILE* file = nullptr;
    bool quiet = false;
    std::function<void(LogLevel, std::string_view)> sink;
    // Held while the sink runs: lines from other threads (the remote-configuration fetch)
    // reach it one at a time, and once SetSink returns the old sink is never called again.
    // Recursive, so a sink may log itself.
    std::recursive_mutex sinkMutex;

    ~LogState() {
        if (file) std::fclose(file);
    }
};

LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "[info] ";
        case LogLevel::Warning: return "[warn] ";
        case LogLevel::Error: return "[error] ";
    }
    return "";
}
}  // namespace

void Write(LogLevel level, std::string_view message) {
    auto& s = State();
    {
        std::lock_guard lock(s.mutex);
        if (!s.quiet) {
            std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
        }
        if (!s.file && !s.filePath.empty()) {
            s.file = std::fopen(s.filePath.c_str(), "a");
            if (!s.file) s.filePath.clear();  // unwritable: give up quietly, stderr still has it
        }
        if (s.file) {
            std::fprintf(s.file, "%s%.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
            std::fflush(s.file);
        }
    }
    std::lock_guard sinkLock(s.sinkMutex);
    if (s.sink) s.sink(level, message);
}

void SetFile(const std::string& path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    s.filePath = path;
}

void SetQuiet(bool quiet) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.quiet = quiet;
}

void SetSink(std::function<void(LogLevel, std::string_view)> sink) {
    auto& s = State();
    std::lock_guard lock(s.sinkMutex);
    s.sink = std::move(sink);
}

}  // namespace eng::log
