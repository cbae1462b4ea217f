/*
 * Takes the program from its command line to an exit status. Main fills the registry and hands the
 * arguments to Run, which parses them, answers help and version requests, and otherwise prepares
 * the process before calling the chosen command. That preparation has an order: seed and log
 * level, then the data directory, then the process-wide settings that engines read. A command
 * without a data directory of its own may get a scratch folder, which lives until Run returns. The
 * help texts are put together from the registry and the shared option lists.
 */
#include "cli/Cli.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <system_error>

#include <stdlib.h>

#include <nlohmann/json.hpp>

#include "cli/DriveMain.h"
#include "cli/PlayCommand.h"
#include "cli/ReplayMain.h"
#include "cli/ScreenshotCommand.h"
#include "cli/RemindersCommand.h"
#include "cli/SimCommand.h"
#include "content/StringTable.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "ui/UIControlsCard.h"

namespace tenfold::cli {

namespace {

// Shared by the main help and the help of each command, so a change here shows in both.
constexpr const char* kCommonOptions =
    "  --data-dir DIR    where progress, the log and the device id are kept\n"
    "                    (default: $XDG_DATA_HOME/tenfold or ~/.local/share/tenfold;\n"
    "                    --screenshot and sim use a scratch folder, removed afterwards)\n"
    "  --seed N          seed the random generator with an unsigned integer (default: unseeded)\n"
    "  --lang CODE       play in this language instead of the system's:\n"
    "                    en cn tw fr de id jp kr pt ru es th tr vn\n"
    "  --assets DIR      load the game's assets from DIR\n"
    "  --remote-config URL\n"
    "                    fetch the remote balancing values from this http, https or file URL\n"
    "                    (default: $TENFOLD_REMOTE_CONFIG, else the build's own address)\n"
    "  --verbose         also show information lines on standard error (warnings and errors\n"
    "                    always show; the log file in the data directory keeps everything)\n"
    "  -h, --help        print this help and exit\n"
    "  --version         print the version and exit\n";

// The window's own options, listed with the others in the main help.
constexpr const char* kWindowOptions =
    "  --fullscreen      play in full screen (F11 switches at any time)\n"
    "  --window WxH      window size (default: 9 : 19.5, fitted to the desktop); with\n"
    "                    --screenshot, the image's size\n"
    "  --record FILE     write each game played (in the window, drive or sim) as a replay\n"
    "                    record: the first to FILE, the next to FILE-2, ... (docs/replay.md)\n";

// A front end that this build does not have yet.
CommandRegistry::Function NotBuilt(std::string what) {
    // The text is moved into the closure, because the function is called long after NotBuilt has
    // returned.
    return [what = std::move(what)](const Options&) {
        std::cerr << "tenfold: " << what << " is not built yet\n";
        return kExitFailure;
    };
}

// The left column of the command list: the synopsis where a command has one, else its bare name.
std::string Listing(const CommandRegistry::Command& command) {
    return command.help.synopsis.empty() ? command.name : command.help.synopsis;
}

// Commands that leave the player's profile and log alone unless --data-dir names a folder:
// a screenshot and bot games run in a scratch folder of their own, with no log file.
bool UsesScratchData(const std::string& command) { return command == "screenshot" || command == "sim"; }

// A fresh folder under the system's temporary folder, removed with everything in it.
class ScratchDir {
public:
    ScratchDir() {
        // mkdtemp needs a writable template ending in six X's and overwrites them with the name it
        // picked, so the pattern is a local string that holds the real path afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "tenfold-XXXXXX").string();
        // On failure path_ stays empty, which is how Run learns that there is no folder.
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ScratchDir() {
        // The error_code form of remove_all reports a failure here instead of throwing, which a
        // destructor must not do; files that cannot be removed are left behind.
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    // A copy would own the same folder, and the first of the two destroyed would delete it under
    // the other.
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Creates the data directory and sends the log there too (unless `logToFile` is false). A
// directory that cannot be used does not stop the game: it runs with its progress in memory
// (the preference store says so to the player) and logs to standard error only.
void PrepareDataDir(Options& options, std::ostream& err, bool logToFile) {
    // The default is written back into the options, so that Run and the command see the folder
    // really used.
    if (options.dataDir.empty()) options.dataDir = eng::Platform::DefaultDataDir();
    std::error_code ec;
    std::filesystem::create_directories(options.dataDir, ec);
    // create_directories may succeed in creating nothing, so the path is tested as well. When ec
    // is clear but the path is something else, the message falls back on "not a directory".
    if (ec || !std::filesystem::is_directory(options.dataDir, ec)) {
        err << "tenfold: cannot use the data directory " << options.dataDir.string() << ": "
            << (ec ? ec.message() : std::string("not a directory"))
            << "; progress is kept in memory for this run\n";
        // Leaving before SetFile keeps the log from being opened in a folder that cannot hold it.
        return;
    }
    if (logToFile) eng::log::SetFile((options.dataDir / "tenfold.log").string());
}

// The controls card in the language the game would play in (English where a text is missing).
std::string ControlsHelp(const Options& options) {
    eng::Engine engine;  // only for the assets folder and the language; nothing runs
    if (!options.assetsDir.empty()) engine.resources().SetRoot(options.assetsDir);
    if (!options.lang.empty()) engine.platform().SetLanguageOverride(options.lang);
    std::map<std::string, std::string> texts;
    const auto read = [&](const std::string& path) {
        const std::optional<std::string> file = engine.resources().LoadText(path);
        if (!file) return;
        // With exceptions turned off, text that is not valid JSON yields a discarded value, which
        // fails the array test below, so a broken table counts as a missing one.
        const nlohmann::json table = nlohmann::json::parse(*file, nullptr, false);
        if (!table.is_array()) return;
        for (const auto& entry : table) {
            if (!entry.is_object() || !entry.contains("id") || !entry.contains("value")) continue;
            // Both must be strings, as get<std::string> throws on any other type; a bad entry is
            // skipped and the rest of the table still counts.
            if (!entry["id"].is_string() || !entry["value"].is_string()) continue;
            texts.emplace(entry["id"].get<std::string>(), entry["value"].get<std::string>());  // first wins
        }
    };
    // The order sets the priority: emplace keeps an id already present, so the fallback table only
    // fills the gaps. An id with a text in both tables shows the one of the chosen language.
    read("Data/string_" + StringTable::LangCode(engine.platform().systemLanguage()));
    read(StringTable::FALLBACK_PATH);
    // With no texts at all the card would show bare ids, so the help goes without it.
    if (texts.empty()) return "";
    return "\n" + UIControlsCard::PlainText([&](const std::string& id) {
        const auto it = texts.find(id);
        // An id found in neither table stands for itself.
        return it == texts.end() ? id : it->second;
    });
}

}  // namespace

// The functions that only print a "not built" message are registered first and the front ends
// after them. Keep that order when adding a command, so that the plain message never comes later
// than the working front end.
void RegisterCommands(CommandRegistry& registry) {
    registry.RegisterCommand("play", "play the game in a window (the default)",
                             NotBuilt("the window front end"), {.synopsis = "", .details = "", .hidden = true});
    registry.RegisterCommand("drive", "run the automation protocol on standard input and output",
                             NotBuilt("the automation driver"));
    registry.RegisterCommand("sim", "play bot games without a window and print statistics",
                             NotBuilt("the simulation"));
    registry.RegisterCommand("reminders", "list the daily reminders the game has scheduled",
                             NotBuilt("the reminder listing"));
    RegisterRemindersCommand(registry);
    registry.RegisterCommand("screenshot", "draw the game offscreen and save one frame as a PNG image",
                             NotBuilt("the offscreen renderer"), {.synopsis = "--screenshot FILE", .details = "", .hidden = false});
    // The SDL front end: the window and offscreen screenshots.
    RegisterPlayCommand(registry);
    RegisterDriveCommand(registry);
    RegisterScreenshotCommand(registry);
    RegisterSimCommand(registry);
    RegisterReplayCommand(registry);
}

std::string UsageText(const CommandRegistry& registry) {
    std::ostringstream text;
    text << "usage: tenfold [options] [command [arguments]]\n"
            "       tenfold --screenshot FILE [options]\n"
            "\n"
            "Tenfold, a block puzzle on a 10 x 10 board. Without a command it plays in a window.\n"
            "\n"
            "commands:\n";
    // Hidden commands are left out of the width as well as the list, so a long hidden name does
    // not push the summaries to the right.
    size_t width = 0;
    for (const auto& command : registry.commands()) {
        if (!command.help.hidden) width = std::max(width, Listing(command).size());
    }
    for (const auto& command : registry.commands()) {
        if (command.help.hidden) continue;
        const std::string name = Listing(command);
        // Pads each name to the widest one plus three spaces: with a widest name of 17 characters,
        // "sim" gets 17 - 3 + 3 = 17 spaces. The subtraction is unsigned, so both loops must skip
        // the same commands, or a longer name would wrap it.
        text << "  " << name << std::string(width - name.size() + 3, ' ') << command.summary << "\n";
    }
    text << "\noptions:\n" << kWindowOptions << kCommonOptions
         << "\nRun 'tenfold COMMAND --help' for the arguments of a command.\n";
    return text.str();
}

std::string CommandUsageText(const CommandRegistry::Command& command) {
    std::ostringstream text;
    // A synopsis replaces the whole usage line after the program's name, so it has to spell out
    // the command and its arguments itself.
    if (command.help.synopsis.empty()) {
        text << "usage: tenfold " << command.name << " [options] [arguments]\n";
    } else {
        text << "usage: tenfold " << command.help.synopsis << " [options]\n";
    }
    if (!command.summary.empty()) {
        // Summaries are stored in lower case without a full stop for the list, and become a
        // sentence here. The cast to unsigned char matters because toupper is undefined for
        // negative values other than EOF.
        text << "\n" << static_cast<char>(std::toupper(static_cast<unsigned char>(command.summary.front())))
             << command.summary.substr(1) << ".\n";
    }
    if (!command.help.details.empty()) text << "\n" << command.help.details;
    text << "\noptions:\n" << kCommonOptions;
    return text.str();
}

// Returns the exit status: kExitUsage for a command line that does not parse, kExitOk after help
// or version, kExitFailure when the command cannot be run or throws, else whatever the command
// returns. Usage and failure messages from here go to err, help and version to out.
int Run(const std::vector<std::string>& args, const CommandRegistry& registry, std::ostream& out,
        std::ostream& err) {
    ParseResult parsed = ParseCommandLine(args, registry);
    if (!parsed.ok()) {
        err << "tenfold: " << parsed.error << "\nRun 'tenfold --help' for usage.\n";
        return kExitUsage;
    }
    Options& options = parsed.options;
    const std::string name = options.command.empty() ? "play" : options.command;
    const CommandRegistry::Command* command = registry.Find(name);

    // Help and version are answered before the command is looked at and before any folder is made,
    // so they work without a usable command and leave the disk alone. Help for a name not in the
    // registry gives the main text.
    if (options.help) {
        if (options.command.empty() || !command) {
            out << UsageText(registry) << ControlsHelp(options);
        } else {
            out << CommandUsageText(*command);
        }
        return kExitOk;
    }
    if (options.version) {
        out << "tenfold " << TENFOLD_VERSION << "\n";
        return kExitOk;
    }
    if (!command || !command->function) {
        err << "tenfold: this build has no '" << name << "' command\n";
        return kExitFailure;
    }

    // Without a seed the generator is left as it is; a given 0 is a seed like any other.
    if (options.seed) eng::Random::Seed(*options.seed);
    eng::log::SetStderrLevel(options.verbose ? eng::LogLevel::Info : eng::LogLevel::Warning);
    // Declared ahead of resetProcessDataDir because locals are destroyed in reverse: the
    // process-wide path is cleared first, and only then is the folder it named deleted.
    std::optional<ScratchDir> scratch;
    // A folder named by the user always wins, even for the commands that would otherwise use a
    // scratch one.
    if (options.dataDir.empty() && UsesScratchData(name)) {
        scratch.emplace();
        if (scratch->path().empty()) {
            err << "tenfold: cannot make a scratch folder in " << std::filesystem::temp_directory_path().string() << "\n";
            return kExitFailure;
        }
        options.dataDir = scratch->path();
    }
    PrepareDataDir(options, err, !scratch);
    // Engines made without the options (the simulator's games) keep to the same folder.
    eng::Platform::SetProcessDataDir(options.dataDir);
    // A destructor does the reset so that it happens on the normal return and on the failure
    // return alike, and a later Run in the same process does not inherit this folder.
    struct ProcessDataDirReset {
        ~ProcessDataDirReset() { eng::Platform::SetProcessDataDir({}); }
    } resetProcessDataDir;
    ApplyRemoteConfigUrl(options);
    try {
        // The result is worked out before the guards above are destroyed, so the command has its
        // folder for the whole of its run.
        return command->function(options);
    } catch (const std::exception& e) {
        // Reported twice on purpose: err is the caller's stream, while the log call also reaches
        // the log file when one is set.
        err << "tenfold: " << name << " failed: " << e.what() << "\n";
        eng::log::Error(std::string("tenfold: ") + name + " failed: " + e.what());
        return kExitFailure;
    }
}

int Main(int argc, char** argv) {
    CommandRegistry registry;
    RegisterCommands(registry);
    // Skips the program's name; with argc 0 there is none to skip, and both ends of the range are
    // argv, which gives an empty list.
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const int status = Run(args, registry, std::cout, std::cerr);
    std::cout.flush();
    return status;
}

}  // namespace tenfold::cli
