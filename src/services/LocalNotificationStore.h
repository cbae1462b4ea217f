// The scheduled reminders and the registered notification channels, kept in one SQLite
// file ("reminders.db" in the data directory). Every change is one committed statement; a
// reminder sent again under the same id replaces the earlier one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct sqlite3;

namespace tenfold {

struct ScheduledReminder {
    int32_t id = 0;
    std::string channel;
    std::string title;
    std::string text;
    int64_t fireTicks = 0;  // local date-time, in eng::LocalTime ticks
    bool operator==(const ScheduledReminder&) const = default;
};

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;
    bool operator==(const NotificationChannel&) const = default;
};

class LocalNotificationStore {
public:
    static constexpr const char* FILE_NAME = "reminders.db";

    struct Error : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    // Opens (creating if needed) the file; ":memory:" keeps everything in memory. Throws
    // Error when the file cannot be opened or is not a reminder store.
    explicit LocalNotificationStore(const std::filesystem::path& file);
    // Opens an existing file only; none when it is missing or unreadable (for listings).
    static std::optional<LocalNotificationStore> OpenExisting(const std::filesystem::path& file);
    ~LocalNotificationStore();
    LocalNotificationStore(LocalNotificationStore&& other) noexcept;
    LocalNotificationStore& operator=(LocalNotificationStore&&) = delete;
    LocalNotificationStore(const LocalNotificationStore&) = delete;

    void RegisterChannel(const NotificationChannel& channel);
    std::vector<NotificationChannel> Channels() const;
    // Inserts or replaces the reminder with this id.
    void Schedule(const ScheduledReminder& reminder);
    void Remove(int32_t id);
    // Every reminder, earliest fire time first (then by id).
    std::vector<ScheduledReminder> Reminders() const;

private:
    LocalNotificationStore(sqlite3* db, bool prepare);
    void Prepare();
    void Exec(const char* sql) const;
    [[noreturn]] void Fail(const std::string& what) const;

    sqlite3* db_ = nullptr;
};

}  // namespace tenfold
