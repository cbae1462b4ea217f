/*
 * Calls the command line's Run function inside the test process, with a registry and output
 * streams that the test owns. The fixture registers a "probe" command that records the options it
 * received and five random draws, so a test can compare what was typed with what arrived. The Run
 * helper empties both streams before each call, and the tests then check the returned status, the
 * texts and the folders on disk.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "engine/Random.h"

namespace {

namespace fs = std::filesystem;
using tenfold::cli::CommandRegistry;
using tenfold::cli::Options;

class CliRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tenfold-cli-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // The command writes into the fixture through `this`, so it must not be called after the
        // fixture is gone. It returns 7 so that its own result can be told from the 0 of a plain
        // success.
        registry_.RegisterCommand("probe", "record what the command was given", [this](const Options& o) {
            seen_ = o;
            // Cleared so that a second run in the same test leaves five numbers, not ten.
            draws_.clear();
            for (int i = 0; i < 5; ++i) draws_.push_back(eng::Random::Range(0, 1'000'000));
            return 7;
        });
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    int Run(const std::vector<std::string>& args) {
        out_.str("");
        err_.str("");
        return tenfold::cli::Run(args, registry_, out_, err_);
    }

    fs::path dir_;
    CommandRegistry registry_;
    // Keeps its default, with an empty command name, until probe runs; the help test relies on
    // that.
    Options seen_;
    std::vector<int> draws_;
    std::ostringstream out_;
    std::ostringstream err_;
};

TEST_F(CliRunTest, CommandGetsItsOptionsASeededGeneratorAndADataDirectory) {
    const fs::path data = dir_ / "nested" / "data";
    // Options may stand on both sides of the command name. The word that belongs to no option,
    // "extra", is handed on in commandArgs.
    EXPECT_EQ(Run({"--seed", "123", "probe", "--data-dir", data.string(), "--lang", "fr", "extra"}), 7);
    EXPECT_TRUE(fs::is_directory(data));
    EXPECT_EQ(seen_.dataDir, data);
    EXPECT_EQ(seen_.lang, "fr");
    EXPECT_EQ(seen_.commandArgs, std::vector<std::string>{"extra"});

    const std::vector<int> first = draws_;
    // Repeats the seeding and the five draws by hand. They match only if nothing draws a number
    // between the seeding in Run and the start of the command, so an extra draw there would change
    // every seeded game.
    eng::Random::Seed(123);
    std::vector<int> expected;
    for (int i = 0; i < 5; ++i) expected.push_back(eng::Random::Range(0, 1'000'000));
    EXPECT_EQ(first, expected);

    EXPECT_EQ(Run({"probe", "--seed", "123", "--data-dir", data.string()}), 7);
    EXPECT_EQ(draws_, first);  // the same seed gives the same game
}

TEST_F(CliRunTest, DataDirectoryDefaultsToTheUsersDataHome) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied at once, because the setenv below may invalidate the pointer.
    const std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", (dir_ / "xdg").c_str(), 1);
    const int status = Run({"probe"});
    // Put back before the checks. A variable that was not set is removed again, not left as an
    // empty string.
    if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1); else unsetenv("XDG_DATA_HOME");

    EXPECT_EQ(status, 7);
    EXPECT_EQ(seen_.dataDir, dir_ / "xdg" / "tenfold");
    EXPECT_TRUE(fs::is_directory(dir_ / "xdg" / "tenfold"));
}

TEST_F(CliRunTest, UnusableDataDirectoryIsReportedAndTheCommandStillRuns) {
    // The command runs with its progress in memory; the store tells the player.
    std::ofstream(dir_ / "file") << "x";
    // The parent of "sub" is a plain file, so creating the folder fails whatever rights the test
    // user has.
    EXPECT_EQ(Run({"probe", "--data-dir", (dir_ / "file" / "sub").string()}), 7);  // what probe returns
    EXPECT_NE(err_.str().find("cannot use the data directory"), std::string::npos) << err_.str();
    EXPECT_NE(err_.str().find("kept in memory"), std::string::npos) << err_.str();
    EXPECT_EQ(seen_.command, "probe");
}

TEST_F(CliRunTest, HelpAndVersionTouchNothing) {
    const fs::path data = dir_ / "never";
    EXPECT_EQ(Run({"--help", "--data-dir", data.string()}), 0);
    EXPECT_EQ(Run({"probe", "--help", "--data-dir", data.string()}), 0);
    EXPECT_NE(out_.str().find("usage: tenfold probe"), std::string::npos);
    // The summary was registered as "record what the command was given"; the help page gives it a
    // capital and a full stop.
    EXPECT_NE(out_.str().find("Record what the command was given."), std::string::npos);
    EXPECT_EQ(Run({"--version", "--data-dir", data.string()}), 0);
    EXPECT_EQ(out_.str(), std::string("tenfold ") + TENFOLD_VERSION + "\n");
    EXPECT_FALSE(fs::exists(data));
    EXPECT_TRUE(seen_.command.empty());  // the command never ran
}

TEST_F(CliRunTest, RegisteredCommandsPlugIntoHelpAndDispatch) {
    // A hidden command is left out of the help list but can still be run, as the last check of
    // this test shows.
    registry_.RegisterCommand("hidden", "not listed", [](const Options&) { return 3; },
                              {.synopsis = "", .details = "", .hidden = true});
    registry_.RegisterCommand("drive", "old summary", [](const Options&) { return 4; });
    registry_.RegisterCommand("drive", "drive the game", [](const Options&) { return 5; },
                              {.synopsis = "", .details = "  --script FILE   read commands from FILE\n", .hidden = false});
    // Three, not four: probe, hidden and drive. Registering "drive" a second time replaces its
    // function, summary and details.
    ASSERT_EQ(registry_.commands().size(), 3u);

    EXPECT_EQ(Run({"--help"}), 0);
    const std::string help = out_.str();
    EXPECT_NE(help.find("probe"), std::string::npos);
    EXPECT_NE(help.find("drive the game"), std::string::npos);
    EXPECT_EQ(help.find("old summary"), std::string::npos);
    EXPECT_EQ(help.find("hidden"), std::string::npos);
    EXPECT_LT(help.find("probe"), help.find("drive"));  // registration order

    EXPECT_EQ(Run({"drive", "--help"}), 0);
    EXPECT_NE(out_.str().find("--script FILE"), std::string::npos);
    EXPECT_EQ(Run({"--data-dir", dir_.string(), "drive"}), 5);
    EXPECT_EQ(Run({"--data-dir", dir_.string(), "hidden"}), 3);
}

TEST_F(CliRunTest, HelpEndsWithTheControlsCardInTheChosenLanguage) {
    struct Case {
        const char* lang;
        const char* title;
        const char* row;
    };
    const Case cases[] = {{"en", "Controls:", "Choose a piece"}, {"de", "Steuerung:", "Teil wählen"},
                          {"jp", "操作方法:", "ブロックを選ぶ"}, {"th", "การควบคุม:", "เลือกบล็อก"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        ASSERT_EQ(Run({"--help", "--lang", c.lang}), 0);
        const std::string help = out_.str();
        // The position of the title is the starting point of the later searches, so the same words
        // among the options above cannot satisfy them.
        const size_t title = help.find(c.title);
        ASSERT_NE(title, std::string::npos) << help;
        EXPECT_GT(title, help.find("options:"));
        EXPECT_NE(help.find(c.row, title), std::string::npos);
        EXPECT_NE(help.find("Enter, Space", title), std::string::npos);  // key caps as on the keys
    }
    // A command's own help is about its arguments only.
    ASSERT_EQ(Run({"probe", "--help", "--lang", "en"}), 0);
    EXPECT_EQ(out_.str().find("Controls:"), std::string::npos);
}

TEST_F(CliRunTest, FailingCommandExitsWithStatusOne) {
    // The return type has to be written out: a body that only throws would be deduced as void,
    // which does not fit a command that returns a status.
    registry_.RegisterCommand("boom", "fails", [](const Options&) -> int { throw std::runtime_error("no board"); });
    // Run catches the exception and turns it into a status and a message made of the command's
    // name and the exception's text.
    EXPECT_EQ(Run({"--data-dir", dir_.string(), "boom"}), tenfold::cli::kExitFailure);
    EXPECT_NE(err_.str().find("boom failed: no board"), std::string::npos) << err_.str();
}

TEST_F(CliRunTest, NoCommandPlaysAndABuildWithoutAWindowSaysSo) {
    // Adds the program's real commands, so that a command line without a command word finds
    // "play".
    tenfold::cli::RegisterCommands(registry_);
    // The tests run on SDL's dummy video driver: no display to play on.
    EXPECT_EQ(Run({"--data-dir", dir_.string()}), tenfold::cli::kExitUsage);
    // Without a "play" command the same command line gives the failure status, while a missing
    // display gives the usage status. The fixture's helper uses its own registry, so Run is called
    // directly here.
    CommandRegistry empty;
    std::ostringstream out, err;
    EXPECT_EQ(tenfold::cli::Run({"--data-dir", dir_.string()}, empty, out, err), tenfold::cli::kExitFailure);
    EXPECT_NE(err.str().find("no 'play' command"), std::string::npos);
}

}  // namespace
