/*
 * Completes initialisation within the call itself.
 */
#include "services/LoggingSocialPlatform.h"

#include "engine/Log.h"

namespace tenfold {

void LoggingSocialPlatform::Initialize(std::function<void()> onInitialized) {
    ++initializeCount_;
    eng::log::Info("Social platform: start requested; this build has no social SDK");
    // Set before the callback runs, so the callback already sees IsInitialized() as true.
    initialized_ = true;
    if (onInitialized) onInitialized();
}

}  // namespace tenfold
