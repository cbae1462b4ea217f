// The tenfold executable itself, run as a child process.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class CliBinaryTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tenfold-bin-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Runs the executable with `args`; standard output and error go to files, so that neither
    // pipe can fill up and block the child.
    Outcome RunTenfold(const std::vector<std::string>& args) {
        const fs::path outFile = dir_ / "stdout";
        const fs::path errFile = dir_ / "stderr";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

        std::vector<std::string> argvText = {TENFOLD_BINARY};
        argvText.insert(argvText.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : argvText) argv.push_back(a.data());
        argv.push_back(nullptr);

        Outcome outcome;
        pid_t pid = 0;
        const int rc = posix_spawn(&pid, TENFOLD_BINARY, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) {
            ADD_FAILURE() << "cannot start " << TENFOLD_BINARY;
            return outcome;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        outcome.out = Slurp(outFile);
        outcome.err = Slurp(errFile);
        return outcome;
    }

    fs::path dir_;
};

TEST_F(CliBinaryTest, HelpListsCommandsAndOptions) {
    for (const char* flag : {"--help", "-h"}) {
        const auto r = RunTenfold({flag});
        EXPECT_EQ(r.status, 0) << flag;
        EXPECT_TRUE(r.err.empty()) << r.err;
        for (const char* word : {"usage: tenfold", "drive", "sim", "reminders", "--screenshot FILE", "--data-dir DIR",
                                 "--seed N", "--lang CODE", "--assets DIR", "--remote-config URL", "--version"}) {
            EXPECT_NE(r.out.find(word), std::string::npos) << flag << " lacks " << word;
        }
    }
}

TEST_F(CliBinaryTest, EveryCommandHasItsOwnHelp) {
    for (const char* command : {"drive", "sim", "reminders"}) {
        const auto r = RunTenfold({command, "--help"});
        EXPECT_EQ(r.status, 0) << command;
        EXPECT_NE(r.out.find(std::string("usage: tenfold ") + command), std::string::npos) << r.out;
    }
    const auto shot = RunTenfold({"--screenshot", "x.png", "--help"});
    EXPECT_EQ(shot.status, 0);
    EXPECT_NE(shot.out.find("usage: tenfold --screenshot FILE"), std::string::npos) << shot.out;
}

TEST_F(CliBinaryTest, VersionPrintsTheVersion) {
    const auto r = RunTenfold({"--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, std::string("tenfold ") + TENFOLD_VERSION + "\n");
}

TEST_F(CliBinaryTest, BadCommandLinesExitWithStatusTwo) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"dance"}, "unknown command 'dance'"},
        {{"--seed", "abc"}, "--seed takes an unsigned integer"},
        {{"--seed", "-1"}, "--seed takes an unsigned integer"},
        {{"--seed", "18446744073709551616"}, "--seed takes an unsigned integer"},
        {{"--seed"}, "--seed needs a number"},
        {{"--lang", "xx"}, "unknown language 'xx'"},
    };
    for (const auto& [args, message] : cases) {
        const auto r = RunTenfold(args);
        EXPECT_EQ(r.status, 2) << args[0];
        EXPECT_TRUE(r.out.empty()) << r.out;
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("tenfold --help"), std::string::npos) << r.err;
    }
}

TEST_F(CliBinaryTest, ValidSeedIsAccepted) {
    for (const char* seed : {"0", "42", "18446744073709551615"}) {
        const auto r = RunTenfold({"--seed", seed, "--version"});
        EXPECT_EQ(r.status, 0) << seed << ": " << r.err;
    }
}

TEST_F(CliBinaryTest, WithoutACommandTheWindowNeedsADisplay) {
    // With SDL's dummy video driver there is no screen to play on.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    const fs::path data = dir_ / "data";
    const auto r = RunTenfold({"--data-dir", data.string(), "--seed", "5"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("no display to play on"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::is_directory(data));
}

}  // namespace
