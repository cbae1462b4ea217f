/*
 * Keeps reminders in a store and shows them through a notifier when their time comes. On
 * construction with an engine, reminders already due are removed and the text of the latest is
 * held for TakeMissed; after that a repeating check calls DeliverDue. The loops over due reminders
 * stop at the first future one, so they rely on the store listing them by time.
 */
#include "services/LocalNotification.h"

#include "services/DesktopNotifier.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace tenfold {
namespace {

// Falls back to an in-memory store when there is no engine or the file cannot be opened, so the
// caller gets a store in these cases too.
std::unique_ptr<LocalNotificationStore> OpenDefaultStore(eng::Engine* engine) {
    if (engine) {
        const auto file = engine->platform().dataDir() / LocalNotificationStore::FILE_NAME;
        try {
            return std::make_unique<LocalNotificationStore>(file);
        } catch (const LocalNotificationStore::Error& e) {
            eng::log::Warning(std::string(e.what()) + "; reminders are kept for this run only");
        }
    }
    return std::make_unique<LocalNotificationStore>(":memory:");
}

}  // namespace

LocalNotification::LocalNotification()
    : LocalNotification(OpenDefaultStore(eng::Engine::Current()), CreateSystemNotifier(),
                        eng::Engine::Current()) {}

LocalNotification::LocalNotification(std::unique_ptr<LocalNotificationStore> store,
                                     std::unique_ptr<DesktopNotifier> notifier, eng::Engine* engine)
    : store_(store ? std::move(store) : std::make_unique<LocalNotificationStore>(":memory:")),
      notifier_(std::move(notifier)),
      engine_(engine) {
    RegisterChannel();
    if (engine_) {
        // Missed while the game was closed: the latest one is kept for the game to show.
        try {
            const int64_t now = engine_->platform().LocalNow().ToTicks();
            for (const auto& reminder : store_->Reminders()) {
                if (reminder.fireTicks > now) break;  // earliest first
                // Overwritten on each pass, so the last due one wins: with times 10, 20 and 30 and
                // a present of 25, the text of 20 is kept.
                missed_ = reminder.text;
            }
        } catch (const LocalNotificationStore::Error& e) {
            eng::log::Warning(e.what());
        }
        // Comes after the loop that reads them and before the checks start, so missed reminders
        // are not also shown as notifications.
        DropDue(engine_->platform().LocalNow());
        StartChecking();
    }
}

// The pending check captures `this` and must not run once the object is gone.
LocalNotification::~LocalNotification() { check_.Cancel(); }

void LocalNotification::RegisterChannel() {
    try {
        store_->RegisterChannel({CHANNEL_ID, CHANNEL_NAME, CHANNEL_DESCRIPTION, CHANNEL_IMPORTANCE});
    } catch (const LocalNotificationStore::Error& e) {
        eng::log::Warning(e.what());
    }
}

void LocalNotification::StartChecking() {
    // Each check runs once and schedules the next. Store errors are caught inside it, so a failed
    // pass does not end the chain.
    check_ = engine_->scheduler().ExecuteAfter(nullptr, CHECK_INTERVAL, [this] {
        try {
            DeliverDue(engine_->platform().LocalNow());
        } catch (const LocalNotificationStore::Error& e) {
            eng::log::Warning(e.what());
        }
        StartChecking();
    });
}

void LocalNotification::Send(int32_t id, const std::string& title, const std::string& text,
                             const eng::LocalTime& fireTime) {
    // Store errors are not caught here and reach the caller, in which case the notifier is not
    // prepared.
    store_->Schedule({id, CHANNEL_ID, title, text, fireTime.ToTicks()});
    if (notifier_) notifier_->Prepare();
}

std::vector<ScheduledReminder> LocalNotification::Scheduled() const { return store_->Reminders(); }

int LocalNotification::DeliverDue(const eng::LocalTime& now, bool keepUnshown) {
    int due = 0;
    for (const auto& reminder : store_->Reminders()) {
        if (reminder.fireTicks > now.ToTicks()) break;  // earliest first
        ++due;
        const bool shown = notifier_ && notifier_->Show(reminder.title, reminder.text);
        eng::log::Info("Local notification " + std::to_string(reminder.id) + (shown ? " shown" : " came due"));
        // With keepUnshown, a reminder that could not be shown stays stored and is due again on
        // the next call. Without it, a due reminder is removed either way, and the returned count
        // includes both kinds.
        if (shown || !keepUnshown) store_->Remove(reminder.id);
    }
    return due;
}

void LocalNotification::Clear() {
    for (const auto& reminder : store_->Reminders()) store_->Remove(reminder.id);
    missed_.clear();
}

std::string LocalNotification::TakeMissed() {
    std::string text = std::move(missed_);
    // A moved-from string has unspecified content; clearing it makes a second call return an empty
    // text.
    missed_.clear();
    return text;
}

void LocalNotification::DropDue(const eng::LocalTime& now) {
    try {
        for (const auto& reminder : store_->Reminders()) {
            if (reminder.fireTicks > now.ToTicks()) break;
            store_->Remove(reminder.id);
        }
    } catch (const LocalNotificationStore::Error& e) {
        eng::log::Warning(e.what());
    }
}

}  // namespace tenfold
