/*
 * Answers game-services requests without carrying them out: each is written to the log, and those
 * that take a callback are told false through Fail. The callback runs inside the request, before
 * it returns, so a caller must be ready for the answer at once.
 */
#include "services/LoggingGameServicesPlatform.h"

#include "engine/Log.h"

namespace tenfold {
namespace {

// An empty callback is skipped, so a caller that needs no answer may pass none.
void Fail(const IGameServicesPlatform::Done& done) {
    if (done) done(false);
}

}  // namespace

void LoggingGameServicesPlatform::Activate() {
    eng::log::Info("Game services: this program has no game-services platform");
}

void LoggingGameServicesPlatform::Authenticate(Done done) {
    eng::log::Info("Game services: sign-in requested; this program has no game-services platform");
    Fail(done);
}

void LoggingGameServicesPlatform::ReportScore(const std::string& leaderboardId, int64_t score, Done done) {
    eng::log::Info("Game services: score " + std::to_string(score) + " for " + leaderboardId + " not sent");
    Fail(done);
}

void LoggingGameServicesPlatform::ReportProgress(const std::string& achievementId, double progress, Done done) {
    // std::to_string prints six decimals, so 100.0 is logged as 100.000000.
    eng::log::Info("Game services: achievement " + achievementId + " at " + std::to_string(progress) + " not sent");
    Fail(done);
}

void LoggingGameServicesPlatform::ShowLeaderboardUI(const std::string& leaderboardId) {
    eng::log::Info("Game services: no leaderboard screen for " + leaderboardId);
}

void LoggingGameServicesPlatform::ShowAchievementsUI() {
    eng::log::Info("Game services: no achievements screen");
}

}  // namespace tenfold
