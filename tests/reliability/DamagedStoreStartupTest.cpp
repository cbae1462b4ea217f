// The game starts whatever state its preference file is in: damaged (truncated, garbage),
// held by another process, in a folder it may not write, or on a full disk. Start-up still
// gives a working store, says what happened in the log and in the store's status message
// (which the screens show), and never overwrites the file it found.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "cli/EngineSetup.h"
#include "cli/Options.h"
#include "engine/Engine.h"
#include "engine/SqlitePreferenceStore.h"
#include "reliability/ReliabilitySupport.h"

namespace tenfold::reliability {
namespace {

namespace fs = std::filesystem;
using Outcome = eng::SqlitePreferenceStore::OpenOutcome;

// A data folder holding a closed store with some progress in it; returns that progress.
Snapshot WriteProgress(const fs::path& dataDir) {
    // Forty turns raise the player above level 1, which later tests rely on to tell stored
    // progress from a fresh start. The snapshot is taken from the store object after Close.
    eng::SqlitePreferenceStore store;
    store.Open(dataDir / "prefs.db");
    Progress progress(store);
    for (int turn = 0; turn < 40; ++turn) progress.Turn(turn);
    store.Close();
    return TakeSnapshot(store);
}

// Starts through the same configuration call as the command line, with only the data folder set.
// The opened store belongs to the caller's engine.
eng::SqlitePreferenceStore::OpenResult StartGame(const fs::path& dataDir, eng::Engine& engine) {
    cli::Options options;
    options.dataDir = dataDir;
    return cli::ConfigureEngine(options, engine);
}

// Each damage function takes the bytes of a valid store and returns the whole new file content. It
// is a plain function pointer, so the lambdas may not capture anything.
struct DamagedCase {
    const char* name;
    std::string (*damage)(const std::string& valid);
};

TEST(DamagedStoreStartupTest, DamagedFileIsKeptAsItWasAndTheGameStartsFresh) {
    // The cuts hit different places: 37 bytes end inside SQLite's 100-byte file header, while half
    // a file keeps the header but loses later pages. Zeroing 4096 bytes removes the header and
    // leaves the rest; it needs a valid file of at least that size, because substr throws beyond
    // the end.
    const std::vector<DamagedCase> cases = {
        {"truncated to half", [](const std::string& v) { return v.substr(0, v.size() / 2); }},
        {"truncated inside the header", [](const std::string& v) { return v.substr(0, 37); }},
        {"garbage", [](const std::string& v) {
             std::string bytes(v.size(), '\0');
             // A fixed pattern (7, 138, 18, ...) as long as the valid file, so every run sees the
             // same garbage.
             for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 131 + 7) % 251);
             return bytes;
         }},
        {"text file", [](const std::string&) { return std::string("{\"user.level\": 3}\n"); }},
        {"zeroed first page", [](const std::string& v) { return std::string(4096, '\0') + v.substr(4096); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        WriteProgress(dir.path());
        const fs::path file = dir / "prefs.db";
        const std::string damaged = c.damage(ReadBytes(file));
        WriteBytes(file, damaged);

        // The recorder has to exist before the start, or the message about the damage would be
        // missed.
        LogRecorder log;
        eng::Engine engine;
        const auto result = StartGame(dir.path(), engine);
        // A fatal check, because the lines below read the copy that only a recovery names.
        ASSERT_EQ(result.outcome, Outcome::Recovered) << result.message;
        EXPECT_TRUE(log.Mentions("damaged"));
        EXPECT_FALSE(engine.prefs().statusMessage().empty());
        EXPECT_EQ(engine.prefs().statusMessage(), result.message);
        EXPECT_TRUE(engine.prefs().IsPersistent());
        EXPECT_EQ(ReadBytes(result.damagedCopy), damaged);

        // The fresh store works, and the game's objects read it as a new player.
        User user(engine.prefs());
        EXPECT_EQ(user.level(), 1);
        user.SetBestScore(77);
        engine.SetPreferenceStore(std::make_unique<eng::MemoryPreferenceStore>());  // closes the file
        eng::Engine again;
        // Opened, not Recovered: the replacement file is a normal store on the next start, and the
        // count below shows that this start made no second copy.
        EXPECT_EQ(StartGame(dir.path(), again).outcome, Outcome::Opened);
        EXPECT_EQ(User(again.prefs()).bestScore(), 77u);
        EXPECT_EQ(ReadBytes(result.damagedCopy), damaged);  // still untouched
        EXPECT_EQ(DamagedCopies(file).size(), 1u);
    }
}

// The lock is taken by a second SQLite connection in this same process, which plays the other
// process. The file must come through unchanged and open normally once the lock is gone.
TEST(DamagedStoreStartupTest, FileHeldByAnotherProcessIsLeftAloneAndTheRunKeepsProgressInMemory) {
    ScratchDir dir;
    const Snapshot progress = WriteProgress(dir.path());
    const fs::path file = dir / "prefs.db";
    const std::string before = ReadBytes(file);

    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
    // In write-ahead mode BEGIN EXCLUSIVE alone still lets others read, so the exclusive locking
    // mode is set as well, before the connection first touches the file. The DELETE stays
    // uncommitted and is undone by the ROLLBACK below.
    ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; DELETE FROM prefs", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    {
        // This block ends before the lock is released, so the engine is also shut down while the
        // file is held.
        LogRecorder log;
        eng::Engine engine;
        const auto result = StartGame(dir.path(), engine);
        EXPECT_EQ(result.outcome, Outcome::InMemory);
        EXPECT_TRUE(log.Mentions("kept in memory"));
        EXPECT_FALSE(engine.prefs().statusMessage().empty());
        EXPECT_FALSE(engine.prefs().IsPersistent());
        User user(engine.prefs());
        user.AddExp(10);  // play goes on
        EXPECT_EQ(user.exp(), 10);
        engine.SetFocus(false);  // saving in the background does nothing harmful
    }
    EXPECT_TRUE(DamagedCopies(file).empty());
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_EQ(ReadBytes(file), before);

    eng::Engine later;
    EXPECT_EQ(StartGame(dir.path(), later).outcome, Outcome::Opened);
    // Equal to the first snapshot, so the 10 experience points of the locked-out run did not reach
    // the file.
    EXPECT_EQ(TakeSnapshot(later.prefs()), progress);
}

// What a start-up in a child process saw, sent back over a pipe.
struct ChildReport {
    // The report crosses the pipe as raw bytes, so its fields must stay plain values: a string or
    // pointer would mean nothing in the parent.
    bool ran = false;        // the child got as far as starting the game
    bool enforced = true;    // the restriction really applied
    int outcome = -1;
    bool persistent = false;
    bool messageShown = false;
    bool logged = false;
    int32_t level = 0;       // the stored level the run could read
    bool savedAfterLift = false;  // (full disk) progress reached the file once space returned
};

// Runs the body in a forked child, because dropped user rights and file size limits apply to a
// whole process and would otherwise hit the tests that follow. If the pipe cannot be made or the
// report does not arrive whole, the result is a default report with ran still false.
template <typename Body>
ChildReport RunInChild(Body body) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        eng::log::SetQuiet(true);
        ChildReport report = body();
        report.ran = true;
        const ssize_t n = write(fds[1], &report, sizeof report);
        // _exit skips the exit handlers and the stdio buffers inherited from the test process,
        // which would otherwise run or print twice.
        _exit(n == static_cast<ssize_t>(sizeof report) ? 0 : 1);
    }
    // The parent must drop its own write end: otherwise its read would wait forever if the child
    // died without reporting.
    close(fds[1]);
    ChildReport report;
    if (read(fds[0], &report, sizeof report) != static_cast<ssize_t>(sizeof report)) report = {};
    close(fds[0]);
    int status = 0;
    // Reaps the child so that it does not stay behind as a zombie; the report alone decides the
    // result.
    waitpid(child, &status, 0);
    return report;
}

TEST(DamagedStoreStartupTest, ReadOnlyDataFolderStartsWithTheStoredProgressInMemory) {
    ScratchDir dir;
    const fs::path data = dir / "data";
    fs::create_directory(data);
    const Snapshot progress = WriteProgress(data);
    // Level 1 is also what a new player has, so only a higher stored level proves that the file
    // was read.
    ASSERT_GT(progress.at(User::KEY_LEVEL).first.value_or(1), 1);
    const fs::path file = data / "prefs.db";
    const std::string before = ReadBytes(file);
    // Root writes anywhere: the child drops to an unprivileged user where it can.
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    // The owner bits bind an ordinary user and the others bits bind the child after it has dropped
    // root: both may read, neither may write.
    fs::permissions(file, fs::perms::owner_read | fs::perms::others_read);
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                              fs::perms::others_exec);

    const ChildReport report = RunInChild([&] {
        ChildReport r;
        // Root's groups would still match the folder's group: drop them as well.
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) {
            // Groups and group id go before the user id, since a process that is no longer root
            // may not change them.
            r.enforced = false;
        }
        // access() judges by the real user id, which setuid also changes when root calls it. This
        // catches a folder that is still writable in spite of its mode.
        if (access(data.c_str(), W_OK) == 0) r.enforced = false;
        if (!r.enforced) return r;
        LogRecorder log;
        eng::Engine engine;
        r.outcome = static_cast<int>(StartGame(data, engine).outcome);
        r.persistent = engine.prefs().IsPersistent();
        r.messageShown = !engine.prefs().statusMessage().empty();
        r.logged = log.Mentions("kept in memory");
        r.level = User(engine.prefs()).level();
        return r;
    });
    ASSERT_TRUE(report.ran);
    if (!report.enforced) GTEST_SKIP() << "a read-only folder cannot be enforced for this user";
    EXPECT_EQ(report.outcome, static_cast<int>(Outcome::InMemory));
    EXPECT_FALSE(report.persistent);
    EXPECT_TRUE(report.messageShown);
    EXPECT_TRUE(report.logged);
    EXPECT_EQ(report.level, progress.at(User::KEY_LEVEL).first);
    EXPECT_EQ(ReadBytes(file), before);
    EXPECT_TRUE(DamagedCopies(file).empty());
}

TEST(DamagedStoreStartupTest, DiskFillingUpDuringPlayKeepsProgressInMemoryAndSavesItWhenSpaceReturns) {
    ScratchDir dir;
    const Snapshot progress = WriteProgress(dir.path());
    const fs::path file = dir / "prefs.db";

    const ChildReport report = RunInChild([&] {
        ChildReport r;
        // No file may grow past 32 KiB (the lock index just fits): the write-ahead log soon
        // cannot grow any more, as on a disk that fills up.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft
        // one again later.
        const rlimit full{32768, limit.rlim_max};
        if (setrlimit(RLIMIT_FSIZE, &full) != 0) r.enforced = false;
        if (!r.enforced) return r;
        LogRecorder log;
        eng::Engine engine;
        r.outcome = static_cast<int>(StartGame(dir.path(), engine).outcome);
        User user(engine.prefs());
        r.level = user.level();
        // Stops at the first save that fails. If none of the 200 does, the store still counts as
        // persistent and the check in the parent fails.
        for (int i = 0; i < 200 && engine.prefs().IsPersistent(); ++i) user.AddGameItem(ItemType::Spare, 1);
        // Changed while the disk is full, so this value exists only in memory until space returns.
        user.SetBestScore(user.bestScore() + 1000);
        r.persistent = engine.prefs().IsPersistent();
        r.messageShown = !engine.prefs().statusMessage().empty();
        r.logged = log.Mentions("could not save");
        // Space comes back: the next write takes the failed ones with it.
        setrlimit(RLIMIT_FSIZE, &limit);
        // Nothing retries by itself here: this small write is what should carry the earlier failed
        // ones to the file.
        user.AddExp(1);
        // A second store reads the file itself, so the comparison does not just repeat what the
        // engine has in memory.
        eng::SqlitePreferenceStore reader;
        reader.Open(file);
        r.savedAfterLift = User(reader).bestScore() == user.bestScore() && User(reader).spare() == user.spare() &&
                           User(reader).exp() == user.exp() && engine.prefs().IsPersistent() &&
                           engine.prefs().statusMessage().empty();
        return r;
    });
    ASSERT_TRUE(report.ran);
    if (!report.enforced) GTEST_SKIP() << "file size limits are not available";
    EXPECT_EQ(report.outcome, static_cast<int>(Outcome::Opened));
    EXPECT_EQ(report.level, progress.at(User::KEY_LEVEL).first);
    // Taken while the limit was in force; savedAfterLift covers the return to a persistent store.
    EXPECT_FALSE(report.persistent);
    EXPECT_TRUE(report.messageShown);
    EXPECT_TRUE(report.logged);
    EXPECT_TRUE(report.savedAfterLift);
    EXPECT_TRUE(DamagedCopies(file).empty());
}

TEST(DamagedStoreStartupTest, FullDiskOnAFirstStartRunsInMemory) {
    ScratchDir dir;
    const ChildReport report = RunInChild([&] {
        ChildReport r;
        // Exceeding the limit raises SIGXFSZ, which ends the process by default. Ignored, it turns
        // into a failed write, as on a full disk.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        // With a limit of 0 no regular file can take a single byte. Pipes are not affected, so the
        // report still gets back.
        const rlimit full{0, limit.rlim_max};
        if (setrlimit(RLIMIT_FSIZE, &full) != 0) r.enforced = false;
        if (!r.enforced) return r;
        LogRecorder log;
        eng::Engine engine;
        r.outcome = static_cast<int>(StartGame(dir.path(), engine).outcome);
        r.persistent = engine.prefs().IsPersistent();
        r.messageShown = !engine.prefs().statusMessage().empty();
        r.logged = log.Mentions("kept in memory");
        User user(engine.prefs());
        user.AddExp(30);
        // One number carries two checks: 0 says the experience was not kept, and otherwise it is
        // the level, which 30 points leave at 1.
        r.level = user.exp() == 30 ? user.level() : 0;
        return r;
    });
    ASSERT_TRUE(report.ran);
    if (!report.enforced) GTEST_SKIP() << "file size limits are not available";
    EXPECT_EQ(report.outcome, static_cast<int>(Outcome::InMemory));
    EXPECT_FALSE(report.persistent);
    EXPECT_TRUE(report.messageShown);
    EXPECT_TRUE(report.logged);
    EXPECT_EQ(report.level, 1);
}

// Unlike the disk that fills during play, here the limit is in force before the start, so the
// store never becomes persistent, yet its progress must still be read.
TEST(DamagedStoreStartupTest, FullDiskWithAnIntactStoreReadsItAndSaysSavingIsPaused) {
    ScratchDir dir;
    const Snapshot progress = WriteProgress(dir.path());
    const fs::path file = dir / "prefs.db";
    const std::string before = ReadBytes(file);
    // Read in the parent before the fork, as the value to expect; the key must be present, since
    // the optional is dereferenced unchecked.
    const int32_t storedLevel = *progress.at(User::KEY_LEVEL).first;
    const ChildReport report = RunInChild([&] {
        ChildReport r;
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        const rlimit full{0, limit.rlim_max};
        if (setrlimit(RLIMIT_FSIZE, &full) != 0) r.enforced = false;
        if (!r.enforced) return r;
        LogRecorder log;
        eng::Engine engine;
        r.outcome = static_cast<int>(StartGame(dir.path(), engine).outcome);
        r.persistent = engine.prefs().IsPersistent();
        // Looks for the wording itself, because a message about a damaged or locked store would
        // also be non-empty.
        r.messageShown = engine.prefs().statusMessage().find("Saving is paused") != std::string::npos;
        r.logged = log.Mentions("kept in memory");
        r.level = User(engine.prefs()).level();
        return r;
    });
    ASSERT_TRUE(report.ran);
    if (!report.enforced) GTEST_SKIP() << "file size limits are not available";
    EXPECT_EQ(report.outcome, static_cast<int>(Outcome::InMemory));
    EXPECT_FALSE(report.persistent);
    EXPECT_TRUE(report.messageShown);
    EXPECT_TRUE(report.logged);
    EXPECT_EQ(report.level, storedLevel);
    // Rules out a match by chance with the level 1 of a fresh player.
    EXPECT_GT(storedLevel, 1);
    EXPECT_EQ(ReadBytes(file), before);
    EXPECT_TRUE(DamagedCopies(file).empty());
}

}  // namespace
}  // namespace tenfold::reliability
