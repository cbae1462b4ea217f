// The game's one string table: every text the player reads, loaded once at start from
// "Data/string_<code>", the code chosen by the device's language, with English as fallback.
// Entries are never removed: a file that fails half way keeps what was read before the error,
// and the English file parsed after it only fills the identifiers still missing.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Platform.h"

namespace tenfold {

class StringTable {
public:
    static constexpr const char* FALLBACK_PATH = "Data/string_en";

    // Loads the table for the device's language (see the mapping in LangCode).
    static void Load();
    // "Data/string_" + GetLang().
    static std::string GetTableDataPath();
    // The table code of the device's language; logs "Lang : <language name>".
    static std::string GetLang();
    // "cn", "tw", "fr", ... for the languages that have a table, "en" for every other one.
    static std::string LangCode(eng::SystemLanguage language);
    // Adds the entries of a JSON array of {"id", "value"} objects; the first entry of an id
    // wins. Throws on malformed input, keeping the entries read before the fault.
    static void Parsing(std::string_view json);
    // The text of `id`; "@" + id when it is missing or empty; "" before anything was loaded.
    static std::string Get(const std::string& id);
    static bool IsLoaded() { return dic() != nullptr; }
    static size_t Count();

    // Forgets the table (tests; a process loads it once).
    static void Reset();

private:
    // Loads and parses one file; false when there is no such text.
    static bool ParseResource(const std::string& path);
    static std::unique_ptr<std::map<std::string, std::string, std::less<>>>& dic();
};

}  // namespace tenfold
