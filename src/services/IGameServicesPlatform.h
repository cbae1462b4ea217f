// What the game needs of a game-services platform: sign-in, one leaderboard, achievements
// and the platform's own leaderboard and achievement screens. Answers may come later, on
// the main thread, through the callbacks.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace tenfold {

class IGameServicesPlatform {
public:
    using Done = std::function<void(bool success)>;

    virtual ~IGameServicesPlatform() = default;

    // Makes this platform the active social platform of the game.
    virtual void Activate() = 0;
    // Signs the player in; `done` gets the outcome.
    virtual void Authenticate(Done done) = 0;
    virtual bool IsAuthenticated() const = 0;
    // The signed-in player's display name (empty when signed out).
    virtual std::string DisplayName() const = 0;
    virtual void ReportScore(const std::string& leaderboardId, int64_t score, Done done) = 0;
    virtual void ReportProgress(const std::string& achievementId, double progress, Done done) = 0;
    virtual void ShowLeaderboardUI(const std::string& leaderboardId) = 0;
    virtual void ShowAchievementsUI() = 0;
};

}  // namespace tenfold
