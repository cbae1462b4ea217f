// Transactions of the preference store, in memory and on disk: nested commits and
// rollbacks, the scoped guard, and on disk all-or-nothing writes that survive a kill.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/PreferenceStore.h"
#include "engine/SqlitePreferenceStore.h"
#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;
using eng::PreferenceStore;
using eng::PreferenceTransaction;
using eng::SqlitePreferenceStore;

// Rows of `key` in the file, read on a connection of its own.
int RowsInFile(const fs::path& file, const std::string& key) {
    // -1 means the file could not be opened or queried, so a failure cannot pass for the 0 rows a
    // test expects. A separate connection sees only committed data.
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return -1;
    sqlite3_stmt* stmt = nullptr;
    int rows = -1;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs WHERE key = ?1", -1, &stmt, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(stmt) == SQLITE_ROW) rows = sqlite3_column_int(stmt, 0);
    }
    // The statement goes first because sqlite3_close refuses to close a connection that still has
    // one. Finalizing null does nothing.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

// The parameter picks the store: true for SQLite, false for memory. Both must pass the same test
// body.
class PreferenceTransactionTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (GetParam()) {
            auto sqlite = std::make_unique<SqlitePreferenceStore>();
            sqlite->Open(file_);
            store_ = std::move(sqlite);
        } else {
            store_ = std::make_unique<eng::MemoryPreferenceStore>();
        }
    }
    PreferenceStore& store() { return *store_; }
    // What a fresh open of the file reads (the memory store has no file: its own values).
    std::function<int32_t(const std::string&)> Stored() {
        // Both readers return -1 for a key that is absent, so stored test values must not be -1.
        // The lambdas capture the fixture and must not outlive it.
        if (!GetParam()) return [this](const std::string& key) { return store_->GetInt(key, -1); };
        return [this](const std::string& key) { return ReadBack(key); };
    }
    int32_t ReadBack(const std::string& key) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1 AND kind = 0", -1, &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        const int32_t value = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : -1;
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return value;
    }

    // Declaration order matters: the paths are initialised from scratch_, and store_, declared
    // last, is destroyed first, before the folder object goes.
    tenfold::testing::ScratchDir scratch_{"tenfold-prefs-tx"};
    fs::path dir_ = scratch_.path();
    fs::path file_ = dir_ / "prefs.db";
    std::unique_ptr<PreferenceStore> store_;
};

TEST_P(PreferenceTransactionTest, NestedTransactionsCommitOutermostAndRollBackTheirOwnWrites) {
    store().SetInt("before", 1);
    store().SetString("text", "old");
    store().BeginTransaction();
    store().SetInt("outer", 2);
    store().SetInt("before", 10);
    {
        // The guard opens a nested transaction, hence depth 2, and rolls it back when the scope
        // ends without Commit. The deleted key must come back as well.
        PreferenceTransaction inner(store());
        store().SetInt("inner", 3);
        store().SetInt("before", 11);
        store().DeleteKey("text");
        EXPECT_EQ(store().transactionDepth(), 2);
        // left without Commit: rolled back
    }
    // The value returns to the outer transaction's 10, not to the 1 from before it.
    EXPECT_EQ(store().GetInt("before"), 10);
    EXPECT_FALSE(store().HasKey("inner"));
    EXPECT_EQ(store().GetString("text"), "old");
    {
        PreferenceTransaction inner(store());
        store().SetInt("kept", 4);
        inner.Commit();
    }
    // The inner commit only hands its writes to the outer transaction.
    EXPECT_EQ(store().transactionDepth(), 1);
    if (GetParam()) {
        EXPECT_EQ(RowsInFile(file_, "outer"), 0) << "nothing reaches the file before the outer commit";
    }
    store().CommitTransaction();
    EXPECT_EQ(store().transactionDepth(), 0);
    const auto stored = Stored();
    EXPECT_EQ(stored("outer"), 2);
    EXPECT_EQ(stored("before"), 10);
    EXPECT_EQ(stored("kept"), 4);
    EXPECT_EQ(stored("inner"), -1);

    // An outer rollback undoes what inner transactions committed into it.
    {
        PreferenceTransaction outer(store());
        store().SetInt("before", 20);
        // The inner guard is destroyed first, already committed; the outer one then rolls back,
        // taking "kept" from 40 to 4 again.
        PreferenceTransaction inner(store());
        store().SetInt("kept", 40);
        inner.Commit();
    }
    EXPECT_EQ(store().GetInt("before"), 10);
    EXPECT_EQ(store().GetInt("kept"), 4);
    EXPECT_EQ(stored("kept"), 4);
    store().CommitTransaction();  // none open: ignored
    store().RollbackTransaction();
    EXPECT_EQ(store().GetInt("kept"), 4);
}

// The lambda gives the two runs readable names in place of an index.
INSTANTIATE_TEST_SUITE_P(Stores, PreferenceTransactionTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Sqlite" : "Memory"; });

TEST(PreferenceTransactionDiskTest, AKillInsideATransactionLeavesNoneOfItsWrites) {
    tenfold::testing::ScratchDir scratch{"tenfold-prefs-tx-kill"};
    const fs::path file = scratch.path() / "prefs.db";
    // The fork comes before this process opens a store, since an SQLite connection must not be
    // carried across a fork.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto* store = new SqlitePreferenceStore();  // never closed: the process dies
        store->Open(file);
        store->SetInt("user.exp", 5);
        store->BeginTransaction();
        store->SetString("user.cscore", "900");
        store->SetInt("user.exp", 95);
        // _exit runs no destructors or exit handlers, so nothing closes the store or rolls back in
        // code.
        _exit(0);
    }
    int status = 0;
    // Waiting makes sure the child is gone before the parent opens the same file.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    SqlitePreferenceStore store;
    store.Open(file);
    // The 5 was written before the transaction began and survives; the 95 and the score written
    // inside it do not.
    EXPECT_EQ(store.GetInt("user.exp"), 5);
    EXPECT_FALSE(store.HasKey("user.cscore"));

    // The same two writes, now committed, must both be there when another store opens the file.
    store.BeginTransaction();
    store.SetString("user.cscore", "900");
    store.SetInt("user.exp", 95);
    store.CommitTransaction();
    store.Close();
    SqlitePreferenceStore again;
    again.Open(file);
    EXPECT_EQ(again.GetInt("user.exp"), 95);
    EXPECT_EQ(again.GetString("user.cscore"), "900");
}

}  // namespace
