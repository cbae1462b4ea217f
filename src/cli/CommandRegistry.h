// The sub-commands of the tenfold executable ("play", "drive", "sim", ...), by name. Each
// front end registers itself here; the parser and the help text read the registry, so a new
// command needs no change to either.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tenfold::cli {

struct Options;

// What a command prints under "tenfold NAME --help", beyond its summary.
struct CommandHelp {
    // How the command is spelled in listings, when not just its name ("--screenshot FILE").
    std::string synopsis;
    // Lines describing the command's own arguments and options (may be empty).
    std::string details;
    // Not listed in the overview (the default "play" command).
    bool hidden = false;
};

class CommandRegistry {
public:
    // Runs the command; the result is the exit status of the process.
    using Function = std::function<int(const Options&)>;

    struct Command {
        std::string name;
        std::string summary;
        Function function;
        CommandHelp help;
    };

    // Adds a command, or replaces the one of that name (keeping its place in listings).
    void RegisterCommand(const std::string& name, const std::string& summary, Function function,
                         CommandHelp help = {});
    // Null when no command has this name.
    const Command* Find(const std::string& name) const;
    // In registration order.
    const std::vector<Command>& commands() const { return commands_; }

private:
    std::vector<Command> commands_;
};

}  // namespace tenfold::cli
