/*
 * Stamps events and hands them to one of three sinks. Send builds the record, then under the
 * shared lock lets Bind match the file sinks to the current engine before writing. SetSinks turns
 * that binding off; Reset turns it on again and drops the present sinks, so that the next Send
 * with an engine makes new ones.
 */
#include "services/Analytics.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <random>

#include "services/AnalyticsFileSink.h"
#include "engine/Engine.h"
#include "engine/Platform.h"

namespace tenfold {
namespace {

struct State {
    std::mutex mutex;
    bool custom = false;                 // sinks set by SetSinks: never rebound
    std::filesystem::path boundDir;      // data directory of the file sinks
    std::unique_ptr<AnalyticsSink> sinks[3];
};

State& Shared() {
    static State state;
    return state;
}

std::string UtcTimestamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // std::tm holds whole seconds only, so the milliseconds come from the same clock reading: 1500
    // ms after the epoch ends as 00:00:01.500Z.
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<int>(millis));
    return text;
}

// Follows the current engine's data directory (under the state's lock).
void Bind(State& s) {
    if (s.custom) return;
    eng::Engine* engine = eng::Engine::Current();
    if (!engine) {
        for (auto& sink : s.sinks) sink.reset();
        s.boundDir.clear();
        return;
    }
    const std::filesystem::path dir = engine->platform().dataDir();
    // The sink test matters for an empty directory path, which equals the cleared boundDir
    // although no sinks exist yet.
    if (dir == s.boundDir && s.sinks[0]) return;
    s.boundDir = dir;
    s.sinks[0] = std::make_unique<AnalyticsFileSink>(dir / Analytics::FIRST_FILE);
    s.sinks[1] = std::make_unique<AnalyticsFileSink>(dir / Analytics::SECOND_FILE);
    s.sinks[2] = std::make_unique<AnalyticsFileSink>(dir / Analytics::ATTRIBUTION_FILE);
}

}  // namespace

// Made once, on first use, by the thread-safe initialisation of a local static. Four random values
// of eight hex digits give the 32 characters; each part needs a ninth byte for the terminator.
const std::string& Analytics::SessionId() {
    static const std::string id = [] {
        std::random_device device;
        std::string hex;
        for (int i = 0; i < 4; ++i) {
            char part[9];
            std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(device()));
            hex += part;
        }
        return hex;
    }();
    return id;
}

nlohmann::json Analytics::MakeRecord(const std::string& event, const nlohmann::json& params) {
    return {{"ts", UtcTimestamp()},
            {"session", SessionId()},
            {"event", event},
            {"params", params.is_object() ? params : nlohmann::json::object()}};
}

void Analytics::Send(Service service, const std::string& event, const nlohmann::json& params) {
    // Built before the lock is taken, which keeps the formatting out of it; records from different
    // threads may therefore be written out of time-stamp order.
    const nlohmann::json record = MakeRecord(event, params);
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    Bind(s);
    // The enum's order must match the order of the sinks: Attribution is index 2. A null sink
    // drops the record.
    if (auto& sink = s.sinks[static_cast<int>(service)]) sink->Write(record);
}

void Analytics::SetSinks(std::unique_ptr<AnalyticsSink> first, std::unique_ptr<AnalyticsSink> second,
                         std::unique_ptr<AnalyticsSink> attribution) {
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    s.custom = true;
    s.boundDir.clear();
    s.sinks[0] = std::move(first);
    s.sinks[1] = std::move(second);
    s.sinks[2] = std::move(attribution);
}

void Analytics::Reset() {
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    s.custom = false;
    s.boundDir.clear();
    for (auto& sink : s.sinks) sink.reset();
}

}  // namespace tenfold
