// Fonts::FindFontFile in the browser: the fonts the page bundles, listed in /fonts/fonts.txt
// (one "family<TAB>file<TAB>face index" line each, written by the build).
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <vector>

#include "engine/Fonts.h"
#include "engine/Log.h"

namespace eng {

namespace {

constexpr const char* kFontDir = "/fonts/";

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// A missing list gives an empty result and a malformed line is skipped, so neither stops the other
// fonts from loading.
std::vector<FontFace> ReadList() {
    std::vector<FontFace> faces;
    const std::string listPath = std::string(kFontDir) + "fonts.txt";
    std::ifstream in(listPath);
    if (!in) {
        log::Warning("Fonts: the page has no font list (" + listPath + ")");
        return faces;
    }
    std::string line;
    while (std::getline(in, line)) {
        const size_t a = line.find('\t');
        // Without a first tab, b becomes npos too, so one test catches either missing tab. For
        // "Noto Sans<TAB>noto.ttf<TAB>0", a is 9 and b is 18: the file name is the 8 characters
        // between them, and the path becomes "/fonts/noto.ttf".
        const size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
        if (b == std::string::npos) {
            if (!line.empty()) log::Warning("Fonts: skipping a malformed line of " + listPath + ": " + line);
            continue;
        }
        FontFace face;
        face.family = line.substr(0, a);
        face.path = kFontDir + line.substr(a + 1, b - a - 1);
        // atoi stops at the first character that is not a digit, so a trailing carriage return
        // does no harm; text without a number gives face 0.
        face.index = std::atoi(line.c_str() + b + 1);
        faces.push_back(std::move(face));
    }
    return faces;
}

}  // namespace

// The style is ignored, and the first listed face of the family wins.
std::optional<FontFace> Fonts::FindFontFile(std::string_view family, std::string_view /*style*/) {
    if (family.empty()) return std::nullopt;
    static std::once_flag once;
    static std::vector<FontFace> bundled;
    // The list is filled once and only read afterwards, so the search below needs no lock. If
    // reading failed, later calls find nothing and do not try again.
    std::call_once(once, [] { bundled = ReadList(); });
    for (const auto& face : bundled) {
        if (EqualNoCase(face.family, family)) return face;
    }
    return std::nullopt;
}

}  // namespace eng
