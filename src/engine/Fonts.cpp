/*
 * Maps a logical font path to its family names, looks up each family's file and caches the
 * resulting chain for later calls. Missing families are skipped, so the chain keeps the order of
 * those found.
 */
#include "engine/Fonts.h"

#include <map>
#include <mutex>

#include "engine/Log.h"

namespace eng {

namespace {

// The chains resolved so far, per logical path.
struct ResolvedFonts {
    std::mutex mutex;
    // The transparent comparator lets find take a string_view without building a string.
    std::map<std::string, std::vector<FontFace>, std::less<>> chains;
};

ResolvedFonts& Resolved() {
    static ResolvedFonts resolved;
    return resolved;
}

}  // namespace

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
        // Unknown paths are not cached, so each request for one warns again.
        log::Warning("Fonts: no font is known as \"" + std::string(logicalPath) + "\"");
        return {};
    }
    {
        auto& resolved = Resolved();
        // Released before the font search, so two threads may resolve the same path at once;
        // emplace then keeps the first result.
        std::lock_guard lock(resolved.mutex);
        if (auto it = resolved.chains.find(logicalPath); it != resolved.chains.end()) return it->second;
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
    auto& resolved = Resolved();
    std::lock_guard lock(resolved.mutex);
    // An empty chain is cached too, so later calls neither search nor warn again.
    resolved.chains.emplace(std::string(logicalPath), chain);
    return chain;
}

}  // namespace eng
