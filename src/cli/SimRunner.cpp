/*
 * Plays a slice of a run and returns its records in index order, by one of three paths: threads
 * for games on the rules alone, the calling process for scene games with a single job or at most
 * one game, and a worker pool for the other scene games. Each path counts positions from 0, plays
 * the game at options.first plus the position and files the record under that position, so the
 * order in which games finish does not matter. An error in a thread or worker makes the whole run
 * throw instead of returning part of the records.
 */
#include "cli/SimRunner.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>

#include "cli/Bot.h"
#include "cli/SimRules.h"
#include "cli/WorkerPool.h"

namespace tenfold::cli {

namespace {

using Clock = std::chrono::steady_clock;

// Draws "[#####-----] 120/400 games" on one line, at most ten times a second, once the run
// has lasted a second.
class ProgressBar {
public:
    ProgressBar(std::ostream* out, uint64_t total) : out_(out), total_(total), start_(Clock::now()) {}
    ~ProgressBar() {
        // shown_ is set only after Update has passed its null check, so out_ can be written here
        // without another one.
        if (shown_) *out_ << "\n" << std::flush;
    }

    void Update(uint64_t done) {
        if (!out_ || total_ == 0) return;
        const auto now = Clock::now();
        if (std::chrono::duration<double>(now - start_).count() < SimRunner::PROGRESS_AFTER_SECONDS) return;
        // The last update skips the 100 ms limit, so a bar already on screen ends at the full
        // count.
        if (shown_ && done != total_ && now - last_ < std::chrono::milliseconds(100)) return;
        last_ = now;
        shown_ = true;
        constexpr int WIDTH = 30;
        // The cast rounds down: 100 of 400 games gives 7.5, drawn as 7 marks and 23 dashes.
        const int filled = static_cast<int>(static_cast<double>(done) / static_cast<double>(total_) * WIDTH);
        *out_ << "\r[" << std::string(static_cast<size_t>(filled), '#') << std::string(static_cast<size_t>(WIDTH - filled), '-')
              << "] " << done << "/" << total_ << " games" << std::flush;
    }

private:
    std::ostream* out_;
    uint64_t total_;
    Clock::time_point start_;
    Clock::time_point last_{};
    bool shown_ = false;
};

std::unique_ptr<Bot> MakeBot(const SimSettings& settings) {
    std::unique_ptr<Bot> bot = Bot::Create(settings.bot);
    if (!bot) throw std::runtime_error("unknown bot '" + settings.bot + "'");
    return bot;
}

// Games on the rules alone: every job a thread with its own bot, every game its own record.
std::vector<SimRecord> RunRules(const SimRunOptions& options, ProgressBar& bar) {
    const DealTable& table = SimRules::Table(options.settings);
    MakeBot(options.settings);  // a bad bot name is reported once, here
    // Caps the threads at the number of games: 8 jobs for 3 games become 3. With no games the
    // upper bound stays 1, because std::clamp needs a range that is not reversed.
    const int jobs = static_cast<int>(std::clamp<uint64_t>(static_cast<uint64_t>(std::max(options.jobs, 1)), 1, std::max<uint64_t>(options.games, 1)));
    // Sized up front so that each thread assigns to its own elements without a lock; growing the
    // vector while threads run would move elements under them.
    std::vector<SimRecord> records(static_cast<size_t>(options.games));
    std::atomic<uint64_t> done{0};
    std::mutex failure;
    std::string error;
    const auto work = [&](int job) {
        try {
            std::unique_ptr<Bot> bot = MakeBot(options.settings);
            for (const uint64_t n : SimRunner::GamesOf(job, jobs, options.games)) {
                records[static_cast<size_t>(n)] = SimRules::Play(options.settings, table, *bot, options.seed, options.first + n);
                // Relaxed order is enough because the count serves only progress and the end of
                // the wait; the records themselves become visible to the caller through join.
                done.fetch_add(1, std::memory_order_relaxed);
            }
        } catch (const std::exception& e) {
            const std::lock_guard<std::mutex> lock(failure);
            // Keeps the first message; a thread that fails later does not replace it.
            if (error.empty()) error = e.what();
        }
    };
    if (jobs == 1) {
        std::unique_ptr<Bot> bot = MakeBot(options.settings);
        for (uint64_t n = 0; n < options.games; ++n) {
            records[static_cast<size_t>(n)] = SimRules::Play(options.settings, table, *bot, options.seed, options.first + n);
            bar.Update(n + 1);
        }
        return records;
    }
    std::vector<std::thread> threads;
    threads.reserve(static_cast<size_t>(jobs));
    for (int job = 0; job < jobs; ++job) threads.emplace_back(work, job);
    // A failed thread leaves its remaining games uncounted, so done would never reach the total;
    // checking error is what ends the loop then.
    while (done.load(std::memory_order_relaxed) < options.games) {
        {
            const std::lock_guard<std::mutex> lock(failure);
            if (!error.empty()) break;
        }
        bar.Update(done.load(std::memory_order_relaxed));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The other threads still finish their shares after a failure. Once all are joined, error can
    // be read without the lock.
    for (std::thread& t : threads) t.join();
    if (!error.empty()) throw std::runtime_error(error);
    bar.Update(options.games);
    return records;
}

std::vector<SimRecord> RunHere(const SimRunOptions& options, ProgressBar& bar) {
    SimGame::PrepareProcess(options.settings);
    std::unique_ptr<Bot> bot = MakeBot(options.settings);
    std::vector<SimRecord> records;
    records.reserve(static_cast<size_t>(options.games));
    for (uint64_t done = 0; done < options.games; ++done) {
        records.push_back(SimGame::Play(options.settings, *bot, options.seed, options.first + done));
        bar.Update(done + 1);
    }
    return records;
}

std::vector<SimRecord> RunWorkers(const SimRunOptions& options, ProgressBar& bar) {
    // A bad bot name is reported here, not by every worker.
    MakeBot(options.settings);
    // Stays null until prepare has run in the process that plays; play dereferences it unchecked.
    std::unique_ptr<Bot> bot;
    std::vector<SimRecord> records(static_cast<size_t>(options.games));
    WorkerPool pool;
    pool.prepare = [&] {
        SimGame::PrepareProcess(options.settings);
        bot = MakeBot(options.settings);
    };
    // The pool numbers the games from 0; the run's games start at `first`.
    pool.play = [&](uint64_t n) {
        // dump() without an indent gives a single line, with line breaks inside strings escaped,
        // which suits the line by line receive.
        return ToJson(SimGame::Play(options.settings, *bot, options.seed, options.first + n)).dump();
    };
    pool.receive = [&](const std::string& line) {
        SimRecord record = SimRecordFromJson(nlohmann::json::parse(line));
        // Tested before the subtraction below, which is unsigned and would wrap for a smaller
        // index. Returning options.games names a position one past the last game.
        if (record.index < options.first) return options.games;  // not one of ours: dropped
        const uint64_t n = record.index - options.first;
        if (n < options.games) records[static_cast<size_t>(n)] = std::move(record);
        return n;
    };
    const WorkerPool::Outcome outcome = pool.Run(options.jobs, options.games, [&bar](uint64_t done) { bar.Update(done); });
    std::string error = outcome.error;
    // The pool's own error takes precedence; otherwise a death or a wrong count fails the run,
    // since unfilled elements would pass for real records.
    if (error.empty() && (!outcome.deaths.empty() || outcome.received != options.games)) {
        error = "a worker stopped after " + std::to_string(outcome.received) + " of " + std::to_string(options.games) +
                " games";
    }
    if (!error.empty()) throw std::runtime_error(error);
    return records;
}

}  // namespace

std::vector<uint64_t> SimRunner::GamesOf(int job, int jobs, uint64_t games) {
    return WorkerPool::GamesOf(job, jobs, games);
}

std::vector<SimRecord> SimRunner::Run(const SimRunOptions& options, std::ostream* progress) {
    ProgressBar bar(progress, options.games);
    if (!options.settings.PlaysScene()) return RunRules(options, bar);
    if (options.jobs <= 1 || options.games <= 1) return RunHere(options, bar);
    SimRunOptions capped = options;
    // The cast back to int cannot overflow, since games is below a value that was an int.
    if (static_cast<uint64_t>(capped.jobs) > capped.games) capped.jobs = static_cast<int>(capped.games);
    return RunWorkers(capped, bar);
}

}  // namespace tenfold::cli
