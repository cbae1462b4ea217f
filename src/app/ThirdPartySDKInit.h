// Starts the outside services at launch, in a fixed order: game services, ads, push
// messaging (its token and message events logged; the token itself never), the social SDK.
#pragma once

namespace tenfold {

struct AppServices;

class ThirdPartySDKInit {
public:
    static constexpr const char* LOG_TOKEN_RECEIVED = "Push messaging: registration token received";
    static constexpr const char* LOG_MESSAGE_FROM = "Received a new message from: ";
    static constexpr const char* LOG_SOCIAL_READY = "Social platform initialised";

    // `services` must have every slot filled (AppServices::FillDefaults).
    static void Init(AppServices& services);
};

}  // namespace tenfold
