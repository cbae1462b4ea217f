// The shipped string tables: every language file parses and carries every text the game asks for.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ContentTestSupport.h"

namespace {

// English is in the list too, so it gets the same duplicate, empty-text and placeholder checks;
// only the copy check skips it.
const char* const kCodes[] = {"en", "cn", "tw", "fr", "de", "id", "jp", "kr", "pt", "ru", "es", "th", "tr", "vn"};

// The entries come back as a list of pairs in file order, not as a map, so a repeated id is still
// there for the caller to find. An element without "id" or "value", or with one that is not a
// text, makes at() or get() throw and fails the test.
std::vector<std::pair<std::string, std::string>> ReadTable(const std::string& code) {
    const auto file = content_test::RealAssets() / "Data" / ("string_" + code + ".json");
    std::ifstream in(file);
    // The check does not stop the function. With no file the stream stays empty, and parsing the
    // empty text throws on the next step.
    EXPECT_TRUE(in) << file;
    std::stringstream s;
    s << in.rdbuf();
    nlohmann::json j = nlohmann::json::parse(s.str());  // throws (test fails) when malformed
    EXPECT_TRUE(j.is_array()) << code;
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& e : j) entries.emplace_back(e.at("id").get<std::string>(), e.at("value").get<std::string>());
    return entries;
}

// The identifiers the game's code asks for by name.
std::vector<std::string> CodeIdentifiers() {
    std::vector<std::string> ids = {"localpush_msg_1",     "option_se",          "option_bgm",
                                    "resurrection_title",  "gamereward_levelup", "gamereward_new_collect",
                                    "reward_tabmenu_1",    "reward_tabmenu_2",   "store_block_rotate",
                                    "store_block_change",  "store_block_spare",  "collect_score_get",
                                    "collect_ad_get"};
    for (int i = 1; i <= 12; ++i) {
        ids.push_back("collect_" + std::to_string(i));
        ids.push_back("collect_" + std::to_string(i) + "_desc");
    }
    // This adds localpush_msg_1 a second time. The repeat does no harm, since the identifiers are
    // only looked up one by one.
    for (int i = 1; i <= 7; ++i) ids.push_back("localpush_msg_" + std::to_string(i));
    return ids;
}

// English is the reference: the code's identifiers are checked against it, then each language
// against the English ids. A new text must therefore enter the English file first, and then all
// the others.
TEST(StringFilesTest, EveryLanguageHasEveryIdentifierWithAText) {
    const auto english = ReadTable("en");
    std::set<std::string> englishIds;
    for (const auto& [id, value] : english) englishIds.insert(id);
    for (const auto& id : CodeIdentifiers()) EXPECT_TRUE(englishIds.contains(id)) << "en lacks " << id;

    for (const char* code : kCodes) {
        const auto entries = ReadTable(code);
        std::map<std::string, std::string> byId;
        for (const auto& [id, value] : entries) {
            // emplace does not overwrite and returns false in second when the id is already there,
            // which is how a duplicate shows.
            EXPECT_TRUE(byId.emplace(id, value).second) << code << ": duplicate " << id;
            EXPECT_FALSE(value.empty()) << code << ": empty " << id;
        }
        for (const auto& id : englishIds) EXPECT_TRUE(byId.contains(id)) << code << " lacks " << id;
    }
}

// Placeholders the screens fill in must survive translation.
TEST(StringFilesTest, PlaceholdersMatchTheEnglishText) {
    std::map<std::string, bool> englishHasPlaceholder;
    for (const auto& [id, value] : ReadTable("en")) englishHasPlaceholder[id] = value.find("{0}") != std::string::npos;
    for (const char* code : kCodes) {
        for (const auto& [id, value] : ReadTable(code)) {
            const bool has = value.find("{0}") != std::string::npos;
            // Only the presence of {0} is compared, not how often it occurs. For an id English
            // lacks, operator[] inserts false, so such a text fails only if it holds {0}.
            EXPECT_EQ(has, englishHasPlaceholder[id]) << code << ": " << id << " = " << value;
        }
    }
}

// A translation is written for the language, not copied: most texts differ from English.
TEST(StringFilesTest, TranslationsAreNotEnglishCopies) {
    std::map<std::string, std::string> english;
    for (const auto& [id, value] : ReadTable("en")) english[id] = value;
    for (const char* code : kCodes) {
        if (std::string(code) == "en") continue;
        size_t same = 0;
        const auto entries = ReadTable(code);
        for (const auto& [id, value] : entries) same += value == english[id];
        // Fewer than one text in five may equal the English one: of 50 entries 9 may match (45 <
        // 50), but 10 may not (50 < 50 fails).
        EXPECT_LT(same * 5, entries.size()) << code << ": " << same << " texts equal the English ones";
        EXPECT_NE(english["collect_1_desc"], [&] {
            for (const auto& [id, value] : entries)
                if (id == "collect_1_desc") return value;
            return std::string();
        }()) << code;
    }
}

}  // namespace
