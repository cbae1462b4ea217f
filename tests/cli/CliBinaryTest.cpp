// The tenfold executable itself, run as a child process.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <iterator>
#include <string>
#include <vector>

#include "services/LocalNotificationStore.h"
#include "engine/Platform.h"

// POSIX leaves the declaration of environ to the program. RunTenfold copies this list for the
// child, so whatever a test changes with setenv beforehand reaches the child too.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using tenfold::LocalNotificationStore;

// How one run ended. The status stays -1 if the child could not be started or was ended by a
// signal; exit codes run from 0 to 255, so -1 cannot be mistaken for one.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Reads the file's bytes unchanged. A file that cannot be opened gives an empty string, because
// the iterator is then at its end from the start.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class CliBinaryTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tenfold-bin-XXXXXX").string();
        // mkdtemp overwrites the six X's in place, so it needs a writable string, and dir_ may
        // take the name only after the call. Each test gets a new folder of its own.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        // With an error_code, a file that cannot be removed does not throw out of TearDown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Runs the executable with `args`; standard output and error go to files, so that neither
    // pipe can fill up and block the child.
    // `env` (one "NAME=value") replaces that variable for the child.
    Outcome RunTenfold(const std::vector<std::string>& args, const std::string& env = {}) {
        const fs::path outFile = dir_ / "stdout";
        const fs::path errFile = dir_ / "stderr";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // A child that reads standard input meets end of file at once instead of waiting on the
        // terminal of the test run.
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        // A test may run the program several times into the same two files. O_TRUNC empties them
        // first, or the tail of a longer earlier output would remain behind a shorter one.
        posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

        // The first argument is the program's own path, by convention. The pointers in argv point
        // into these strings, so the list must be complete before the first pointer is taken and
        // must live until the spawn.
        std::vector<std::string> argvText = {TENFOLD_BINARY};
        argvText.insert(argvText.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : argvText) argv.push_back(a.data());
        argv.push_back(nullptr);

        std::vector<std::string> envText;
        // The name keeps its '=': "PATH=/nonexistent" gives "PATH=", which matches that variable
        // but not one called PATHEXT. With an empty env, find returns npos, npos + 1 wraps to 0
        // and the name is empty, so the whole environment is copied.
        const std::string envName = env.substr(0, env.find('=') + 1);
        for (char** e = environ; *e; ++e) {
            // rfind from position 0 can match at the start of the entry and nowhere else, so a
            // value that happens to contain the name does not drop its variable.
            if (envName.empty() || std::string(*e).rfind(envName, 0) != 0) envText.emplace_back(*e);
        }
        if (!env.empty()) envText.push_back(env);
        std::vector<char*> envp;
        for (auto& e : envText) envp.push_back(e.data());
        envp.push_back(nullptr);

        Outcome outcome;
        pid_t pid = 0;
        // posix_spawn takes the path as given and does not search PATH, so a test can replace PATH
        // for the child and still start it. Errors come back as the return value, not in errno.
        const int rc = posix_spawn(&pid, TENFOLD_BINARY, &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) {
            // ASSERT macros need a void function. This records the failure and lets the caller go
            // on with status -1 and empty output.
            ADD_FAILURE() << "cannot start " << TENFOLD_BINARY;
            return outcome;
        }
        int status = 0;
        // Waits for the child to end, so both output files are complete before they are read.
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
        // The words are searched for anywhere in the text, so their order and layout are not
        // checked.
        for (const char* word : {"usage: tenfold", "drive", "sim", "reminders", "--screenshot FILE", "--data-dir DIR",
                                 "--seed N", "--lang CODE", "--assets DIR", "--remote-config URL", "--version",
                                 "--fullscreen", "--window WxH", "--verbose"}) {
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
    // The screenshot option has a help page of its own, though it is no command word. Asking for
    // it succeeds even with a file name already given.
    const auto shot = RunTenfold({"--screenshot", "x.png", "--help"});
    EXPECT_EQ(shot.status, 0);
    EXPECT_NE(shot.out.find("usage: tenfold --screenshot FILE"), std::string::npos) << shot.out;
}

TEST_F(CliBinaryTest, RemindersNotifyDueShowsWhatCameDueAndKeepsWhatNobodyShowed) {
    const fs::path dir = dir_ / "data";
    fs::create_directories(dir);
    {
        // The inner block destroys this store before the child starts, so the child then works on
        // the file alone.
        LocalNotificationStore store(dir / LocalNotificationStore::FILE_NAME);
        // Due dates in 2020 and 2999 keep the outcome apart from today's date: the first has
        // passed, the second has not.
        store.Schedule({1, "kto_local_noti", "Tenfold", "Come back!", eng::LocalTime{2020, 1, 1, 12, 0, 0}.ToTicks()});
        store.Schedule({2, "kto_local_noti", "Tenfold", "Later", eng::LocalTime{2999, 1, 1, 12, 0, 0}.ToTicks()});
    }
    // No notification service on PATH: the due one is counted and stays for the next start.
    const auto r = RunTenfold({"reminders", "--notify-due", "--data-dir", dir.string()}, "PATH=/nonexistent");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "1 reminder came due.\n");
    // A new store object reads what the child left on disk. Two entries mean that the due reminder
    // was not dropped.
    EXPECT_EQ(LocalNotificationStore(dir / LocalNotificationStore::FILE_NAME).Reminders().size(), 2u);
    const auto bad = RunTenfold({"reminders", "--later"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("reminders does not know '--later'"), std::string::npos) << bad.err;
}

TEST_F(CliBinaryTest, VersionPrintsTheVersion) {
    const auto r = RunTenfold({"--version"});
    EXPECT_EQ(r.status, 0);
    // Compares the whole output, so an extra line or a missing newline fails as well.
    EXPECT_EQ(r.out, std::string("tenfold ") + TENFOLD_VERSION + "\n");
}

TEST_F(CliBinaryTest, BadCommandLinesExitWithStatusTwo) {
    // The last seed is 2^64, one above the largest unsigned 64-bit value. "-1" is listed because
    // the C function strtoull accepts it and wraps it to a huge number instead of refusing it.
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
        // The complaint belongs on standard error alone, so a script reading standard output gets
        // no stray text.
        EXPECT_TRUE(r.out.empty()) << r.out;
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("tenfold --help"), std::string::npos) << r.err;
    }
}

TEST_F(CliBinaryTest, ValidSeedIsAccepted) {
    // Both ends of the unsigned 64-bit range: 18446744073709551615 is 2^64 - 1, one below the
    // value refused above. With --version the run ends without a window.
    for (const char* seed : {"0", "42", "18446744073709551615"}) {
        const auto r = RunTenfold({"--seed", seed, "--version"});
        EXPECT_EQ(r.status, 0) << seed << ": " << r.err;
    }
}

// Sets environment variables for one test and puts the old values back.
class ScopedEnv {
public:
    // A null value removes the variable. The old value is copied into a string before the change,
    // since setenv may invalidate the pointer that getenv returned.
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        // nullopt records that the variable was not set, which differs from being set to an empty
        // string.
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        // Undone newest first, so that a name set twice gets its first value back. If A was "x"
        // and was set to "1" and then "2", the saved values are "x" and "1"; going backwards ends
        // on "x", going forwards would leave "1".
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) {
                setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                unsetenv(it->first.c_str());
            }
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(CliBinaryTest, WithoutADisplayTheWindowSaysSoAndExitsWithStatusTwo) {
    struct Case {
        const char* name;
        const char* driver;
        const char* display;
        const char* cause;
    };
    // The dummy driver case sets DISPLAY, so the driver is the sole reason for the refusal. The
    // second case removes all three variables.
    for (const Case& c : {Case{"SDL's dummy driver", "dummy", ":0", "SDL_VIDEODRIVER=dummy"},
                          Case{"no display at all", nullptr, nullptr, "neither DISPLAY nor WAYLAND_DISPLAY is set"}}) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop, so each case puts the environment back before the next one
        // changes it.
        ScopedEnv env;
        env.Set("SDL_VIDEODRIVER", c.driver);
        env.Set("DISPLAY", c.display);
        // Removed in both cases, or a Wayland session around the test run would count as a
        // display.
        env.Set("WAYLAND_DISPLAY", nullptr);
        const fs::path data = dir_ / "data";
        for (const std::vector<std::string>& args : {std::vector<std::string>{"--data-dir", data.string()},
                                                     {"--data-dir", data.string(), "--window", "540x1170"}}) {
            const auto r = RunTenfold(args);
            EXPECT_EQ(r.status, 2);
            EXPECT_NE(r.err.find("no display to play on (" + std::string(c.cause) + ")"), std::string::npos) << r.err;
        }
        // Commands that need no display run without one.
        EXPECT_EQ(RunTenfold({"--data-dir", data.string(), "reminders"}).status, 0);
    }
}

TEST_F(CliBinaryTest, StandardErrorShowsInformationOnlyWhenVerboseButTheLogKeepsIt) {
    ScopedEnv env;
    env.Set("SDL_VIDEODRIVER", "dummy");
    env.Set("SDL_AUDIODRIVER", "dummy");
    const fs::path data = dir_ / "data";
    const std::string shot = (dir_ / "shot.png").string();
    const auto quiet = RunTenfold({"--data-dir", data.string(), "--screenshot", shot, "--window", "180x390"});
    EXPECT_EQ(quiet.status, 0) << quiet.err;
    EXPECT_EQ(quiet.err.find("[info]"), std::string::npos) << quiet.err;
    // Read before the verbose run starts, so the [info] lines found here come from the quiet run.
    const std::string logged = Slurp(data / "tenfold.log");
    EXPECT_NE(logged.find("[info]"), std::string::npos);

    const auto verbose =
        RunTenfold({"--data-dir", data.string(), "--verbose", "--screenshot", shot, "--window", "180x390"});
    EXPECT_EQ(verbose.status, 0);
    EXPECT_NE(verbose.err.find("[info]"), std::string::npos);
}

TEST_F(CliBinaryTest, ScreenshotAndSimLeaveThePlayersProfileAndLogAlone) {
    // The player's default data folder lives under XDG_DATA_HOME: nothing may appear there.
    ScopedEnv env;
    // The test never creates this folder, so a "tenfold" folder inside it could come from nothing
    // but the runs below.
    const fs::path home = dir_ / "xdg";
    env.Set("XDG_DATA_HOME", home.c_str());
    env.Set("SDL_VIDEODRIVER", "dummy");
    env.Set("SDL_AUDIODRIVER", "dummy");
    // No --data-dir here: the run has to keep away from the default folder by itself.
    const auto shot = RunTenfold({"--screenshot", (dir_ / "shot.png").string(), "--window", "180x390"});
    EXPECT_EQ(shot.status, 0) << shot.err;
    EXPECT_TRUE(fs::exists(dir_ / "shot.png"));
    const auto sim = RunTenfold({"sim", "--games", "1", "--seed", "3", "--jobs", "1"});
    EXPECT_EQ(sim.status, 0) << sim.err;
    // Checked once after both runs, so it covers the screenshot and the simulation together.
    EXPECT_FALSE(fs::exists(home / "tenfold")) << "the player's data folder was touched";
}

}  // namespace
