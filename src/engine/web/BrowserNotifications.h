// The browser's notifications (the Notification API), in the web build only. Where the
// browser has none, or the player said no, nothing is shown and nothing fails.
#pragma once

#include <string>

namespace eng::browser_notifications {

// Asks the player once whether the game may show notifications (the browser's own prompt);
// does nothing once they have answered, or where the browser has no notifications.
void RequestPermission();

// Shows one notification now; false when the browser has none or they are not allowed.
bool Show(const std::string& title, const std::string& text);

}  // namespace eng::browser_notifications
