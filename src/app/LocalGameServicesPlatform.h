// The game-services platform of this machine: the local player signs in (or, for tests,
// cancels or fails), the leaderboard keeps each player's best score with the day it was made
// and achievements keep their highest progress, both in "<data dir>/game_services.db"
// (SQLite), and the leaderboard and achievement screens are full-screen in-game views listing
// them in the game's look: rank, score and date per row with the local player's row marked;
// name, description and progress bar per achievement. Reports
// made while signed out fail, as a real platform's do.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "services/IGameServicesPlatform.h"
#include "engine/Object.h"

struct sqlite3;

namespace eng {
class GameObject;
}

namespace tenfold {

class LocalGameServicesPlatform : public IGameServicesPlatform {
public:
    static constexpr const char* FILE_NAME = "game_services.db";
    static constexpr const char* LEADERBOARD_VIEW = "GameServices.Leaderboard";
    static constexpr const char* ACHIEVEMENTS_VIEW = "GameServices.Achievements";

    enum class SignInOutcome { Succeed, Cancel, Fail };

    struct ScoreEntry {
        std::string player;
        int64_t score = 0;
        int64_t achievedAt = 0;  // when the score was made, seconds since 1970 (0: before dates were kept)
        bool operator==(const ScoreEntry& o) const { return player == o.player && score == o.score; }
    };
    struct AchievementEntry {
        std::string id;
        double progress = 0.0;  // 0..100
        bool operator==(const AchievementEntry&) const = default;
    };
    // How the achievements screen names one achievement, in the player's language.
    struct AchievementText {
        std::string name;
        std::string description;
    };
    static AchievementText Describe(const std::string& achievementId);

    // Empty path: "<data dir of the current engine>/game_services.db", opened at first use
    // (in memory when there is no engine or the file cannot be opened).
    explicit LocalGameServicesPlatform(std::filesystem::path database = {});
    ~LocalGameServicesPlatform() override;

    // How the next sign-ins answer (tests, the automation driver).
    void SetSignInOutcome(SignInOutcome outcome) { outcome_ = outcome; }
    void SignOut() { signedIn_ = false; }
    void SetPlayerName(std::string name) { playerName_ = std::move(name); }

    void Activate() override;
    void Authenticate(Done done) override;
    bool IsAuthenticated() const override { return signedIn_; }
    std::string DisplayName() const override { return signedIn_ ? playerName_ : std::string(); }
    void ReportScore(const std::string& leaderboardId, int64_t score, Done done) override;
    void ReportProgress(const std::string& achievementId, double progress, Done done) override;
    void ShowLeaderboardUI(const std::string& leaderboardId) override;
    void ShowAchievementsUI() override;

    // Best first.
    std::vector<ScoreEntry> Leaderboard(const std::string& leaderboardId);
    // Every achievement the game reports (those of the build's settings), then any other
    // reported one, with its progress.
    std::vector<AchievementEntry> Achievements();
    // The screen now open, or null.
    eng::GameObject* openScreen() const { return screen_.get(); }

private:
    sqlite3* Db();
    // A new screen in place of the one open (if any).
    eng::GameObject* OpenScreen(const std::string& name, const std::string& titleId);

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    bool opened_ = false;
    bool signedIn_ = false;
    SignInOutcome outcome_ = SignInOutcome::Succeed;
    std::string playerName_;
    eng::Ref<eng::GameObject> screen_;
};

}  // namespace tenfold
