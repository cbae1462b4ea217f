/*
 * Stores each log line twice, as bare text and with its level, through a sink that lives from
 * constructor to destructor; both Mentions search by case-sensitive substring.
 */
#include "support/LogRecorder.h"

namespace tenfold::testing {

LogRecorder::LogRecorder() {
    eng::log::SetSink([this](eng::LogLevel level, std::string_view line) {
        lines_.emplace_back(line);
        entries_.push_back({level, std::string(line)});
    });
}

// The sink captures `this`, so it must go before the lists do.
LogRecorder::~LogRecorder() { eng::log::SetSink({}); }

bool LogRecorder::Mentions(std::string_view words) const {
    for (const auto& line : lines_) {
        if (line.find(words) != std::string::npos) return true;
    }
    return false;
}

bool LogRecorder::Mentions(std::string_view words, eng::LogLevel level) const {
    for (const auto& entry : entries_) {
        if (entry.level == level && entry.text.find(words) != std::string::npos) return true;
    }
    return false;
}

void LogRecorder::Clear() {
    lines_.clear();
    entries_.clear();
}

}  // namespace tenfold::testing
