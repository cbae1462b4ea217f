// One soak game: a seeded bot game through the real game session, set up as the balance
// simulator sets up its games (fresh engine, in-memory store, new profile, the session from
// its template, the popups and item buttons in their screenless forms, the simulator's bots),
// but stepped one frame at a time with the session's invariants checked after every put and
// every frame:
//   - no cell is empty while it carries a feature;
//   - the five pieces of the pool are all accounted for and at most four are dealt;
//   - every line a put completes is cleared, and the score is the sum of the puts' points;
//   - touch input is never locked for more than `lockLimit` seconds while no view is open;
//   - the game ends by game over within `maxFrames` frames and never sits without a move.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/SimGame.h"

namespace tenfold::cli {
class Bot;
}

namespace tenfold::reliability {

struct SoakSettings {
    // The soak plays as a quick player does, whatever the simulator's defaults: at 60 frames
    // a second, a move a tenth of a second after the input is free (so that the next put
    // often lands while the last one's clear is still fading out).
    SoakSettings() {
        sim.frame = 1.f / 60.f;
        sim.moveTime = 0.1f;
    }
    cli::SimSettings sim;
    float lockLimit = 10.f;
    // An hour of game time at 60 frames a second: several times the longest bot game seen.
    int maxFrames = 60 * 60 * 60;
    // Faults kept per game (the count goes on).
    size_t keptFaults = 8;
};

struct SoakResult {
    uint64_t index = 0;
    uint64_t seed = 0;
    int puts = 0;
    int frames = 0;
    int linesCleared = 0;
    uint64_t score = 0;
    uint64_t expectedScore = 0;
    bool endedByGameOver = false;
    int faultCount = 0;
    std::vector<std::string> faults;
};

nlohmann::json ToJson(const SoakResult& result);
// Throws nlohmann::json::exception when a field is missing or of the wrong kind.
SoakResult SoakResultFromJson(const nlohmann::json& json);

class SoakGame {
public:
    // Plays game `index` of a run seeded with `runSeed` (the simulator's seeding, so a soak
    // game and a simulated game of the same seed and index are dealt the same pieces).
    // SimGame::PrepareProcess must have run once in the process.
    static SoakResult Play(const SoakSettings& settings, cli::Bot& bot, uint64_t runSeed, uint64_t index);
};

}  // namespace tenfold::reliability
