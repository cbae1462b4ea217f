// The game's own remote-configuration service: it downloads one JSON document (eng::http:
// libcurl with http, https and file URLs, or the browser's fetch) on a worker thread, keeps
// the last good document in a cache file with its download time, and serves a fetch from that
// cache while it is younger than the age the caller allows. A document that does not parse, is not an object or
// holds a known key of the wrong kind fails the fetch and is neither cached nor activated.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "services/RemoteConfigService.h"

namespace tenfold {

class CurlRemoteConfigService : public RemoteConfigService {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // Largest document accepted; anything longer fails the fetch.
    static constexpr size_t kMaxDocumentBytes = 256 * 1024;
    static constexpr long kMaxRedirects = 3;

    struct Options {
        std::string url;                 // empty: there is no remote document
        std::filesystem::path cacheFile; // empty: no cache
        Settings settings;
        Clock clock;                     // empty: the system clock
    };

    explicit CurlRemoteConfigService(Options options);
    // Shuts down (see Shutdown).
    ~CurlRemoteConfigService() override;

    // Aborts the downloads still running, waits for their threads and drops their
    // completions; later fetches do nothing.
    void Shutdown() override;

    Settings settings() const override { return options_.settings; }
    void SetDefaults(nlohmann::json defaults, std::function<void()> done) override;
    void Fetch(std::chrono::seconds cacheExpiration, std::function<void()> done) override;
    void Activate(std::function<void(bool changed)> done) override;
    FetchStatus lastFetchStatus() const override;
    std::string lastFailureReason() const override;
    std::optional<int64_t> GetLong(const std::string& key) const override;
    std::optional<bool> GetBool(const std::string& key) const override;

    // Network requests made so far (cache hits are not counted).
    int networkRequests() const;
    const std::string& url() const { return options_.url; }

    // Checks a downloaded document; returns an empty text when it is usable, else why not.
    static std::string Validate(const nlohmann::json& document);

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<bool> finished;
    };
    struct Outcome {
        FetchStatus status = FetchStatus::Failure;
        std::string reason;
        std::optional<nlohmann::json> document;
        std::chrono::system_clock::time_point fetchedAt{};
    };

    Outcome Run(std::chrono::seconds cacheExpiration);
    std::optional<nlohmann::json> ReadCache(std::chrono::seconds cacheExpiration,
                                            std::chrono::system_clock::time_point& fetchedAt) const;
    void WriteCache(const nlohmann::json& document, std::chrono::system_clock::time_point fetchedAt) const;
    // Downloads the document; on failure `reason` says why.
    std::optional<std::string> Download(std::string& reason);
    std::chrono::system_clock::time_point Now() const;
    const nlohmann::json* Lookup(const std::string& key) const;  // under mutex_

    Options options_;
    mutable std::mutex mutex_;
    nlohmann::json defaults_ = nlohmann::json::object();
    nlohmann::json active_ = nlohmann::json::object();
    std::optional<nlohmann::json> fetched_;
    std::chrono::system_clock::time_point fetchedAt_{};
    FetchStatus status_ = FetchStatus::NoFetchYet;
    std::string reason_;
    bool inFlight_ = false;
    std::atomic<bool> stopping_{false};  // written under mutex_, read by transfers without it
    int networkRequests_ = 0;
    std::vector<Worker> workers_;
};

}  // namespace tenfold
