// Push messaging of a build without a push service: starting it is logged, and it never
// reports a token or a message.
#pragma once

#include "services/IPushMessaging.h"

namespace tenfold {

class LoggingPushMessaging : public IPushMessaging {
public:
    void Start() override;
    bool started() const { return started_; }

private:
    bool started_ = false;
};

}  // namespace tenfold
