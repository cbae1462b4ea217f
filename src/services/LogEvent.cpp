/*
 * Turns each named event into records for Analytics::Send, choosing the services it goes to.
 */
#include "services/LogEvent.h"

#include "services/Analytics.h"
#include "engine/Log.h"

namespace tenfold {

void LogEvent::CustomEvent(const std::string& name) { CustomEvent(name, Params{}); }

void LogEvent::CustomEvent(const std::string& name, const Params& params) {
    // Starts as an object, so an event without parameters carries {} rather than null.
    nlohmann::json fields = nlohmann::json::object();
    for (const auto& [key, value] : params) fields[key] = value;
    Analytics::Send(Analytics::Service::First, name, fields);
    Analytics::Send(Analytics::Service::Second, name, fields);
}

void LogEvent::ScreenEvent(const std::string& name) {
    // A name such as "shop_view" makes three records: two plain ones, then a screen view carrying
    // "sv_shop_view".
    CustomEvent(name);
    Analytics::Send(Analytics::Service::Second, Analytics::SCREEN_VIEW_EVENT,
                    {{Analytics::SCREEN_NAME_PARAM, SCREEN_VIEW_PREFIX + name}});
}

void LogEvent::AttributionEvent(const std::string& name) {
    Analytics::Send(Analytics::Service::Attribution, name);
}

}  // namespace tenfold
