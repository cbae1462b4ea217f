// Plays numbered games in worker processes, each worker sending one text line per game over a
// pipe. Worker `job` of `jobs` plays every jobs-th game starting at `job`, so which games a
// worker plays depends only on the run's size, and the caller puts the lines back in order.
//
// Workers are processes, not threads: the game's single services (the live session, the view
// manager, the sound manager, the string table, the difficulty switches, the resource caches)
// are process-wide by design, so each worker gets a whole process of its own.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tenfold::cli {

struct WorkerPool {
    // What the workers do: `prepare` once in each worker, then `play` for each of its games,
    // returning that game's line (no newline in it). An exception ends the worker with exit 1.
    std::function<void()> prepare;
    std::function<std::string(uint64_t index)> play;
    // What the parent does with each line: returns the game index it reports (throws on a line
    // it cannot read). Lines for an index already received or out of range are dropped.
    std::function<uint64_t(const std::string& line)> receive;

    // A worker that did not end cleanly, with the first of its games it did not report (the
    // one it was playing), or `games` when it had reported them all.
    struct Death {
        uint64_t index = 0;
        std::string how;  // "signal 11", "exit 1"
    };
    struct Outcome {
        uint64_t received = 0;
        std::vector<bool> reported;  // by game index
        std::vector<Death> deaths;
        std::string error;  // a worker that could not start, a failed poll, an unreadable line
    };

    // Runs `games` games on `jobs` workers (at least one) and waits for all of them.
    Outcome Run(int jobs, uint64_t games, const std::function<void(uint64_t received)>& onProgress = nullptr) const;

    // The games worker `job` of `jobs` plays.
    static std::vector<uint64_t> GamesOf(int job, int jobs, uint64_t games);
};

}  // namespace tenfold::cli
