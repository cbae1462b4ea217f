// Shows one notification on the device, now. Returns whether it was handed over.
#pragma once

#include <memory>
#include <string>

namespace tenfold {

class DesktopNotifier {
public:
    virtual ~DesktopNotifier() = default;
    virtual bool Show(const std::string& title, const std::string& text) = 0;
    // Called when a reminder is scheduled: a notifier that needs the player's permission to
    // show anything asks for it now, while the reminders are switched on.
    virtual void Prepare() {}
};

// The device's own notifier: notify-send on the desktop (NotifySendNotifier), the
// browser's notifications in the web version.
std::unique_ptr<DesktopNotifier> CreateSystemNotifier();

}  // namespace tenfold
