// "tenfold drive": the automation protocol on standard input and output. One command a
// line in, one line of JSON out per command; logs go to standard error only. The protocol
// is described in docs/drive.md.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>

namespace eng {
class Engine;
}

namespace tenfold::cli {

class CommandRegistry;
struct Options;

// Registers every screen and template the first scene needs, and loads it on `engine`.
void LoadGameScene(eng::Engine& engine);

// Runs the script `in` on an engine whose scene is already loaded, writing an answer line to
// `out` for every command. Stops at "quit" or the end of the script. Returns how many
// answers were not ok.
int RunDriveScript(eng::Engine& engine, std::istream& in, std::ostream& out);
// The same from a file; false (with `error`) when it cannot be read.
bool RunDriveScriptFile(eng::Engine& engine, const std::filesystem::path& script, std::ostream& out,
                        std::string* error);

// The whole command: a headless game driven from standard input.
int RunDrive(const Options& options);

// Registers "drive" (replacing the placeholder).
void RegisterDriveCommand(CommandRegistry& registry);

}  // namespace tenfold::cli
