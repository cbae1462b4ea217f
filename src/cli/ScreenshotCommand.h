// "tenfold --screenshot FILE [--window WxH] [--drive SCRIPT]": draws the game offscreen
// (SDL's dummy video driver and the software renderer, no display needed) and writes one
// frame as a PNG image.
#pragma once

#include <filesystem>
#include <string>

namespace eng {
class Engine;
}

namespace tenfold::cli {

class CommandRegistry;
struct Options;

inline constexpr int kScreenshotWarmupFrames = 2;

// Renders `engine`'s scene at `width` x `height` after `warmupFrames` frames and writes the
// PNG, with SVG rasters kept in `rasterCacheDir` (empty: none). False (with `error`) when no
// renderer could be had or the file could not be written.
bool RenderScreenshot(eng::Engine& engine, int width, int height, const std::filesystem::path& file,
                      std::string* error, int warmupFrames = kScreenshotWarmupFrames,
                      const std::filesystem::path& rasterCacheDir = {});

int RunScreenshot(const Options& options);

void RegisterScreenshotCommand(CommandRegistry& registry);

}  // namespace tenfold::cli
