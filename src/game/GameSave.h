// The game that waits for the player: the running game's plain state (GameState), kept in the
// preference store after every settled move, so that a game killed, closed or left from the
// pause popup goes on where it was when the player comes back. Game over and a new game clear
// it; a saved game that cannot be read is kept aside under its own key and a new game starts.
#pragma once

#include <optional>
#include <string>

#include "game/GameState.h"

namespace eng {
class PreferenceStore;
}

namespace tenfold {

class GameSave {
public:
    static constexpr const char* KEY = "game.saved";
    // Where a saved game that could not be read is kept (the last one set aside).
    static constexpr const char* ASIDE_KEY = "game.saved.damaged";

    // A game waits to be continued (the lobby's Play button says "Continue").
    static bool HasSavedGame(const eng::PreferenceStore& store);
    static void Write(eng::PreferenceStore& store, const std::string& stateText);
    static void Clear(eng::PreferenceStore& store);

    // The waiting game, or nothing. A saved game that is damaged or of a version this build
    // does not read is moved to ASIDE_KEY, with a log line saying why; `why` gets the reason.
    static std::optional<GameState> Read(eng::PreferenceStore& store, std::string* why = nullptr);
    // Moves the saved game aside (it could not be laid into the session) and logs `why`.
    static void SetAside(eng::PreferenceStore& store, const std::string& why);
};

}  // namespace tenfold
