/*
 * Checks how BuildSettings are found, read and repaired. A file is located through a search order
 * and parsed, and what cannot be used is replaced by the compiled-in defaults with a log line.
 * Most tests take the shipped JSON, change some members and parse the result. That works because
 * the shipped file and the defaults hold the same values, so any difference from the defaults
 * comes from the change made in the test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/BuildSettings.h"
#include "engine/Platform.h"
#include "support/LogCapture.h"

namespace tenfold {
namespace {

// The source folder comes in as a macro from the build, so the test finds the file from any
// working folder.
const std::string kShippedFile = std::string(TENFOLD_SOURCE_DIR) + "/config/build_settings.json";

using testing::LogCapture;

// Parses the file anew on each call, so a test can spoil its copy without touching another's.
nlohmann::json ShippedJson() {
    std::ifstream in(kShippedFile);
    return nlohmann::json::parse(in);
}

// A value changed in the file must be changed in Defaults() too, or this fails. Reading the
// shipped file must also log nothing, since a line would mean a member fell back.
TEST(BuildSettings, ShippedFileHoldsExactlyTheCompiledInDevelopmentValues) {
    LogCapture log;
    EXPECT_EQ(BuildSettings::LoadFile(kShippedFile), BuildSettings::Defaults());
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();

    const auto json = ShippedJson();
    // This stops the test when the note is missing, because operator[] on a const JSON object must
    // not be given an absent key.
    ASSERT_TRUE(json.contains("_note"));
    EXPECT_NE(json["_note"].get<std::string>().find("DEVELOPMENT"), std::string::npos);
}

TEST(BuildSettings, DevelopmentValuesHaveTheShapesThePlatformsIssue) {
    const BuildSettings s = BuildSettings::Defaults();
    EXPECT_EQ(s.securePrefs.salt.size(), BuildSettings::SALT_SIZE);
    EXPECT_EQ(s.securePrefs.keyNamePassword.size(), 23u);
    EXPECT_EQ(s.securePrefs.valuePassword.size(), 24u);
    for (const auto* pw : {&s.securePrefs.keyNamePassword, &s.securePrefs.valuePassword}) {
        // npos means that no character outside lower-case letters and digits was found.
        EXPECT_EQ(pw->find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789"), std::string::npos);
    }
    EXPECT_EQ(s.ads.sdkKey.size(), 86u);
    EXPECT_EQ(s.gameServices.leaderboardId.size(), 18u);
    for (const auto& id : s.gameServices.achievementsLevel) EXPECT_EQ(id.size(), 18u) << id;
    EXPECT_EQ(s.gameServices.achievementsCollect[0], "");
    // The first collect entry has a different shape from the rest, so the length check starts at
    // index 1.
    for (size_t i = 1; i < s.gameServices.achievementsCollect.size(); ++i) {
        EXPECT_EQ(s.gameServices.achievementsCollect[i].size(), 18u);
    }
    // The ids show how the lists are indexed: level entry 0 belongs to level 5 and entry 10 to
    // level 100, while collect entry 11 belongs to feature 12.
    EXPECT_EQ(s.gameServices.achievementsLevel[0], "devachlevel0000005");
    EXPECT_EQ(s.gameServices.achievementsLevel[10], "devachlevel0000100");
    EXPECT_EQ(s.gameServices.achievementsCollect[11], "devachcollect00012");
}

// The new values differ from one another, so a member read from the wrong place would show up.
TEST(BuildSettings, ReadsEveryMemberFromTheFile) {
    auto json = ShippedJson();
    json["securePrefs"]["saltHex"] = "0102030405060708";
    json["securePrefs"]["keyNamePassword"] = "k";
    json["securePrefs"]["valuePassword"] = "v";
    json["ads"]["sdkKey"] = "key";
    json["ads"]["bannerAdUnitId"] = "banner";
    json["ads"]["rewardedAdUnitId"] = "reward";
    json["gameServices"]["leaderboardId"] = "board";
    json["gameServices"]["achievementsLevel"][3] = "level30";
    json["gameServices"]["achievementsCollect"][4] = "collect5";
    json["support"]["email"] = "help@example.org";
    json["support"]["formLinks"][1] = "https://example.org/form";

    const BuildSettings s = BuildSettings::Parse(json.dump(), "test");
    // Each pair of hex digits becomes one byte, so 16 digits give 8 bytes. The salt here has no
    // zero byte, at which a string built from a literal would end.
    EXPECT_EQ(s.securePrefs.salt, std::string("\x01\x02\x03\x04\x05\x06\x07\x08"));
    EXPECT_EQ(s.securePrefs.keyNamePassword, "k");
    EXPECT_EQ(s.securePrefs.valuePassword, "v");
    EXPECT_EQ(s.ads.sdkKey, "key");
    EXPECT_EQ(s.ads.bannerAdUnitId, "banner");
    EXPECT_EQ(s.ads.rewardedAdUnitId, "reward");
    EXPECT_EQ(s.gameServices.leaderboardId, "board");
    EXPECT_EQ(s.gameServices.achievementsLevel[3], "level30");
    EXPECT_EQ(s.gameServices.achievementsCollect[4], "collect5");
    EXPECT_EQ(s.support.email, "help@example.org");
    EXPECT_EQ(s.support.formLinks[1], "https://example.org/form");
    // The neighbour in the same list was not touched and keeps its shipped value.
    EXPECT_EQ(s.support.formLinks[0], BuildSettings::Defaults().support.formLinks[0]);
}

// Each case spoils one member of the shipped file. As the rest equals the defaults, the whole
// result must equal them once that member falls back. A list with a wrong length or one wrong
// element is replaced whole, and the log names the member by its dotted path.
TEST(BuildSettings, UnusableMembersFallBackOneByOneWithALogLine) {
    struct Case {
        const char* what;
        const char* pointer;  // JSON pointer of the member to spoil
        nlohmann::json value;
        const char* logged;
    };
    const Case cases[] = {
        {"salt too short", "/securePrefs/saltHex", "0102", "securePrefs.saltHex"},
        {"salt not hex", "/securePrefs/saltHex", "zz02030405060708", "securePrefs.saltHex"},
        {"empty password", "/securePrefs/valuePassword", "", "securePrefs.valuePassword"},
        {"number for a text", "/ads/sdkKey", 12, "ads.sdkKey"},
        {"list too short", "/gameServices/achievementsLevel", nlohmann::json::array({"a"}),
         "gameServices.achievementsLevel"},
        {"number in a list", "/support/formLinks", nlohmann::json::array({"a", 2}), "support.formLinks"},
        {"section not an object", "/support", "none", "support"},
    };
    for (const auto& c : cases) {
        auto json = ShippedJson();
        // The pointer reaches a nested member, or a whole section as with "/support".
        json[nlohmann::json::json_pointer(c.pointer)] = c.value;
        LogCapture log;
        EXPECT_EQ(BuildSettings::Parse(json.dump(), "test"), BuildSettings::Defaults()) << c.what;
        EXPECT_TRUE(log.Contains(c.logged)) << c.what;
    }

    // A missing section falls back alone: the changed leaderboard id in another section of the
    // same file is kept.
    auto json = ShippedJson();
    json.erase("ads");
    json["gameServices"]["leaderboardId"] = "kept";
    LogCapture log;
    const BuildSettings s = BuildSettings::Parse(json.dump(), "test");
    EXPECT_EQ(s.ads, BuildSettings::Defaults().ads);
    EXPECT_EQ(s.gameServices.leaderboardId, "kept");
    EXPECT_TRUE(log.Contains("ads"));
}

// Covers a file that does not exist, JSON that breaks off, and valid JSON that is not an object.
// None may throw, and the log must name the path.
TEST(BuildSettings, UnreadableFilesGiveTheDefaults) {
    const std::string missing = ::testing::TempDir() + "/no_such_settings.json";
    const std::string broken = ::testing::TempDir() + "/broken_settings.json";
    // The unnamed stream closes at the end of the statement, so the text is on disk before
    // LoadFile reads it.
    std::ofstream(broken) << "{ \"securePrefs\": ";
    const std::string notObject = ::testing::TempDir() + "/list_settings.json";
    std::ofstream(notObject) << "[1, 2]";

    for (const auto& path : {missing, broken, notObject}) {
        LogCapture log;
        EXPECT_EQ(BuildSettings::LoadFile(path), BuildSettings::Defaults()) << path;
        EXPECT_TRUE(log.Contains(path)) << path;
    }
}

// Each step removes the source that won before and checks that the next one takes over. The files
// carry different support addresses, so Load shows which one was read.
TEST(BuildSettings, FoundThroughTheVariableThenBesideTheGameThenTheConfigFolder) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(::testing::TempDir()) / "settings_search";
    // Files left by an earlier run would change the outcome of the search.
    fs::remove_all(dir);
    fs::create_directories(dir / "config" / "tenfold");
    const auto write = [](const fs::path& path, const std::string& email) {
        auto json = ShippedJson();
        json["support"]["email"] = email;
        std::ofstream(path) << json.dump();
    };
    const fs::path envFile = dir / "env_settings.json";
    const fs::path configFile = dir / "config" / "tenfold" / "build_settings.json";
    write(envFile, "env@example.org");
    write(configFile, "config@example.org");  // not the shipped values: Load tells them apart
    // The value is copied because setenv may invalidate the pointer getenv returned. Unset and
    // empty both become an empty string, and both end up unset at the end.
    const std::string oldConfig = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
    ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);

    // The variable wins whenever it is set.
    ::setenv("TENFOLD_BUILD_SETTINGS", envFile.c_str(), 1);
    EXPECT_EQ(BuildSettings::DefaultPath(), envFile.string());
    EXPECT_EQ(BuildSettings::Load().support.email, "env@example.org");
    EXPECT_EQ(BuildSettings::SearchPaths().front(), envFile.string());
    ::unsetenv("TENFOLD_BUILD_SETTINGS");

    // Then installed with the game, the player's config folder, the source folder the tests
    // run in. No path of the build machine is compiled in.
    const fs::path installed = eng::Platform::ShareDir() / "build_settings.json";
    EXPECT_EQ(BuildSettings::SearchPaths(),
              (std::vector<std::string>{installed.string(), configFile.string(), "config/build_settings.json"}));
    // (A build tree links share/tenfold beside its programs, as an installed game has it.)
    const bool besideUs = fs::is_regular_file(installed);
    // Whether an installed file exists depends on where the test runs, so the expected path is
    // chosen to match.
    EXPECT_EQ(BuildSettings::DefaultPath(), besideUs ? installed.string() : configFile.string());
    fs::remove(configFile);
    EXPECT_EQ(BuildSettings::DefaultPath(), besideUs ? installed.string() : "config/build_settings.json");
    EXPECT_EQ(BuildSettings::Load(), BuildSettings::Defaults());

    // The environment belongs to the whole process, so the old value is put back for later tests.
    if (oldConfig.empty()) {
        ::unsetenv("XDG_CONFIG_HOME");
    } else {
        ::setenv("XDG_CONFIG_HOME", oldConfig.c_str(), 1);
    }
}

}  // namespace
}  // namespace tenfold
