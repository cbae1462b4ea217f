/*
 * Passes profile events on to analytics and the game services. Follow connects the handlers and
 * keeps the connections in subscriptions_. A collected feature sends its event first, and both
 * kinds of milestone end in ReportAchievement, which logs a platform exception instead of letting
 * it reach the profile.
 */
#include "services/ProfileReports.h"

#include <exception>
#include <utility>

#include "services/GameServices.h"
#include "services/LogEvent.h"
#include "data/GameConst.h"
#include "data/User.h"
#include "engine/Log.h"
#include "data/UserCollect.h"

namespace tenfold {

ProfileReports::ProfileReports(GameServices& services, std::function<void(const std::string&)> sendEvent)
    : services_(services), sendEvent_(std::move(sendEvent)) {}

void ProfileReports::Follow(User& user) {
    // The handler captures this, so the connection must not outlive this object.
    subscriptions_.push_back(user.onLevelUp.Connect([this](int32_t level) { OnLevelUp(level); }));
    Follow(user.collect);
}

void ProfileReports::Follow(UserCollect& collect) {
    subscriptions_.push_back(collect.onCollected.Connect([this](CollectFeatureType type) { OnCollected(type); }));
}

void ProfileReports::OnLevelUp(int32_t level) {
    ReportAchievement(GameConst::GameServices::LevelAchievement(level), "Level");
}

void ProfileReports::OnCollected(CollectFeatureType type) {
    // Uses the enum's number: type 3 gives "collection_get_3", so renumbering the enum changes the
    // event names.
    const std::string event = "collection_get_" + std::to_string(static_cast<int>(type));
    if (sendEvent_) {
        sendEvent_(event);
    } else {
        LogEvent::CustomEvent(event);
    }
    ReportAchievement(GameConst::GameServices::CollectAchievement(static_cast<int>(type)), "Collection");
}

void ProfileReports::ReportAchievement(const std::string* id, const char* what) {
    // A null id means this level or type has no achievement to report.
    if (!id) return;
    try {
        services_.ReportProgress(*id, 100.0);
    } catch (const std::exception& e) {
        eng::log::Info(std::string(what) + " achievement report failed: " + e.what());
    } catch (...) {
        eng::log::Info(std::string(what) + " achievement report failed");
    }
}

}  // namespace tenfold
