// Desktop notifications through the freedesktop notification service, by starting
// "notify-send" with an argument vector (never through a shell, so titles and texts are
// passed as they are). Without the program or without a desktop session nothing is shown.
#pragma once

#include <string>
#include <vector>

#include "services/DesktopNotifier.h"

namespace tenfold {

class NotifySendNotifier : public DesktopNotifier {
public:
    static constexpr const char* PROGRAM = "notify-send";

    bool Show(const std::string& title, const std::string& text) override;

    // Whether notify-send is on PATH and a desktop session is there to show it.
    static bool Available();
    // The argument vector for one notification.
    static std::vector<std::string> BuildArgv(const std::string& appName, const std::string& title,
                                              const std::string& text);
};

}  // namespace tenfold
