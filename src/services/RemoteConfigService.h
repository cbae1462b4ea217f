// What the game needs of a remote-configuration service: defaults, a fetch that may be
// answered from a cache younger than a given age, activation of the fetched values, and
// typed reads of the active values. Completions may run on the service's own thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace tenfold {

class RemoteConfigService {
public:
    enum class FetchStatus { NoFetchYet, Success, Failure, Throttled };

    struct Settings {
        std::chrono::milliseconds fetchTimeout{10'000};
        std::chrono::seconds minimumFetchInterval{0};
    };

    // The service's usual cache age when the caller names none (12 hours).
    static constexpr std::chrono::seconds kDefaultCacheExpiration{12 * 3600};

    virtual ~RemoteConfigService() = default;

    // Ends the service's work before its owner goes: fetches still running are abandoned and
    // waited for, and completions that have not run yet never run. Destruction does the same.
    virtual void Shutdown() {}

    virtual Settings settings() const = 0;
    // Values read when the active document has no entry for a key.
    virtual void SetDefaults(nlohmann::json defaults, std::function<void()> done) = 0;
    // Gets a document, from the cache when it is younger than `cacheExpiration`, else from
    // the network. `done` runs when it ends (success or not), possibly on another thread.
    virtual void Fetch(std::chrono::seconds cacheExpiration, std::function<void()> done) = 0;
    // Makes the last fetched document the active one; `done(changed)`.
    virtual void Activate(std::function<void(bool changed)> done) = 0;

    virtual FetchStatus lastFetchStatus() const = 0;
    virtual std::string lastFailureReason() const = 0;

    // The active value of `key` (or its default); none when neither exists or the kind
    // does not fit.
    virtual std::optional<int64_t> GetLong(const std::string& key) const = 0;
    virtual std::optional<bool> GetBool(const std::string& key) const = 0;
};

const char* FetchStatusName(RemoteConfigService::FetchStatus status);

}  // namespace tenfold
