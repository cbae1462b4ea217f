// Three balancing values a remote configuration may override: the score threshold type of
// the hardest difficulty level, whether level 5 is enabled, and whether the item-box row has
// a fifth box. Readers on the main thread see the built-in defaults until a fetch succeeds;
// the fetch's last steps run on the service's thread and write each value whole (atomics).
//
// Where the document comes from: the environment variable TENFOLD_REMOTE_CONFIG, else the
// build setting remoteConfig.url; no URL (or no network) keeps the defaults. The service
// caches the last good document in "<data dir>/remote_config.json".
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "services/RemoteConfigService.h"

namespace tenfold {

class AppRemoteConfig {
public:
    static constexpr int32_t DEFAULT_GAME_LEVEL_TYPE = 10;
    static constexpr bool DEFAULT_BLOCK_LEVEL_5 = true;
    static constexpr bool DEFAULT_BONUS_COL_BLOCK = true;
    // A cached document younger than this is used instead of a network request.
    static constexpr std::chrono::seconds CACHE_EXPIRATION{3 * 3600};
    static constexpr const char* KEY_GAME_LEVEL_TYPE = "game_level_type";
    static constexpr const char* KEY_BLOCK_LEVEL_5 = "block_lv5";
    static constexpr const char* KEY_BONUS_COL_BLOCK = "bonus_col_block";
    static constexpr const char* CACHE_FILE = "remote_config.json";

    explicit AppRemoteConfig(std::unique_ptr<RemoteConfigService> service);
    ~AppRemoteConfig();
    AppRemoteConfig(const AppRemoteConfig&) = delete;
    AppRemoteConfig& operator=(const AppRemoteConfig&) = delete;

    // The single object, created with the defaults on first use over CreateDefaultService().
    static AppRemoteConfig& instance();
    static void SetInstanceService(std::unique_ptr<RemoteConfigService> service);
    static void ResetInstance();
    // The URL to fetch: TENFOLD_REMOTE_CONFIG, else the build setting (may be empty).
    static std::string ConfiguredUrl();
    // The libcurl service for ConfiguredUrl(), caching in the current engine's data
    // directory (no cache without an engine).
    static std::unique_ptr<RemoteConfigService> CreateDefaultService();

    int32_t gameLevelType() const { return gameLevelType_.load(std::memory_order_relaxed); }
    bool blockLevel5() const { return blockLevel5_.load(std::memory_order_relaxed); }
    bool bonusColBlock() const { return bonusColBlock_.load(std::memory_order_relaxed); }

    // Starts the fetch sequence and returns at once.
    void Fetch();
    // The sequence's steps: hand the current values over as defaults, then fetch with the
    // 3-hour cache; FetchComplete goes on to activation after a successful fetch.
    void FetchDataAsync();
    void FetchComplete(RemoteConfigService::FetchStatus result);

    // Blocks until no fetch sequence is running or `timeout` passes; true when idle. For
    // tests and shut-down: the game itself never waits.
    bool WaitForFetch(std::chrono::milliseconds timeout);

    RemoteConfigService& service() { return *service_; }

private:
    void ReadValues();
    void EndSequence();

    std::atomic<int32_t> gameLevelType_{DEFAULT_GAME_LEVEL_TYPE};
    std::atomic<bool> blockLevel5_{DEFAULT_BLOCK_LEVEL_5};
    std::atomic<bool> bonusColBlock_{DEFAULT_BONUS_COL_BLOCK};
    std::mutex mutex_;
    std::condition_variable idle_;
    int running_ = 0;
    std::unique_ptr<RemoteConfigService> service_;  // last: its threads end first
};

}  // namespace tenfold
