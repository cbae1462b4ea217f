/*
 * Serves typed values from a remote JSON document laid over local defaults. Fetch starts a worker
 * thread whose Run tries the document held in memory, then the cache file, then the network, and
 * its outcome is stored under mutex_. A fetched document has no effect on lookups until Activate
 * copies it into active_, which Lookup searches before defaults_. Completions run with mutex_
 * released, on the worker or on the caller's thread, so they may call back into the service.
 * Shutdown sets stopping_ and drains the workers; the destructor and an exit hook both go through
 * it.
 */
#include "services/CurlRemoteConfigService.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

#include "engine/Http.h"
#include "engine/Json.h"
#include "engine/Log.h"

namespace tenfold {
namespace {

using nlohmann::json;

// The services alive, so that the process's exit can end their downloads. Never destroyed:
// services held by static objects end after every static of this file would have.
struct LiveServices {
    std::mutex mutex;
    // Plain addresses, owned elsewhere: the constructor adds one and the destructor takes it out,
    // both under the mutex above.
    std::vector<CurlRemoteConfigService*> services;
};
LiveServices& Live() {
    static auto* live = new LiveServices;
    return *live;
}

void ShutDownLiveServices() {
    // Works on a copy so that the list's lock is free while Shutdown joins threads. A completion
    // still running on a worker may create or destroy a service, which needs that lock, and the
    // join would then never end.
    std::vector<CurlRemoteConfigService*> services;
    {
        std::lock_guard lock(Live().mutex);
        services = Live().services;
    }
    for (CurlRemoteConfigService* service : services) service->Shutdown();
}

// The HTTP library (libcurl, and with it OpenSSL) is started on the thread that makes a
// service with a URL, never on a worker: its global start is not safe beside other threads.
// OpenSSL registers its exit-time clean-up as it starts; the hook registered just after it
// runs before it (exit hooks run in reverse), so every download has ended when OpenSSL is torn
// down, whatever still owns a service then (a single object ends only with the static objects).
void InitHttpOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        eng::http::Init();
        std::atexit(&ShutDownLiveServices);
    });
}

// Goes by the stored JSON type, not the value: 3 passes, 3.0 does not.
bool IsInteger(const json& value) { return value.is_number_integer() || value.is_number_unsigned(); }

}  // namespace

const char* FetchStatusName(RemoteConfigService::FetchStatus status) {
    switch (status) {
        case RemoteConfigService::FetchStatus::NoFetchYet: return "NoFetchYet";
        case RemoteConfigService::FetchStatus::Success: return "Success";
        case RemoteConfigService::FetchStatus::Failure: return "Failure";
        case RemoteConfigService::FetchStatus::Throttled: return "Throttled";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return "Unknown";
}

CurlRemoteConfigService::CurlRemoteConfigService(Options options) : options_(std::move(options)) {
    {
        std::lock_guard lock(Live().mutex);
        Live().services.push_back(this);
    }
    if (!options_.url.empty()) InitHttpOnce();
}

CurlRemoteConfigService::~CurlRemoteConfigService() {
    // The workers use this object's members through `this`, so they are dealt with before any
    // member is destroyed.
    Shutdown();
    std::lock_guard lock(Live().mutex);
    std::erase(Live().services, this);
}

void CurlRemoteConfigService::Shutdown() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex Fetch holds while it adds a worker: a fetch has either put its
        // worker in the list already or sees the flag and starts nothing. The loop below can
        // therefore stop at the first empty list, and a second call finds nothing to do.
        stopping_ = true;
    }
    for (;;) {
        Worker worker;
        {
            std::lock_guard lock(mutex_);
            if (workers_.empty()) break;
            // Each worker is taken out under the lock but joined without it, because it needs
            // mutex_ to store its outcome before it can end.
            worker = std::move(workers_.back());
            workers_.pop_back();
        }
        if (!worker.thread.joinable()) continue;
        // A completion runs on its worker and may itself lead here. A thread cannot join itself,
        // so that one is let go instead.
        if (worker.thread.get_id() == std::this_thread::get_id()) {
            worker.thread.detach();
        } else {
            worker.thread.join();
        }
    }
}

void CurlRemoteConfigService::SetDefaults(json defaults, std::function<void()> done) {
    {
        std::lock_guard lock(mutex_);
        // Anything but an object becomes an empty object, so defaults_ is an object at all times
        // and such input simply means no defaults.
        defaults_ = defaults.is_object() ? std::move(defaults) : json::object();
    }
    if (done) done();
}

void CurlRemoteConfigService::Fetch(std::chrono::seconds cacheExpiration, std::function<void()> done) {
    // Collects ended workers under the lock so that they can be joined after it is released.
    std::vector<Worker> finished;
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;  // shutting down: no new work, no completion
        if (inFlight_) {
            // Replaces the status of the previous fetch, and stands until the running one stores
            // its own outcome.
            status_ = FetchStatus::Throttled;
            reason_ = "a fetch is already running";
        } else {
            inFlight_ = true;
            // Threads that have ended are joined here, outside the lock.
            for (auto it = workers_.begin(); it != workers_.end();) {
                if (*it->finished) {
                    finished.push_back(std::move(*it));
                    it = workers_.erase(it);
                } else {
                    ++it;
                }
            }
            // Shared between the thread and its record, since the record moves around inside
            // workers_. It is a plain bool, so it is read and written under mutex_ only.
            auto flag = std::make_shared<bool>(false);
            Worker worker;
            worker.finished = flag;
            // The thread may start at once, but Run first takes mutex_, which is held here until
            // the block ends. The worker is thus in workers_ before it can get any further.
            worker.thread = std::thread([this, cacheExpiration, done = std::move(done), flag] {
                Outcome outcome = Run(cacheExpiration);
                {
                    std::lock_guard inner(mutex_);
                    // The outcome is stored before the completion runs, so the completion can read
                    // the status or call Activate.
                    status_ = outcome.status;
                    reason_ = outcome.reason;
                    // A failed fetch leaves the earlier document and its time as they were.
                    if (outcome.document) {
                        fetched_ = std::move(outcome.document);
                        fetchedAt_ = outcome.fetchedAt;
                    }
                    // Cleared before the completion, which may then start the next fetch without
                    // being throttled.
                    inFlight_ = false;
                }
                // Shutting down: whoever asked is going away, so the completion does not run.
                if (done && !stopping_) done();
                // Marked last, after the completion has returned: a Fetch made from inside a
                // completion does not collect the thread it runs on, and joining a marked thread
                // waits only for its exit.
                std::lock_guard inner(mutex_);
                *flag = true;
            });
            workers_.push_back(std::move(worker));
            // A moved-from function has an unspecified state. Emptying it makes sure the call at
            // the end happens only for a throttled fetch.
            done = nullptr;
        }
    }
    for (auto& w : finished) {
        if (w.thread.get_id() == std::this_thread::get_id()) {
            w.thread.detach();
        } else if (w.thread.joinable()) {
            w.thread.join();
        }
    }
    if (done) done();  // throttled: answered at once
}

CurlRemoteConfigService::Outcome CurlRemoteConfigService::Run(std::chrono::seconds cacheExpiration) {
    // Starts out as a Failure, so the early returns for errors only fill in the reason.
    Outcome outcome;
    {
        // The document fetched last in this run counts as cached too.
        std::lock_guard lock(mutex_);
        const auto age = Now() - fetchedAt_;
        // With an expiration of 3600 s, a document aged 3599 s is served and one aged 3600 s is
        // not. An expiration of 0 matches no age, so it forces a download.
        if (fetched_ && age >= std::chrono::seconds(0) && age < cacheExpiration) {
            outcome.status = FetchStatus::Success;
            outcome.document = fetched_;
            // The original download time is passed on, so being served from memory does not make a
            // document younger.
            outcome.fetchedAt = fetchedAt_;
            return outcome;
        }
    }
    if (auto cached = ReadCache(cacheExpiration, outcome.fetchedAt)) {
        outcome.status = FetchStatus::Success;
        outcome.document = std::move(cached);
        return outcome;
    }
    if (options_.url.empty()) {
        outcome.reason = "no remote configuration URL is set";
        return outcome;
    }
    std::string reason;
    // Runs without mutex_, so the getters stay usable during a slow transfer.
    const auto text = Download(reason);
    if (!text) {
        outcome.reason = reason;
        return outcome;
    }
    std::string problem;
    json document = eng::json::Parse(*text, eng::json::kMaxDepth, &problem);
    if (document.is_discarded()) {
        outcome.reason = "the document is not usable: " + problem;
        return outcome;
    }
    // Checked before WriteCache, so a rejected document never replaces the cached one.
    if (problem = Validate(document); !problem.empty()) {
        outcome.reason = problem;
        return outcome;
    }
    outcome.fetchedAt = Now();
    // A cache that cannot be written is only logged; the fetch still succeeds.
    WriteCache(document, outcome.fetchedAt);
    outcome.status = FetchStatus::Success;
    outcome.document = std::move(document);
    return outcome;
}

std::string CurlRemoteConfigService::Validate(const json& document) {
    if (!document.is_object()) return "the document is not a JSON object";
    // Missing keys are accepted and unknown ones ignored, so {} is valid, while {"block_lv5": 1}
    // is refused because 1 is not a boolean.
    if (auto it = document.find("game_level_type"); it != document.end() && !IsInteger(*it)) {
        return "\"game_level_type\" is not an integer";
    }
    for (const char* key : {"block_lv5", "bonus_col_block"}) {
        if (auto it = document.find(key); it != document.end() && !it->is_boolean()) {
            return std::string("\"") + key + "\" is not a boolean";
        }
    }
    return {};
}

std::optional<json> CurlRemoteConfigService::ReadCache(std::chrono::seconds cacheExpiration,
                                                      std::chrono::system_clock::time_point& fetchedAtOut) const {
    if (options_.cacheFile.empty()) return std::nullopt;
    std::ifstream in(options_.cacheFile, std::ios::binary);
    // A cache that cannot be opened, as before the first download, is an ordinary miss and is not
    // logged.
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    const json cache = eng::json::Parse(text.str());
    // The order matters: operator[] on a const object requires the key to exist, so each contains
    // comes before its access. Text that did not parse fails at is_object.
    const bool shaped = cache.is_object() && cache.contains("url") && cache["url"].is_string() &&
                        cache.contains("fetchedAt") && IsInteger(cache["fetchedAt"]) &&
                        cache.contains("document");
    if (!shaped || !Validate(cache["document"]).empty()) {
        eng::log::Warning("Remote config: ignoring the damaged cache " + options_.cacheFile.string());
        return std::nullopt;
    }
    // A document kept for another URL is a miss, not damage, so no warning is given.
    if (cache["url"].get<std::string>() != options_.url) return std::nullopt;
    const auto fetchedAt = std::chrono::system_clock::time_point(
        std::chrono::seconds(cache["fetchedAt"].get<int64_t>()));
    const auto age = Now() - fetchedAt;
    // A download time in the future (the clock was set back) does not count as fresh.
    if (age < std::chrono::seconds(0) || age >= cacheExpiration) return std::nullopt;
    fetchedAtOut = fetchedAt;
    return cache["document"];
}

void CurlRemoteConfigService::WriteCache(const json& document,
                                         std::chrono::system_clock::time_point fetchedAt) const {
    if (options_.cacheFile.empty()) return;
    // Fractions of a second are dropped: a download at 1000.9 s is stored as 1000 and looks 0.9 s
    // older when read back.
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(fetchedAt.time_since_epoch()).count();
    // A list of pairs that each begin with a string becomes a JSON object, not an array.
    const json cache = {{"url", options_.url}, {"fetchedAt", seconds}, {"document", document}};
    std::error_code ec;
    // The error is not looked at here; without the directory the stream below fails to open and
    // that is reported.
    std::filesystem::create_directories(options_.cacheFile.parent_path(), ec);
    auto temporary = options_.cacheFile;
    // Appended to the full name, so the temporary file sits in the same directory and the rename
    // stays on one file system. The old cache remains in place until the rename, and the inner
    // block closes the stream before it.
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << cache.dump();
        if (!out) {
            eng::log::Warning("Remote config: cannot write the cache " + temporary.string());
            return;
        }
    }
    std::filesystem::rename(temporary, options_.cacheFile, ec);
    if (ec) eng::log::Warning("Remote config: cannot keep the cache: " + ec.message());
}

std::optional<std::string> CurlRemoteConfigService::Download(std::string& reason) {
    {
        std::lock_guard lock(mutex_);
        // Counted before the transfer, so failed and aborted requests count too.
        ++networkRequests_;
    }
    eng::http::Request request;
    request.url = options_.url;
    request.timeout = std::chrono::milliseconds(options_.settings.fetchTimeout);
    request.maxBytes = kMaxDocumentBytes;
    request.maxRedirects = kMaxRedirects;
    request.abort = &stopping_;  // shutting down ends the download
    auto response = eng::http::Get(request);
    // An absent body marks the failure; on success `reason` is left alone.
    if (!response.body) reason = std::move(response.failure);
    return std::move(response.body);
}

void CurlRemoteConfigService::Activate(std::function<void(bool changed)> done) {
    bool changed = false;
    {
        std::lock_guard lock(mutex_);
        if (fetched_) {
            // Compares content, not download times: fetching an equal document again reports no
            // change, and neither does a first document of {}, since active_ starts empty.
            // fetched_ is copied, not moved, because Run still serves it from memory.
            changed = *fetched_ != active_;
            active_ = *fetched_;
        }
    }
    if (done) done(changed);
}

RemoteConfigService::FetchStatus CurlRemoteConfigService::lastFetchStatus() const {
    std::lock_guard lock(mutex_);
    return status_;
}

// Returns a copy made under the lock. The text is empty after a successful fetch, because each
// outcome overwrites it.
std::string CurlRemoteConfigService::lastFailureReason() const {
    std::lock_guard lock(mutex_);
    return reason_;
}

// The pointer leads into active_ or defaults_ and is good only while the caller holds mutex_. An
// active value hides the default even when its type is wrong, so the getters then return nothing
// instead of the default.
const json* CurlRemoteConfigService::Lookup(const std::string& key) const {
    if (auto it = active_.find(key); it != active_.end()) return &*it;
    if (auto it = defaults_.find(key); it != defaults_.end()) return &*it;
    return nullptr;
}

std::optional<int64_t> CurlRemoteConfigService::GetLong(const std::string& key) const {
    std::lock_guard lock(mutex_);
    const json* value = Lookup(key);
    if (!value) return std::nullopt;
    // Tested first because is_number_integer is also true for unsigned values.
    // 9223372036854775808, one above the int64_t maximum, gives no value instead of wrapping to a
    // negative one.
    if (value->is_number_unsigned()) {
        const uint64_t number = value->get<uint64_t>();
        if (number > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
        return static_cast<int64_t>(number);
    }
    if (value->is_number_integer()) return value->get<int64_t>();
    return std::nullopt;
}

std::optional<bool> CurlRemoteConfigService::GetBool(const std::string& key) const {
    std::lock_guard lock(mutex_);
    const json* value = Lookup(key);
    // No conversion takes place: 1 or "true" gives no value.
    if (!value || !value->is_boolean()) return std::nullopt;
    return value->get<bool>();
}

int CurlRemoteConfigService::networkRequests() const {
    std::lock_guard lock(mutex_);
    return networkRequests_;
}

std::chrono::system_clock::time_point CurlRemoteConfigService::Now() const {
    return options_.clock ? options_.clock() : std::chrono::system_clock::now();
}

}  // namespace tenfold
