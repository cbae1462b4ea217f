/*
 * Turns each reminder into a ScheduledNotification on the game's one channel and hands it to the
 * scheduler it owns, which falls back to one in memory.
 */
#include "app/LocalNotification.h"

#include "app/MemoryNotificationScheduler.h"

namespace tenfold {

LocalNotification::LocalNotification(std::unique_ptr<INotificationScheduler> scheduler)
    : scheduler_(scheduler ? std::move(scheduler) : std::make_unique<MemoryNotificationScheduler>()) {
    // Done in the constructor so that the channel is registered before Send names it.
    scheduler_->RegisterChannel({CHANNEL_ID, CHANNEL_NAME, CHANNEL_DESCRIPTION, CHANNEL_IMPORTANCE});
}

void LocalNotification::Send(int32_t id, const std::string& title, const std::string& text,
                             const eng::LocalTime& fireTime) {
    ScheduledNotification n;
    n.id = id;
    n.channel = CHANNEL_ID;
    n.title = title;
    n.text = text;
    n.fireTime = fireTime;
    scheduler_->ScheduleNotification(n);
}

}  // namespace tenfold
