// The game's three event services: two analytics services and the attribution service.
// By default each writes JSON lines to a file in the current engine's data directory
// ("analytics_a.jsonl", "analytics_b.jsonl", "attribution.jsonl"); with no engine the
// records are dropped. Every record carries a UTC time stamp and this run's session id:
//   {"ts":"2024-05-01T12:00:00.123Z","session":"<32 hex digits>","event":"a00_lobby_view","params":{}}
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "services/AnalyticsSink.h"

namespace tenfold {

class Analytics {
public:
    enum class Service { First, Second, Attribution };

    static constexpr const char* FIRST_FILE = "analytics_a.jsonl";
    static constexpr const char* SECOND_FILE = "analytics_b.jsonl";
    static constexpr const char* ATTRIBUTION_FILE = "attribution.jsonl";
    // The second service's standard screen-view event and its screen-name parameter.
    static constexpr const char* SCREEN_VIEW_EVENT = "screen_view";
    static constexpr const char* SCREEN_NAME_PARAM = "screen_name";

    // Sends one event (params: a JSON object) to one service.
    static void Send(Service service, const std::string& event,
                     const nlohmann::json& params = nlohmann::json::object());
    // Replaces the three services (tests, another back end); null drops that service's events.
    static void SetSinks(std::unique_ptr<AnalyticsSink> first, std::unique_ptr<AnalyticsSink> second,
                         std::unique_ptr<AnalyticsSink> attribution);
    // Back to the files in the data directory.
    static void Reset();
    // 32 lower-case hex digits, new for every run of the game.
    static const std::string& SessionId();
    static nlohmann::json MakeRecord(const std::string& event, const nlohmann::json& params);
};

}  // namespace tenfold
