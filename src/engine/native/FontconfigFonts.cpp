// Fonts::FindFontFile on the desktop: the installed fonts, through fontconfig.
#include <fontconfig/fontconfig.h>

#include <cctype>
#include <memory>
#include <mutex>

#include "engine/Fonts.h"
#include "engine/Log.h"

namespace eng {

namespace {

// Compares byte by byte, so a multi-byte UTF-8 letter is not folded as one letter. The casts
// matter because tolower is undefined for negative char values.
bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// One fontconfig configuration for the process, loaded on first use.
struct FontState {
    // Guards config and triedInit; FindFontFile holds it for the whole lookup.
    std::mutex mutex;
    FcConfig* config = nullptr;
    // Remembers the attempt, not its success, so a failed load is neither retried nor logged
    // again.
    bool triedInit = false;

    ~FontState() {
        if (config) FcConfigDestroy(config);
    }

    // Call with the mutex held. Null means the configuration could not be loaded.
    FcConfig* Config() {
        if (!triedInit) {
            triedInit = true;
            config = FcInitLoadConfigAndFonts();
            if (!config) log::Warning("Fonts: fontconfig could not load its configuration");
        }
        return config;
    }
};

FontState& State() {
    static FontState state;
    return state;
}

// Asks fontconfig for its best match, then accepts it only if one of its family names equals the
// requested one. The style only steers the match and is not checked afterwards, so a family
// without the requested style can still answer with another of its styles.
std::optional<FontFace> Find(FcConfig* config, std::string_view family, std::string_view style) {
    using PatternPtr = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;
    // A string_view need not end in a zero byte, which fontconfig's strings must.
    const std::string familyText(family);
    const std::string styleText(style);
    PatternPtr pattern(FcPatternCreate(), &FcPatternDestroy);
    if (!pattern) return std::nullopt;
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(familyText.c_str()));
    if (!styleText.empty()) {
        FcPatternAddString(pattern.get(), FC_STYLE, reinterpret_cast<const FcChar8*>(styleText.c_str()));
    }
    // FcFontMatch expects both substitutions to have been applied to the pattern first, the
    // configuration's rules before the defaults.
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    PatternPtr match(FcFontMatch(config, pattern.get(), &result), &FcPatternDestroy);
    if (!match || result != FcResultMatch) return std::nullopt;

    // fontconfig always answers with something; only the asked-for family counts.
    FontFace face;
    bool familyMatches = false;
    FcChar8* value = nullptr;
    // A font can carry several family names, for instance in different languages, so each is
    // tried. The face keeps fontconfig's spelling: asking for "dejavu sans" gives "DejaVu Sans".
    for (int i = 0; FcPatternGetString(match.get(), FC_FAMILY, i, &value) == FcResultMatch; ++i) {
        const std::string name(reinterpret_cast<const char*>(value));
        if (EqualNoCase(name, family)) {
            familyMatches = true;
            face.family = name;
            break;
        }
    }
    if (!familyMatches) return std::nullopt;
    if (FcPatternGetString(match.get(), FC_FILE, 0, &value) != FcResultMatch) return std::nullopt;
    face.path = reinterpret_cast<const char*>(value);
    // One font file can hold several faces; without an index in the match, the face keeps its
    // default.
    int index = 0;
    if (FcPatternGetInteger(match.get(), FC_INDEX, 0, &index) == FcResultMatch) face.index = index;
    return face;
}

}  // namespace

std::optional<FontFace> Fonts::FindFontFile(std::string_view family, std::string_view style) {
    if (family.empty()) return std::nullopt;
    auto& state = State();
    // Covers both loading and matching, so lookups from several threads run one at a time.
    std::lock_guard lock(state.mutex);
    FcConfig* config = state.Config();
    if (!config) return std::nullopt;
    return Find(config, family, style);
}

}  // namespace eng
