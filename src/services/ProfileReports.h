// Takes the profile's milestones to the outside services: a level reached and a feature
// collected complete their achievements on the game services, and a feature collected is an
// analytics event. The profile only raises its events; this listens to the profiles it
// follows while it lives.
// A failing game-services platform never fails the milestone: the fault is only logged.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/GameTypes.h"
#include "engine/Event.h"

namespace tenfold {

class GameServices;
class User;
class UserCollect;

class ProfileReports {
public:
    // `sendEvent` takes the analytics events; empty: LogEvent::CustomEvent.
    explicit ProfileReports(GameServices& services, std::function<void(const std::string&)> sendEvent = nullptr);
    ProfileReports(const ProfileReports&) = delete;
    ProfileReports& operator=(const ProfileReports&) = delete;

    // Reports the levels `user` reaches and the features its collection gains.
    void Follow(User& user);
    // Reports the features `collect` gains.
    void Follow(UserCollect& collect);

private:
    void OnLevelUp(int32_t level);
    void OnCollected(CollectFeatureType type);
    void ReportAchievement(const std::string* id, const char* what);

    GameServices& services_;
    std::function<void(const std::string&)> sendEvent_;
    std::vector<eng::Subscription> subscriptions_;
};

}  // namespace tenfold
