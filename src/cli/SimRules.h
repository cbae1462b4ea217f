// One complete bot game on the game's rules alone (GameRules): no engine, no scene, no store.
// The bot's moves go through the rules' commands as they would through the session's; the
// popups are answered as SimHost answers them (the first `continues` continue offers taken,
// the plain reward of every reward popup); the game runs in the scene simulation's frames, one
// after each move and each answer, then on while the input is held, jumping over the frames in
// which nothing falls due: the same game as through the scene for the same seed.
// Games share nothing but the read-only pattern table, so any number run on threads at once.
#pragma once

#include <cstdint>
#include <memory>

#include "cli/SimGame.h"
#include "cli/SimRecord.h"

namespace tenfold {
class DealTable;
}

namespace tenfold::cli {

class Bot;

class SimRules {
public:
    // The pattern table the process loaded (with the difficulty switches of `settings`), built
    // once and kept for the life of the process.
    static const DealTable& Table(const SimSettings& settings);

    // Plays game `index` of a run to its end on `table`.
    static SimRecord Play(const SimSettings& settings, const DealTable& table, Bot& bot, uint64_t runSeed, uint64_t index);
};

}  // namespace tenfold::cli
