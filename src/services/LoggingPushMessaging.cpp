/*
 * Records that a start was requested and logs it; nothing is connected.
 */
#include "services/LoggingPushMessaging.h"

#include "engine/Log.h"

namespace tenfold {

void LoggingPushMessaging::Start() {
    started_ = true;
    eng::log::Info("Push messaging: start requested; this build has no push service");
}

}  // namespace tenfold
