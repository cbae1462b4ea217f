// Changes to a running game that no move makes (a test's starting point): the game's state
// captured, changed and laid back into the session, as a saved game is continued.
#pragma once

#include <functional>

#include "engine/Engine.h"
#include "game/GameManager.h"
#include "game/GameRules.h"
#include "game/GameState.h"

namespace tenfold::testing {

inline void EditGame(GameManager& game, const std::function<void(GameState&)>& edit) {
    GameState state = game.rules()->Capture();
    edit(state);
    game.RestoreGame(state);
}

// The help bomb offered over tray slot `slot` (as the game offers it when a piece fits nowhere).
inline void OfferHelpBomb(GameManager& game, int slot) {
    EditGame(game, [slot](GameState& s) {
        s.helpOffered = true;
        s.helpBombSlot = slot;
    });
}

// Ends the game the way a full board with no continue left does (the blocked wait included).
inline void EndGame(GameManager& game, eng::Engine& engine) {
    EditGame(game, [](GameState& s) {
        for (GameState::Cell& c : s.cells) c.group = 1;
        s.tryContinueCount = GameRules::MAX_CONTINUE;
        s.helpBombSlot = -1;
        for (auto& piece : s.slots) {
            if (piece) piece->bomb = false;
        }
        s.slots[GameState::SPARE_SLOT].reset();
    });
    engine.Advance(GameRules::BLOCKED_WAIT + 0.1, 1.f / 60.f);
}

}  // namespace tenfold::testing
