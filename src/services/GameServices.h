// The game's face of the game-services platform: sign-in, the best-score leaderboard,
// achievements and the platform's screens. Requests that need a signed-in player sign in
// first and are dropped when the sign-in fails; achievement reports go straight to the
// platform (signed out, they fail there and are only logged).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "services/IGameServicesPlatform.h"

namespace tenfold {

class GameServices {
public:
    using PlatformFactory = std::function<std::unique_ptr<IGameServicesPlatform>()>;

    // Over `platform`; null: the program's default platform.
    explicit GameServices(std::unique_ptr<IGameServicesPlatform> platform);

    // The platform a program uses where none is given: the application installs its own at
    // start-up (the local leaderboard and achievements). Until then it is a platform that
    // only logs (LoggingGameServicesPlatform). A single object made over that one is
    // dropped, so the next instance() runs on the installed platform.
    static void SetDefaultPlatform(PlatformFactory factory);

    // The single object, created on first use over the default platform.
    static GameServices& instance();
    // Replaces the single object's platform (start-up, tests).
    static void SetInstancePlatform(std::unique_ptr<IGameServicesPlatform> platform);
    // Drops the single object; the next instance() creates a fresh one.
    static void ResetInstance();

    // Makes the platform active and signs in without a follow-up.
    void Init();
    // Signs in; on success logs the player's name and runs `onSuccess` (may be empty).
    void Authenticate(std::function<void()> onSuccess);
    bool IsAuthenticated() const;
    // Reports the best score to the game's leaderboard (signing in first if needed).
    void ReportScore(uint64_t score);
    // Reports an achievement's progress (100: complete) without signing in.
    void ReportProgress(const std::string& achievementId, double progress);
    void ShowLeaderBoardUI();
    void ShowAchivementsUI();

    IGameServicesPlatform& platform() { return *platform_; }

private:
    // Runs `action` now when signed in, else after a successful sign-in (never after a
    // failed one).
    void ExecuteWithAuth(std::function<void()> action);

    std::unique_ptr<IGameServicesPlatform> platform_;
};

}  // namespace tenfold
