// Resources by path from the assets folder: texts, sprite and sound files, fonts and object
// templates. Paths are relative, forward-slashed and without extension ("Data/block_pattern",
// "Img/Block/Blk_1", "Sound/Click"). A path that is absolute, climbs with "..", holds a
// backslash or a NUL byte is refused with a log line, so nothing can be read from outside
// the assets folder.
//
// The assets folder is, in order: the one set with SetRoot (the --assets option), the
// TENFOLD_ASSETS environment variable, <exe dir>/../share/tenfold/assets (an installed game,
// or a build tree, where it links to the source folder's assets), and assets/ in the current
// folder (a source folder). No path of the machine that built the game is compiled in.
#pragma once

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Fonts.h"

namespace eng {

class Engine;
class GameObject;
class Scene;

class Resources {
public:
    // Builds a fresh object tree for a template and returns its root (or null on failure).
    using TemplateBuilder = std::function<GameObject*(Scene&, GameObject* parent)>;

    explicit Resources(Engine& engine);

    // --- Assets folder --------------------------------------------------------------------
    void SetRoot(std::filesystem::path root);
    const std::filesystem::path& root() const { return root_; }
    // The first of: TENFOLD_ASSETS, the installed folder next to the executable, the source tree.
    static std::filesystem::path DefaultRoot();

    // True for a path that stays inside the assets folder (see above).
    static bool IsValidPath(std::string_view path);

    // --- Files ----------------------------------------------------------------------------
    // The first existing regular file among path + each extension ("" for the bare path;
    // a missing leading dot is added), or nothing.
    std::optional<std::filesystem::path> ResolveFile(std::string_view path,
                                                     std::initializer_list<std::string_view> extensions) const;
    std::optional<std::filesystem::path> ResolveSprite(std::string_view path) const;  // .svg, .png
    std::optional<std::filesystem::path> ResolveSound(std::string_view path) const;   // .wav, .ogg
    // A text, sprite or sound file exists under the path (or the bare path itself).
    bool Exists(std::string_view path) const;

    // --- Texts ----------------------------------------------------------------------------
    // The content of path + ".json", ".txt" or the bare path. Loaded once and cached; a
    // missing text is not cached, so a later call looks again.
    std::optional<std::string> LoadText(std::string_view path);
    // Drops every cached text.
    void UnloadUnused();
    size_t cachedTextCount() const { return texts_.size(); }

    // --- Fonts ----------------------------------------------------------------------------
    // A font file shipped under the path (.ttf, .otf, .ttc), else the system fonts behind a
    // logical font name ("Font/Default", "Font/LocalizeFont"), as a fallback chain; empty when
    // there is none (with a log line).
    std::vector<FontFace> LoadFont(std::string_view path) const;

    // --- Templates ------------------------------------------------------------------------
    // Registers (or replaces) the builder for a template path.
    void RegisterTemplate(const std::string& path, TemplateBuilder builder);
    bool HasTemplate(std::string_view path) const;
    // Builds the template under `parent` (null: at the root of the scene). Unknown: null.
    GameObject* Instantiate(std::string_view path, GameObject* parent = nullptr);

private:
    bool CheckPath(std::string_view path) const;

    Engine& engine_;
    std::filesystem::path root_;
    std::map<std::string, std::string, std::less<>> texts_;
    std::map<std::string, TemplateBuilder, std::less<>> templates_;
};

}  // namespace eng
