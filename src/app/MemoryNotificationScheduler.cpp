/*
 * Keeps channels and reminders in two vectors, each with at most one entry per id, by removing an
 * entry's namesake before adding it.
 */
#include "app/MemoryNotificationScheduler.h"

#include <algorithm>

#include "engine/Log.h"

namespace tenfold {

void MemoryNotificationScheduler::RegisterChannel(const NotificationChannel& channel) {
    std::erase_if(channels_, [&](const NotificationChannel& c) { return c.id == channel.id; });
    channels_.push_back(channel);
    eng::log::Info("Notification channel registered: " + channel.id);
}

void MemoryNotificationScheduler::ScheduleNotification(const ScheduledNotification& notification) {
    std::erase_if(scheduled_, [&](const ScheduledNotification& n) { return n.id == notification.id; });
    // Finds the first larger id, or the end, to keep the order ascending. Rescheduling 3 among 1,
    // 3, 5 leaves 1, 5 and inserts before 5.
    auto at = std::find_if(scheduled_.begin(), scheduled_.end(),
                           [&](const ScheduledNotification& n) { return n.id > notification.id; });
    scheduled_.insert(at, notification);
    eng::log::Info("Reminder " + std::to_string(notification.id) + " kept for this run (no system notifications)");
}

}  // namespace tenfold
