/*
 * Forwards the game's sign-in, score, achievement and screen requests to a platform object, and
 * manages the one shared GameServices. Score reports and both screens pass through
 * ExecuteWithAuth, which signs in first when necessary. The shared object is built lazily, and a
 * flag beside it records whether it had to be built without an installed factory, so that
 * SetDefaultPlatform knows when to discard it.
 */
#include "services/GameServices.h"

#include "services/LoggingGameServicesPlatform.h"
#include "data/GameConst.h"
#include "engine/Log.h"

namespace tenfold {
namespace {

struct Shared {
    std::unique_ptr<GameServices> single;
    bool singleOnFallback = false;  // made before any default platform was installed
    GameServices::PlatformFactory makeDefault;
};

// Built on first use, so it is ready even when called while other static objects are being
// initialised.
Shared& State() {
    static Shared state;
    return state;
}

std::unique_ptr<IGameServicesPlatform> DefaultPlatform() {
    auto& make = State().makeDefault;
    // Both a missing factory and one that returns null end in the logging platform, so the result
    // is never null.
    std::unique_ptr<IGameServicesPlatform> platform = make ? make() : nullptr;
    return platform ? std::move(platform) : std::make_unique<LoggingGameServicesPlatform>();
}

}  // namespace

GameServices::GameServices(std::unique_ptr<IGameServicesPlatform> platform)
    : platform_(platform ? std::move(platform) : DefaultPlatform()) {}

void GameServices::SetDefaultPlatform(PlatformFactory factory) {
    Shared& state = State();
    state.makeDefault = std::move(factory);
    // Only an object made without a factory is dropped; one given its own platform stays.
    // References obtained from instance() earlier end with the dropped object.
    if (state.singleOnFallback) ResetInstance();
}

GameServices& GameServices::instance() {
    Shared& state = State();
    if (!state.single) {
        state.singleOnFallback = !state.makeDefault;
        state.single = std::make_unique<GameServices>(nullptr);
    }
    return *state.single;
}

void GameServices::SetInstancePlatform(std::unique_ptr<IGameServicesPlatform> platform) {
    Shared& state = State();
    // True only when neither a platform nor a factory is there, the case in which the constructor
    // falls back to logging.
    state.singleOnFallback = !platform && !state.makeDefault;
    state.single = std::make_unique<GameServices>(std::move(platform));
}

void GameServices::ResetInstance() {
    State().single.reset();
    State().singleOnFallback = false;
}

void GameServices::Init() {
    platform_->Activate();
    Authenticate(nullptr);
}

void GameServices::Authenticate(std::function<void()> onSuccess) {
    // The platform may answer later and the callback uses `this`, so this object has to be alive
    // when the answer comes. `onSuccess` is dropped on failure.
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
        // The platform takes a signed score, hence the cast from uint64_t.
        platform_->ReportScore(GameConst::GameServices::LEADERBOARD(), static_cast<int64_t>(score),
                               [](bool success) {
                                   eng::log::Info(std::string("Game services score report: ") +
                                                  (success ? "true" : "false"));
                               });
    });
}

void GameServices::ReportProgress(const std::string& achievementId, double progress) {
    // The id is captured by value, as the answer may arrive after the caller's string is gone.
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
    // When signed in, the action runs before this call returns; otherwise it becomes the follow-up
    // of a sign-in and may run later.
    if (platform_->IsAuthenticated()) {
        action();
        return;
    }
    Authenticate(std::move(action));
}

}  // namespace tenfold
