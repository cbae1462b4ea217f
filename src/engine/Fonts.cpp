#include "engine/Fonts.h"

#include <fontconfig/fontconfig.h>

#include <cctype>
#include <map>
#include <memory>
#include <mutex>

#include "engine/Log.h"

namespace eng {

namespace {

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
    std::mutex mutex;
    FcConfig* config = nullptr;
    bool triedInit = false;
    std::map<std::string, std::vector<FontFace>, std::less<>> resolved;

    ~FontState() {
        if (config) FcConfigDestroy(config);
    }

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

std::optional<FontFace> Find(FcConfig* config, std::string_view family, std::string_view style) {
    using PatternPtr = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;
    const std::string familyText(family);
    const std::string styleText(style);
    PatternPtr pattern(FcPatternCreate(), &FcPatternDestroy);
    if (!pattern) return std::nullopt;
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(familyText.c_str()));
    if (!styleText.empty()) {
        FcPatternAddString(pattern.get(), FC_STYLE, reinterpret_cast<const FcChar8*>(styleText.c_str()));
    }
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    PatternPtr match(FcFontMatch(config, pattern.get(), &result), &FcPatternDestroy);
    if (!match || result != FcResultMatch) return std::nullopt;

    // fontconfig always answers with something; only the asked-for family counts.
    FontFace face;
    bool familyMatches = false;
    FcChar8* value = nullptr;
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
    int index = 0;
    if (FcPatternGetInteger(match.get(), FC_INDEX, 0, &index) == FcResultMatch) face.index = index;
    return face;
}

}  // namespace

std::optional<FontFace> Fonts::FindFontFile(std::string_view family, std::string_view style) {
    if (family.empty()) return std::nullopt;
    auto& state = State();
    std::lock_guard lock(state.mutex);
    FcConfig* config = state.Config();
    if (!config) return std::nullopt;
    return Find(config, family, style);
}

std::vector<std::string> Fonts::FamiliesOf(std::string_view logicalPath) {
    if (logicalPath == "Font/Default") return {"Noto Sans", "DejaVu Sans"};
    if (logicalPath == "Font/LocalizeFont") {
        return {"Noto Sans CJK SC", "Noto Sans CJK JP", "Noto Sans CJK KR", "Noto Sans CJK TC",
                "Noto Sans Thai"};
    }
    return {};
}

std::vector<FontFace> Fonts::Resolve(std::string_view logicalPath) {
    const auto families = FamiliesOf(logicalPath);
    if (families.empty()) {
        log::Warning("Fonts: no font is known as \"" + std::string(logicalPath) + "\"");
        return {};
    }
    {
        auto& state = State();
        std::lock_guard lock(state.mutex);
        if (auto it = state.resolved.find(logicalPath); it != state.resolved.end()) return it->second;
    }
    std::vector<FontFace> chain;
    for (const auto& family : families) {
        if (auto face = FindFontFile(family, "Regular")) chain.push_back(std::move(*face));
    }
    if (chain.empty()) {
        std::string names;
        for (const auto& f : families) names += (names.empty() ? "" : ", ") + f;
        log::Warning("Fonts: none of " + names + " is installed for \"" + std::string(logicalPath) +
                     "\"; texts keep the default font");
    }
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.resolved.emplace(std::string(logicalPath), chain);
    return chain;
}

}  // namespace eng
