/*
 * Splits a run of numbered games over forked child processes and gathers their result lines in the
 * parent. Run forks a worker per job, each with its own pipe; the child plays the indices GamesOf
 * gives it and writes a line for each, while the parent polls the pipes and hands whole lines to
 * receive. Afterwards the parent waits for each child and uses the reported flags to tell which
 * game a failed one was on.
 */
#include "cli/WorkerPool.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>

namespace tenfold::cli {

namespace {

bool WriteAll(int fd, const std::string& text) {
    size_t sent = 0;
    // A pipe may take only part of the text in one write, so sending goes on from the first unsent
    // byte.
    while (sent < text.size()) {
        const ssize_t n = ::write(fd, text.data() + sent, text.size() - sent);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

// The parent's record of one child. The fd turns to -1 once the pipe is closed, which takes the
// worker out of polling while its pid is kept for waitpid.
struct WorkerPipe {
    pid_t pid = -1;
    int fd = -1;
    int job = 0;
    std::string pending;
};

}  // namespace

std::vector<uint64_t> WorkerPool::GamesOf(int job, int jobs, uint64_t games) {
    std::vector<uint64_t> indices;
    if (jobs <= 0 || job < 0 || job >= jobs) return indices;
    // With 3 jobs and 8 games, job 1 gets 1, 4 and 7. A job number at or above the game count gets
    // an empty list.
    for (uint64_t i = static_cast<uint64_t>(job); i < games; i += static_cast<uint64_t>(jobs)) indices.push_back(i);
    return indices;
}

WorkerPool::Outcome WorkerPool::Run(int jobs, uint64_t games, const std::function<void(uint64_t)>& onProgress) const {
    Outcome outcome;
    outcome.reported.assign(static_cast<size_t>(games), false);
    if (jobs < 1) jobs = 1;

    std::vector<WorkerPipe> workers;
    for (int job = 0; job < jobs; ++job) {
        int fds[2];
        if (::pipe(fds) != 0) {
            outcome.error = std::string("cannot create a pipe: ") + std::strerror(errno);
            break;
        }
        const pid_t pid = ::fork();
        if (pid < 0) {
            ::close(fds[0]);
            ::close(fds[1]);
            outcome.error = std::string("cannot start a worker: ") + std::strerror(errno);
            break;
        }
        if (pid == 0) {
            ::close(fds[0]);
            // A forked child inherits the read ends of the earlier workers' pipes. Left open here,
            // they would keep those pipes alive after the parent closed its own ends.
            for (const WorkerPipe& w : workers) ::close(w.fd);
            int status = 0;
            try {
                if (prepare) prepare();
                for (uint64_t index : GamesOf(job, jobs, games)) {
                    if (!WriteAll(fds[1], play(index) + "\n")) {
                        status = 1;
                        break;
                    }
                }
            } catch (...) {
                // An exception must not unwind into the parent's code copied by the fork. The
                // child leaves through _exit, which also skips exit handlers and buffered output
                // inherited from the parent.
                status = 1;
            }
            ::close(fds[1]);
            ::_exit(status);
        }
        ::close(fds[1]);
        // The parent has closed its write end before the next fork, so no later worker inherits it
        // and this worker's exit shows up as end of file.
        workers.push_back({pid, fds[0], job, {}});
    }

    // A failed start leaves nothing to read: the loop is skipped and the workers already running
    // are stopped below.
    size_t open = outcome.error.empty() ? workers.size() : 0;
    while (open > 0 && outcome.error.empty()) {
        std::vector<pollfd> fds;
        for (const WorkerPipe& w : workers) {
            if (w.fd >= 0) fds.push_back({w.fd, POLLIN, 0});
        }
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            outcome.error = std::string("poll failed: ") + std::strerror(errno);
            break;
        }
        for (WorkerPipe& w : workers) {
            if (w.fd < 0) continue;
            bool ready = false;
            // The poll list leaves out closed pipes, so its positions don't match those in workers
            // and entries are matched by descriptor. Any event counts, including a hang-up,
            // because the read must then see the end of file.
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
            // One read can hold several lines or a piece of one: "a\nb\nc" yields a and b and
            // keeps c in pending for the next read.
            while ((eol = w.pending.find('\n')) != std::string::npos) {
                const std::string line = w.pending.substr(0, eol);
                w.pending.erase(0, eol + 1);
                try {
                    const uint64_t index = receive(line);
                    if (index < games && !outcome.reported[static_cast<size_t>(index)]) {
                        outcome.reported[static_cast<size_t>(index)] = true;
                        ++outcome.received;
                        if (onProgress) onProgress(outcome.received);
                    }
                } catch (const std::exception& e) {
                    outcome.error = std::string("a worker sent an unreadable line: ") + e.what();
                }
            }
        }
    }

    for (WorkerPipe& w : workers) {
        // A pipe is still open here only after an error, so the worker may be in the middle of its
        // games and is told to stop before the wait.
        if (w.fd >= 0) {
            ::close(w.fd);
            ::kill(w.pid, SIGTERM);
        }
        int status = 0;
        ::waitpid(w.pid, &status, 0);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) continue;
        Death death;
        death.index = games;
        // Games are played in this order, so the first gap is where the worker stopped: with games
        // 1, 4 and 7 and only 1 reported, the index is 4.
        for (uint64_t index : GamesOf(w.job, jobs, games)) {
            if (!outcome.reported[static_cast<size_t>(index)]) {
                death.index = index;
                break;
            }
        }
        death.how = WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                        : "exit " + std::to_string(WEXITSTATUS(status));
        outcome.deaths.push_back(std::move(death));
    }
    return outcome;
}

}  // namespace tenfold::cli
