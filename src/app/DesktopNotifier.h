// Shows one notification on the desktop, now. Returns whether it was handed over.
#pragma once

#include <string>

namespace tenfold {

class DesktopNotifier {
public:
    virtual ~DesktopNotifier() = default;
    virtual bool Show(const std::string& title, const std::string& text) = 0;
};

}  // namespace tenfold
