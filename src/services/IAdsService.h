// The ad mediation as the application root starts it: one call at launch that starts the
// network and, once it is ready, its banner and rewarded controllers.
#pragma once

namespace tenfold {

class IAdsService {
public:
    virtual ~IAdsService() = default;
    virtual void Init() = 0;
};

}  // namespace tenfold
