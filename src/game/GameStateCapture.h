// Takes a running game's plain state (GameState) from a settled session, and lays a state
// into a fresh session: board, tray and spare slot, counters and marks, and the generator
// with the shared random generator, so that the game goes on as it would have.
#pragma once

#include <string>

#include "game/GameState.h"

namespace tenfold {

class GameManager;

class GameStateCapture {
public:
    // Why the game cannot be captured now ("" when it can): it must be playing and not over,
    // with no line clearing, no effect or view holding the input and no piece held.
    // `blocked`: the game has just found no move (the continue offer or the game over is on
    // its way); the input is locked for that, but nothing else may run.
    static std::string Unsettled(const GameManager& game, bool blocked = false);

    // Throws GameStateError when the game is not settled.
    static GameState Capture(const GameManager& game, bool blocked = false);

    // Lays `state` into `game`, a session that is playing, not over, and settled. Everything
    // in the state is checked against the game (its pattern table, the generator's state)
    // before anything changes: on GameStateError the game is as it was.
    static void Restore(GameManager& game, const GameState& state);
};

}  // namespace tenfold
