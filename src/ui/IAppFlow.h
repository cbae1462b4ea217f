// What the screens ask of the application: the player's profile, the game session's life
// (a new game, the way back to the lobby), the reminders switch and the game-services
// screens. The application root implements it and hands it to the view manager of every
// scene it builds; a screen reaches it through its manager (UIViewManager::AppFlowOf).
#pragma once

#include <string>

namespace eng {
class GameObject;
}

namespace tenfold {

class GameServices;
class User;

class IAppFlow {
public:
    virtual ~IAppFlow() = default;

    // The live profile; it outlives every scene.
    virtual User& user() const = 0;
    // The game services the leaderboard and achievement screens come from.
    virtual GameServices& gameServices() const = 0;

    // Builds a fresh game-session object (the one behind the lobby) and returns it, or null.
    virtual eng::GameObject* CreateGame() = 0;
    // A new game with its entrance at once (a waiting game is given up).
    virtual void GameStart() = 0;
    // Removes the game-session object at once, if there is one.
    virtual void DestroyInGame() = 0;
    // The game-session object, or null.
    virtual eng::GameObject* currentGame() const = 0;

    // Follows the reminders switch (throws what the reminder scheduler throws).
    virtual void ApplyReminderSwitch() = 0;
    // The text of a reminder missed while the game was closed, once (empty: none).
    virtual std::string TakeMissedReminder() = 0;
    // A screen of the platform's own is about to take the focus: the focus it gives back is
    // no comeback.
    virtual void LateCancelAppFocusInAD() = 0;
};

}  // namespace tenfold
