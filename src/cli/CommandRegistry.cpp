/*
 * Keeps the commands in one vector, in the order they were first registered, and finds them by
 * exact name with a linear search.
 */
#include "cli/CommandRegistry.h"

#include <algorithm>

namespace tenfold::cli {

void CommandRegistry::RegisterCommand(const std::string& name, const std::string& summary, Function function,
                                      CommandHelp help) {
    Command command{name, summary, std::move(function), std::move(help)};
    auto it = std::find_if(commands_.begin(), commands_.end(), [&](const Command& c) { return c.name == name; });
    if (it != commands_.end()) {
        *it = std::move(command);
    } else {
        commands_.push_back(std::move(command));
    }
}

// The pointer aims into the vector, so a later RegisterCommand may leave it dangling when
// appending reallocates.
const CommandRegistry::Command* CommandRegistry::Find(const std::string& name) const {
    auto it = std::find_if(commands_.begin(), commands_.end(), [&](const Command& c) { return c.name == name; });
    return it == commands_.end() ? nullptr : &*it;
}

}  // namespace tenfold::cli
