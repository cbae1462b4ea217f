/*
 * Checks a key-value store that keeps integers and texts in an SQLite file and goes on in memory
 * when no file can be used. Tests write through one store, then look at the result through a
 * second store, a raw SQLite connection or the file's bytes, so that what is on disk is checked
 * and not just what is in memory. The outcome of Open tells the cases apart: created, opened,
 * recovered after setting a bad file aside, or in memory. Each test works in its own scratch
 * folder, with the log recorded.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/SqlitePreferenceStore.h"
#include "support/FileBytes.h"
#include "support/LogRecorder.h"
#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;
using eng::SqlitePreferenceStore;
using Outcome = SqlitePreferenceStore::OpenOutcome;

using tenfold::testing::ReadBytes;
using tenfold::testing::WriteBytes;

// The damaged copies of the store file "prefs.db" in `dir`.
std::vector<fs::path> DamagedCopies(const fs::path& dir) { return tenfold::testing::DamagedCopies(dir / "prefs.db"); }

class SqlitePreferenceStoreTest : public ::testing::Test {
protected:
    bool LogMentions(const std::string& word) const { return log_.Mentions(word); }

    // A closed store file holding enough entries to span many database pages.
    void WriteLargeStore() {
        SqlitePreferenceStore store;
        ASSERT_EQ(store.Open(file_).outcome, Outcome::Created);
        // 400 values of 200 characters are about 80,000 bytes, enough for the damage tests to hit
        // pages well beyond the first.
        for (int i = 0; i < 400; ++i) store.SetString("key." + std::to_string(i), std::string(200, 'a' + i % 26));
        store.Close();
    }

    // Keep this order: members are initialised as declared, and dir_ and file_ are built from
    // scratch_.
    tenfold::testing::ScratchDir scratch_{"tenfold-prefs"};
    tenfold::testing::LogRecorder log_;
    fs::path dir_ = scratch_.path();
    fs::path file_ = dir_ / "prefs.db";
};

TEST_F(SqlitePreferenceStoreTest, ValuesRoundTripThroughMemoryAndDisk) {
    const std::vector<std::pair<std::string, int32_t>> ints = {
        {"user.rotate", 3},
        {"zero", 0},
        {"negative", -17},
        {"min", std::numeric_limits<int32_t>::min()},
        {"max", std::numeric_limits<int32_t>::max()},
        {"user.spceffect.12", 1},
    };
    // Texts that are easily lost on the way: an empty one, which must differ from a missing key,
    // one with a zero byte inside, which needs its explicit length, and a key holding SQL, which
    // must be stored as plain data.
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"user.bestscore", "18446744073709551615"},
        {"empty", ""},
        {"unicode", "点数 ✓ คะแนน Ünïcödé 🐼"},
        {"with.nul", std::string("a\0b", 3)},
        {"long", std::string(100000, 'x')},
        {"ключ", "значение"},
        {"quote'; DROP TABLE prefs; --", "it's \"quoted\""},
    };
    {
        SqlitePreferenceStore store;
        const auto result = store.Open(file_);
        EXPECT_EQ(result.outcome, Outcome::Created);
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_TRUE(store.statusMessage().empty());
        for (const auto& [key, value] : ints) store.SetInt(key, value);
        for (const auto& [key, value] : texts) store.SetString(key, value);
        // The fallbacks 99 and "?" occur nowhere in the tables, so a lost entry cannot pass for a
        // stored one.
        for (const auto& [key, value] : ints) EXPECT_EQ(store.GetInt(key, 99), value) << key;
        for (const auto& [key, value] : texts) EXPECT_EQ(store.GetString(key, "?"), value) << key;
    }
    // The first store went out of scope without Close, so these values can only come from the
    // file.
    SqlitePreferenceStore reopened;
    EXPECT_EQ(reopened.Open(file_).outcome, Outcome::Opened);
    for (const auto& [key, value] : ints) {
        EXPECT_EQ(reopened.FindInt(key), value) << key;
        EXPECT_TRUE(reopened.HasKey(key)) << key;
    }
    for (const auto& [key, value] : texts) EXPECT_EQ(reopened.FindString(key), value) << key;
    EXPECT_EQ(reopened.GetInt("missing", 42), 42);
    EXPECT_EQ(reopened.GetString("missing", "dflt"), "dflt");
    EXPECT_FALSE(reopened.HasKey("missing"));
}

TEST_F(SqlitePreferenceStoreTest, OverwritesAndDeletesPersist) {
    {
        SqlitePreferenceStore store;
        store.Open(file_);
        store.SetInt("level", 1);
        store.SetInt("level", 7);
        store.SetString("name", "first");
        store.SetString("name", "second");
        store.SetInt("gone", 5);
        store.SetString("gone", "five");
        // The key holds an integer and a text; one delete has to remove both. Deleting a key that
        // does not exist, as on the next line, must change nothing.
        store.DeleteKey("gone");
        store.DeleteKey("never.there");
        EXPECT_FALSE(store.HasKey("gone"));
    }
    SqlitePreferenceStore store;
    store.Open(file_);
    EXPECT_EQ(store.GetInt("level"), 7);
    EXPECT_EQ(store.GetString("name"), "second");
    EXPECT_FALSE(store.HasKey("gone"));
    // Find tells an absent key from a stored 0 or empty text, which Get with its default cannot.
    EXPECT_EQ(store.FindInt("gone"), std::nullopt);
    EXPECT_EQ(store.FindString("gone"), std::nullopt);
}

TEST_F(SqlitePreferenceStoreTest, SameKeyHoldsAnIntegerAndATextSeparately) {
    {
        SqlitePreferenceStore store;
        store.Open(file_);
        store.SetInt("user.exp", 120);
        // An integer under the key does not answer a request for text, so the fallback comes back.
        // Each kind has its own entry, and writing one leaves the other alone.
        EXPECT_EQ(store.GetString("user.exp", "none"), "none");
        store.SetString("user.exp", "text form");
        EXPECT_EQ(store.GetInt("user.exp"), 120);
    }
    SqlitePreferenceStore store;
    store.Open(file_);
    EXPECT_EQ(store.GetInt("user.exp"), 120);
    EXPECT_EQ(store.GetString("user.exp"), "text form");
    store.DeleteKey("user.exp");
    EXPECT_FALSE(store.HasKey("user.exp"));
}

TEST_F(SqlitePreferenceStoreTest, EveryWriteIsCommittedBeforeItReturns) {
    SqlitePreferenceStore store;
    store.Open(file_);
    store.SetInt("user.level", 9);
    store.SetString("user.cscore", "12345");

    // A second connection sees the rows while the store is still open.
    sqlite3* other = nullptr;
    // Another connection sees committed rows only, so finding the row here proves that SetInt did
    // not leave it in an open transaction.
    ASSERT_EQ(sqlite3_open_v2(file_.c_str(), &other, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(other, "SELECT kind, value FROM prefs WHERE key = ?1 ORDER BY kind", -1, &stmt,
                                 nullptr),
              SQLITE_OK);
    sqlite3_bind_text(stmt, 1, "user.level", -1, SQLITE_STATIC);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    // Integers are stored under kind 0, which is part of the table's key next to the name.
    EXPECT_EQ(sqlite3_column_int(stmt, 0), 0);
    EXPECT_EQ(sqlite3_column_int(stmt, 1), 9);
    // Statements must be finalised before their connection closes, or sqlite3_close refuses with
    // SQLITE_BUSY. The connection has to be gone before the store closes, because SQLite folds in
    // and removes the log when the last connection leaves.
    sqlite3_finalize(stmt);
    sqlite3_stmt* mode = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(other, "PRAGMA journal_mode", -1, &mode, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(mode), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0)), "wal");
    sqlite3_finalize(mode);
    sqlite3_close(other);

    // Closing folds the write-ahead log back into the main file.
    store.Close();
    std::error_code ec;
    // Either form is fine: the log removed, or left with nothing in it.
    EXPECT_TRUE(!fs::exists(dir_ / "prefs.db-wal") || fs::file_size(dir_ / "prefs.db-wal") == 0);
    // Closing gives up the file but keeps the entries in memory.
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_EQ(store.GetInt("user.level"), 9);  // still readable after closing
}

TEST_F(SqlitePreferenceStoreTest, WritesSurviveAProcessThatDiesWithoutClosing) {
    // The child plays a program that stops abruptly, and the parent then opens the file it left.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto* store = new SqlitePreferenceStore();  // never closed, never destroyed
        store->Open(file_);
        store->SetInt("user.level", 12);
        store->SetString("user.bestscore", "4321");
        // Unlike exit or a return, _exit runs no destructors or exit handlers. The store gets no
        // chance to flush, and the child does not tear down the fixture and its scratch folder,
        // which the parent still needs.
        _exit(0);
    }
    int status = 0;
    // Waits for the child to end, so the parent does not open the file while it is being written.
    // The check after it rules out a child killed by a signal.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));

    SqlitePreferenceStore store;
    EXPECT_EQ(store.Open(file_).outcome, Outcome::Opened);
    EXPECT_EQ(store.GetInt("user.level"), 12);
    EXPECT_EQ(store.GetString("user.bestscore"), "4321");
}

// One way to spoil a store file: `make` gets the bytes of a valid store and returns the damaged
// ones. It is a plain function pointer, so only lambdas without captures fit.
struct DamageCase {
    const char* name;
    std::string (*make)(const std::string& validStore);
};

TEST_F(SqlitePreferenceStoreTest, DamagedFileIsKeptAsideAndAFreshStoreCreated) {
    // The damage ranges from obvious to hidden: bytes that are no database, a file cut to a third,
    // one cut to 60 bytes when SQLite's header alone takes 100, and one with its header intact but
    // later content changed.
    const std::vector<DamageCase> cases = {
        {"garbage", [](const std::string&) { return std::string("this is not a database at all\n\x01\x02\x03", 33); }},
        {"truncated", [](const std::string& valid) { return valid.substr(0, valid.size() / 3); }},
        {"short header", [](const std::string& valid) { return valid.substr(0, 60); }},
        {"scrambled pages",
         [](const std::string& valid) {
             std::string bytes = valid;
             // Starts at byte 4196, so SQLite's header still reads as valid and the damage shows
             // only when deeper content is looked at. XOR with a non-zero value changes every byte
             // it touches.
             for (size_t i = 4096 + 100; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
             return bytes;
         }},
    };
    WriteLargeStore();
    const std::string valid = ReadBytes(file_);
    // Makes sure the cases do real harm: the file must reach well beyond byte 4196, and a third of
    // it must still hold more than the header.
    ASSERT_GT(valid.size(), 4096u * 4);

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the copies of the case before, so that exactly one copy can be expected below.
        // The log is cleared for the same reason.
        for (const auto& copy : DamagedCopies(dir_)) fs::remove(copy);
        const std::string damaged = c.make(valid);
        WriteBytes(file_, damaged);
        log_.Clear();

        SqlitePreferenceStore store;
        const auto result = store.Open(file_);
        ASSERT_EQ(result.outcome, Outcome::Recovered);
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_FALSE(result.message.empty());
        EXPECT_TRUE(LogMentions("damaged"));
        EXPECT_FALSE(store.HasKey("key.1"));

        const auto copies = DamagedCopies(dir_);
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(copies[0], result.damagedCopy);
        EXPECT_EQ(ReadBytes(copies[0]), damaged);  // the original bytes, untouched

        // The replacement must be a working store: it takes a write, and the next Open finds it in
        // order instead of recovering again.
        store.SetInt("after", 1);
        store.Close();
        SqlitePreferenceStore reopened;
        EXPECT_EQ(reopened.Open(file_).outcome, Outcome::Opened);
        EXPECT_EQ(reopened.GetInt("after"), 1);
        reopened.Close();
        fs::remove(file_);
    }
}

TEST_F(SqlitePreferenceStoreTest, DamagedCopiesNeverOverwriteEachOther) {
    WriteBytes(file_, "first bad file");
    SqlitePreferenceStore first;
    ASSERT_EQ(first.Open(file_).outcome, Outcome::Recovered);
    first.Close();
    // The second bad file takes the same path straight after the first, so a copy name used twice
    // would lose the first file's bytes.
    WriteBytes(file_, "second bad file");
    SqlitePreferenceStore second;
    ASSERT_EQ(second.Open(file_).outcome, Outcome::Recovered);

    std::vector<std::string> contents;
    for (const auto& copy : DamagedCopies(dir_)) contents.push_back(ReadBytes(copy));
    // Folder listings come in no fixed order, so the contents are sorted before they are compared.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first bad file", "second bad file"}));
}

TEST_F(SqlitePreferenceStoreTest, WriteAheadLogOfADamagedFileGoesWithIt) {
    WriteBytes(file_, "not a database");
    // SQLite finds a log by its name, the database name plus "-wal". Left in place, this one would
    // sit beside the fresh store as if it were its own.
    WriteBytes(dir_ / "prefs.db-wal", "log of the damaged file");
    SqlitePreferenceStore store;
    const auto result = store.Open(file_);
    ASSERT_EQ(result.outcome, Outcome::Recovered);
    // The log keeps its "-wal" ending after the copy's new name, so the two still belong together.
    EXPECT_EQ(ReadBytes(result.damagedCopy.string() + "-wal"), "log of the damaged file");
    store.SetInt("fresh", 1);
    store.Close();
    SqlitePreferenceStore reopened;
    EXPECT_EQ(reopened.Open(file_).outcome, Outcome::Opened);
    EXPECT_EQ(reopened.GetInt("fresh"), 1);
}

TEST_F(SqlitePreferenceStoreTest, StoresOfAnUnknownLayoutAreKeptAsideAndOursAreVersioned) {
    // The expected table written out as raw SQL, so files can be made without going through the
    // store. Its one row is user.level as an integer, 7.
    const std::string ours =
        "CREATE TABLE prefs ( key TEXT NOT NULL, kind INTEGER NOT NULL, value, PRIMARY KEY (key, kind)) WITHOUT ROWID;"
        "INSERT INTO prefs VALUES ('user.level', 0, 7);";
    // Files marked known must be used in place with their rows; the others are valid databases
    // too, but must be set aside. The last one has the right table, yet its trigger would reject
    // every insert, so comparing the table alone would not be enough.
    const struct {
        const char* name;
        std::string sql;
        bool known;
    } cases[] = {
        {"ours, from before the version was kept", ours, true},
        {"ours, this version", ours + "PRAGMA user_version = 1;", true},
        {"an empty database", "PRAGMA user_version = 0;", true},
        {"a newer version of ours", ours + "PRAGMA user_version = 2;", false},
        {"another program's table", "CREATE TABLE prefs (name TEXT); INSERT INTO prefs VALUES ('x');", false},
        {"ours beside another table", ours + "CREATE TABLE extra (x);", false},
        {"ours with a trigger that rejects rows",
         ours + "CREATE TRIGGER no_rows BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'no'); END;", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from an empty folder, without store files, logs or copies from the one
        // before.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, c.sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        // Read after the connection has closed, so the bytes are complete and can be compared with
        // the copy.
        const std::string original = ReadBytes(file_);

        SqlitePreferenceStore store;
        const auto result = store.Open(file_);
        if (!c.known) {
            EXPECT_EQ(result.outcome, Outcome::Recovered);
            EXPECT_EQ(ReadBytes(result.damagedCopy), original);
            EXPECT_NE(store.statusMessage().find("layout"), std::string::npos) << store.statusMessage();
            EXPECT_TRUE(LogMentions("unknown layout"));
            EXPECT_FALSE(store.HasKey("user.level"));
        } else {
            // Rules out Recovered only, so files with and without a table can share this check.
            EXPECT_NE(result.outcome, Outcome::Recovered);
            EXPECT_TRUE(DamagedCopies(dir_).empty());
            // Cases built on our table must still hold 7. The empty database has no such row, so
            // GetInt gives its default of 0.
            EXPECT_EQ(store.GetInt("user.level"), c.sql.find("user.level") != std::string::npos ? 7 : 0);
        }
        // The store now in place is of this layout, stamped with its version, and takes writes.
        store.SetInt("user.exp", 3);
        EXPECT_TRUE(store.IsPersistent());
        store.Close();
        ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
        sqlite3_stmt* stmt = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &stmt, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
        // Applies to every case, so a store from before the version was kept must be stamped as
        // well, with its rows left in place.
        EXPECT_EQ(sqlite3_column_int(stmt, 0), SqlitePreferenceStore::kLayoutVersion);
        sqlite3_finalize(stmt);
        sqlite3_close(db);
    }
}

TEST_F(SqlitePreferenceStoreTest, EmptyFileIsTreatedAsANewStore) {
    // A file of zero bytes holds nothing worth keeping, so it counts as new and no copy is made.
    WriteBytes(file_, "");
    SqlitePreferenceStore store;
    EXPECT_EQ(store.Open(file_).outcome, Outcome::Created);
    EXPECT_TRUE(DamagedCopies(dir_).empty());
}

TEST_F(SqlitePreferenceStoreTest, MissingFolderIsCreated) {
    // Two levels of folders are missing, so creating just the last one would not do.
    const fs::path nested = dir_ / "a" / "b" / "prefs.db";
    SqlitePreferenceStore store;
    EXPECT_EQ(store.Open(nested).outcome, Outcome::Created);
    store.SetInt("x", 1);
    EXPECT_TRUE(fs::exists(nested));
}

// The store keeps working in memory and says why when no file can be used.
void ExpectMemoryFallback(SqlitePreferenceStore& store, const SqlitePreferenceStore::OpenResult& result) {
    EXPECT_EQ(result.outcome, Outcome::InMemory);
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_FALSE(store.statusMessage().empty());
    // The reason must be the same in the result of Open and in the store's own status.
    EXPECT_EQ(result.message, store.statusMessage());
    store.SetInt("user.level", 4);
    store.SetString("user.bestscore", "900");
    EXPECT_EQ(store.GetInt("user.level"), 4);
    EXPECT_EQ(store.GetString("user.bestscore"), "900");
    // Callers need not know that there is no file: both calls must simply return.
    store.Save();
    store.Close();
}

TEST_F(SqlitePreferenceStoreTest, FolderThatCannotExistFallsBackToMemory) {
    // A plain file stands where the folder should be, so no folder can be made there.
    WriteBytes(dir_ / "plainfile", "x");
    SqlitePreferenceStore store;
    const auto result = store.Open(dir_ / "plainfile" / "prefs.db");
    ExpectMemoryFallback(store, result);
}

TEST_F(SqlitePreferenceStoreTest, PathThatIsAFolderFallsBackToMemory) {
    // A folder with the store's name is not a damaged store. It must be left where it is and not
    // moved aside, which the last check confirms.
    fs::create_directory(file_);
    SqlitePreferenceStore store;
    const auto result = store.Open(file_);
    ExpectMemoryFallback(store, result);
    EXPECT_TRUE(fs::is_directory(file_));
}

TEST_F(SqlitePreferenceStoreTest, ReadOnlyFolderFallsBackToMemory) {
    const fs::path locked = dir_ / "locked";
    fs::create_directory(locked);
    // Reading and entering stay allowed but writing does not, so SQLite cannot create a file here.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    {
        // Some users (root) write anywhere; then there is nothing to test here.
        std::ofstream probe(locked / "probe");
        if (probe) GTEST_SKIP() << "permissions are not enforced for this user";
    }
    SqlitePreferenceStore store;
    const auto result = store.Open(locked / "prefs.db");
    ExpectMemoryFallback(store, result);
    EXPECT_FALSE(fs::exists(locked / "prefs.db"));
}

TEST_F(SqlitePreferenceStoreTest, FileHeldByAnotherProcessFallsBackToMemoryAndKeepsTheFile) {
    {
        SqlitePreferenceStore writer;
        writer.Open(file_);
        writer.SetInt("user.level", 3);
    }
    const std::string before = ReadBytes(file_);
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &holder), SQLITE_OK);
    // A second connection takes the exclusive lock and keeps it by leaving the transaction open.
    // The row it inserts is not committed, so it must never show up in the store.
    ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                                   "INSERT INTO prefs VALUES ('held', 0, 1);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);

    SqlitePreferenceStore store;
    // A short wait for the lock, so the test gives up on the file after about 50 ms.
    const auto result = store.Open(file_, /*busyTimeoutMs=*/50);
    ExpectMemoryFallback(store, result);
    EXPECT_TRUE(DamagedCopies(dir_).empty());  // busy is not damage

    // Ends the transaction, which drops the 'held' row and frees the file for the next Open.
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    SqlitePreferenceStore later;
    EXPECT_EQ(later.Open(file_).outcome, Outcome::Opened);
    // Still 3 from the first writer: the 4 that the fallback check set went to memory only and did
    // not reach the file.
    EXPECT_EQ(later.GetInt("user.level"), 3);
    EXPECT_FALSE(later.HasKey("held"));
}

TEST_F(SqlitePreferenceStoreTest, ReopeningSwitchesFiles) {
    SqlitePreferenceStore store;
    store.Open(dir_ / "one.db");
    store.SetInt("which", 1);
    // Opening another file on a store already in use must drop the first file's entries from
    // memory, or "which" would still be found.
    store.Open(dir_ / "two.db");
    EXPECT_FALSE(store.HasKey("which"));
    store.SetInt("which", 2);
    store.Open(dir_ / "one.db");
    // The 2 went to the second file only, so the first still holds 1.
    EXPECT_EQ(store.GetInt("which"), 1);
    EXPECT_EQ(store.path(), dir_ / "one.db");
}

}  // namespace
