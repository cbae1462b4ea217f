/*
 * Runs a chain of service callbacks that ends by copying remote values into three atomics. Fetch
 * counts a sequence as running, FetchDataAsync sets defaults and fetches, and FetchComplete
 * fetches again, activates and calls ReadValues. Each way out of the chain must reach EndSequence,
 * or WaitForFetch would see the sequence as still running. The count is guarded by mutex_, while
 * the values are read without a lock.
 */
#include "services/AppRemoteConfig.h"

#include <cstdlib>
#include <limits>

#include "services/CurlRemoteConfigService.h"
#include "data/BuildSettings.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Platform.h"

namespace tenfold {
namespace {

std::unique_ptr<AppRemoteConfig>& Single() {
    static std::unique_ptr<AppRemoteConfig> single;
    return single;
}

const char* Bool(bool value) { return value ? "true" : "false"; }

}  // namespace

AppRemoteConfig::AppRemoteConfig(std::unique_ptr<RemoteConfigService> service)
    : service_(service ? std::move(service) : CreateDefaultService()) {}

// The service ends its fetches while `service_` still points at it: their completions call
// back into this object and its service.
AppRemoteConfig::~AppRemoteConfig() {
    if (service_) service_->Shutdown();
}

AppRemoteConfig& AppRemoteConfig::instance() {
    auto& single = Single();
    if (!single) {
        single = std::make_unique<AppRemoteConfig>(nullptr);
    }
    return *single;
}

void AppRemoteConfig::SetInstanceService(std::unique_ptr<RemoteConfigService> service) {
    // The new object is built first, then the old one is destroyed, so references obtained earlier
    // from instance() must not be used afterwards.
    Single() = std::make_unique<AppRemoteConfig>(std::move(service));
}

void AppRemoteConfig::ResetInstance() { Single().reset(); }

std::string AppRemoteConfig::ConfiguredUrl() {
    // A variable that is set but empty counts as unset and falls through to the build setting.
    if (const char* env = std::getenv("TENFOLD_REMOTE_CONFIG"); env && *env) return env;
    return BuildSettings::Get().remoteConfig.url;
}

std::unique_ptr<RemoteConfigService> AppRemoteConfig::CreateDefaultService() {
    CurlRemoteConfigService::Options options;
    options.url = ConfiguredUrl();
    if (eng::Engine* engine = eng::Engine::Current()) {
        options.cacheFile = engine->platform().dataDir() / CACHE_FILE;
    }
    return std::make_unique<CurlRemoteConfigService>(std::move(options));
}

void AppRemoteConfig::Fetch() {
    {
        std::lock_guard lock(mutex_);
        // Counted before the start, so a completion that comes quickly finds its sequence
        // registered. The lock ends before FetchDataAsync because EndSequence takes the same
        // non-recursive mutex and would deadlock if a callback ran inside the call.
        ++running_;
    }
    FetchDataAsync();
}

void AppRemoteConfig::FetchDataAsync() {
    // These are the current values, not the DEFAULT_ constants, so a repeated sequence starts from
    // what the last one stored.
    const nlohmann::json defaults = {
        {KEY_GAME_LEVEL_TYPE, gameLevelType()},
        {KEY_BLOCK_LEVEL_5, blockLevel5()},
        {KEY_BONUS_COL_BLOCK, bonusColBlock()},
    };
    const auto settings = service_->settings();
    eng::log::Info("Remote config settings: fetch time-out " +
                   std::to_string(settings.fetchTimeout.count()) + " ms, minimum fetch interval " +
                   std::to_string(settings.minimumFetchInterval.count()) + " s");
    service_->SetDefaults(defaults, [this] {
        service_->Fetch(CACHE_EXPIRATION, [this] { FetchComplete(service_->lastFetchStatus()); });
    });
}

void AppRemoteConfig::FetchComplete(RemoteConfigService::FetchStatus result) {
    const std::string reason = service_->lastFailureReason();
    eng::log::Info(std::string("Remote config fetch completed: status ") + FetchStatusName(result) +
                   (result == RemoteConfigService::FetchStatus::Success || reason.empty()
                        ? std::string()
                        : ", reason: " + reason));
    if (result != RemoteConfigService::FetchStatus::Success) {
        EndSequence();
        return;
    }
    // A second fetch, now with the service's own default expiration, must also succeed before
    // anything is activated; on failure the three values stay as they were.
    service_->Fetch(RemoteConfigService::kDefaultCacheExpiration, [this] {
        if (service_->lastFetchStatus() != RemoteConfigService::FetchStatus::Success) {
            EndSequence();
            return;
        }
        // The flag from Activate is ignored: the values are read either way, and before
        // EndSequence, so a waiter that wakes up sees them.
        service_->Activate([this](bool) {
            ReadValues();
            EndSequence();
        });
    });
}

void AppRemoteConfig::ReadValues() {
    if (auto level = service_->GetLong(KEY_GAME_LEVEL_TYPE)) {
        // The range is checked while the number is still wide, since the cast would change it:
        // 3000000000 exceeds 2147483647, so the old value stays. A key without a value also leaves
        // its atomic untouched.
        if (*level < std::numeric_limits<int32_t>::min() || *level > std::numeric_limits<int32_t>::max()) {
            eng::log::Warning("Remote config: game_level_type " + std::to_string(*level) +
                              " is outside the 32-bit range; the current value is kept");
        } else {
            gameLevelType_.store(static_cast<int32_t>(*level));
        }
    }
    if (auto block5 = service_->GetBool(KEY_BLOCK_LEVEL_5)) blockLevel5_.store(*block5);
    if (auto bonus = service_->GetBool(KEY_BONUS_COL_BLOCK)) bonusColBlock_.store(*bonus);
    eng::log::Info("Remote config values: game_level_type " + std::to_string(gameLevelType()) +
                   ", block_lv5 " + Bool(blockLevel5()) + ", bonus_col_block " + Bool(bonusColBlock()));
}

void AppRemoteConfig::EndSequence() {
    std::lock_guard lock(mutex_);
    // FetchDataAsync and FetchComplete are public and can end a sequence that Fetch never counted.
    // The test keeps the count from going below zero, where WaitForFetch would not see it as idle.
    if (running_ > 0) --running_;
    idle_.notify_all();
}

bool AppRemoteConfig::WaitForFetch(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // The predicate is checked before waiting and after each wake-up, so an idle object returns
    // true at once and a spurious wake-up does not end the wait.
    return idle_.wait_for(lock, timeout, [this] { return running_ == 0; });
}

}  // namespace tenfold
