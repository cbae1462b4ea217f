// A game-services platform that keeps nothing: it signs the player in locally at once,
// answers every report (successful while signed in, failed while signed out, as a real
// platform does) and writes each request to the log.
#pragma once

#include "app/IGameServicesPlatform.h"

namespace tenfold {

class LoggingGameServicesPlatform : public IGameServicesPlatform {
public:
    void Activate() override;
    void Authenticate(Done done) override;
    bool IsAuthenticated() const override { return signedIn_; }
    std::string DisplayName() const override;
    void ReportScore(const std::string& leaderboardId, int64_t score, Done done) override;
    void ReportProgress(const std::string& achievementId, double progress, Done done) override;
    void ShowLeaderboardUI(const std::string& leaderboardId) override;
    void ShowAchievementsUI() override;

private:
    bool signedIn_ = false;
};

}  // namespace tenfold
