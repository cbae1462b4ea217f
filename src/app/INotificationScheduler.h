// The operating system's local notifications, as the reminder scheduler uses them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Platform.h"

namespace tenfold {

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;
};

struct ScheduledNotification {
    int32_t id = 0;
    std::string channel;
    std::string title;
    std::string text;
    eng::LocalTime fireTime;
};

class INotificationScheduler {
public:
    virtual ~INotificationScheduler() = default;

    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    // Schedules a notification; one already scheduled under the same id is replaced.
    // May throw when the system refuses it.
    virtual void ScheduleNotification(const ScheduledNotification& notification) = 0;
    // What is scheduled now, by id.
    virtual std::vector<ScheduledNotification> Scheduled() const = 0;
};

}  // namespace tenfold
