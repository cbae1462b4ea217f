// Writes that fail while the store is open are not lost: they stay in memory and reach the
// file with the next write that succeeds, or with Save(); the engine saves when it loses focus.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>

#include "cli/EngineSetup.h"
#include "cli/Options.h"
#include "engine/Engine.h"
#include "engine/SqlitePreferenceStore.h"
#include "reliability/ReliabilitySupport.h"

namespace tenfold::reliability {
namespace {

namespace fs = std::filesystem;
using Store = eng::SqlitePreferenceStore;

// Another connection that holds the write lock of the file while alive.
class WriteLockHolder {
public:
    explicit WriteLockHolder(const fs::path& file) {
        sqlite3_open(file.c_str(), &db_);
        locked_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~WriteLockHolder() { Release(); }
    void Release() {
        if (db_) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(db_);
        }
        db_ = nullptr;
    }
    bool locked() const { return locked_; }

private:
    sqlite3* db_ = nullptr;
    bool locked_ = false;
};

// What a second reader finds in the file while the store is still open.
Snapshot OnDisk(const fs::path& file) {
    Store reader;
    reader.Open(file);
    return TakeSnapshot(reader);
}

struct FailedWrite {
    const char* name;
    void (*write)(Store&);
    void (*expect)(const Store&);
};

TEST(StoreRetryTest, AWriteThatFailedReachesTheFileWithTheNextGoodWriteOrSave) {
    const std::vector<FailedWrite> cases = {
        {"integer", [](Store& s) { s.SetInt(User::KEY_LEVEL, 7); },
         [](const Store& s) { EXPECT_EQ(s.FindInt(User::KEY_LEVEL), 7); }},
        {"text", [](Store& s) { s.SetString(User::KEY_BEST_SCORE, "98765"); },
         [](const Store& s) { EXPECT_EQ(s.FindString(User::KEY_BEST_SCORE), "98765"); }},
        {"deletion", [](Store& s) { s.DeleteKey(User::KEY_ROTATE); },
         [](const Store& s) { EXPECT_FALSE(s.HasKey(User::KEY_ROTATE)); }},
    };
    for (const bool bySave : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (bySave ? " then Save" : " then another write"));
            ScratchDir dir;
            const fs::path file = dir / "prefs.db";
            LogRecorder log;
            Store store;
            store.Open(file, /*busyTimeoutMs=*/30);
            store.SetInt(User::KEY_ROTATE, 2);
            store.SetInt(User::KEY_LEVEL, 1);

            WriteLockHolder holder(file);
            ASSERT_TRUE(holder.locked());
            c.write(store);
            c.expect(store);  // memory has it at once
            EXPECT_FALSE(store.IsPersistent());
            EXPECT_EQ(store.unsavedCount(), 1u);
            EXPECT_FALSE(store.statusMessage().empty());
            EXPECT_TRUE(log.Mentions("could not save"));

            holder.Release();
            if (bySave) store.Save();
            else store.SetInt("first_block_clear", 1);
            EXPECT_TRUE(store.IsPersistent());
            EXPECT_EQ(store.unsavedCount(), 0u);
            EXPECT_TRUE(store.statusMessage().empty());

            Store reader;
            reader.Open(file);
            c.expect(reader);
        }
    }
}

TEST(StoreRetryTest, WhileWritesFailEachWaitsOnlyBrieflyForTheLock) {
    ScratchDir dir;
    const fs::path file = dir / "prefs.db";
    LogRecorder log;
    Store store;
    store.Open(file, /*busyTimeoutMs=*/400);
    WriteLockHolder holder(file);
    store.SetInt("a", 1);  // the first failure waits the full timeout
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 10; ++i) store.SetInt("b" + std::to_string(i), i);
    const auto spent = std::chrono::steady_clock::now() - start;
    // Ten writes at the full timeout would take four seconds.
    EXPECT_LT(spent, std::chrono::seconds(2));
    EXPECT_EQ(store.unsavedCount(), 11u);
    holder.Release();
    store.SetInt("c", 3);
    Store reader;
    reader.Open(file);
    EXPECT_EQ(reader.FindInt("a"), 1);
    EXPECT_EQ(reader.FindInt("b9"), 9);
    EXPECT_EQ(reader.FindInt("c"), 3);
}

TEST(StoreRetryTest, LosingFocusFoldsTheLogIntoTheStoreFile) {
    ScratchDir dir;
    cli::Options options;
    options.dataDir = dir.path();
    eng::Engine engine;
    cli::ConfigureEngine(options, engine);
    User user(engine.prefs());
    user.SetBestScore(4200);
    user.AddExp(120);
    const fs::path wal = dir / "prefs.db-wal";
    ASSERT_TRUE(fs::exists(wal));
    EXPECT_GT(fs::file_size(wal), 0u);

    engine.SetFocus(false);
    EXPECT_EQ(fs::file_size(wal), 0u);
    // The main file alone now holds the progress.
    const fs::path copy = dir / "copy.db";
    fs::copy_file(dir / "prefs.db", copy);
    Store reader;
    reader.Open(copy);
    EXPECT_EQ(reader.FindString(User::KEY_BEST_SCORE), "4200");
    EXPECT_EQ(reader.FindInt(User::KEY_EXP), 120);

    engine.SetFocus(true);
    user.SetBestScore(5000);  // writing goes on after coming back
    EXPECT_EQ(OnDisk(dir / "prefs.db")[User::KEY_BEST_SCORE].second, "5000");
}

}  // namespace
}  // namespace tenfold::reliability
