/*
 * Turns one JSON file per language into a map from identifier to text. Load works out the file
 * name from the device's language, ParseResource fetches the text and hands it to Parsing, and Get
 * answers from the map that dic holds. Load has to run before the first lookup, since Get returns
 * an empty string until that map exists.
 */
#include "content/StringTable.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "content/ResourceAccess.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace tenfold {

// A null pointer means that nothing was loaded, which differs from a loaded but empty table. The
// reference lets Parsing create the map and Reset drop it.
std::unique_ptr<std::map<std::string, std::string, std::less<>>>& StringTable::dic() {
    static std::unique_ptr<std::map<std::string, std::string, std::less<>>> table;
    return table;
}

// The codes are file name suffixes, not ISO language codes ("jp" and "kr", not "ja" and "ko"), so
// a change here needs a matching data file. Chinese without a script counts as simplified.
std::string StringTable::LangCode(eng::SystemLanguage language) {
    using L = eng::SystemLanguage;
    switch (language) {
        case L::Chinese:
        case L::ChineseSimplified: return "cn";
        case L::ChineseTraditional: return "tw";
        case L::French: return "fr";
        case L::German: return "de";
        case L::Indonesian: return "id";
        case L::Japanese: return "jp";
        case L::Korean: return "kr";
        case L::Portuguese: return "pt";
        case L::Russian: return "ru";
        case L::Spanish: return "es";
        case L::Thai: return "th";
        case L::Turkish: return "tr";
        case L::Vietnamese: return "vn";
        default: return "en";
    }
}

std::string StringTable::GetLang() {
    eng::Engine* engine = eng::Engine::Current();
    const eng::SystemLanguage language =
        engine ? engine->platform().systemLanguage() : eng::Platform::DetectLanguage();
    eng::log::Info(std::string("Lang : ") + eng::SystemLanguageName(language));
    return LangCode(language);
}

std::string StringTable::GetTableDataPath() { return "Data/string_" + GetLang(); }

bool StringTable::ParseResource(const std::string& path) {
    std::optional<std::string> text = content::LoadText(path);
    if (!text) return false;
    Parsing(*text);
    return true;
}

void StringTable::Load() {
    const std::string path = GetTableDataPath();
    eng::log::Info("string - " + path);
    try {
        // A missing file gives false and a malformed one throws, so the fallback is tried from two
        // places: here and in the handler below.
        if (!ParseResource(path)) {
            eng::log::Info("string - " + path + " not found, using " + FALLBACK_PATH);
            if (!ParseResource(FALLBACK_PATH)) eng::log::Error(std::string("string - no ") + FALLBACK_PATH);
        }
    } catch (const std::exception& e) {
        eng::log::Error("string - " + path + " failed (" + e.what() + "), using " + FALLBACK_PATH);
        try {
            if (!ParseResource(FALLBACK_PATH)) eng::log::Error(std::string("string - no ") + FALLBACK_PATH);
        } catch (const std::exception& e2) {
            eng::log::Error(std::string("string - ") + FALLBACK_PATH + " failed (" + e2.what() + ")");
        }
    }
}

void StringTable::Parsing(std::string_view json) {
    // Created before parsing starts, so IsLoaded turns true even if the very first element throws.
    // A second call adds to the same map.
    if (!dic()) dic() = std::make_unique<std::map<std::string, std::string, std::less<>>>();
    auto& table = *dic();
    // Entries are taken one by one as the parser finishes each element of the top-level
    // array, so a fault later in the text leaves the earlier ones in the table.
    bool topIsArray = false;
    // Depth counts the enclosing containers: for [{"id":"a","value":"b"}] the array starts at
    // depth 0, the object ends at depth 1 and its members are reported at depth 2, where no check
    // applies.
    auto take = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using E = nlohmann::json::parse_event_t;
        if (depth == 0 && event == E::array_start) topIsArray = true;
        if (depth == 0 && event == E::object_start && !topIsArray)
            throw std::runtime_error("string table is not a JSON array");
        if (depth == 1 && event == E::value && topIsArray)
            throw std::runtime_error("string table element is not an object");
        if (depth == 1 && event == E::object_end) {
            const auto id = parsed.find("id");
            const auto value = parsed.find("value");
            if (id == parsed.end() || !id->is_string() || value == parsed.end() || !value->is_string())
                throw std::runtime_error("string table element without text \"id\" and \"value\"");
            table.try_emplace(id->get<std::string>(), value->get<std::string>());
            return false;  // the element is not kept in the parse result
        }
        return true;
    };
    nlohmann::json result = nlohmann::json::parse(json.begin(), json.end(), take);
    // Catches a lone scalar such as 5, which parses without an array or object start and so passes
    // the callback unnoticed.
    if (!topIsArray) throw std::runtime_error("string table is not a JSON array");
    eng::log::Info("stringTable parsing complete");
}

std::string StringTable::Get(const std::string& id) {
    if (!dic()) return {};
    auto it = dic()->find(id);
    // The "@" form makes an untranslated identifier visible on screen instead of leaving a blank.
    if (it == dic()->end() || it->second.empty()) return "@" + id;
    return it->second;
}

size_t StringTable::Count() { return dic() ? dic()->size() : 0; }

void StringTable::Reset() { dic().reset(); }

}  // namespace tenfold
