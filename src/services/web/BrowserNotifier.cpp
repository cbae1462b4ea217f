// Reminders in the web version: the browser's notifications, asked for when the first
// reminder is scheduled (so only while the reminders switch is on).
#include "services/DesktopNotifier.h"
#include "engine/web/BrowserNotifications.h"

namespace tenfold {
namespace {

class BrowserNotifier : public DesktopNotifier {
public:
    bool Show(const std::string& title, const std::string& text) override {
        return eng::browser_notifications::Show(title, text);
    }
    void Prepare() override { eng::browser_notifications::RequestPermission(); }
};

}  // namespace

std::unique_ptr<DesktopNotifier> CreateSystemNotifier() { return std::make_unique<BrowserNotifier>(); }

}  // namespace tenfold
