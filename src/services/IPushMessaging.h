// A push-messaging service, only started by the game: it reports a registration token and
// incoming messages. The token is a credential of the device and is never written anywhere.
#pragma once

#include <string>

#include "engine/Event.h"

namespace tenfold {

class IPushMessaging {
public:
    virtual ~IPushMessaging() = default;

    // Raised with the device's registration token.
    eng::Event<const std::string&> onTokenReceived;
    // Raised with the sender of an incoming message.
    eng::Event<const std::string&> onMessageReceived;

    virtual void Start() = 0;
};

}  // namespace tenfold
