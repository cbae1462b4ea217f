// The preference store on disk: one SQLite file (normally <data dir>/prefs.db) holding one
// row per (key, kind), kind being integer or text.
//
// Durability: the file runs in WAL mode with synchronous FULL, and every Set*/DeleteKey is
// one committed transaction before the call returns, so a crash or power cut loses at most
// the write in flight. After each commit the data directory is made to last beyond the run
// (device_storage::Persist: nothing to do on disk, a copy to IndexedDB in the browser), and a
// device that keeps nothing (a browser refusing storage) gives the in-memory store described
// below. Everything is read into memory when the file is opened; Get* and
// HasKey never touch the disk.
//
// Robustness: a file that is not a database, is corrupt or fails the quick integrity check is
// renamed aside as "<name>.damaged-YYYYmmdd-HHMMSS" (never deleted, never overwritten) and a
// fresh store is created in its place. When the file cannot be created, written or locked
// (read-only folder, another process holding it), the store keeps everything in memory for
// this run: IsPersistent() is false and statusMessage() says why, for the UI to show. The
// progress in a file that can be read but not written (read-only folder) is still read.
//
// A write that fails once the file is open (disk full, another process holding the lock) is
// kept in memory and its key remembered: every later successful write, and Save(), writes the
// remembered keys again, so a passing fault loses nothing that is still in memory. While
// writes fail, each waits only briefly for a lock, so that the game does not freeze.
//
// Transactions: writes made inside one stay in memory, and the outermost commit writes every
// key they touched in one SQLite transaction; a commit that fails leaves them remembered as
// any failed write is.
#pragma once

#include <filesystem>
#include <set>
#include <string>

#include "engine/PreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class SqlitePreferenceStore : public PreferenceStore {
public:
    enum class OpenOutcome {
        Opened,     // an existing store was read
        Created,    // there was no store (or an empty file): a fresh one was made
        Recovered,  // the old file was damaged: kept aside, a fresh one was made
        InMemory,   // no usable file: this run keeps preferences in memory only
    };

    struct OpenResult {
        OpenOutcome outcome = OpenOutcome::InMemory;
        std::filesystem::path path;        // the store file
        std::filesystem::path damagedCopy; // where a damaged file was moved (Recovered only)
        std::string message;               // what happened, in words (empty when all is well)
    };

    // The layout of the file this game writes (PRAGMA user_version).
    static constexpr int kLayoutVersion = 1;
    // How long Open waits for another process that holds the file, in milliseconds.
    static constexpr int kDefaultBusyTimeoutMs = 2000;

    SqlitePreferenceStore() = default;
    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    // Opens (or creates) the store file; closes a file opened before. Creates the folder if
    // it is missing. Never throws: every failure ends in a usable (maybe in-memory) store.
    OpenResult Open(const std::filesystem::path& path, int busyTimeoutMs = kDefaultBusyTimeoutMs);
    // Checkpoints the write-ahead log into the main file and closes it. Values stay readable;
    // later writes live in memory only.
    void Close();

    int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const override;
    void SetInt(const std::string& key, int32_t value) override;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    // Every write is already committed; this writes again what failed before and folds the
    // write-ahead log into the main file (the app calls it when it goes to the background).
    void Save() override;
    bool IsPersistent() const override;
    std::optional<int32_t> FindInt(const std::string& key) const override;
    std::optional<std::string> FindString(const std::string& key) const override;
    void BeginTransaction() override { cache_.BeginTransaction(); }
    void CommitTransaction() override;
    void RollbackTransaction() override;
    int transactionDepth() const override { return cache_.transactionDepth(); }

    // Empty while all is well; otherwise a sentence for the player: progress is not being
    // saved, or the saved progress was damaged, kept aside and started afresh.
    const std::string& statusMessage() const override { return statusMessage_; }
    // Keys whose latest value did not reach the file yet.
    size_t unsavedCount() const { return unsaved_.size(); }
    const std::filesystem::path& path() const { return path_; }

private:
    enum class Kind : int { Int = 0, Text = 1 };
    enum class Attempt { Ok, Damaged, Foreign, Unavailable };

    Attempt Inspect(std::string& reason);
    Attempt CheckLayout(sqlite3* db, std::string& reason);
    Attempt LoadAll(sqlite3* db, std::string& reason);
    Attempt TryOpen(std::string& reason);
    void ReadWithoutLocks();
    bool MoveAside(std::filesystem::path& moved, std::string& reason);
    void CloseHandle();
    void FallBackToMemory(const std::string& reason, OpenResult& result);
    void WriteFailed(const char* what, const std::string& key);
    void WriteSucceeded();
    // Inside a transaction: the key is written when the outermost one commits.
    bool Deferred(const std::string& key);
    // Writes the rows of `keys` from memory in one transaction.
    bool WriteFromMemory(const std::set<std::string>& keys);
    // Writes every unsaved key; on success saving works again.
    bool RetryUnsaved();
    int BindAndStep(sqlite3_stmt* stmt, const std::string& key, Kind kind, const int32_t* number,
                    const std::string* text);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    MemoryPreferenceStore cache_;
    std::filesystem::path path_;
    std::string statusMessage_;
    std::set<std::string> unsaved_;
    std::set<std::string> pending_;  // keys written in the open transaction
    int busyTimeoutMs_ = kDefaultBusyTimeoutMs;
    bool fullDisk_ = false;  // the open failed for want of space
    // How long a write waits for a lock while earlier writes are failing.
    static constexpr int kFailingBusyTimeoutMs = 50;
};

}  // namespace eng
