// The game's analytics facade: every analytics event of the game goes through here.
// Plain events go to both analytics services, screen events also send the second service's
// screen-view record ("sv_" + name), and attribution events go to the attribution service
// only (see Analytics.h for where the records are kept).
#pragma once

#include <map>
#include <string>

namespace tenfold {

class LogEvent {
public:
    using Params = std::map<std::string, std::string>;

    static constexpr const char* SCREEN_VIEW_PREFIX = "sv_";

    // A plain event with no parameters.
    static void CustomEvent(const std::string& name);
    // A plain event with parameters.
    static void CustomEvent(const std::string& name, const Params& params);
    // A screen was shown (its name contains "view").
    static void ScreenEvent(const std::string& name);
    // A named event for the attribution service alone.
    static void AttributionEvent(const std::string& name);
};

}  // namespace tenfold
