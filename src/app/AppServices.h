// The outside services the application root starts and owns. Anything left empty gets the
// local stand-in of this build (logged requests, reminders kept in memory), so a test can
// hand in only what it watches.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/IAdsService.h"
#include "app/INotificationScheduler.h"
#include "app/IPushMessaging.h"
#include "app/ISocialPlatform.h"

namespace tenfold {

class GameServices;

struct AppServices {
    // Null: GameServices::instance().
    GameServices* gameServices = nullptr;
    std::unique_ptr<IAdsService> ads;
    std::unique_ptr<IPushMessaging> push;
    std::unique_ptr<ISocialPlatform> social;
    // The system side of the reminder scheduler.
    std::unique_ptr<INotificationScheduler> notifications;
    // Where the root's screen events go; empty: LogEvent::ScreenEvent.
    std::function<void(const std::string&)> screenEvent;

    // Fills every empty slot with this build's local stand-in.
    void FillDefaults();
};

}  // namespace tenfold
