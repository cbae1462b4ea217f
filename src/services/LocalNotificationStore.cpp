/*
 * Keeps reminders and channels as rows of two SQLite tables behind one connection, db_, which the
 * object owns and closes. The public constructor opens the file for writing and creates the
 * tables, while OpenExisting opens it read-only and creates nothing. Later calls each prepare
 * their own statement on db_. A statement that cannot be prepared, or a write that does not
 * finish, becomes an Error with SQLite's message.
 */
#include "services/LocalNotificationStore.h"

#include "services/SqliteStatement.h"

namespace tenfold {
using Statement = SqliteStatement;

LocalNotificationStore::LocalNotificationStore(const std::filesystem::path& file) {
    if (file != ":memory:" && file.has_parent_path()) {
        // The result is not looked at: a folder that could not be made shows up as a failed open
        // below.
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    if (sqlite3_open_v2(file.string().c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails. The message belongs to that
        // handle, so it is copied before the close.
        const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw Error("cannot open the reminder store " + file.string() + ": " + message);
    }
    // The destructor does not run for an object whose constructor throws, so the connection has to
    // be closed here.
    try {
        Prepare();
    } catch (...) {
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
}

LocalNotificationStore::LocalNotificationStore(sqlite3* db, bool prepare) : db_(db) {
    if (prepare) Prepare();
}

std::optional<LocalNotificationStore> LocalNotificationStore::OpenExisting(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return std::nullopt;
    }
    LocalNotificationStore store(db, false);
    // Opening alone does not prove that the file is a database. Preparing this query makes SQLite
    // read the schema, so a file without a reminders table is turned away, while an empty table
    // passes. The statement is declared after the store and so is destroyed before it;
    // sqlite3_close refuses a connection that still has open statements.
    Statement check(db, "SELECT 1 FROM reminders LIMIT 1");
    if (!check) return std::nullopt;
    return store;
}

LocalNotificationStore::~LocalNotificationStore() { sqlite3_close(db_); }

// Clearing the source leaves a single owner; its destructor then closes null, which SQLite
// ignores.
LocalNotificationStore::LocalNotificationStore(LocalNotificationStore&& other) noexcept : db_(other.db_) {
    other.db_ = nullptr;
}

void LocalNotificationStore::Prepare() {
    // Waits up to 2000 ms for another connection's lock instead of failing at once. It comes first
    // so that creating the tables is covered too.
    sqlite3_busy_timeout(db_, 2000);
    Exec("CREATE TABLE IF NOT EXISTS channels (id TEXT PRIMARY KEY, name TEXT NOT NULL, "
         "description TEXT NOT NULL, importance INTEGER NOT NULL)");
    Exec("CREATE TABLE IF NOT EXISTS reminders (id INTEGER PRIMARY KEY, channel TEXT NOT NULL, "
         "title TEXT NOT NULL, body TEXT NOT NULL, fire_ticks INTEGER NOT NULL)");
}

void LocalNotificationStore::Exec(const char* sql) const {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        // Copied because SQLite allocated the message and it must be freed before the throw.
        const std::string text = message ? message : "unknown error";
        sqlite3_free(message);
        throw Error("reminder store: " + text);
    }
}

// Call it straight after the failed step: sqlite3_errmsg describes the latest call on db_.
void LocalNotificationStore::Fail(const std::string& what) const {
    throw Error("reminder store: " + what + ": " + sqlite3_errmsg(db_));
}

void LocalNotificationStore::RegisterChannel(const NotificationChannel& channel) {
    Statement st(db_, "INSERT OR REPLACE INTO channels (id, name, description, importance) VALUES (?, ?, ?, ?)");
    if (!st) Fail("cannot register a channel");
    // Parameters count from 1, while the columns read in Channels and Reminders count from 0.
    st.Bind(1, channel.id);
    st.Bind(2, channel.name);
    st.Bind(3, channel.description);
    st.Bind(4, static_cast<int64_t>(channel.importance));
    if (!st.Done()) Fail("cannot register a channel");
}

std::vector<NotificationChannel> LocalNotificationStore::Channels() const {
    std::vector<NotificationChannel> channels;
    Statement st(db_, "SELECT id, name, description, importance FROM channels ORDER BY id");
    if (!st) Fail("cannot read the channels");
    while (st.Row()) {
        channels.push_back({st.Text(0), st.Text(1), st.Text(2), static_cast<int>(st.Int(3))});
    }
    return channels;
}

void LocalNotificationStore::Schedule(const ScheduledReminder& reminder) {
    Statement st(db_, "INSERT OR REPLACE INTO reminders (id, channel, title, body, fire_ticks) VALUES (?, ?, ?, ?, ?)");
    if (!st) Fail("cannot schedule a reminder");
    st.Bind(1, static_cast<int64_t>(reminder.id));
    st.Bind(2, reminder.channel);
    st.Bind(3, reminder.title);
    st.Bind(4, reminder.text);
    st.Bind(5, reminder.fireTicks);
    if (!st.Done()) Fail("cannot schedule a reminder");
}

void LocalNotificationStore::Remove(int32_t id) {
    // An id without a row deletes nothing, which SQL does not treat as an error.
    Statement st(db_, "DELETE FROM reminders WHERE id = ?");
    if (!st) Fail("cannot remove a reminder");
    st.Bind(1, static_cast<int64_t>(id));
    if (!st.Done()) Fail("cannot remove a reminder");
}

std::vector<ScheduledReminder> LocalNotificationStore::Reminders() const {
    std::vector<ScheduledReminder> reminders;
    // With id 7 at tick 100, id 3 at tick 100 and id 5 at tick 50, the order is 5, 3, 7.
    Statement st(db_, "SELECT id, channel, title, body, fire_ticks FROM reminders ORDER BY fire_ticks, id");
    if (!st) Fail("cannot read the reminders");
    while (st.Row()) {
        reminders.push_back({static_cast<int32_t>(st.Int(0)), st.Text(1), st.Text(2), st.Text(3), st.Int(4)});
    }
    return reminders;
}

}  // namespace tenfold
