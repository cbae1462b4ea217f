// The seven daily reminders scheduled at every launch.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <filesystem>
#include <string>
#include <memory>
#include <stdexcept>
#include <vector>

#include "app/AppMainFixture.h"
#include "services/LocalNotification.h"
#include "services/LocalNotificationStore.h"
#include "services/ReminderTimer.h"
#include "data/GameSettings.h"

namespace tenfold::testing {
namespace {

// A calendar date without a time, since the time of day is noon in every case.
struct Day {
    int year, month, day;
};

// `launch` is the local time of the start; expected[0] is the day of reminder 1, expected[6] that
// of reminder 7.
struct ReminderCase {
    const char* label;
    eng::LocalTime launch;
    std::array<Day, 7> expected;
};

class AppMainRemindersTest : public AppMainFixture, public ::testing::WithParamInterface<ReminderCase> {};

std::vector<ScheduledReminder> Scheduled(AppMain* root) { return root->localNoti().Scheduled(); }

// The clock is set before StartRoot because the root schedules its reminders in its first frame.
// Reminder n belongs to the calendar day n days after the launch, not to n times 24 hours: a
// launch at 00:00:01 on 28 December puts the first one at noon on the 29th, although noon of the
// 28th is still to come.
TEST_P(AppMainRemindersTest, ALaunchSchedulesIdsOneToSevenAtNoonOnTheNextSevenDays) {
    const ReminderCase& c = GetParam();
    SetNow(c.launch);
    AppMain* root = StartRoot();

    const auto reminders = Scheduled(root);
    ASSERT_EQ(reminders.size(), 7u);
    for (int n = 1; n <= 7; ++n) {
        // Relies on the list being in id order, which the id check below confirms.
        const ScheduledReminder& r = reminders[n - 1];
        const eng::LocalTime fireTime = eng::LocalTime::FromTicks(r.fireTicks);
        const Day& d = c.expected[n - 1];
        SCOPED_TRACE(n);
        EXPECT_EQ(r.id, n);
        EXPECT_EQ(r.channel, LocalNotification::CHANNEL_ID);
        EXPECT_EQ(r.title, "Tenfold");
        EXPECT_EQ(r.text, StringTable::Get("localpush_msg_1"));
        EXPECT_EQ(fireTime.year, d.year);
        EXPECT_EQ(fireTime.month, d.month);
        EXPECT_EQ(fireTime.day, d.day);
        EXPECT_EQ(fireTime.hour, 12);
        EXPECT_EQ(fireTime.minute, 0);
        EXPECT_EQ(fireTime.second, 0);
        EXPECT_EQ(fireTime.subTicks, 0);
    }
    // The text comparison above would also hold if both sides were the same placeholder for a
    // missing key, so the text itself is checked here.
    EXPECT_FALSE(StringTable::Get("localpush_msg_1").starts_with("@")) << "reminder text missing from the table";
    EXPECT_TRUE(LoggedAnywhere("RegisterLocalNoti: "));
}

INSTANTIATE_TEST_SUITE_P(
    Launches, AppMainRemindersTest,
    ::testing::Values(
        ReminderCase{"afternoon", {2026, 3, 10, 15, 30, 0},
                     {{{2026, 3, 11}, {2026, 3, 12}, {2026, 3, 13}, {2026, 3, 14}, {2026, 3, 15}, {2026, 3, 16},
                       {2026, 3, 17}}}},
        ReminderCase{"just after midnight, across the new year", {2026, 12, 28, 0, 0, 1},
                     {{{2026, 12, 29}, {2026, 12, 30}, {2026, 12, 31}, {2027, 1, 1}, {2027, 1, 2}, {2027, 1, 3},
                       {2027, 1, 4}}}},
        ReminderCase{"before noon, across a leap day", {2028, 2, 26, 11, 59, 59},
                     {{{2028, 2, 27}, {2028, 2, 28}, {2028, 2, 29}, {2028, 3, 1}, {2028, 3, 2}, {2028, 3, 3},
                       {2028, 3, 4}}}},
        ReminderCase{"last second of the day", {2026, 6, 30, 23, 59, 59},
                     {{{2026, 7, 1}, {2026, 7, 2}, {2026, 7, 3}, {2026, 7, 4}, {2026, 7, 5}, {2026, 7, 6},
                       {2026, 7, 7}}}}),
    [](const ::testing::TestParamInfo<ReminderCase>& info) {
        // Test names may hold only letters, digits and underscores, so every other character of
        // the label is replaced: "before noon, across a leap day" becomes
        // "before_noon__across_a_leap_day".
        std::string name = info.param.label;
        for (char& ch : name) {
            // The cast keeps a negative char away from isalnum, for which such a value is
            // undefined.
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    });

TEST_F(AppMainFixture, TheNextDaysLaunchMovesEveryReminderOneDayOn) {
    SetNow({2026, 3, 10, 15, 30, 0});
    AppMain* root = StartRoot();
    SetNow({2026, 3, 11, 8, 0, 0});
    // Registers again on the same root in place of a second launch. Ids 1 to 7 held the 11th to
    // the 17th and must now hold the 12th to the 18th.
    root->RegisterLocalNotis();

    const auto reminders = Scheduled(root);
    ASSERT_EQ(reminders.size(), 7u) << "the same ids must replace the earlier reminders";
    EXPECT_EQ(reminders.front().id, 1);
    EXPECT_EQ(eng::LocalTime::FromTicks(reminders.front().fireTicks).day, 12);
    EXPECT_EQ(reminders.back().id, 7);
    EXPECT_EQ(eng::LocalTime::FromTicks(reminders.back().fireTicks).day, 18);
}

TEST_F(AppMainFixture, ARefusedReminderIsLoggedAsAnErrorAndStartUpGoesOn) {
    std::vector<int> sent;
    AppServices services;
    services.sendReminder = [&sent](int32_t id, const std::string&, const std::string&, const eng::LocalTime&) {
        // Throws before the push_back, so `sent` lists only the reminders that got through.
        if (id == 3) throw std::runtime_error("notification service unavailable");
        sent.push_back(id);
    };
    // CreateRoot instead of StartRoot, so that the first frame, in which the reminders are
    // registered, runs inside the no-throw check.
    AppMain* root = CreateRoot(std::move(services));
    ASSERT_NO_THROW(engine->Step(1.f / 60.f));

    EXPECT_TRUE(Logged("error register local noti", eng::LogLevel::Error));
    EXPECT_EQ(sent, (std::vector<int>{1, 2})) << "the reminders before the fault stay, none after it";
    // The rest of the first frame still ran: the comeback guard of the launch is in place.
    LeaveAndReturn();
    engine->Advance(1.0);
    EXPECT_FALSE(root->comebackPending());
}

// A desktop timer that records what the root asks of it.
class RecordingTimer : public ReminderTimer {
public:
    // Keeps a reference to the test's own list, because the timer itself is moved into the
    // services and the test can no longer ask it.
    explicit RecordingTimer(std::vector<std::string>& calls) : calls_(calls) {}
    bool Available() const override { return true; }
    bool Install(const std::filesystem::path& program, const std::filesystem::path&) override {
        // An empty program path is recorded under a different word, so the comparison with
        // "install" fails for it.
        calls_.push_back(program.empty() ? "install ?" : "install");
        installed_ = true;
        return true;
    }
    bool Remove() override {
        calls_.push_back("remove");
        installed_ = false;
        return true;
    }
    bool Installed() const override { return installed_; }

private:
    std::vector<std::string>& calls_;
    bool installed_ = false;
};

// Follows the switch from on to off and on again. Each change is first stored in the preferences,
// then ApplyReminderSwitch brings both the schedule and the timer in line with it.
TEST_F(AppMainFixture, TheRemindersSwitchSchedulesAndInstallsOrTakesEverythingAway) {
    std::vector<std::string> calls;
    AppServices services;
    services.reminderTimer = std::make_unique<RecordingTimer>(calls);
    AppMain* root = StartRoot(std::move(services));
    EXPECT_EQ(Scheduled(root).size(), 7u);
    // The whole list is compared, so the launch must install exactly once and do nothing else; the
    // later checks look at the last call only.
    EXPECT_EQ(calls, (std::vector<std::string>{"install"}));

    GameSettings::SetPush(false, engine->prefs());
    root->ApplyReminderSwitch();
    EXPECT_TRUE(Scheduled(root).empty());
    EXPECT_EQ(calls.back(), "remove");

    GameSettings::SetPush(true, engine->prefs());
    root->ApplyReminderSwitch();
    EXPECT_EQ(Scheduled(root).size(), 7u);
    EXPECT_EQ(calls.back(), "install");
}

// Both passes use the same engine, each with its own in-memory store and root. With the switch on,
// the newer of the two overdue texts is returned and the older one is dropped; with it off, the
// result is empty.
TEST_F(AppMainFixture, AReminderMissedWhileClosedIsShownOnceAtTheNextStartUnlessTheSwitchIsOff) {
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        SetNow({2026, 3, 12, 18, 0, 0});
        auto store = std::make_unique<LocalNotificationStore>(":memory:");
        // Two came due while the game was closed (the 11th and the 12th, at noon), one has not.
        store->Schedule({1, LocalNotification::CHANNEL_ID, "Tenfold", "older", eng::LocalTime{2026, 3, 11, 12, 0, 0}.ToTicks()});
        store->Schedule({2, LocalNotification::CHANNEL_ID, "Tenfold", "latest", eng::LocalTime{2026, 3, 12, 12, 0, 0}.ToTicks()});
        store->Schedule({3, LocalNotification::CHANNEL_ID, "Tenfold", "later", eng::LocalTime{2026, 3, 13, 12, 0, 0}.ToTicks()});
        GameSettings::SetPush(on, engine->prefs());
        AppServices services;
        services.localNoti = std::make_unique<LocalNotification>(std::move(store), nullptr, engine.get());
        // The launch also schedules ids 1 to 7 anew, so the overdue entries with ids 1 and 2 have
        // to be looked at before they are replaced.
        AppMain* root = StartRoot(std::move(services));
        EXPECT_EQ(root->TakeMissedReminder(), on ? "latest" : "");
        EXPECT_EQ(root->TakeMissedReminder(), "");  // once
        // The root is removed and a frame is run, so that the next pass starts its own root
        // without this one.
        engine->scene().Destroy(root->gameObject());
        engine->Step(1.f / 60.f);
    }
    GameSettings::SetPush(true, engine->prefs());
}

}  // namespace
}  // namespace tenfold::testing
