/*
 * Turns relative names into files, texts, fonts and object trees. File lookups go through
 * ResolveFile, which has the name checked by CheckPath before it tries the extensions under root_.
 * LoadText keeps what it reads in texts_ until SetRoot or UnloadUnused empties it. Templates need
 * no file: RegisterTemplate stores a builder under a name and Instantiate runs it on the engine's
 * scene.
 */
#include "engine/Resources.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Scene.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

// Outside text made safe for a log line.
std::string Printable(std::string_view s) {
    std::string out;
    // Bytes are read as unsigned: as signed chars, UTF-8 bytes from 0x80 up would be negative,
    // count as below 0x20 and turn into '?'.
    for (unsigned char c : s) {
        if (c < 0x20 || c == 0x7f) {
            out += '?';
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

bool IsRegularFile(const fs::path& p) {
    // The error_code overload makes a failed query read as false instead of throwing.
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

bool IsDirectory(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

}  // namespace

Resources::Resources(Engine& engine) : engine_(engine), root_(DefaultRoot()) {}

fs::path Resources::DefaultRoot() {
    if (const char* env = std::getenv("TENFOLD_ASSETS"); env && *env) {
        if (IsDirectory(env)) return fs::path(env);
        log::Warning(std::string("Resources: TENFOLD_ASSETS=") + Printable(env) + " is not a folder; ignored");
    }
    if (const fs::path share = Platform::ShareDir(); !share.empty() && IsDirectory(share / "assets")) {
        return share / "assets";
    }
    // Returned without a check, so the root may name a folder that does not exist; lookups then
    // find nothing.
    return fs::path("assets");  // a source folder, run from its top
}

// A missing folder is logged but still becomes the root.
void Resources::SetRoot(fs::path root) {
    if (!IsDirectory(root)) log::Warning("Resources: assets folder " + root.string() + " does not exist");
    root_ = std::move(root);
    texts_.clear();  // texts of the old folder
}

bool Resources::IsValidPath(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) return false;
    // No ".." component anywhere ("..", "../x", "x/..", "x/../y").
    size_t start = 0;
    // The bound includes path.size() so that the last component is tested too. In "x/.." the parts
    // are [0, 1) and [2, 4): no slash follows the second, so min caps its end at 4, and it is
    // refused. Whole parts are compared, so "a..b" passes.
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        if (path.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

bool Resources::CheckPath(std::string_view path) const {
    if (IsValidPath(path)) return true;
    log::Warning("Resources: refusing the path \"" + Printable(path) + "\"");
    return false;
}

std::optional<fs::path> Resources::ResolveFile(std::string_view path,
                                               std::initializer_list<std::string_view> extensions) const {
    if (!CheckPath(path)) return std::nullopt;
    // The order is the priority: where both a .svg and a .png exist, ResolveSprite returns the
    // .svg.
    for (std::string_view ext : extensions) {
        std::string name(path);
        // "png" becomes ".png", while "" adds nothing and tests the bare path.
        if (!ext.empty() && ext.front() != '.') name += '.';
        name += ext;
        fs::path file = root_ / name;
        if (IsRegularFile(file)) return file;
    }
    return std::nullopt;
}

std::optional<fs::path> Resources::ResolveSprite(std::string_view path) const {
    return ResolveFile(path, {".svg", ".png"});
}

std::optional<fs::path> Resources::ResolveSound(std::string_view path) const {
    return ResolveFile(path, {".wav", ".ogg"});
}

bool Resources::Exists(std::string_view path) const {
    return ResolveFile(path, {".json", ".txt", ".svg", ".png", ".wav", ".ogg", ""}).has_value();
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    // No path check is needed on a hit: a key enters the cache only after ResolveFile has accepted
    // it.
    if (auto it = texts_.find(path); it != texts_.end()) return it->second;
    const auto file = ResolveFile(path, {".json", ".txt", ""});
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    // A file that cannot be opened ends up here; nothing is cached, so the next call tries again.
    if (!in && !in.eof()) {
        log::Warning("Resources: cannot read " + file->string());
        return std::nullopt;
    }
    auto [it, inserted] = texts_.emplace(std::string(path), content.str());
    return it->second;
}

// LoadText hands out copies, so texts already returned outlive this.
void Resources::UnloadUnused() { texts_.clear(); }

std::vector<FontFace> Resources::LoadFont(std::string_view path) const {
    // A font shipped with the game under the path wins over the system's.
    if (auto file = ResolveFile(path, {".ttf", ".otf", ".ttc"})) return {FontFace{file->string(), 0, ""}};
    if (Fonts::IsLogicalFont(path)) return Fonts::Resolve(path);
    log::Warning("Resources: no font \"" + Printable(path) + "\"");
    return {};
}

void Resources::RegisterTemplate(const std::string& path, TemplateBuilder builder) {
    // Names follow the same rules as file paths, so HasTemplate and Instantiate can look up any
    // string without checking it: a refused one was never stored.
    if (!CheckPath(path)) return;
    if (!builder) {
        log::Warning("Resources: template \"" + path + "\" has no builder; ignored");
        return;
    }
    templates_[path] = std::move(builder);
}

bool Resources::HasTemplate(std::string_view path) const { return templates_.find(path) != templates_.end(); }

GameObject* Resources::Instantiate(std::string_view path, GameObject* parent) {
    const auto it = templates_.find(path);
    if (it == templates_.end()) {
        log::Warning("Resources: no template \"" + Printable(path) + "\"");
        return nullptr;
    }
    // Copy: the builder may register templates of its own while it runs.
    const TemplateBuilder builder = it->second;
    // The parent is only passed on; attaching the new tree to it is the builder's task.
    return builder(engine_.scene(), parent);
}

}  // namespace eng
