// The window front end: "tenfold" (the default "play" command) opens the game in a window.
//   --fullscreen      start in full screen (F11 switches at any time)
//   --window WxH      the window's size in window units (default: 9 : 19.5, fitted to the desktop)
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tenfold::cli {

class CommandRegistry;
struct Options;

struct WindowSize {
    int width = 0;
    int height = 0;
    bool operator==(const WindowSize&) const = default;
};

// "WxH" with each side 64 to 16384 pixels ("1080x2340").
// Why the window cannot be shown here ("neither DISPLAY nor WAYLAND_DISPLAY is set"), or
// empty when it can be tried.
std::string NoDisplayReason();

std::optional<WindowSize> ParseWindowSize(std::string_view text);

struct PlayArgs {
    bool fullscreen = false;
    std::optional<WindowSize> window;
    std::string drive;  // --drive SCRIPT (screenshots)
    std::string error;  // empty when the arguments are valid
};

// The window options among a command's arguments; `allowDrive` accepts --drive SCRIPT.
PlayArgs ParsePlayArgs(const std::vector<std::string>& args, bool allowDrive);

// Opens the window and plays until it is closed.
int RunPlay(const Options& options);

// Registers "play" (replacing the placeholder).
void RegisterPlayCommand(CommandRegistry& registry);

}  // namespace tenfold::cli
