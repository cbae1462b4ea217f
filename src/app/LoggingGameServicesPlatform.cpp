/*
 * Answers game-service requests with log lines and a single signed-in flag. Authenticate sets the
 * flag and no method clears it, so reports are answered false before the first sign-in and true
 * after it. Callbacks run before the call returns.
 */
#include "app/LoggingGameServicesPlatform.h"

#include "engine/Log.h"

namespace tenfold {

void LoggingGameServicesPlatform::Activate() { eng::log::Info("Game services: local platform active"); }

void LoggingGameServicesPlatform::Authenticate(Done done) {
    signedIn_ = true;
    eng::log::Info("Game services: signed in locally");
    if (done) done(true);
}

// Empty until Authenticate has run, in step with IsAuthenticated.
std::string LoggingGameServicesPlatform::DisplayName() const { return signedIn_ ? "Player" : ""; }

void LoggingGameServicesPlatform::ReportScore(const std::string& leaderboardId, int64_t score, Done done) {
    eng::log::Info("Game services: score " + std::to_string(score) + " for leaderboard " + leaderboardId);
    // The request is logged even when signed out; only the answer depends on the flag.
    if (done) done(signedIn_);
}

void LoggingGameServicesPlatform::ReportProgress(const std::string& achievementId, double progress,
                                                 Done done) {
    eng::log::Info("Game services: achievement " + achievementId + " progress " +
                   std::to_string(progress));
    if (done) done(signedIn_);
}

void LoggingGameServicesPlatform::ShowLeaderboardUI(const std::string& leaderboardId) {
    eng::log::Info("Game services: leaderboard screen " + leaderboardId);
}

void LoggingGameServicesPlatform::ShowAchievementsUI() {
    eng::log::Info("Game services: achievements screen");
}

}  // namespace tenfold
