// Plays the games of a soak run in worker processes (the game's single services are
// process-wide, as in the simulator), each worker sending one JSON line per game over a pipe.
// Results come back in index order, whatever the number of workers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "reliability/SoakGame.h"

namespace tenfold::reliability {

struct SoakRun {
    uint64_t games = 200;
    uint64_t seed = 1;
    int jobs = 1;
    std::string bot = "greedy";
    SoakSettings settings;
};

class SoakRunner {
public:
    // Every game's result, by index. Throws std::runtime_error when a worker cannot be
    // started, dies (a crash is a finding too: its games are named) or sends a bad line.
    static std::vector<SoakResult> Run(const SoakRun& run);
};

}  // namespace tenfold::reliability
