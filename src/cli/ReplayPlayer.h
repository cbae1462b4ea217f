// Plays a recorded game (a ReplayRecord) headless on a fresh session: the recorded profile
// in an in-memory store, the recorded difficulty values, the generator seeded as it was, and
// every move made at its game time through the same operations a finger uses. A move the
// game does not take, or an end other than the recorded one, is reported as a fault: the
// replay has left the recorded game.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/ReplayRecord.h"

namespace eng {
class PreferenceStore;
}

namespace tenfold {
class GameManager;
class User;
}  // namespace tenfold

namespace tenfold::cli {

struct SimSettings;

// The stored entries the rules read when a game starts (the profile, the collection, the item
// boxes of the level, the first-play marks), as a record lists them.
std::vector<ReplayPref> ReplayProfilePrefs(const eng::PreferenceStore& store);
void WriteReplayPrefs(const std::vector<ReplayPref>& prefs, eng::PreferenceStore& store);
// The difficulty values of `settings` as a record lists them, and back. Applying fails (with
// the fault) on a key the rules do not read.
std::vector<ReplayRemote> ReplayRemoteValues(const SimSettings& settings);
bool ApplyReplayRemote(const std::vector<ReplayRemote>& remote, SimSettings& settings, std::string* fault);

// Where game `number` (counting from 1) of a run recorded to `base` goes: `base` itself for
// the first, then "name-2.ext", "name-3.ext"...
std::filesystem::path NumberedRecordPath(const std::filesystem::path& base, uint64_t number);

// What a replay compares and prints: the board, its features, the tray and spare slot, the
// session's counters and the profile. The same game always gives the same object.
nlohmann::json ReplayGameState(const GameManager& game, const User& user);
uint64_t ReplayStateDigest(const nlohmann::json& state);

struct ReplayOutcome {
    // Empty when the whole record played and ended as recorded; else what went wrong.
    std::string fault;
    size_t movesPlayed = 0;
    double time = 0.0;
    bool gameOver = false;
    uint64_t score = 0;
    nlohmann::json state;  // ReplayGameState at the end
    bool ok() const { return fault.empty(); }
};

class ReplayPlayer {
public:
    // Game time a record without an end is followed for after its last move, and the longest a
    // recorded game over may take to come.
    static constexpr double SETTLE_SECONDS = 10.0;

    static ReplayOutcome Play(const ReplayRecord& record);
};

}  // namespace tenfold::cli
