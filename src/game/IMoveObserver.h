// Hears what a running game takes from its player, the moment it takes it: every move made
// through GameCommands (from a finger, keys, a pad, the automation driver, the simulator or a
// replay alike), and the game's beginning and end. The replay recorder is one.
#pragma once

#include "game/ReplayRecord.h"

namespace tenfold {

class GameManager;

class IMoveObserver {
public:
    virtual ~IMoveObserver() = default;

    // The game begins: its entrance starts. Nothing of this game has been drawn from the
    // game's random stream yet, nor has the store been changed by it. Once per session.
    virtual void OnGameBegun(GameManager& /*game*/) {}
    // The entrance has played: the first tray is dealt right after this. Once per session.
    virtual void OnFirstDeal(GameManager& /*game*/) {}
    // A move the game took. `move.time` is the engine's game time of the frame it was taken in.
    virtual void OnMoveTaken(GameManager& game, const ReplayCommand& move) = 0;
    // The game has ended: over (the game-over sequence has begun), or left with the game going
    // on (the session is going away: to the lobby, or the program ends).
    virtual void OnGameEnded(GameManager& /*game*/, bool /*gameOver*/) {}
};

}  // namespace tenfold
