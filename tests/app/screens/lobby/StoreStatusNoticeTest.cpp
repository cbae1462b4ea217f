// The notice over the lobby that tells the player their progress cannot be saved, or that
// damaged saved progress was set aside: shown from the preference store's state at start,
// with its text from the string table, a log line, and a close button.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>

#include "engine/SqlitePreferenceStore.h"
#include "engine/UISystem.h"
#include "ui/UIStoreStatusNotice.h"
#include "app/screens/lobby/LobbyFixture.h"

namespace tenfold::testing {
namespace {

namespace fs = std::filesystem;

struct NoticeCase {
    const char* name;
    // Prepares the data folder and returns where the store file is opened.
    fs::path (*prepare)(const fs::path& dataDir);
    const char* textId;  // empty: no notice
};

// Test names show the case, not its bytes.
void PrintTo(const NoticeCase& c, std::ostream* os) { *os << c.name; }

fs::path Healthy(const fs::path& dataDir) {
    fs::create_directories(dataDir);
    {
        eng::SqlitePreferenceStore earlier;
        earlier.Open(dataDir / "prefs.db");
        earlier.SetInt("user.level", 3);
        earlier.Close();
    }
    return dataDir / "prefs.db";
}

fs::path Damaged(const fs::path& dataDir) {
    fs::create_directories(dataDir);
    std::ofstream(dataDir / "prefs.db", std::ios::binary) << std::string(4096, '\x5a');
    return dataDir / "prefs.db";
}

fs::path FolderIsAFile(const fs::path& dataDir) {
    fs::create_directories(dataDir);
    std::ofstream(dataDir / "saves") << "not a folder";
    return dataDir / "saves" / "prefs.db";
}

class StoreStatusNoticeTest : public LobbyFixture, public ::testing::WithParamInterface<NoticeCase> {
protected:
    void StartWithStore() {
        auto store = std::make_unique<eng::SqlitePreferenceStore>();
        store->Open(GetParam().prepare(dataDir));
        engine->SetPreferenceStore(std::move(store));
        StringTable::Parsing(R"([{"id":"store_status_unsaved","value":"Unsaved words"},
            {"id":"store_status_recovered","value":"Recovered words"}])");
        StartScene();
        eng::GameObject* object = canvas->Find(UIStoreStatusNotice::OBJECT_NAME);
        ASSERT_NE(object, nullptr);
        notice = object->GetComponent<UIStoreStatusNotice>();
        ASSERT_NE(notice, nullptr);
    }
    bool CloseButtonReachable() const {
        eng::GameObject* close = canvas->Find(UIStoreStatusNotice::CLOSE_BUTTON);
        return close && engine->ui().IsClickable(close);
    }

    UIStoreStatusNotice* notice = nullptr;
};

TEST_P(StoreStatusNoticeTest, ShowsWhatTheStoreSaysAtStartUntilClosed) {
    ASSERT_NO_FATAL_FAILURE(StartWithStore());
    const std::string expected = GetParam().textId;
    EXPECT_EQ(UIStoreStatusNotice::TextIdFor(engine->prefs()), expected);
    if (expected.empty()) {
        EXPECT_FALSE(notice->isShown());
        EXPECT_FALSE(CloseButtonReachable());
        EXPECT_FALSE(Logged("store status shown", eng::LogLevel::Warning));
        return;
    }
    ASSERT_TRUE(notice->isShown());
    EXPECT_EQ(notice->textId(), expected);
    EXPECT_EQ(notice->text->text, expected == UIStoreStatusNotice::UNSAVED_TEXT ? "Unsaved words" : "Recovered words");
    // The log has the store's own sentence next to the notice.
    EXPECT_TRUE(Logged("store status shown to the player (" + expected + "): " + engine->prefs().statusMessage(),
                       eng::LogLevel::Warning));
    EXPECT_TRUE(CloseButtonReachable());
    // The lobby stays usable under the notice.
    EXPECT_TRUE(engine->ui().IsClickable(lobby->trPlayBtn.get()));

    const int clicks = Clicks();
    Tap(UIStoreStatusNotice::CLOSE_BUTTON);
    EXPECT_FALSE(notice->isShown());
    EXPECT_EQ(Clicks(), clicks + 1);
    // Closed for the rest of the run, also when the lobby is shown again.
    views->Close("lobby");
    views->Open("lobby");
    engine->Advance(0.5);
    EXPECT_FALSE(notice->isShown());
    EXPECT_FALSE(notice->ShowIfNeeded());
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreStatusNoticeTest,
                         ::testing::Values(NoticeCase{"healthy", Healthy, ""},
                                           NoticeCase{"damaged", Damaged, UIStoreStatusNotice::RECOVERED_TEXT},
                                           NoticeCase{"folder_is_a_file", FolderIsAFile, UIStoreStatusNotice::UNSAVED_TEXT}),
                         [](const ::testing::TestParamInfo<NoticeCase>& info) { return std::string(info.param.name); });

class StoreStatusNoticeFollowTest : public LobbyFixture {};

TEST_F(StoreStatusNoticeFollowTest, FollowsTheStoreForTheWholeRun) {
    // A healthy store when the lobby opens; another process then holds the file for a while.
    const fs::path file = Healthy(dataDir);
    auto owned = std::make_unique<eng::SqlitePreferenceStore>();
    owned->Open(file, /*busyTimeoutMs=*/10);
    eng::SqlitePreferenceStore& store = *owned;
    engine->SetPreferenceStore(std::move(owned));
    StringTable::Parsing(R"([{"id":"store_status_unsaved","value":"Unsaved words"}])");
    StartScene();
    auto* notice = canvas->Find(UIStoreStatusNotice::OBJECT_NAME)->GetComponent<UIStoreStatusNotice>();
    engine->Advance(0.5);
    ASSERT_FALSE(notice->isShown());

    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
    const auto hold = [&] { ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK); };
    const auto release = [&] { sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr); };

    hold();
    store.SetInt("user.exp", 40);  // a put after the lobby's first frame: not saved
    engine->Advance(0.1);
    EXPECT_TRUE(notice->isShown());
    EXPECT_EQ(notice->textId(), UIStoreStatusNotice::UNSAVED_TEXT);
    EXPECT_TRUE(Logged("store status shown to the player (store_status_unsaved)", eng::LogLevel::Warning));
    Tap(UIStoreStatusNotice::CLOSE_BUTTON);
    store.SetInt("user.exp", 41);  // still failing: the player has been told
    engine->Advance(0.1);
    EXPECT_FALSE(notice->isShown());

    release();
    store.SetInt("user.exp", 42);  // saving works again, with what failed before
    engine->Advance(0.1);
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_FALSE(notice->isShown());

    hold();
    store.SetInt("user.exp", 43);  // failing again is news again
    engine->Advance(0.1);
    EXPECT_TRUE(notice->isShown());
    release();
    sqlite3_close(holder);
}

TEST(StoreStatusNoticeText, AMemoryStoreThatSaysNothingShowsNothing) {
    // Tests and simulations run on a memory store: not persistent, but nothing to tell.
    eng::MemoryPreferenceStore memory;
    EXPECT_FALSE(memory.IsPersistent());
    EXPECT_EQ(UIStoreStatusNotice::TextIdFor(memory), "");
}

}  // namespace
}  // namespace tenfold::testing
