// Catches every line the engine's log writes while it is alive, with its level, and answers
// whether some line mentions a few words. Only one recorder (or other sink) at a time.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"

namespace tenfold::testing {

class LogRecorder {
public:
    struct Line {
        eng::LogLevel level;
        std::string text;
    };

    LogRecorder();
    ~LogRecorder();
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    bool Mentions(std::string_view words) const;
    bool Mentions(std::string_view words, eng::LogLevel level) const;
    void Clear();
    const std::vector<std::string>& lines() const { return lines_; }
    const std::vector<Line>& entries() const { return entries_; }

private:
    std::vector<std::string> lines_;
    std::vector<Line> entries_;
};

}  // namespace tenfold::testing
