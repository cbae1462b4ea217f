// The reminder scheduler of the game: registers the game's notification channel when it is
// created and schedules reminders on it by id (an id scheduled again replaces the earlier
// reminder).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/INotificationScheduler.h"
#include "engine/Platform.h"

namespace tenfold {

class LocalNotification {
public:
    static constexpr const char* CHANNEL_ID = "kto_local_noti";
    static constexpr const char* CHANNEL_NAME = "local_noti";
    static constexpr const char* CHANNEL_DESCRIPTION = "local notifications";
    static constexpr int CHANNEL_IMPORTANCE = 3;

    // Over `scheduler`; null: reminders kept in memory for this run.
    explicit LocalNotification(std::unique_ptr<INotificationScheduler> scheduler = nullptr);

    // Schedules a reminder on the game's channel. Errors of the system propagate.
    void Send(int32_t id, const std::string& title, const std::string& text, const eng::LocalTime& fireTime);

    INotificationScheduler& scheduler() { return *scheduler_; }
    const INotificationScheduler& scheduler() const { return *scheduler_; }

private:
    std::unique_ptr<INotificationScheduler> scheduler_;
};

}  // namespace tenfold
