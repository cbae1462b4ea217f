/*
 * Fills each empty service slot with a default and keeps what the caller supplied, so a second
 * call changes nothing; localNoti, sendReminder and reminderTimer are left as they are.
 */
#include "app/AppServices.h"

#include "services/GameServices.h"
#include "app/LocalGameServicesPlatform.h"
#include "services/LogEvent.h"
#include "services/LoggingPushMessaging.h"
#include "services/LoggingSocialPlatform.h"
#include "services/ads/AdsManager.h"
#include "app/ads/HouseAdNetwork.h"

namespace tenfold {

void AppServices::FillDefaults() {
    if (!gameServices) {
        // This build's game services: the local leaderboard and achievements.
        GameServices::SetDefaultPlatform([] { return std::make_unique<LocalGameServicesPlatform>(); });
        // Asked for only after the platform factory is registered. The pointer is borrowed, unlike
        // the owned slots below.
        gameServices = &GameServices::instance();
    }
    if (!ads) ads = std::make_unique<AdsManager>([] { return std::make_unique<HouseAdNetwork>(); });
    if (!push) push = std::make_unique<LoggingPushMessaging>();
    if (!social) social = std::make_unique<LoggingSocialPlatform>();
    if (!screenEvent) screenEvent = [](const std::string& name) { LogEvent::ScreenEvent(name); };
}

}  // namespace tenfold
