// What the application root asks of the game-session object it creates: the session
// component on the root object of the "Prefab/InGame" template implements this.
#pragma once

namespace tenfold {

class IGameSession {
public:
    virtual ~IGameSession() = default;
    // Starts the game's entrance animation. Called right after the session object was
    // built, before its first frame.
    virtual void AutoPlayEntranceAni() = 0;
    // Starts the entrance of a session that is already waiting (the one behind the lobby).
    virtual void PlayEntranceAni() = 0;
    // The player's own game: it is kept in the store after every settled move, and a game
    // waiting there is continued when this session deals its first tray.
    virtual void KeepGameWaiting() = 0;
};

}  // namespace tenfold
