// The game's reminders: registers the notification channel "kto_local_noti" and schedules
// local reminders by id (a reminder sent again under an id replaces the earlier one). They
// are kept in "<data dir>/reminders.db", listed by "tenfold reminders", and while the game
// runs each one that comes due is shown as a desktop notification (when the desktop offers
// a notification service) and then removed. While the game is closed a desktop timer
// (ReminderTimer) delivers them the same way; a reminder that came due with nobody to show
// it is taken at the next start (TakeMissed) for the game to show, then removed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "services/DesktopNotifier.h"
#include "services/LocalNotificationStore.h"
#include "engine/Platform.h"
#include "engine/Scheduler.h"

namespace eng {
class Engine;
}

namespace tenfold {

class LocalNotification {
public:
    static constexpr const char* CHANNEL_ID = "kto_local_noti";
    static constexpr const char* CHANNEL_NAME = "local_noti";
    static constexpr const char* CHANNEL_DESCRIPTION = "local notifications";
    static constexpr int CHANNEL_IMPORTANCE = 3;
    // How often, in seconds of game time, due reminders are looked for.
    static constexpr float CHECK_INTERVAL = 30.f;

    // Over the current engine's data directory (in memory without an engine), showing
    // notifications with notify-send, checking on the current engine's timers.
    LocalNotification();
    // Over `store`, showing through `notifier` (may be null: nothing is shown); with an
    // engine, due reminders are checked every CHECK_INTERVAL seconds.
    LocalNotification(std::unique_ptr<LocalNotificationStore> store, std::unique_ptr<DesktopNotifier> notifier,
                      eng::Engine* engine);
    ~LocalNotification();
    LocalNotification(const LocalNotification&) = delete;
    LocalNotification& operator=(const LocalNotification&) = delete;

    // Schedules (or replaces) reminder `id`. Throws LocalNotificationStore::Error when the
    // store cannot take it.
    void Send(int32_t id, const std::string& title, const std::string& text, const eng::LocalTime& fireTime);

    std::vector<ScheduledReminder> Scheduled() const;
    const LocalNotificationStore& store() const { return *store_; }
    // Shows and removes every reminder due at `now`; returns how many came due. With
    // `keepUnshown`, one that no notification service took stays for the next start.
    int DeliverDue(const eng::LocalTime& now, bool keepUnshown = false);
    // Removes, unseen, every reminder due at `now`.
    void DropDue(const eng::LocalTime& now);
    // Removes every reminder (the reminders switch went off).
    void Clear();
    // The text of the latest reminder that was already due when the game started (missed
    // while it was closed), once; empty when none was.
    std::string TakeMissed();

private:
    void RegisterChannel();
    void StartChecking();

    std::unique_ptr<LocalNotificationStore> store_;
    std::unique_ptr<DesktopNotifier> notifier_;
    eng::Engine* engine_ = nullptr;
    eng::TimerHandle check_;
    std::string missed_;
};

}  // namespace tenfold
