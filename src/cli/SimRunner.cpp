#include "cli/SimRunner.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstring>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

#include "cli/Bot.h"

namespace tenfold::cli {

namespace {

using Clock = std::chrono::steady_clock;

// Draws "[#####-----] 120/400 games" on one line, at most ten times a second, once the run
// has lasted a second.
class ProgressBar {
public:
    ProgressBar(std::ostream* out, uint64_t total) : out_(out), total_(total), start_(Clock::now()) {}
    ~ProgressBar() {
        if (shown_) *out_ << "\n" << std::flush;
    }

    void Update(uint64_t done) {
        if (!out_ || total_ == 0) return;
        const auto now = Clock::now();
        if (std::chrono::duration<double>(now - start_).count() < SimRunner::PROGRESS_AFTER_SECONDS) return;
        if (shown_ && done != total_ && now - last_ < std::chrono::milliseconds(100)) return;
        last_ = now;
        shown_ = true;
        constexpr int WIDTH = 30;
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

bool WriteAll(int fd, const std::string& text) {
    size_t sent = 0;
    while (sent < text.size()) {
        const ssize_t n = ::write(fd, text.data() + sent, text.size() - sent);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

// The worker process: plays its games and sends one JSON line per game.
[[noreturn]] void Worker(const SimRunOptions& options, int job, int fd) {
    int status = 0;
    try {
        SimGame::PrepareProcess(options.settings);
        std::unique_ptr<Bot> bot = MakeBot(options.settings);
        for (uint64_t index : SimRunner::GamesOf(job, options.jobs, options.games)) {
            const SimRecord record = SimGame::Play(options.settings, *bot, options.seed, index);
            if (!WriteAll(fd, ToJson(record).dump() + "\n")) {
                status = 1;
                break;
            }
        }
    } catch (...) {
        status = 1;
    }
    ::close(fd);
    ::_exit(status);
}

struct WorkerPipe {
    pid_t pid = -1;
    int fd = -1;
    std::string pending;
};

std::vector<SimRecord> RunHere(const SimRunOptions& options, ProgressBar& bar) {
    SimGame::PrepareProcess(options.settings);
    std::unique_ptr<Bot> bot = MakeBot(options.settings);
    std::vector<SimRecord> records;
    records.reserve(static_cast<size_t>(options.games));
    for (uint64_t index = 0; index < options.games; ++index) {
        records.push_back(SimGame::Play(options.settings, *bot, options.seed, index));
        bar.Update(index + 1);
    }
    return records;
}

std::vector<SimRecord> RunWorkers(const SimRunOptions& options, ProgressBar& bar) {
    // A bad bot name is reported here, not by every worker.
    MakeBot(options.settings);
    std::vector<WorkerPipe> workers;
    auto stopAll = [&workers] {
        for (WorkerPipe& w : workers) {
            if (w.fd >= 0) ::close(w.fd);
            if (w.pid > 0) {
                ::kill(w.pid, SIGTERM);
                ::waitpid(w.pid, nullptr, 0);
            }
        }
    };
    for (int job = 0; job < options.jobs; ++job) {
        int fds[2];
        if (::pipe(fds) != 0) {
            stopAll();
            throw std::runtime_error(std::string("cannot create a pipe: ") + std::strerror(errno));
        }
        const pid_t pid = ::fork();
        if (pid < 0) {
            ::close(fds[0]);
            ::close(fds[1]);
            stopAll();
            throw std::runtime_error(std::string("cannot start a worker: ") + std::strerror(errno));
        }
        if (pid == 0) {
            ::close(fds[0]);
            for (const WorkerPipe& w : workers) ::close(w.fd);
            Worker(options, job, fds[1]);
        }
        ::close(fds[1]);
        workers.push_back({pid, fds[0], {}});
    }

    std::vector<SimRecord> records(static_cast<size_t>(options.games));
    std::vector<bool> received(static_cast<size_t>(options.games), false);
    uint64_t done = 0;
    std::string error;
    size_t open = workers.size();
    while (open > 0) {
        std::vector<pollfd> fds;
        for (const WorkerPipe& w : workers) {
            if (w.fd >= 0) fds.push_back({w.fd, POLLIN, 0});
        }
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            error = std::string("poll failed: ") + std::strerror(errno);
            break;
        }
        for (WorkerPipe& w : workers) {
            if (w.fd < 0) continue;
            const auto it = std::find_if(fds.begin(), fds.end(), [&w](const pollfd& p) { return p.fd == w.fd; });
            if (it == fds.end() || it->revents == 0) continue;
            char buffer[65536];
            const ssize_t n = ::read(w.fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                ::close(w.fd);
                w.fd = -1;
                --open;
                continue;
            }
            w.pending.append(buffer, static_cast<size_t>(n));
            size_t eol;
            while ((eol = w.pending.find('\n')) != std::string::npos) {
                const std::string line = w.pending.substr(0, eol);
                w.pending.erase(0, eol + 1);
                try {
                    SimRecord record = SimRecordFromJson(nlohmann::json::parse(line));
                    if (record.index < options.games && !received[static_cast<size_t>(record.index)]) {
                        received[static_cast<size_t>(record.index)] = true;
                        records[static_cast<size_t>(record.index)] = record;
                        bar.Update(++done);
                    }
                } catch (const nlohmann::json::exception& e) {
                    error = std::string("a worker sent an unreadable record: ") + e.what();
                }
            }
        }
        if (!error.empty()) break;
    }
    bool failed = false;
    for (WorkerPipe& w : workers) {
        if (w.fd >= 0) {
            ::close(w.fd);
            ::kill(w.pid, SIGTERM);
        }
        int status = 0;
        ::waitpid(w.pid, &status, 0);
        failed = failed || !WIFEXITED(status) || WEXITSTATUS(status) != 0;
    }
    if (error.empty() && (failed || done != options.games)) {
        error = "a worker stopped after " + std::to_string(done) + " of " + std::to_string(options.games) + " games";
    }
    if (!error.empty()) throw std::runtime_error(error);
    return records;
}

}  // namespace

std::vector<uint64_t> SimRunner::GamesOf(int job, int jobs, uint64_t games) {
    std::vector<uint64_t> indices;
    if (jobs <= 0 || job < 0 || job >= jobs) return indices;
    for (uint64_t i = static_cast<uint64_t>(job); i < games; i += static_cast<uint64_t>(jobs)) indices.push_back(i);
    return indices;
}

std::vector<SimRecord> SimRunner::Run(const SimRunOptions& options, std::ostream* progress) {
    ProgressBar bar(progress, options.games);
    if (options.jobs <= 1 || options.games <= 1) return RunHere(options, bar);
    SimRunOptions capped = options;
    if (static_cast<uint64_t>(capped.jobs) > capped.games) capped.jobs = static_cast<int>(capped.games);
    return RunWorkers(capped, bar);
}

}  // namespace tenfold::cli
