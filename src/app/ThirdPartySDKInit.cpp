/*
 * Starts each outside service whose slot is filled and skips a null one; the push and social
 * callbacks only write log lines.
 */
#include "app/ThirdPartySDKInit.h"

#include <string>

#include "app/AppServices.h"
#include "services/GameServices.h"
#include "engine/Log.h"

namespace tenfold {

void ThirdPartySDKInit::Init(AppServices& services) {
    if (services.gameServices) services.gameServices->Init();
    if (services.ads) services.ads->Init();
    if (services.push) {
        // The token identifies the device to the push service: it is never logged.
        services.push->onTokenReceived.Subscribe([](const std::string&) { eng::log::Info(LOG_TOKEN_RECEIVED); });
        services.push->onMessageReceived.Subscribe(
            [](const std::string& sender) { eng::log::Info(std::string(LOG_MESSAGE_FROM) + sender); });
        // Started after both subscriptions, so a token or message raised during the start still
        // finds its handler.
        services.push->Start();
    }
    if (services.social && !services.social->IsInitialized()) {
        services.social->Initialize([] { eng::log::Info(LOG_SOCIAL_READY); });
    }
}

}  // namespace tenfold
