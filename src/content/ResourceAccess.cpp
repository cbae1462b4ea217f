#include "content/ResourceAccess.h"

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>

namespace tenfold::content {

namespace {

// Resource paths are relative, forward-slashed and never climb out of the assets folder.
bool IsSafePath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos ||
        path.find('\0') != std::string::npos)
        return false;
    std::filesystem::path p(path);
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

std::optional<std::filesystem::path> Resolve(const std::string& path, std::initializer_list<const char*> exts) {
    if (!IsSafePath(path)) return std::nullopt;
    const std::filesystem::path root(TENFOLD_SOURCE_ASSETS);
    for (const char* ext : exts) {
        std::filesystem::path file = root / (path + ext);
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec)) return file;
    }
    return std::nullopt;
}

}  // namespace

bool SpriteExists(const std::string& path) { return Resolve(path, {".svg", ".png"}).has_value(); }
bool SoundExists(const std::string& path) { return Resolve(path, {".wav", ".ogg"}).has_value(); }

std::optional<std::string> LoadText(const std::string& path) {
    auto file = Resolve(path, {".json", ".txt", ""});
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool TemplateExists(const std::string& /*path*/) { return false; }
eng::GameObject* InstantiateTemplate(const std::string& /*path*/, eng::GameObject* /*parent*/) { return nullptr; }

}  // namespace tenfold::content
