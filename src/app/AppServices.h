// The outside services the application root starts and owns. Anything left empty gets this
// build's own implementation (the ad manager over its house-ad network, the reminder
// scheduler over the data directory, logged requests for push messaging and the social
// SDK), so a test hands in only what it watches.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "services/ReminderTimer.h"
#include "services/IAdsService.h"
#include "services/IPushMessaging.h"
#include "services/ISocialPlatform.h"
#include "services/LocalNotification.h"
#include "engine/Platform.h"

namespace tenfold {

class GameServices;

struct AppServices {
    // Null: GameServices::instance() over the local platform (LocalGameServicesPlatform).
    GameServices* gameServices = nullptr;
    // Null: AdsManager over the house-ad network (HouseAdNetwork).
    std::unique_ptr<IAdsService> ads;
    std::unique_ptr<IPushMessaging> push;
    std::unique_ptr<ISocialPlatform> social;
    // The reminder scheduler; null: a LocalNotification over the running engine's data
    // directory. The root owns it from then on.
    std::unique_ptr<LocalNotification> localNoti;
    // Where the daily reminders go; empty: the root's LocalNotification::Send.
    std::function<void(int32_t id, const std::string& title, const std::string& text, const eng::LocalTime& fireTime)>
        sendReminder;
    // The desktop timer that delivers reminders while the game is closed; null: none (the
    // game then shows a missed reminder at its next start). The window's play command gives
    // the systemd user timer; tests and the automation driver leave the desktop alone.
    std::unique_ptr<ReminderTimer> reminderTimer;
    // Where the root's screen events go; empty: LogEvent::ScreenEvent.
    std::function<void(const std::string&)> screenEvent;

    // Fills every empty slot but the reminder scheduler's with this build's own.
    void FillDefaults();
};

}  // namespace tenfold
