// The fonts the game draws with. On the desktop they are the installed system fonts, found
// through fontconfig; the web page bundles its own (fonts.txt, cut to the characters the
// string tables use). The game names fonts by logical resource path:
//   "Font/Default"       Noto Sans, falling back to DejaVu Sans
//   "Font/LocalizeFont"  Noto Sans CJK SC, JP, KR and TC, then Noto Sans Thai
// and gets back the faces found, in order, as a fallback chain (the text renderer takes each
// character from the first face that has it). Nothing found gives an empty chain and a log
// line; text then falls back to whatever the renderer has.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct FontFace {
    std::string path;    // the font file
    int index = 0;       // face index inside a collection (.ttc)
    std::string family;  // the family fontconfig reports for it
    bool operator==(const FontFace&) const = default;
};

class Fonts {
public:
    // The installed file of exactly this family (case-insensitive) in the nearest style, or
    // nothing when the family is not installed (fontconfig's substitutes do not count).
    static std::optional<FontFace> FindFontFile(std::string_view family, std::string_view style = "Regular");

    // The families behind a logical font path, in fallback order; empty for an unknown path.
    static std::vector<std::string> FamiliesOf(std::string_view logicalPath);
    static bool IsLogicalFont(std::string_view logicalPath) { return !FamiliesOf(logicalPath).empty(); }

    // The faces found for a logical font path (cached per path). Logs when none is found.
    static std::vector<FontFace> Resolve(std::string_view logicalPath);
};

}  // namespace eng
