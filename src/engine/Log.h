// The platform log: every line goes to the log file (once a data directory is known) and to
// the test sink; standard error shows warnings and errors, and information too when asked
// (--verbose). The file is kept under a size cap: when it grows past it, it becomes
// "<file>.1" (replacing the older one) and a new file starts. Nothing in the game reads it.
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
// The file's size cap in bytes (default kDefaultFileCap); past it the file is rotated.
inline constexpr long kDefaultFileCap = 1L << 20;
void SetFileCap(long bytes);
// The least level shown on standard error (default: Warning).
void SetStderrLevel(LogLevel level);
// Silence standard error (the file, if any, and the sink still receive lines).
void SetQuiet(bool quiet);
// An extra receiver of every line, for tests that check the log. Empty function: none.
void SetSink(std::function<void(LogLevel, std::string_view)> sink);

}  // namespace log
}  // namespace eng
