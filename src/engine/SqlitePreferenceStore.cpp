#include "engine/SqlitePreferenceStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <limits>
#include <system_error>
#include <vector>

#include "engine/DeviceStorage.h"
#include "engine/Log.h"

namespace eng {

namespace {

#define TENFOLD_PREFS_TABLE                                                                          \
    " ("                                                                                             \
    " key TEXT NOT NULL,"                                                                            \
    " kind INTEGER NOT NULL,"                                                                        \
    " value,"                                                                                        \
    " PRIMARY KEY (key, kind)) WITHOUT ROWID"
constexpr const char* kCreateTable = "CREATE TABLE IF NOT EXISTS prefs" TENFOLD_PREFS_TABLE;
// How SQLite keeps that statement in the schema: the whole layout of a store of ours.
constexpr const char* kStoredTable = "CREATE TABLE prefs" TENFOLD_PREFS_TABLE;
#undef TENFOLD_PREFS_TABLE
constexpr const char* kSelectAll = "SELECT key, kind, value FROM prefs";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key, kind) DO UPDATE SET value = excluded.value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";

// A damaged file shows itself by these codes; anything else (busy, locked, read-only, I/O,
// permissions) means the file may be fine but cannot be used right now.
bool IsDamageCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

std::string ErrorText(sqlite3* db, int rc) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return text + " (code " + std::to_string(rc) + ")";
}

// A failure that says the disk (or the process's file-size allowance) is full.
bool IsFullDisk(sqlite3* db, int rc) {
    if ((rc & 0xff) == SQLITE_FULL) return true;
    const int error = db ? sqlite3_system_errno(db) : 0;
    return error == ENOSPC || error == EFBIG || error == EDQUOT;
}

// Runs a statement that returns at most a few rows of one text column.
int QueryTexts(sqlite3* db, const char* sql, std::vector<std::string>& rows) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        rows.emplace_back(text ? text : "");
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string LocalStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
    return buffer;
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, const std::string& suffix) {
    return std::filesystem::path(path.native() + suffix);
}

}  // namespace

SqlitePreferenceStore::~SqlitePreferenceStore() { Close(); }

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::Open(const std::filesystem::path& path,
                                                              int busyTimeoutMs) {
    Close();
    cache_ = MemoryPreferenceStore{};
    statusMessage_.clear();
    unsaved_.clear();
    pending_.clear();
    fullDisk_ = false;
    path_ = path;

    OpenResult result;
    result.path = path;
    if (const std::string problem = device_storage::Problem(); !problem.empty()) {
        FallBackToMemory(problem, result);
        return result;
    }
    std::error_code ec;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), ec);
        if (ec) {
            FallBackToMemory("cannot create the folder " + path.parent_path().string() + ": " + ec.message(), result);
            return result;
        }
    }
    const bool exists = std::filesystem::exists(path, ec);
    if (exists && !std::filesystem::is_regular_file(path, ec)) {
        FallBackToMemory(path.string() + " is not a regular file", result);
        return result;
    }
    // An empty file is what an interrupted first start leaves behind: nothing to keep.
    const bool existed = exists && std::filesystem::file_size(path, ec) > 0 && !ec;

    busyTimeoutMs_ = busyTimeoutMs;
    std::string reason;
    Attempt attempt = existed ? Inspect(reason) : Attempt::Ok;
    const bool loaded = existed && attempt == Attempt::Ok;
    if (attempt == Attempt::Ok) attempt = TryOpen(reason);
    if (attempt == Attempt::Ok) {
        result.outcome = existed ? OpenOutcome::Opened : OpenOutcome::Created;
        log::Info("prefs: " + std::string(existed ? "opened " : "created ") + path.string());
        return result;
    }
    if (attempt == Attempt::Unavailable) {
        // This run cannot save, but the player should still see their progress.
        if (existed && !loaded) ReadWithoutLocks();
        FallBackToMemory(reason, result);
        return result;
    }

    // Damaged, or of a layout this game does not know: keep the file for whoever wants to
    // look at it (or a later version of the game), and start afresh.
    const bool foreign = attempt == Attempt::Foreign;
    log::Error("prefs: " + path.string() + (foreign ? " has an unknown layout (" : " is damaged (") + reason + ")");
    CloseHandle();
    cache_ = MemoryPreferenceStore{};
    std::filesystem::path moved;
    std::string moveReason;
    if (!MoveAside(moved, moveReason)) {
        FallBackToMemory("the damaged file could not be moved aside: " + moveReason, result);
        return result;
    }
    log::Error("prefs: kept the damaged file as " + moved.string() + " and started a fresh store");
    attempt = TryOpen(reason);
    if (attempt != Attempt::Ok) {
        CloseHandle();
        cache_ = MemoryPreferenceStore{};
        FallBackToMemory(reason, result);
        result.damagedCopy = moved;
        return result;
    }
    result.outcome = OpenOutcome::Recovered;
    result.damagedCopy = moved;
    result.message = std::string(foreign ? "Saved progress is in a layout this version cannot read"
                                         : "Saved progress was damaged and could not be read") +
                     "; a copy was kept as " + moved.filename().string() + " and the game starts fresh.";
    statusMessage_ = result.message;  // for the screen that tells the player
    return result;
}

// Reads an existing file on a connection of its own that never writes: no checkpoint and no
// clean-up of the write-ahead log on close. A file found damaged is thus left exactly as it
// was, log included, for MoveAside.
SqlitePreferenceStore::Attempt SqlitePreferenceStore::Inspect(std::string& reason) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const auto done = [&](Attempt attempt) {
        sqlite3_close(db);
        return attempt;
    };
    if (rc != SQLITE_OK) {
        reason = "cannot open " + path_.string() + ": " + ErrorText(db, rc);
        fullDisk_ = fullDisk_ || IsFullDisk(db, rc);
        return done(Attempt::Unavailable);
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, busyTimeoutMs_);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    int persist = 1;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);

    std::vector<std::string> rows;
    rc = QueryTexts(db, "PRAGMA quick_check", rows);
    if (rc != SQLITE_OK) {
        reason = "integrity check failed: " + ErrorText(db, rc);
        fullDisk_ = fullDisk_ || IsFullDisk(db, rc);
        return done(IsDamageCode(rc) ? Attempt::Damaged : Attempt::Unavailable);
    }
    if (rows.size() != 1 || rows[0] != "ok") {
        reason = "integrity check: " + (rows.empty() ? std::string("no answer") : rows[0]);
        return done(Attempt::Damaged);
    }
    return done(CheckLayout(db, reason));
}

// The layout is versioned (PRAGMA user_version): version 0 is an empty database or a store
// of ours written before the version was kept, kLayoutVersion is this one. Anything else —
// another version, other tables, a changed table, triggers — is a layout this game does not
// know, and it is kept aside rather than written into.
SqlitePreferenceStore::Attempt SqlitePreferenceStore::CheckLayout(sqlite3* db, std::string& reason) {
    std::vector<std::string> version;
    int rc = QueryTexts(db, "PRAGMA user_version", version);
    std::vector<std::string> schema;
    if (rc == SQLITE_OK) {
        rc = QueryTexts(db, "SELECT type || ' ' || name || ': ' || coalesce(sql, '') FROM sqlite_master"
                            " WHERE name NOT LIKE 'sqlite_%' ORDER BY name", schema);
    }
    if (rc != SQLITE_OK) {
        reason = "cannot read the layout: " + ErrorText(db, rc);
        return IsDamageCode(rc) ? Attempt::Damaged : Attempt::Unavailable;
    }
    const std::string number = version.empty() ? "0" : version[0];
    if (number != "0" && number != std::to_string(kLayoutVersion)) {
        reason = "layout version " + number + ", this game knows " + std::to_string(kLayoutVersion);
        return Attempt::Foreign;
    }
    if (schema.empty()) return Attempt::Ok;  // nothing in it yet
    if (schema.size() != 1 || schema[0] != std::string("table prefs: ") + kStoredTable) {
        reason = "unexpected schema: " + schema[0] + (schema.size() > 1 ? " and more" : "");
        return Attempt::Foreign;
    }
    return LoadAll(db, reason);
}

// A folder we may not write keeps SQLite from making the lock files a write-ahead-logged file
// needs even for reading. When the file has no pending log (a cleanly closed store), its
// main file is the whole store and can be read as an unchanging file, without locks.
void SqlitePreferenceStore::ReadWithoutLocks() {
    // Only then: with the folder writable, a failure means another process holds the file,
    // and its main file may be changing under us.
    // A full disk is the other case: another process could not be writing either.
    const std::filesystem::path folder = path_.has_parent_path() ? path_.parent_path() : ".";
    if (!fullDisk_ && access(folder.c_str(), W_OK) == 0) return;
    std::error_code ec;
    const auto wal = WithSuffix(path_, "-wal");
    if (std::filesystem::exists(wal, ec) && std::filesystem::file_size(wal, ec) > 0) return;
    std::string uri = "file:";
    for (const unsigned char c : path_.native()) {
        if (c == '%' || c == '?' || c == '#' || c < 0x21 || c >= 0x7f) {
            static constexpr char kHex[] = "0123456789ABCDEF";
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        } else {
            uri += static_cast<char>(c);
        }
    }
    uri += "?immutable=1";
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    std::string reason;
    if (rc == SQLITE_OK) {
        std::vector<std::string> rows;
        rc = QueryTexts(db, "PRAGMA quick_check", rows);
        if (rc == SQLITE_OK && rows.size() == 1 && rows[0] == "ok" && CheckLayout(db, reason) == Attempt::Ok) {
            log::Info("prefs: read " + path_.string() + " without saving");
        } else {
            cache_ = MemoryPreferenceStore{};
        }
    }
    sqlite3_close(db);
}

SqlitePreferenceStore::Attempt SqlitePreferenceStore::TryOpen(std::string& reason) {
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        reason = "cannot open " + path_.string() + ": " + ErrorText(db_, rc);
        CloseHandle();
        return Attempt::Unavailable;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, busyTimeoutMs_);

    const auto fail = [&](int code, const std::string& what) {
        reason = what + ": " + ErrorText(db_, code);
        fullDisk_ = fullDisk_ || IsFullDisk(db_, code);
        CloseHandle();
        return IsDamageCode(code) ? Attempt::Damaged : Attempt::Unavailable;
    };

    std::vector<std::string> mode;
    rc = QueryTexts(db_, "PRAGMA journal_mode=WAL", mode);
    if (rc != SQLITE_OK) return fail(rc, "cannot switch to write-ahead logging");
    if (mode.empty() || mode[0] != "wal") {
        reason = "cannot use write-ahead logging in " + path_.parent_path().string();
        CloseHandle();
        return Attempt::Unavailable;
    }
    rc = sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "cannot set synchronous writes");
    rc = sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "cannot create the preference table");
    const std::string stamp = "PRAGMA user_version = " + std::to_string(kLayoutVersion);
    rc = sqlite3_exec(db_, stamp.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "cannot record the layout version");

    // Take the write lock once, so that a folder we may read but not write, or another
    // process holding the file, shows now rather than at the first lost write.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        reason = path_.string() + " is read-only";
        CloseHandle();
        return Attempt::Unavailable;
    }
    rc = sqlite3_exec(db_, "BEGIN IMMEDIATE; COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const Attempt failed = fail(rc, "cannot write " + path_.string());  // closing rolls back
        return failed;
    }

    rc = sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v3(db_, kDelete, -1, SQLITE_PREPARE_PERSISTENT, &delete_, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "cannot prepare the write statements");
    return Attempt::Ok;
}

SqlitePreferenceStore::Attempt SqlitePreferenceStore::LoadAll(sqlite3* db, std::string& reason) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, kSelectAll, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        reason = "cannot read the preferences: " + ErrorText(db, rc);
        return IsDamageCode(rc) ? Attempt::Damaged : Attempt::Unavailable;
    }
    int skipped = 0;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        const std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
        const int kind = sqlite3_column_int(stmt, 1);
        const int type = sqlite3_column_type(stmt, 2);
        if (kind == static_cast<int>(Kind::Int) && type == SQLITE_INTEGER) {
            const sqlite3_int64 value = sqlite3_column_int64(stmt, 2);
            if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max()) {
                cache_.SetInt(key, static_cast<int32_t>(value));
                continue;
            }
        } else if (kind == static_cast<int>(Kind::Text) && type == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
            cache_.SetString(key, std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 2))));
            continue;
        }
        ++skipped;
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
        reason = "cannot read the preferences: " + ErrorText(db, rc);
        return IsDamageCode(rc) ? Attempt::Damaged : Attempt::Unavailable;
    }
    if (skipped > 0) {
        log::Warning("prefs: ignored " + std::to_string(skipped) + " entries of an unknown kind or value");
    }
    return Attempt::Ok;
}

bool SqlitePreferenceStore::MoveAside(std::filesystem::path& moved, std::string& reason) {
    const std::filesystem::path base = WithSuffix(path_, ".damaged-" + LocalStamp());
    std::error_code ec;
    moved = base;
    for (int n = 2; std::filesystem::exists(moved, ec) || ec; ++n) {
        if (n > 1000) {
            reason = "no free name next to " + base.string();
            return false;
        }
        moved = WithSuffix(base, "-" + std::to_string(n));
    }
    std::filesystem::rename(path_, moved, ec);
    if (ec) {
        reason = ec.message();
        return false;
    }
    // The write-ahead log belongs to the damaged file: it goes with it, or SQLite would replay
    // it into the fresh store. The shared-memory index holds no data and is rebuilt.
    const auto wal = WithSuffix(path_, "-wal");
    if (std::filesystem::exists(wal, ec)) std::filesystem::rename(wal, WithSuffix(moved, "-wal"), ec);
    std::filesystem::remove(WithSuffix(path_, "-shm"), ec);
    return true;
}

void SqlitePreferenceStore::FallBackToMemory(const std::string& reason, OpenResult& result) {
    CloseHandle();
    log::Error("prefs: " + reason + "; preferences are kept in memory for this run");
    statusMessage_ = fullDisk_ ? "Saving is paused: the device has no space left (" + reason +
                                     "). Saved progress was read; this session keeps its changes in memory only."
                               : "Progress cannot be saved on this device right now (" + reason +
                                     "). This session keeps it in memory only.";
    result.outcome = OpenOutcome::InMemory;
    result.message = statusMessage_;
}

void SqlitePreferenceStore::CloseHandle() {
    if (upsert_) sqlite3_finalize(upsert_);
    if (delete_) sqlite3_finalize(delete_);
    upsert_ = nullptr;
    delete_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

void SqlitePreferenceStore::Close() {
    // Writes of a transaction left open are kept as writes that have yet to reach the file.
    unsaved_.merge(pending_);
    pending_.clear();
    if (db_) {
        if (!unsaved_.empty() && !RetryUnsaved()) {
            log::Warning("prefs: closing with " + std::to_string(unsaved_.size()) + " unsaved entries");
        }
        const int rc = sqlite3_exec(db_, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) log::Warning("prefs: checkpoint on close failed: " + ErrorText(db_, rc));
    }
    CloseHandle();
}

void SqlitePreferenceStore::Save() {
    if (!db_) return;
    if (!unsaved_.empty()) RetryUnsaved();
    const int rc = sqlite3_exec(db_, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) log::Warning("prefs: checkpoint failed: " + ErrorText(db_, rc));
    device_storage::Persist();
}

bool SqlitePreferenceStore::IsPersistent() const { return db_ != nullptr && unsaved_.empty(); }

int32_t SqlitePreferenceStore::GetInt(const std::string& key, int32_t defaultValue) const {
    return cache_.GetInt(key, defaultValue);
}

std::string SqlitePreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    return cache_.GetString(key, defaultValue);
}

bool SqlitePreferenceStore::HasKey(const std::string& key) const { return cache_.HasKey(key); }

std::optional<int32_t> SqlitePreferenceStore::FindInt(const std::string& key) const { return cache_.FindInt(key); }

std::optional<std::string> SqlitePreferenceStore::FindString(const std::string& key) const {
    return cache_.FindString(key);
}

// Binds one row (or, for the deletion, just the key), runs the statement and resets it.
int SqlitePreferenceStore::BindAndStep(sqlite3_stmt* stmt, const std::string& key, Kind kind, const int32_t* number,
                                       const std::string* text) {
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (number || text) sqlite3_bind_int(stmt, 2, static_cast<int>(kind));
    if (number) sqlite3_bind_int64(stmt, 3, *number);
    if (text) sqlite3_bind_text(stmt, 3, text->data(), static_cast<int>(text->size()), SQLITE_STATIC);
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc;
}

bool SqlitePreferenceStore::Deferred(const std::string& key) {
    if (cache_.transactionDepth() == 0) return false;
    pending_.insert(key);
    return true;
}

void SqlitePreferenceStore::CommitTransaction() {
    if (cache_.transactionDepth() == 0) return;
    cache_.CommitTransaction();
    if (cache_.transactionDepth() > 0 || pending_.empty()) return;
    std::set<std::string> keys = std::move(pending_);
    pending_.clear();
    if (!upsert_) return;
    if (!unsaved_.empty()) {
        // Earlier failures go with this transaction: all of it reaches the file, or none.
        unsaved_.merge(keys);
        RetryUnsaved();
        return;
    }
    if (!WriteFromMemory(keys)) {
        for (const std::string& key : keys) WriteFailed("transaction", key);
    }
}

void SqlitePreferenceStore::RollbackTransaction() {
    if (cache_.transactionDepth() == 0) return;
    cache_.RollbackTransaction();
    // Memory holds again what the file holds for these keys.
    if (cache_.transactionDepth() == 0) pending_.clear();
}

void SqlitePreferenceStore::SetInt(const std::string& key, int32_t value) {
    cache_.SetInt(key, value);
    if (!upsert_ || Deferred(key)) return;
    if (BindAndStep(upsert_, key, Kind::Int, &value, nullptr) == SQLITE_DONE) WriteSucceeded();
    else WriteFailed("integer", key);
}

void SqlitePreferenceStore::SetString(const std::string& key, const std::string& value) {
    cache_.SetString(key, value);
    if (!upsert_ || Deferred(key)) return;
    if (BindAndStep(upsert_, key, Kind::Text, nullptr, &value) == SQLITE_DONE) WriteSucceeded();
    else WriteFailed("text", key);
}

void SqlitePreferenceStore::DeleteKey(const std::string& key) {
    cache_.DeleteKey(key);
    if (!delete_ || Deferred(key)) return;
    if (BindAndStep(delete_, key, Kind::Int, nullptr, nullptr) == SQLITE_DONE) WriteSucceeded();
    else WriteFailed("deletion", key);
}

void SqlitePreferenceStore::WriteFailed(const char* what, const std::string& key) {
    if (unsaved_.empty()) {
        // Logged once per run of failures, not once per write.
        log::Error(std::string("prefs: could not save the ") + what + " of \"" + key + "\": " +
                   sqlite3_errmsg(db_));
        sqlite3_busy_timeout(db_, std::min(busyTimeoutMs_, kFailingBusyTimeoutMs));
    }
    unsaved_.insert(key);
    statusMessage_ = "Progress could not be saved on this device; the latest changes live in memory only.";
}

void SqlitePreferenceStore::WriteSucceeded() {
    if (!unsaved_.empty()) RetryUnsaved();
    device_storage::Persist();  // a retry that committed has asked already; the copies coalesce
}

bool SqlitePreferenceStore::WriteFromMemory(const std::set<std::string>& keys) {
    if (!db_ || !upsert_ || !delete_) return false;
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    bool ok = true;
    for (const auto& key : keys) {
        // The file gets exactly what memory holds for the key: its rows are replaced.
        ok = BindAndStep(delete_, key, Kind::Int, nullptr, nullptr) == SQLITE_DONE;
        const auto number = cache_.FindInt(key);
        if (ok && number) ok = BindAndStep(upsert_, key, Kind::Int, &*number, nullptr) == SQLITE_DONE;
        const auto text = cache_.FindString(key);
        if (ok && text) ok = BindAndStep(upsert_, key, Kind::Text, nullptr, &*text) == SQLITE_DONE;
        if (!ok) break;
    }
    if (ok) ok = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    if (ok) device_storage::Persist();
    return ok;
}

bool SqlitePreferenceStore::RetryUnsaved() {
    if (!WriteFromMemory(unsaved_)) return false;
    unsaved_.clear();
    statusMessage_.clear();
    sqlite3_busy_timeout(db_, busyTimeoutMs_);
    log::Info("prefs: saving works again");
    return true;
}

}  // namespace eng
