// What one simulated game leaves behind: its score and length, how its puts cleared lines,
// how far it got, and every piece size it was dealt at each difficulty level. Records travel
// between worker processes as one JSON object per line.
#pragma once

#include <array>
#include <cstdint>

#include <nlohmann/json.hpp>

namespace tenfold::cli {

struct SimRecord {
    static constexpr int LINE_BUCKETS = 5;   // puts that cleared 0, 1, 2, 3, 4 or more lines
    static constexpr int LEVELS = 5;         // difficulty levels 1 to 5
    static constexpr int MAX_PIECE_SIZE = 9; // piece sizes 1 to 9 blocks

    uint64_t index = 0;  // the game's number in its run
    uint64_t seed = 0;   // what the random generator was seeded with for this game
    uint64_t score = 0;
    int puts = 0;
    std::array<int, LINE_BUCKETS> linesPerPut{};
    int linesCleared = 0;
    int difficultyLevel = 1;  // the highest difficulty level the game reached
    int playerLevel = 1;      // the profile's level when the game ended
    int trays = 0;            // trays dealt, the first one included
    int forcedRotateTrays = 0;
    int rotatedPuts = 0;      // puts of a piece the bot had turned
    int spareMoves = 0;
    int continuesUsed = 0;
    // sizesDealt[level - 1][size - 1]: pieces of that size dealt while at that level.
    std::array<std::array<int, MAX_PIECE_SIZE>, LEVELS> sizesDealt{};
    double gameSeconds = 0.0;  // game time the session ran for
    int frames = 0;  // frames of game time (through the scene: engine frames stepped, the entrance's too)
    // Faults the statistics must show: a game that ended although a piece still fitted or a
    // rescue applied, or one that stopped moving and was given up.
    bool endedWithFit = false;
    bool stalled = false;
};

nlohmann::json ToJson(const SimRecord& record);
// Throws nlohmann::json::exception when a field is missing or of the wrong kind.
SimRecord SimRecordFromJson(const nlohmann::json& json);

}  // namespace tenfold::cli
