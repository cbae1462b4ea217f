// A reminder scheduler that keeps the reminders in memory for this run and logs each one;
// nothing is shown to the player. The start-up default until a system service is plugged in.
#pragma once

#include <vector>

#include "app/INotificationScheduler.h"

namespace tenfold {

class MemoryNotificationScheduler : public INotificationScheduler {
public:
    void RegisterChannel(const NotificationChannel& channel) override;
    void ScheduleNotification(const ScheduledNotification& notification) override;
    std::vector<ScheduledNotification> Scheduled() const override { return scheduled_; }

    const std::vector<NotificationChannel>& channels() const { return channels_; }

private:
    std::vector<NotificationChannel> channels_;
    std::vector<ScheduledNotification> scheduled_;  // ascending ids
};

}  // namespace tenfold
