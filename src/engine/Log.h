// The platform log: information and error lines to standard error and, once a data
// directory is known, to a log file in it. Nothing in the game reads the log.
#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace eng {

enum class LogLevel { Info, Warning, Error };

namespace log {

void Write(LogLevel level, std::string_view message);
inline void Info(std::string_view message) { Write(LogLevel::Info, message); }
inline void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
inline void Error(std::string_view message) { Write(LogLevel::Error, message); }

// Also append every line to this file (empty path: stop). Opens lazily.
void SetFile(const std::string& path);
// Silence standard error (the file, if any, and the sink still receive lines).
void SetQuiet(bool quiet);
// An extra receiver of every line, for tests that check the log. Empty function: none.
void SetSink(std::function<void(LogLevel, std::string_view)> sink);

}  // namespace log
}  // namespace eng
