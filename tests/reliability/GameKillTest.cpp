// The running game survives the process being killed at any moment. A child plays bot games
// through the real session over the SQLite store, its game kept as the player's is; before
// and after every write that reaches the file it reports what the store then holds (a digest
// of the saved game and the profile). The test kills it with SIGKILL at a random moment
// (during puts, line clears, item boxes and their flights, continue offers, game overs),
// opens the store and checks that it holds the state of the last reported write or of the
// one under way, that the profile is never half a put (the cumulative score is the score of
// the games before plus the saved game's), and that the game continued from it is exactly the
// saved one.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <random>
#include <sstream>

#include "cli/Bot.h"
#include "cli/ReplayPlayer.h"
#include "cli/SimGame.h"
#include "cli/SimHost.h"
#include "data/User.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SqlitePreferenceStore.h"
#include "game/GameManager.h"
#include "game/GameSave.h"
#include "game/GameStateCapture.h"
#include "reliability/ReliabilitySupport.h"

namespace tenfold::reliability {
namespace {

namespace fs = std::filesystem;
using Outcome = eng::SqlitePreferenceStore::OpenOutcome;

constexpr int kKills = 50;

// What a kill may leave: the saved game and the profile, as one digest.
uint64_t StoreDigest(const eng::PreferenceStore& store) {
    std::ostringstream text;
    text << store.GetString(GameSave::KEY, "-") << '\n';
    for (const ReplayPref& pref : cli::ReplayProfilePrefs(store)) {
        text << pref.key << '=' << (pref.isText ? pref.text : std::to_string(pref.number)) << '\n';
    }
    return ReplayRecord::StateDigest(text.str());
}

// The SQLite store of the child: every write that reaches the file (a write on its own, or
// the outermost commit) is announced with the digest it leaves ("P") and confirmed once it
// returned ("D").
class ReportingStore : public eng::SqlitePreferenceStore {
public:
    explicit ReportingStore(int fd) : fd_(fd) {}

    void SetInt(const std::string& key, int32_t value) override {
        Durable([&] { SqlitePreferenceStore::SetInt(key, value); });
    }
    void SetString(const std::string& key, const std::string& value) override {
        Durable([&] { SqlitePreferenceStore::SetString(key, value); });
    }
    void DeleteKey(const std::string& key) override {
        Durable([&] { SqlitePreferenceStore::DeleteKey(key); });
    }
    void CommitTransaction() override {
        if (transactionDepth() != 1) {
            SqlitePreferenceStore::CommitTransaction();
            return;
        }
        // The memory side already holds what the commit writes.
        Send('P', StoreDigest(*this));
        SqlitePreferenceStore::CommitTransaction();
        Send('D', StoreDigest(*this));
    }

    void Send(char kind, uint64_t value) const {
        char line[64];
        const int n = std::snprintf(line, sizeof line, "%c %llu\n", kind, static_cast<unsigned long long>(value));
        if (write(fd_, line, static_cast<size_t>(n)) != n) _exit(3);
    }

private:
    // A write on its own reaches the file as a transaction of one, so that what it leaves can
    // be announced before it does.
    template <typename Write>
    void Durable(Write write) {
        if (transactionDepth() > 0) {
            write();  // reaches the file with the commit
            return;
        }
        BeginTransaction();
        write();
        CommitTransaction();
    }

    int fd_;
};

cli::SimSettings KeptGames() {
    cli::SimSettings settings;
    settings.continues = 2;  // both offers taken: continue offers, blasts and game overs all come
    settings.keepGame = true;
    return settings;
}

// A player with items, so that turns, spare moves and regens are played too.
void GiveItems(eng::PreferenceStore& store) {
    if (store.HasKey(User::KEY_ROTATE)) return;
    store.SetInt(User::KEY_ROTATE, 4);
    store.SetInt(User::KEY_SPARE, 4);
    store.SetInt(User::KEY_REGEN, 2);
}

// The random bot's games are short: offers and game overs come between most kills.
[[noreturn]] void PlayUntilKilled(const fs::path& file, int fd, uint64_t seed) {
    eng::log::SetSink({});
    eng::log::SetQuiet(true);
    const cli::SimSettings settings = KeptGames();
    cli::SimGame::PrepareProcess(settings);
    std::unique_ptr<cli::Bot> bot = cli::Bot::Create("random");
    for (uint64_t game = 0;; ++game) {
        auto store = std::make_unique<ReportingStore>(fd);
        ReportingStore* reporting = store.get();
        store->Open(file);
        cli::SimRecord record;
        eng::Random::Seed(seed + game);
        bot->NewGame(seed + game);
        cli::SimHost host(settings, *bot, record, GiveItems, std::move(store));
        // Where this game's cumulative score starts (a continued game's own score came before).
        reporting->Send('G', host.user().cumulativeScore());
        if (!host.Start()) _exit(2);
        reporting->Send('S', host.game().score);
        host.Run();
        reporting->Send('E', static_cast<uint64_t>(record.continuesUsed));
    }
}

struct Reports {
    std::optional<uint64_t> done;     // the last write confirmed
    std::optional<uint64_t> pending;  // announced after it, not confirmed
    uint64_t gameBase = 0;            // cumulative score before the game being played
    uint64_t startScore = 0;          // the score the game had when it started (a continued one)
    bool started = false;             // ... known for the game being played
    int gamesEnded = 0;
    int continues = 0;
    int writes = 0;
    std::string partial;

    void Read(const char* data, size_t n) {
        partial.append(data, n);
        size_t end = 0;
        while ((end = partial.find('\n')) != std::string::npos) {
            const std::string line = partial.substr(0, end);
            partial.erase(0, end + 1);
            const uint64_t value = std::stoull(line.substr(2));
            switch (line[0]) {
                case 'P': pending = value; break;
                case 'D':
                    done = value;
                    pending.reset();
                    ++writes;
                    break;
                case 'G':
                    gameBase = value;
                    started = false;
                    break;
                case 'S':
                    startScore = value;
                    started = true;
                    break;
                case 'E':
                    ++gamesEnded;
                    continues += static_cast<int>(value);
                    break;
            }
        }
    }
};

// Reads reports until `writes` writes are confirmed, the time is up or the child is gone.
void ReadUntil(int fd, Reports& reports, int writes, std::chrono::steady_clock::time_point until) {
    char buffer[4096];
    while (reports.writes < writes) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) return;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return;
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) return;
        reports.Read(buffer, static_cast<size_t>(n));
    }
}

void Drain(int fd, Reports& reports) {
    char buffer[4096];
    ssize_t n = 0;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) reports.Read(buffer, static_cast<size_t>(n));
}

// A folder in memory where there is one: the file's writes then cost nothing, so that the
// games get through continue offers and game overs between the kills.
class MemoryFolder {
public:
    MemoryFolder() {
        std::string pattern = (fs::is_directory("/dev/shm") ? "/dev/shm" : fs::temp_directory_path().string()) +
                              "/tenfold-kill-XXXXXX";
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~MemoryFolder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

TEST(GameKillTest, TheGameAfterAKillIsTheLastSettledOneAndNeverHalfAPut) {
    MemoryFolder dir;
    ASSERT_FALSE(dir.path().empty());
    const fs::path file = dir.path() / "prefs.db";
    LogRecorder log;
    eng::log::SetQuiet(true);
    // The kills fall at new moments on every run; a failure names the run's seed, and
    // TENFOLD_KILL_SEED=<seed> plays that run again.
    const char* seedText = std::getenv("TENFOLD_KILL_SEED");
    const unsigned runSeed = seedText ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10)) : std::random_device{}();
    SCOPED_TRACE("TENFOLD_KILL_SEED=" + std::to_string(runSeed));
    std::mt19937 random(runSeed);
    // The kill comes after a number of confirmed writes (about a put each), then somewhere
    // within the next few milliseconds of play.
    std::uniform_int_distribution<int> writesBeforeKill(0, 120);
    std::uniform_int_distribution<long> extraNanos(0, 4'000'000);

    int continued = 0;
    int mostWrites = 0;
    int gamesEnded = 0;
    int continues = 0;
    for (int round = 0; round < kKills; ++round) {
        SCOPED_TRACE("kill " + std::to_string(round));
        // Every third round starts afresh; the others go on from the store the last kill left.
        if (round % 3 == 0) {
            for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file.string() + suffix);
        }
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const uint64_t seed = 1000u + static_cast<uint64_t>(round) * 7919u;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            PlayUntilKilled(file, fds[1], seed);
        }
        close(fds[1]);
        Reports reports;
        ReadUntil(fds[0], reports, writesBeforeKill(random), std::chrono::steady_clock::now() + std::chrono::seconds(20));
        const timespec pause{0, extraNanos(random)};
        nanosleep(&pause, nullptr);
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        Drain(fds[0], reports);
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended on its own: " << status;
        mostWrites = std::max(mostWrites, reports.writes);
        gamesEnded += reports.gamesEnded;
        continues += reports.continues;

        auto store = std::make_unique<eng::SqlitePreferenceStore>();
        const auto opened = store->Open(file);
        ASSERT_TRUE(opened.outcome == Outcome::Opened || opened.outcome == Outcome::Created) << opened.message;
        EXPECT_TRUE(DamagedCopies(file).empty());

        // The store holds the last confirmed write, or the one under way: nothing in between.
        const uint64_t found = StoreDigest(*store);
        const bool confirmed = reports.done && found == *reports.done;
        const bool underWay = reports.pending && found == *reports.pending;
        EXPECT_TRUE(confirmed || underWay || (!reports.done && !reports.pending))
            << "after " << reports.writes << " writes the store holds another state";

        // Never half a put: the cumulative score is the games' before plus the waiting game's.
        const std::optional<GameState> saved = GameSave::Read(*store);
        const uint64_t cumulative = std::stoull(store->GetString(User::KEY_CUMULATIVE_SCORE, "0"));
        if (saved && reports.started) {
            EXPECT_EQ(cumulative, reports.gameBase - reports.startScore + saved->score)
                << "the profile and the saved game disagree about the score";
        }

        // The game continued from the store is exactly the saved one.
        if (saved) {
            ++continued;
            cli::SimRecord record;
            std::unique_ptr<cli::Bot> bot = cli::Bot::Create("greedy");
            const cli::SimSettings settings = KeptGames();
            cli::SimHost host(settings, *bot, record, {}, std::move(store));
            ASSERT_TRUE(host.Start());
            GameState continuedGame = GameStateCapture::Capture(host.game(), true);
            // A game kept as it was found blocked is judged again when it is continued, with the
            // items the profile holds now: a Rotate item that reached the profile after the save
            // (a level's reward, an item box) turns the end into the game's one forced turn.
            if (!saved->forcedRotate && saved->forceRotateCount == 0 && continuedGame.forcedRotate &&
                continuedGame.forceRotateCount == 1) {
                continuedGame.rotateMode = saved->rotateMode;
                continuedGame.forcedRotate = false;
                continuedGame.forceRotateCount = 0;
            }
            EXPECT_EQ(continuedGame.ToText(), saved->ToText());
        }
    }
    eng::log::SetQuiet(false);
    // The runs went far enough to keep games and to continue them.
    EXPECT_GE(continued, kKills / 3);
    EXPECT_GE(mostWrites, 20);
    EXPECT_GE(gamesEnded, 3) << "games over between kills";
    EXPECT_GE(continues, 3) << "continue offers taken between kills";
}

}  // namespace
}  // namespace tenfold::reliability
