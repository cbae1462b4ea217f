#include "app/AppServices.h"

#include "app/GameServices.h"
#include "app/LogEvent.h"
#include "app/ads/AdsManager.h"
#include "app/LoggingPushMessaging.h"
#include "app/LoggingSocialPlatform.h"

namespace tenfold {

void AppServices::FillDefaults() {
    if (!gameServices) gameServices = &GameServices::instance();
    if (!ads) ads = std::make_unique<AdsManager>();
    if (!push) push = std::make_unique<LoggingPushMessaging>();
    if (!social) social = std::make_unique<LoggingSocialPlatform>();
    if (!screenEvent) screenEvent = [](const std::string& name) { LogEvent::ScreenEvent(name); };
}

}  // namespace tenfold
