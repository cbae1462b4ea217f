/*
 * Counts and logs each ads start request and does nothing else.
 */
#include "app/LoggingAdsService.h"

#include "engine/Log.h"

namespace tenfold {

void LoggingAdsService::Init() {
    ++initCount_;
    eng::log::Info("Ads: start requested; this build has no ad network");
}

}  // namespace tenfold
