#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <memory>
#include <thread>

#include "services/AppRemoteConfig.h"
#include "services/CurlRemoteConfigService.h"
#include "services/ServicesTestSupport.h"

namespace tenfold {
namespace {

using namespace std::chrono_literals;
using Status = RemoteConfigService::FetchStatus;

// Differs from kDefaults in the level type (12 against 10) and in bonus_col_block, so activated
// values can be told from defaults; block_lv5 is true in both and proves nothing by itself.
constexpr const char* kGoodDocument = R"({"game_level_type": 12, "block_lv5": true, "bonus_col_block": false})";

// Lets one expectation cover all three settings. The member order has to match Read and the braces
// in the tests, such as {12, true, false}: swapping the two booleans would still compile.
struct Values {
    int32_t gameLevelType;
    bool blockLevel5;
    bool bonusColBlock;
    bool operator==(const Values&) const = default;
};

Values Read(const AppRemoteConfig& config) {
    return {config.gameLevelType(), config.blockLevel5(), config.bonusColBlock()};
}

// The getters return these until a document is activated, so a refused document must leave exactly
// these in a new config.
constexpr Values kDefaults{10, true, true};

class AppRemoteConfigTest : public ::testing::Test {
protected:
    // A facade over the libcurl service; `service` stays valid while `config` lives.
    void Make(const std::string& url, bool cache = true) {
        CurlRemoteConfigService::Options options;
        options.url = url;
        // Within one test this is the same file for each Make, so a second service can find what
        // the first one stored.
        if (cache) options.cacheFile = dir / "remote_config.json";
        options.settings.fetchTimeout = 5000ms;
        // Assigning to `now` takes effect at the service's next look at the clock. The lambda
        // holds `this`, so the service must not outlive the fixture.
        options.clock = [this] { return now; };
        auto owned = std::make_unique<CurlRemoteConfigService>(std::move(options));
        // The raw pointer is taken before the move, because the facade owns the service
        // afterwards. A later Make destroys the previous service and points this at the new one.
        service = owned.get();
        config = std::make_unique<AppRemoteConfig>(std::move(owned));
    }
    // A failed ASSERT leaves only this helper, so the calling test runs on and its own
    // expectations judge the state. The 10 s wait is longer than the 5 s fetch time-out set in
    // Make, so a stalled transfer fails inside the service first.
    void FetchAndWait() {
        config->Fetch();
        ASSERT_TRUE(config->WaitForFetch(10s));
    }
    std::string FileUrl(const std::string& text) {
        const auto file = dir / "served.json";
        testing::WriteFile(file, text);
        return "file://" + file.string();
    }

    // Declared before `config` and so destroyed after it: the service is gone before its cache
    // directory is removed.
    testing::TempDir dir;
    std::chrono::system_clock::time_point now = std::chrono::system_clock::now();
    CurlRemoteConfigService* service = nullptr;
    std::unique_ptr<AppRemoteConfig> config;
};

TEST_F(AppRemoteConfigTest, DefaultsHoldUntilAFetchSucceeds) {
    Make("");
    EXPECT_EQ(Read(*config), kDefaults);
    FetchAndWait();
    EXPECT_EQ(Read(*config), kDefaults);
    EXPECT_EQ(service->lastFetchStatus(), Status::Failure);
    EXPECT_EQ(service->networkRequests(), 0);
}

TEST_F(AppRemoteConfigTest, FileDocumentsAreValidatedBeforeActivation) {
    struct Case {
        const char* name;
        std::string document;
        Status status;
        Values expected;
    };
    // A value of the wrong type fails the whole document, so a good level type beside a bad
    // boolean is dropped as well. A whole number outside the 32-bit range is refused alone, and
    // the fetch still succeeds. 4294967308 is 2^32 + 12: cut to 32 bits it would read as 12, so a
    // result of 10 shows that nothing was truncated.
    const Case cases[] = {
        {"full document", kGoodDocument, Status::Success, {12, true, false}},
        {"missing keys keep the current values", R"({"block_lv5": false})", Status::Success, {10, false, true}},
        {"unknown keys are ignored", R"({"other": [1, 2], "game_level_type": 7})", Status::Success, {7, true, true}},
        {"a level type beyond 32 bits is refused", R"({"game_level_type": 4294967308})", Status::Success, kDefaults},
        {"a level type below 32 bits is refused", R"({"game_level_type": -2147483649})", Status::Success, kDefaults},
        {"a level type beyond 64 bits is refused", R"({"game_level_type": 18446744073709551615})", Status::Success, kDefaults},
        {"the 32-bit extremes are kept", R"({"game_level_type": -2147483648})", Status::Success, {INT32_MIN, true, true}},
        {"negative level type", R"({"game_level_type": -1})", Status::Success, {-1, true, true}},
        {"not JSON", R"({"game_level_type": 12)", Status::Failure, kDefaults},
        {"not an object", "[12, true, false]", Status::Failure, kDefaults},
        {"level type as text", R"({"game_level_type": "12"})", Status::Failure, kDefaults},
        {"level type with a fraction", R"({"game_level_type": 12.5})", Status::Failure, kDefaults},
        {"boolean as number", R"({"game_level_type": 12, "bonus_col_block": 0})", Status::Failure, kDefaults},
        {"empty file", "", Status::Failure, kDefaults},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one URL, so with a cache file the document of an earlier case could
        // answer for a later one.
        Make(FileUrl(c.document), /*cache=*/false);
        FetchAndWait();
        EXPECT_EQ(service->lastFetchStatus(), c.status);
        EXPECT_EQ(Read(*config), c.expected);
        if (c.status == Status::Failure) {
            EXPECT_FALSE(service->lastFailureReason().empty());
        }
    }
}

TEST_F(AppRemoteConfigTest, ABadDocumentLeavesEarlierRemoteValuesInPlace) {
    const auto file = dir / "served.json";
    testing::WriteFile(file, kGoodDocument);
    Make("file://" + file.string(), /*cache=*/false);
    FetchAndWait();
    ASSERT_EQ(Read(*config), (Values{12, true, false}));

    // The whole document is refused for its boolean level type, and the 12 of the first fetch has
    // to stay rather than fall back to the default 10.
    testing::WriteFile(file, R"({"game_level_type": true})");
    now += 4h;  // the in-memory document is stale: the file is read again
    FetchAndWait();
    EXPECT_EQ(service->lastFetchStatus(), Status::Failure);
    EXPECT_EQ(Read(*config), (Values{12, true, false}));
}

TEST_F(AppRemoteConfigTest, HttpDocumentIsFetchedOnceAndServedFromTheCacheForThreeHours) {
    testing::LoopbackHttpServer server(testing::HttpResponse(200, kGoodDocument));
    Make(server.url());
    FetchAndWait();
    EXPECT_EQ(Read(*config), (Values{12, true, false}));
    EXPECT_EQ(server.requests(), 1);

    // The lobby opens again: the same run answers from its cache and still activates.
    FetchAndWait();
    EXPECT_EQ(server.requests(), 1);
    EXPECT_EQ(service->lastFetchStatus(), Status::Success);

    // A later launch finds the cache file: fresh within 3 hours, stale after.
    struct Case {
        std::chrono::hours later;
        int requestsAfter;
    };
    // Both steps count from this moment, so the ages are 2 h and 3 h, not 2 h and 5 h.
    const auto fetchedAt = now;
    // At 2 h the cache file answers and the count stays at 1. At exactly 3 h the document is
    // already stale and a second request goes out.
    for (const Case c : {Case{2h, 1}, Case{3h, 2}}) {
        SCOPED_TRACE(c.later.count());
        now = fetchedAt + c.later;
        Make(server.url());
        // A fresh cache file alone changes nothing: its values, too, become active only through
        // Fetch.
        ASSERT_EQ(Read(*config), kDefaults);
        FetchAndWait();
        EXPECT_EQ(Read(*config), (Values{12, true, false}));
        EXPECT_EQ(server.requests(), c.requestsAfter);
    }
}

TEST_F(AppRemoteConfigTest, CacheOfAnotherUrlOrDamagedCacheIsNotUsed) {
    testing::LoopbackHttpServer server(testing::HttpResponse(200, kGoodDocument));
    // An unreadable cache must lead to a normal download, not to a failed fetch.
    testing::WriteFile(dir / "remote_config.json", "{broken");
    Make(server.url());
    FetchAndWait();
    EXPECT_EQ(server.requests(), 1);
    EXPECT_EQ(Read(*config), (Values{12, true, false}));

    // The stored document is still fresh but belongs to /config.json, so the other path needs a
    // request of its own.
    Make(server.url("/other.json"));
    FetchAndWait();
    EXPECT_EQ(server.requests(), 2);
}

TEST_F(AppRemoteConfigTest, NetworkFailuresKeepTheDefaults) {
    // The body would be a valid document, so keeping 10 shows that the status code decides.
    testing::LoopbackHttpServer notFound(testing::HttpResponse(404, R"({"game_level_type": 12})"));
    // The redirect target exists and holds a good document; a service that followed it would show
    // 12 and fail the test.
    testing::LoopbackHttpServer redirectToFile(testing::HttpResponse(
        302, "", "Location: " + FileUrl(kGoodDocument) + "\r\n"));
    const std::string refused =
        "http://127.0.0.1:" + std::to_string(testing::RefusingLoopbackPort()) + "/config.json";
    struct Case {
        const char* name;
        std::string url;
    };
    const Case cases[] = {
        {"connection refused", refused},
        {"HTTP 404", notFound.url()},
        {"redirect to a local file", redirectToFile.url()},
        {"protocol not allowed", "ftp://127.0.0.1/config.json"},
        {"missing file", "file://" + (dir / "nothing.json").string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make(c.url);
        FetchAndWait();
        EXPECT_EQ(service->lastFetchStatus(), Status::Failure);
        EXPECT_FALSE(service->lastFailureReason().empty());
        EXPECT_EQ(Read(*config), kDefaults);
    }
}

TEST_F(AppRemoteConfigTest, DeeplyNestedDocumentsAndCachesAreRefusedWithoutParsing) {
    // 120 KB of nested arrays: copying, comparing or writing it once parsed would recurse
    // 60,000 levels deep on the worker's stack.
    const std::string deep = std::string(60'000, '[') + std::string(60'000, ']');
    const std::string deepObject = R"({"game_level_type": 12, "nest": )" + deep + "}";
    // The first text is not an object and the second has a valid level type beside the nesting.
    // Looking for "deeper" in the reason makes sure that depth refused them, not some other check.
    for (const std::string* text : {&deep, &deepObject}) {
        Make(FileUrl(*text));
        FetchAndWait();
        EXPECT_EQ(service->lastFetchStatus(), Status::Failure);
        EXPECT_NE(service->lastFailureReason().find("deeper"), std::string::npos) << service->lastFailureReason();
        EXPECT_EQ(Read(*config), kDefaults);
        EXPECT_FALSE(std::filesystem::exists(dir / "remote_config.json"));
    }

    // A cache holding such a document (written by an older game) is set aside: the network
    // answers instead, and its good document replaces the cache.
    testing::LoopbackHttpServer server(testing::HttpResponse(200, kGoodDocument));
    // The entry is written with the current time and the server's own URL, so neither age nor
    // address rules it out and only the nesting can.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    testing::WriteFile(dir / "remote_config.json", R"({"url": ")" + server.url() + R"(", "fetchedAt": )" +
                                                       std::to_string(seconds) + R"(, "document": )" + deepObject + "}");
    Make(server.url());
    FetchAndWait();
    EXPECT_EQ(server.requests(), 1);
    EXPECT_EQ(Read(*config), (Values{12, true, false}));
}

TEST_F(AppRemoteConfigTest, QuittingDuringAStalledFetchEndsItAndDropsItsCompletion) {
    // The network takes the request and never answers; the player quits meanwhile.
    testing::LoopbackHttpServer server(testing::HttpResponse(200, kGoodDocument),
                                       testing::LoopbackHttpServer::Mode::Silent);
    CurlRemoteConfigService::Options options;
    options.url = server.url();
    // Twice the 30 s allowed below, so a destructor that sat out the time-out would fail the test,
    // while a slow machine still has room.
    options.settings.fetchTimeout = 60'000ms;
    config = std::make_unique<AppRemoteConfig>(std::make_unique<CurlRemoteConfigService>(std::move(options)));
    config->Fetch();
    while (server.requests() == 0) std::this_thread::sleep_for(1ms);  // the download is under way
    // A zero wait only asks for the state: with no answer sent, the fetch must still be pending.
    EXPECT_FALSE(config->WaitForFetch(0ms));

    const auto quitAt = std::chrono::steady_clock::now();
    config.reset();  // the completion would have called into the destroyed object
    EXPECT_LT(std::chrono::steady_clock::now() - quitAt, 30s) << "the quit waited for the fetch time-out";
}

TEST_F(AppRemoteConfigTest, OversizedDocumentFailsTheFetch) {
    std::string big = R"({"game_level_type": 12, "pad": ")";
    // The padding alone fills the limit and the JSON around it adds 34 bytes, so the text is well
    // formed and fails for its size only.
    big += std::string(CurlRemoteConfigService::kMaxDocumentBytes, 'x') + "\"}";
    Make(FileUrl(big), /*cache=*/false);
    FetchAndWait();
    EXPECT_EQ(service->lastFetchStatus(), Status::Failure);
    EXPECT_EQ(Read(*config), kDefaults);
}

}  // namespace
}  // namespace tenfold
