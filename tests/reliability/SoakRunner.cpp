#include "reliability/SoakRunner.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "cli/Bot.h"
#include "cli/SimRunner.h"
#include "engine/Log.h"

namespace tenfold::reliability {

namespace {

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

std::unique_ptr<cli::Bot> MakeBot(const std::string& name) {
    std::unique_ptr<cli::Bot> bot = cli::Bot::Create(name);
    if (!bot) throw std::runtime_error("unknown bot '" + name + "'");
    return bot;
}

[[noreturn]] void Worker(const SoakRun& run, int job, int fd) {
    int status = 0;
    // Thousands of game lines per worker would bury the report; the faults say what went wrong.
    eng::log::SetQuiet(true);
    try {
        cli::SimGame::PrepareProcess(run.settings.sim);
        std::unique_ptr<cli::Bot> bot = MakeBot(run.bot);
        for (uint64_t index : cli::SimRunner::GamesOf(job, run.jobs, run.games)) {
            const SoakResult result = SoakGame::Play(run.settings, *bot, run.seed, index);
            if (!WriteAll(fd, ToJson(result).dump() + "\n")) {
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
    int job = 0;
    std::string pending;
};

}  // namespace

std::vector<SoakResult> SoakRunner::Run(const SoakRun& run) {
    MakeBot(run.bot);
    SoakRun capped = run;
    capped.jobs = std::max(1, capped.jobs);
    if (static_cast<uint64_t>(capped.jobs) > capped.games) capped.jobs = static_cast<int>(std::max<uint64_t>(1, capped.games));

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
    for (int job = 0; job < capped.jobs; ++job) {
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
            Worker(capped, job, fds[1]);
        }
        ::close(fds[1]);
        workers.push_back({pid, fds[0], job, {}});
    }

    std::vector<SoakResult> results(static_cast<size_t>(capped.games));
    std::vector<bool> received(static_cast<size_t>(capped.games), false);
    std::string error;
    size_t open = workers.size();
    while (open > 0 && error.empty()) {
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
            bool ready = false;
            for (const pollfd& p : fds) ready = ready || (p.fd == w.fd && p.revents != 0);
            if (!ready) continue;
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
                    SoakResult result = SoakResultFromJson(nlohmann::json::parse(line));
                    if (result.index < capped.games) {
                        received[static_cast<size_t>(result.index)] = true;
                        results[static_cast<size_t>(result.index)] = std::move(result);
                    }
                } catch (const nlohmann::json::exception& e) {
                    error = std::string("a worker sent an unreadable result: ") + e.what();
                }
            }
        }
    }
    std::string died;
    for (WorkerPipe& w : workers) {
        if (w.fd >= 0) {
            ::close(w.fd);
            ::kill(w.pid, SIGTERM);
        }
        int status = 0;
        ::waitpid(w.pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            // The first game this worker did not report is the one it was playing.
            for (uint64_t index : cli::SimRunner::GamesOf(w.job, capped.jobs, capped.games)) {
                if (received[static_cast<size_t>(index)]) continue;
                died += " game " + std::to_string(index) + " (seed " + std::to_string(cli::SimGame::GameSeed(capped.seed, index)) +
                        ", " + (WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status)) : "exit " + std::to_string(WEXITSTATUS(status))) + ")";
                break;
            }
        }
    }
    if (error.empty() && !died.empty()) error = "a worker died during" + died;
    if (error.empty()) {
        for (size_t i = 0; i < received.size(); ++i) {
            if (!received[i]) {
                error = "game " + std::to_string(i) + " was never reported";
                break;
            }
        }
    }
    if (!error.empty()) throw std::runtime_error(error);
    return results;
}

}  // namespace tenfold::reliability
