/*
 * Routes sign-in, score, achievement and screen requests to one platform object, through an
 * instance shared by the whole process. The leaderboard score and both screens go through
 * ExecuteWithAuth, which runs them at once when signed in and otherwise makes them the success
 * callback of a new sign-in, so a failed sign-in drops them. Achievement progress goes straight to
 * the platform whatever the sign-in state. Report results end in the log and are not returned to
 * the caller.
 */
#include "app/GameServices.h"

#include "app/LocalGameServicesPlatform.h"
#include "data/GameConst.h"
#include "engine/Log.h"

namespace tenfold {
namespace {

std::unique_ptr<GameServices>& Single() {
    static std::unique_ptr<GameServices> single;
    return single;
}

}  // namespace

GameServices::GameServices(std::unique_ptr<IGameServicesPlatform> platform)
    : platform_(platform ? std::move(platform) : std::make_unique<LocalGameServicesPlatform>()) {}

GameServices& GameServices::instance() {
    auto& single = Single();
    // The null platform makes the constructor choose the local one, so platform_ is never null
    // after construction.
    if (!single) single = std::make_unique<GameServices>(nullptr);
    return *single;
}

void GameServices::SetInstancePlatform(std::unique_ptr<IGameServicesPlatform> platform) {
    // Assigning destroys the previous instance, so references obtained earlier from instance()
    // must not be used afterwards.
    Single() = std::make_unique<GameServices>(std::move(platform));
}

void GameServices::ResetInstance() { Single().reset(); }

void GameServices::Init() {
    platform_->Activate();
    Authenticate(nullptr);
}

void GameServices::Authenticate(std::function<void()> onSuccess) {
    // The callback uses this object, so it must still exist when the platform answers.
    platform_->Authenticate([this, onSuccess = std::move(onSuccess)](bool success) {
        eng::log::Info(std::string("Game services sign-in: ") + (success ? "success" : "failed"));
        if (!success) return;
        eng::log::Info("Game services player: " + platform_->DisplayName());
        if (onSuccess) onSuccess();
    });
}

bool GameServices::IsAuthenticated() const { return platform_->IsAuthenticated(); }

void GameServices::ReportScore(uint64_t score) {
    ExecuteWithAuth([this, score] {
        platform_->ReportScore(GameConst::GameServices::LEADERBOARD(), static_cast<int64_t>(score),
                               [](bool success) {
                                   eng::log::Info(std::string("Game services score report: ") +
                                                  (success ? "true" : "false"));
                               });
    });
}

void GameServices::ReportProgress(const std::string& achievementId, double progress) {
    // The id is captured by value because the answer may come after the caller's string is gone.
    platform_->ReportProgress(achievementId, progress, [achievementId](bool success) {
        eng::log::Info("Game services achievement " + achievementId + " report: " +
                       (success ? "true" : "false"));
    });
}

void GameServices::ShowLeaderBoardUI() {
    ExecuteWithAuth([this] { platform_->ShowLeaderboardUI(GameConst::GameServices::LEADERBOARD()); });
}

void GameServices::ShowAchivementsUI() {
    ExecuteWithAuth([this] { platform_->ShowAchievementsUI(); });
}

void GameServices::ExecuteWithAuth(std::function<void()> action) {
    if (platform_->IsAuthenticated()) {
        action();
        return;
    }
    Authenticate(std::move(action));
}

}  // namespace tenfold
