// Collects the log lines written while it lives (quiet meanwhile) and counts or finds them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"

namespace tenfold::testing {

class LogCapture {
public:
    LogCapture() {
        eng::log::SetQuiet(true);
        eng::log::SetSink([this](eng::LogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    ~LogCapture() {
        eng::log::SetSink(nullptr);
        eng::log::SetQuiet(false);
    }
    bool Contains(const std::string& text) const {
        for (const auto& l : lines) {
            if (l.find(text) != std::string::npos) return true;
        }
        return false;
    }
    int Count(const std::string& text) const {
        int n = 0;
        for (const auto& l : lines) n += l == text ? 1 : 0;
        return n;
    }
    std::vector<std::string> lines;
};

}  // namespace tenfold::testing
