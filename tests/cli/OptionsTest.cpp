#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "cli/CommandRegistry.h"
#include "cli/Options.h"

namespace {

using tenfold::cli::CommandRegistry;
using tenfold::cli::ParseCommandLine;
using tenfold::cli::ParseSeed;

CommandRegistry BuiltinCommands() {
    CommandRegistry registry;
    tenfold::cli::RegisterCommands(registry);
    return registry;
}

TEST(OptionsTest, SeedsAreUnsignedDecimalIntegers) {
    const std::vector<std::pair<std::string, std::optional<uint64_t>>> cases = {
        {"0", 0u},
        {"42", 42u},
        {"0007", 7u},
        {"18446744073709551615", UINT64_MAX},
        {"18446744073709551616", std::nullopt},  // one past the largest
        {"-1", std::nullopt},
        {"+1", std::nullopt},
        {"", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"1.5", std::nullopt},
        {"0x10", std::nullopt},
        {"12abc", std::nullopt},
        {"1e3", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(ParseSeed(text), expected) << "'" << text << "'";
}

TEST(OptionsTest, ValidCommandLines) {
    const auto registry = BuiltinCommands();
    struct Case {
        std::vector<std::string> args;
        std::string command;
        std::vector<std::string> commandArgs;
        std::string dataDir;
        std::optional<uint64_t> seed;
        std::string lang;
        std::string assets;
        std::string screenshot;
        std::string remoteConfig;
    };
    const std::vector<Case> cases = {
        {{}, "", {}, "", std::nullopt, "", "", "", ""},
        {{"--seed", "7", "--lang", "jp"}, "", {}, "", 7u, "jp", "", "", ""},
        {{"--seed=9", "--lang=vn", "--data-dir=/tmp/x", "--assets=/a"}, "", {}, "/tmp/x", 9u, "vn", "/a", "", ""},
        {{"--data-dir", "/d", "sim", "--games", "100", "--seed", "3"}, "sim", {"--games", "100"}, "/d", 3u, "", "", "",
         ""},
        {{"drive", "--lang", "th", "script.txt"}, "drive", {"script.txt"}, "", std::nullopt, "th", "", "", ""},
        {{"--screenshot", "out.png", "--lang", "kr"}, "screenshot", {}, "", std::nullopt, "kr", "", "out.png", ""},
        {{"--lang", "es", "--screenshot=shot.png"}, "screenshot", {}, "", std::nullopt, "es", "", "shot.png", ""},
        {{"sim", "--", "--seed", "5"}, "sim", {"--seed", "5"}, "", std::nullopt, "", "", "", ""},
        {{"--seed", "1", "--seed", "2"}, "", {}, "", 2u, "", "", "", ""},  // the last one counts
        {{"--fullscreen", "--lang", "de"}, "play", {"--fullscreen"}, "", std::nullopt, "de", "", "", ""},
        {{"drive", "--remote-config", "file:///tmp/rc.json"}, "drive", {}, "", std::nullopt, "", "", "",
         "file:///tmp/rc.json"},
        {{"--remote-config=https://config.example.com/tenfold.json?v=2"}, "", {}, "", std::nullopt, "", "", "",
         "https://config.example.com/tenfold.json?v=2"},
        {{"--remote-config", "HTTP://127.0.0.1:8080/c"}, "", {}, "", std::nullopt, "", "", "",
         "HTTP://127.0.0.1:8080/c"},
        {{"--remote-config", "file://localhost/etc/rc.json"}, "", {}, "", std::nullopt, "", "", "",
         "file://localhost/etc/rc.json"},
    };
    for (const auto& c : cases) {
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        SCOPED_TRACE(joined);
        const auto result = ParseCommandLine(c.args, registry);
        ASSERT_TRUE(result.ok()) << result.error;
        const auto& o = result.options;
        EXPECT_EQ(o.command, c.command);
        EXPECT_EQ(o.commandArgs, c.commandArgs);
        EXPECT_EQ(o.dataDir.string(), c.dataDir);
        EXPECT_EQ(o.seed, c.seed);
        EXPECT_EQ(o.lang, c.lang);
        EXPECT_EQ(o.assetsDir.string(), c.assets);
        EXPECT_EQ(o.screenshot.string(), c.screenshot);
        EXPECT_EQ(o.remoteConfigUrl, c.remoteConfig);
        EXPECT_FALSE(o.help);
        EXPECT_FALSE(o.version);
    }
}

TEST(OptionsTest, EveryShippedLanguageCodeIsAccepted) {
    const auto registry = BuiltinCommands();
    for (const char* code : {"en", "cn", "tw", "fr", "de", "id", "jp", "kr", "pt", "ru", "es", "th", "tr", "vn"}) {
        const auto result = ParseCommandLine({"--lang", code}, registry);
        EXPECT_TRUE(result.ok()) << code << ": " << result.error;
        EXPECT_EQ(result.options.lang, code);
    }
}

TEST(OptionsTest, InvalidCommandLinesSayWhatIsWrong) {
    const auto registry = BuiltinCommands();
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"-x"}, "unknown option '-x'"},
        {{"fly"}, "unknown command 'fly'"},
        {{"--seed"}, "--seed needs a number"},
        {{"--seed", "abc"}, "not 'abc'"},
        {{"--seed", "-5"}, "unsigned integer"},
        {{"--seed=99999999999999999999"}, "unsigned integer"},
        {{"--lang", "xx"}, "unknown language 'xx'"},
        {{"--lang", "EN"}, "unknown language 'EN'"},
        {{"--lang"}, "--lang needs a language code"},
        {{"--data-dir"}, "--data-dir needs a path"},
        {{"--data-dir="}, "--data-dir needs a path"},
        {{"--assets"}, "--assets needs a path"},
        {{"--screenshot"}, "--screenshot needs a path"},
        {{"sim", "--screenshot", "a.png"}, "cannot be combined"},
        {{"--help=yes"}, "takes no value"},
        {{"--remote-config"}, "--remote-config needs a URL"},
        {{"--remote-config="}, "--remote-config needs a URL"},
        {{"--remote-config", "ftp://host/c.json"}, "an http, https or file URL, not 'ftp://host/c.json'"},
        {{"--remote-config", "/tmp/c.json"}, "an http, https or file URL"},
        {{"--remote-config", "config.example.com"}, "an http, https or file URL"},
        {{"--remote-config", "https://"}, "with a host or a path"},
        {{"--remote-config", "http:///c.json"}, "with a host"},
        {{"--remote-config", "https://:443/c.json"}, "with a host"},
        {{"--remote-config", "https://host/a b.json"}, "without spaces"},
        {{"--remote-config", "file://server/share/c.json"}, "local path"},
        {{"--remote-config", "https://me:secret@host/c.json"}, "without a user name or password"},
    };
    for (const auto& [args, message] : cases) {
        const auto result = ParseCommandLine(args, registry);
        ASSERT_FALSE(result.ok()) << args[0];
        EXPECT_NE(result.error.find(message), std::string::npos) << "'" << result.error << "' lacks '" << message << "'";
    }
    // A password given in the URL is not repeated in the message.
    const auto secret = ParseCommandLine({"--remote-config", "https://me:secret@host/c.json"}, registry);
    EXPECT_EQ(secret.error.find("secret"), std::string::npos) << secret.error;
}

TEST(OptionsTest, HelpAndVersionAnywhere) {
    const auto registry = BuiltinCommands();
    EXPECT_TRUE(ParseCommandLine({"--help"}, registry).options.help);
    EXPECT_TRUE(ParseCommandLine({"-h"}, registry).options.help);
    EXPECT_TRUE(ParseCommandLine({"--version"}, registry).options.version);
    const auto sim = ParseCommandLine({"sim", "--help"}, registry);
    EXPECT_TRUE(sim.options.help);
    EXPECT_EQ(sim.options.command, "sim");
    EXPECT_TRUE(sim.options.commandArgs.empty());
}

TEST(OptionsTest, CommandsAreLookedUpInTheRegistry) {
    CommandRegistry registry;
    EXPECT_FALSE(ParseCommandLine({"sim"}, registry).ok());
    EXPECT_FALSE(ParseCommandLine({"--screenshot", "a.png"}, registry).ok());
    registry.RegisterCommand("sim", "simulate", [](const tenfold::cli::Options&) { return 0; });
    EXPECT_TRUE(ParseCommandLine({"sim"}, registry).ok());
}

}  // namespace
