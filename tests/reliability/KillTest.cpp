// The player's progress survives the process being killed at any moment: a child plays turns
// over the real preference store and reports each finished turn on a pipe; the test kills it
// with SIGKILL at a random point and checks that the store opens cleanly and holds exactly the
// state after the last reported turn, or that state plus a prefix of the next turn's writes
// (every write is committed on its own, in order, and the writes of one put together).
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>

#include "engine/Log.h"
#include "engine/SqlitePreferenceStore.h"
#include "reliability/ReliabilitySupport.h"

namespace tenfold::reliability {
namespace {

namespace fs = std::filesystem;
using Outcome = eng::SqlitePreferenceStore::OpenOutcome;

constexpr int kKills = 50;
constexpr int kMaxTurnsPerRun = 10000;

[[noreturn]] void PlayUntilKilled(const fs::path& file, int reportFd) {
    eng::log::SetSink({});
    eng::log::SetQuiet(true);
    eng::SqlitePreferenceStore store;
    store.Open(file);
    Progress progress(store);
    for (int turn = 0; turn < kMaxTurnsPerRun; ++turn) {
        progress.Turn(turn);
        // Only a turn whose writes have all returned is reported.
        if (write(reportFd, &turn, sizeof turn) != static_cast<ssize_t>(sizeof turn)) break;
    }
    _exit(0);
}

// Reads reports until `wanted` turns are confirmed (or the child is gone); the last one, or -1.
int WaitForTurns(int fd, int wanted) {
    int last = -1;
    while (last + 1 < wanted) {
        int turn = 0;
        const ssize_t n = read(fd, &turn, sizeof turn);
        if (n != static_cast<ssize_t>(sizeof turn)) break;
        last = turn;
    }
    return last;
}

// Takes whatever further reports arrived before the kill.
int DrainReports(int fd, int last) {
    int turn = 0;
    while (read(fd, &turn, sizeof turn) == static_cast<ssize_t>(sizeof turn)) last = turn;
    return last;
}

TEST(KillTest, ProgressConfirmedBeforeAKillIsAlwaysThere) {
    ScratchDir dir;
    const fs::path file = dir / "prefs.db";
    LogRecorder log;  // the replays below log every collected feature
    eng::log::SetQuiet(true);
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> turnsBeforeKill(0, 6);
    std::uniform_int_distribution<long> extraNanos(0, 3'000'000);

    int deepest = -1;
    for (int round = 0; round < kKills; ++round) {
        SCOPED_TRACE("kill " + std::to_string(round));
        // Every run starts from an empty store, so that the expected state is known exactly.
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file.string() + suffix);

        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            PlayUntilKilled(file, fds[1]);
        }
        close(fds[1]);

        int confirmed = WaitForTurns(fds[0], turnsBeforeKill(random));
        // Where inside the next turn the kill lands: a random part of a turn's wall-clock time.
        const timespec pause{0, extraNanos(random)};
        nanosleep(&pause, nullptr);
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        confirmed = DrainReports(fds[0], confirmed);
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended on its own";
        deepest = std::max(deepest, confirmed);

        eng::SqlitePreferenceStore store;
        const auto result = store.Open(file);
        ASSERT_TRUE(result.outcome == Outcome::Opened || result.outcome == Outcome::Created)
            << "store after the kill: " << result.message;
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_TRUE(DamagedCopies(file).empty());

        const Snapshot found = TakeSnapshot(store);
        const auto allowed = StatesAfterTurn(confirmed);
        const bool matches = std::find(allowed.begin(), allowed.end(), found) != allowed.end();
        EXPECT_TRUE(matches) << "after turn " << confirmed << " the store holds " << Describe(found)
                             << "\nexpected at least " << Describe(allowed.front());
        store.Close();
    }
    eng::log::SetQuiet(false);
    // The runs reached far enough to cover level-ups, collected features and handed-out boxes.
    EXPECT_GE(deepest, 5);
}

}  // namespace
}  // namespace tenfold::reliability
