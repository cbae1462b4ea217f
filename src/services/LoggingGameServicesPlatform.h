// The game-services platform of a program that has not installed one (the headless tools
// and the layers below the application in tests): nobody can sign in, so scores and the
// platform's screens are dropped by GameServices; achievement reports and every request
// are logged and answered as failed.
#pragma once

#include "services/IGameServicesPlatform.h"

namespace tenfold {

class LoggingGameServicesPlatform : public IGameServicesPlatform {
public:
    void Activate() override;
    void Authenticate(Done done) override;
    bool IsAuthenticated() const override { return false; }
    std::string DisplayName() const override { return {}; }
    void ReportScore(const std::string& leaderboardId, int64_t score, Done done) override;
    void ReportProgress(const std::string& achievementId, double progress, Done done) override;
    void ShowLeaderboardUI(const std::string& leaderboardId) override;
    void ShowAchievementsUI() override;
};

}  // namespace tenfold
