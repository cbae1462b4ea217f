// The command line of the tenfold executable, parsed:
//
//   tenfold [common options] [COMMAND [command arguments]]
//   tenfold --screenshot FILE [common options]
//
// Common options may stand before or after the command. What follows the command and is not
// a common option is left, in order, for the command to read (commandArgs).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tenfold::cli {

class CommandRegistry;

// The table codes of the languages the game ships with.
inline constexpr std::array<std::string_view, 14> kLanguageCodes = {
    "en", "cn", "tw", "fr", "de", "id", "jp", "kr", "pt", "ru", "es", "th", "tr", "vn"};

struct Options {
    std::string command;                   // empty: play in a window
    std::vector<std::string> commandArgs;  // the command's own arguments
    std::filesystem::path dataDir;         // --data-dir; the platform default once resolved
    std::optional<uint64_t> seed;          // --seed; unseeded when absent
    std::string lang;                      // --lang; empty: the system's language
    std::filesystem::path assetsDir;       // --assets; empty: the usual search
    std::filesystem::path screenshot;      // --screenshot FILE
    std::filesystem::path record;          // --record FILE (play, drive, sim)
    std::string remoteConfigUrl;           // --remote-config; empty: TENFOLD_REMOTE_CONFIG, else the build's
    bool help = false;
    bool version = false;
    bool verbose = false;                  // --verbose: information lines on standard error too
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line is valid
    bool ok() const { return error.empty(); }
};

// `args` are the arguments after the program name. Commands are looked up in `registry`.
ParseResult ParseCommandLine(const std::vector<std::string>& args, const CommandRegistry& registry);

// A decimal unsigned 64-bit integer: digits only, no sign, no spaces, no overflow.
std::optional<uint64_t> ParseSeed(std::string_view text);
bool IsLanguageCode(std::string_view code);
// Why `url` cannot serve as the remote configuration's address, or empty when it can: an
// http, https or file URL (the scheme in any case) with something after "//", a host for
// http and https, no user name or password (they would end up in the cache file), and no
// spaces or control characters.
std::string RemoteConfigUrlProblem(std::string_view url);
// Hands --remote-config to the remote configuration as its environment variable does (the
// option wins over the variable). Nothing happens without the option.
void ApplyRemoteConfigUrl(const Options& options);

}  // namespace tenfold::cli
