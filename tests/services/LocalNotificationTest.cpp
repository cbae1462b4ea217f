/*
 * Follows reminders from being stored to being shown. Open builds a LocalNotification over a store
 * file in the scratch directory and a recording notifier, so objects opened one after another in a
 * test share the same reminders and the same `shown` list. The time is either passed to DeliverDue
 * or read from an engine whose clock the test sets.
 */
#include <gtest/gtest.h>

#include "services/LocalNotification.h"
#include "services/NotifySendNotifier.h"
#include "services/ServicesTestSupport.h"
#include "engine/Engine.h"

namespace tenfold {
namespace {

struct RecordingNotifier : DesktopNotifier {
    // Points into the fixture, so the messages can still be read when the notifier is gone.
    std::vector<std::pair<std::string, std::string>>* shown;
    explicit RecordingNotifier(std::vector<std::pair<std::string, std::string>>* out) : shown(out) {}
    bool Show(const std::string& title, const std::string& text) override {
        shown->emplace_back(title, text);
        return true;
    }
};

eng::LocalTime At(int day, int hour) {
    eng::LocalTime t;
    t.year = 2030;
    t.month = 3;
    t.day = day;
    t.hour = hour;
    // Going through ticks and back gives the value in the form FromTicks produces, not just with
    // the four fields set here.
    return eng::LocalTime::FromTicks(t.ToTicks());
}

class LocalNotificationTest : public ::testing::Test {
protected:
    std::unique_ptr<LocalNotification> Open(eng::Engine* withEngine = nullptr) {
        return std::make_unique<LocalNotification>(
            std::make_unique<LocalNotificationStore>(dir / LocalNotificationStore::FILE_NAME),
            std::make_unique<RecordingNotifier>(&shown), withEngine);
    }

    testing::TempDir dir;
    std::vector<std::pair<std::string, std::string>> shown;
};

TEST_F(LocalNotificationTest, RegistersItsChannel) {
    auto noti = Open();
    EXPECT_EQ(noti->store().Channels(),
              (std::vector<NotificationChannel>{{"kto_local_noti", "local_noti", "local notifications", 3}}));
}

TEST_F(LocalNotificationTest, SendingAnIdAgainReplacesTheReminderAndSurvivesReopening) {
    {
        // The inner scope destroys this object, so what is read below comes from the file.
        auto noti = Open();
        noti->Send(1, "Tenfold", "first", At(2, 12));
        noti->Send(2, "Tenfold", "second", At(3, 12));
        noti->Send(1, "Tenfold", "later one", At(4, 12));
    }
    auto noti = Open();
    const auto reminders = noti->Scheduled();
    ASSERT_EQ(reminders.size(), 2u);
    // Id 1 was sent again for day 4 and now follows id 2 on day 3; its first text and time are
    // gone.
    EXPECT_EQ(reminders[0].id, 2);
    EXPECT_EQ(reminders[1], (ScheduledReminder{1, "kto_local_noti", "Tenfold", "later one", At(4, 12).ToTicks()}));
}

TEST_F(LocalNotificationTest, DueRemindersAreShownOnceAndRemoved) {
    auto noti = Open();
    noti->Send(1, "T", "one", At(2, 12));
    noti->Send(2, "T", "two", At(3, 12));
    noti->Send(3, "T", "three", At(4, 12));

    // A reminder due exactly at the given time counts: noon on days 2 and 3 makes 2, and day 4
    // stays.
    EXPECT_EQ(noti->DeliverDue(At(3, 12)), 2);
    EXPECT_EQ(noti->DeliverDue(At(3, 13)), 0);
    EXPECT_EQ(shown, (std::vector<std::pair<std::string, std::string>>{{"T", "one"}, {"T", "two"}}));
    ASSERT_EQ(noti->Scheduled().size(), 1u);
    EXPECT_EQ(noti->Scheduled()[0].id, 3);
}

TEST_F(LocalNotificationTest, WhileRunningTheEngineChecksEveryHalfMinuteAndDropsStaleOnesAtStart) {
    eng::Engine engine;
    auto now = At(2, 11).ToTimePoint();
    // Assigning to `now` moves the wall clock, while Advance drives the periodic check; the test
    // needs both.
    engine.platform().SetClock([&] { return now; });
    {
        auto noti = Open();
        noti->Send(1, "T", "missed", At(1, 12));
        noti->Send(2, "T", "soon", At(2, 12));
    }
    auto noti = Open(&engine);
    ASSERT_EQ(noti->Scheduled().size(), 1u);  // the missed one is gone, unseen

    now = At(2, 12).ToTimePoint();
    // The reminder is already due, but nothing may appear one second before the interval ends. The
    // next 2 seconds pass that point and trigger the check.
    engine.Advance(LocalNotification::CHECK_INTERVAL - 1.f);
    EXPECT_TRUE(shown.empty());
    engine.Advance(2.0);
    EXPECT_EQ(shown, (std::vector<std::pair<std::string, std::string>>{{"T", "soon"}}));
    EXPECT_TRUE(noti->Scheduled().empty());
}

TEST_F(LocalNotificationTest, ADamagedStoreFileIsReportedAsAnError) {
    testing::WriteFile(dir / "bad.db", std::string(4096, 'x'));
    // The constructor itself has to throw, so a damaged file cannot pass for an empty store.
    EXPECT_THROW(LocalNotificationStore(dir / "bad.db"), LocalNotificationStore::Error);
}

TEST(NotifySendNotifierTest, ArgumentsArePassedAsTheyAreAfterTheEndOfOptions) {
    // Shell characters must arrive unchanged in a single argument, and the "--" before it keeps
    // the leading dash from being read as an option.
    const std::string hostile = "-x; rm -rf / $(id) `id` \"'";
    const auto argv = NotifySendNotifier::BuildArgv("Tenfold", hostile, "text\nline");
    EXPECT_EQ(argv, (std::vector<std::string>{"notify-send", "--app-name=Tenfold", "--", hostile, "text\nline"}));
}

}  // namespace
}  // namespace tenfold
