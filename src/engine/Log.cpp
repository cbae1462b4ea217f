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
    LogLevel stderrLevel = LogLevel::Warning;
    long fileCap = kDefaultFileCap;
    long fileSize = 0;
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

// Opens the file for appending and learns its size (it may be left from an earlier run).
void Open(LogState& s) {
    s.file = std::fopen(s.filePath.c_str(), "a");
    if (!s.file) {
        s.filePath.clear();  // unwritable: give up quietly, stderr still has it
        return;
    }
    std::fseek(s.file, 0, SEEK_END);
    s.fileSize = std::ftell(s.file);
    if (s.fileSize < 0) s.fileSize = 0;
}

// The full file becomes "<file>.1" (the one before it is dropped); a new file starts.
void Rotate(LogState& s) {
    std::fclose(s.file);
    s.file = nullptr;
    const std::string old = s.filePath + ".1";
    std::rename(s.filePath.c_str(), old.c_str());
    Open(s);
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
        if (!s.quiet && level >= s.stderrLevel) {
            std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
        }
        if (s.file && s.fileSize >= s.fileCap) Rotate(s);
        if (!s.file && !s.filePath.empty()) Open(s);
        if (s.file) {
            const int written =
                std::fprintf(s.file, "%s%.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
            if (written > 0) s.fileSize += written;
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

void SetFileCap(long bytes) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.fileCap = bytes > 0 ? bytes : kDefaultFileCap;
}

void SetStderrLevel(LogLevel level) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.stderrLevel = level;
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
