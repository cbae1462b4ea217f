/*
 * Passes C++ strings to the page's Notification object through small inline JavaScript functions.
 * Both check the permission state first and catch exceptions, so a refusal comes back as a plain
 * result.
 */
#include "engine/web/BrowserNotifications.h"

#include <emscripten.h>

namespace eng::browser_notifications {

namespace {

EM_JS(void, tenfold_request_notifications, (), {
    if (typeof Notification === "undefined" || Notification.permission !== "default") return;
    try {
        const asked = Notification.requestPermission();
        // Older browsers return no promise here; where there is one, a rejection is swallowed
        // instead of surfacing as an unhandled error.
        if (asked && asked.catch) asked.catch(function() {});
    } catch (e) {
    }
});

EM_JS(int, tenfold_show_notification, (const char* title, const char* text), {
    if (typeof Notification === "undefined" || Notification.permission !== "granted") return 0;
    try {
        // The shared tag makes a new notification replace the one still showing.
        new Notification(UTF8ToString(title), { body: UTF8ToString(text), tag: "tenfold-reminder" });
        return 1;
    } catch (e) {
        return 0;  // some browsers show notifications only from a service worker
    }
});

}  // namespace

void RequestPermission() { tenfold_request_notifications(); }

bool Show(const std::string& title, const std::string& text) {
    return tenfold_show_notification(title.c_str(), text.c_str()) != 0;
}

}  // namespace eng::browser_notifications
