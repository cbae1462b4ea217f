// The social-platform SDK of a build without one: initialising it is logged and reported
// as done at once.
#pragma once

#include "services/ISocialPlatform.h"

namespace tenfold {

class LoggingSocialPlatform : public ISocialPlatform {
public:
    bool IsInitialized() const override { return initialized_; }
    void Initialize(std::function<void()> onInitialized) override;
    int initializeCount() const { return initializeCount_; }

private:
    bool initialized_ = false;
    int initializeCount_ = 0;
};

}  // namespace tenfold
