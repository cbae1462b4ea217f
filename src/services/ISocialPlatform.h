// A social-platform SDK, only started by the game.
#pragma once

#include <functional>

namespace tenfold {

class ISocialPlatform {
public:
    virtual ~ISocialPlatform() = default;

    virtual bool IsInitialized() const = 0;
    // Starts the SDK; `onInitialized` runs when it reports that it is ready.
    virtual void Initialize(std::function<void()> onInitialized) = 0;
};

}  // namespace tenfold
