/*
 * Sends log events through LogEvent and reads back the JSON lines that Analytics leaves in the
 * data directory, one file per service, to check which service got what. Analytics keeps static
 * state, so the fixture resets it before and after each test and points its engine at a temporary
 * directory before anything is sent. The sink that does the writing is also tested by itself, for
 * its size limit and for a path it cannot write to.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "services/Analytics.h"
#include "services/AnalyticsFileSink.h"
#include "services/LogEvent.h"
#include "services/ServicesTestSupport.h"
#include "engine/Engine.h"
#include "engine/Platform.h"

namespace tenfold {
namespace {

using nlohmann::json;

class AnalyticsTest : public ::testing::Test {
protected:
    AnalyticsTest() {
        Analytics::Reset();
        engine.platform().SetDataDir(dir.path());
    }
    ~AnalyticsTest() override { Analytics::Reset(); }

    std::vector<json> Records(const char* file) {
        std::vector<json> records;
        // Each line has to be a complete JSON value; parse throws on anything else and so fails
        // the test.
        for (const auto& line : testing::ReadLines(dir / file)) records.push_back(json::parse(line));
        return records;
    }

    // Declared before the engine, so it is destroyed after it and the directory is still there
    // while the engine shuts down.
    testing::TempDir dir;
    eng::Engine engine;
};

TEST_F(AnalyticsTest, ScreenEventWritesTheEventToBothServicesAndAScreenViewToTheSecond) {
    LogEvent::ScreenEvent("a00_lobby_view");

    const auto first = Records(Analytics::FIRST_FILE);
    const auto second = Records(Analytics::SECOND_FILE);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(first[0]["event"], "a00_lobby_view");
    EXPECT_EQ(second[0]["event"], "a00_lobby_view");
    EXPECT_EQ(second[1]["event"], Analytics::SCREEN_VIEW_EVENT);
    // The screen view carries the event's name with "sv_" in front, and it comes after the event
    // itself.
    EXPECT_EQ(second[1]["params"], (json{{Analytics::SCREEN_NAME_PARAM, "sv_a00_lobby_view"}}));
    EXPECT_FALSE(std::filesystem::exists(dir / Analytics::ATTRIBUTION_FILE));
}

TEST_F(AnalyticsTest, EachKindReachesOnlyItsServices) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        void (*send)();
        size_t first, second, attribution;
    };
    const Case cases[] = {
        {"custom", [] { LogEvent::CustomEvent("a00_lobby_play_click"); }, 1, 1, 0},
        {"custom with parameters", [] { LogEvent::CustomEvent("collection_get_3", {{"k", "v"}}); }, 1, 1, 0},
        {"attribution", [] { LogEvent::AttributionEvent("b02_weeklyreward01_view"); }, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* file : {Analytics::FIRST_FILE, Analytics::SECOND_FILE, Analytics::ATTRIBUTION_FILE}) {
            // Files are appended to, so without this the counts of one case would include the
            // records of those before it. A file that is not there counts as no records.
            std::filesystem::remove(dir / file);
        }
        c.send();
        EXPECT_EQ(Records(Analytics::FIRST_FILE).size(), c.first);
        EXPECT_EQ(Records(Analytics::SECOND_FILE).size(), c.second);
        EXPECT_EQ(Records(Analytics::ATTRIBUTION_FILE).size(), c.attribution);
    }
    // The attribution case runs last, so its record is the one still in the file.
    EXPECT_EQ(Records(Analytics::ATTRIBUTION_FILE)[0]["event"], "b02_weeklyreward01_view");
}

TEST_F(AnalyticsTest, RecordsCarryTimeStampSessionAndParameters) {
    LogEvent::CustomEvent("a01_first_block_clear", {{"level", "3"}});
    LogEvent::CustomEvent("a01_play_view");
    const auto records = Records(Analytics::FIRST_FILE);
    ASSERT_EQ(records.size(), 2u);
    for (const auto& r : records) {
        EXPECT_EQ(r["session"], Analytics::SessionId());
        ASSERT_TRUE(r["ts"].is_string());
        EXPECT_EQ(r["ts"].get<std::string>().size(), 24u);  // 2024-05-01T12:00:00.123Z
        EXPECT_EQ(r["ts"].get<std::string>().back(), 'Z');
    }
    EXPECT_EQ(records[0]["params"], (json{{"level", "3"}}));
    // An event without parameters still has the field, as an empty object and not as null.
    EXPECT_EQ(records[1]["params"], json::object());
    EXPECT_EQ(Analytics::SessionId().size(), 32u);
}

TEST_F(AnalyticsTest, RecordsFollowTheCurrentEnginesDataDirectory) {
    testing::TempDir other;
    {
        // While this second engine lives it is the current one, so the event goes to its directory
        // although the fixture's engine still exists.
        eng::Engine second;
        second.platform().SetDataDir(other.path());
        LogEvent::CustomEvent("x");
    }
    EXPECT_EQ(testing::ReadLines(other / Analytics::FIRST_FILE).size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(dir / Analytics::FIRST_FILE));
}

TEST(AnalyticsFileSinkTest, RotatesBeforeGrowingPastTheLimit) {
    testing::TempDir dir;
    const auto file = dir / "events.jsonl";
    AnalyticsFileSink sink(file, 1000);
    // A hundred records are far more than 1000 bytes, so the sink has to rotate, and more than
    // once.
    for (int i = 0; i < 100; ++i) sink.Write(Analytics::MakeRecord("event_" + std::to_string(i), json::object()));

    auto older = file;
    older += ".1";
    ASSERT_TRUE(std::filesystem::exists(older));
    EXPECT_LE(std::filesystem::file_size(file), 1000u);
    // The older file obeys the limit too, because the sink moves the file away before a record
    // would take it past 1000 bytes, not after.
    EXPECT_LE(std::filesystem::file_size(older), 1000u);
    const auto lines = testing::ReadLines(file);
    ASSERT_FALSE(lines.empty());
    // The newest record is in the current file; rotation moves only older ones to ".1".
    EXPECT_EQ(json::parse(lines.back())["event"], "event_99");
}

TEST(AnalyticsFileSinkTest, UnwritableFileDropsRecordsWithoutThrowing) {
    testing::TempDir dir;
    AnalyticsFileSink sink(dir.path(), 1000);  // a directory cannot be appended to
    EXPECT_NO_THROW(sink.Write(Analytics::MakeRecord("x", json::object())));
}

}  // namespace
}  // namespace tenfold
