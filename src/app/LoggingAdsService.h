// The ads start-up of a build without an ad network: it logs the request and shows nothing.
#pragma once

#include "app/IAdsService.h"

namespace tenfold {

class LoggingAdsService : public IAdsService {
public:
    void Init() override;
    int initCount() const { return initCount_; }

private:
    int initCount_ = 0;
};

}  // namespace tenfold
