// The reminders command lists what the local notifications have scheduled in a data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "cli/Options.h"
#include "cli/RemindersCommand.h"
#include "engine/Platform.h"
#include "services/LocalNotification.h"
#include "services/ServicesTestSupport.h"

namespace tenfold {
namespace {

// The round trip through ticks returns a value that FromTicks built from the tick count, not the
// fields as they were set by hand.
eng::LocalTime At(int day, int hour) {
    eng::LocalTime t;
    t.year = 2030;
    t.month = 3;
    t.day = day;
    t.hour = hour;
    return eng::LocalTime::FromTicks(t.ToTicks());
}

TEST(RemindersCommandTest, ListsTheScheduledRemindersOfTheDataDirectory) {
    testing::TempDir dir;
    cli::Options options;
    options.dataDir = dir.path();
    std::ostringstream empty;
    EXPECT_EQ(cli::ListReminders(options, empty), 0);
    EXPECT_EQ(empty.str(), "No reminders are scheduled.\n");
    EXPECT_FALSE(std::filesystem::exists(dir / LocalNotificationStore::FILE_NAME));  // listing creates nothing

    {
        // The block ends the notification object, and the store it takes over, before the listing
        // runs. ListReminders gets just the options and a stream, so what it prints has to come
        // from the data folder.
        LocalNotification noti(std::make_unique<LocalNotificationStore>(dir / LocalNotificationStore::FILE_NAME),
                               nullptr, nullptr);
        // The later reminder is sent first, so a listing in the order of sending would put 7
        // before 6 and fail below.
        noti.Send(7, "Tenfold", "Come back!", At(9, 12));
        noti.Send(6, "Tenfold", "Play today", At(8, 12));
    }
    std::ostringstream listing;
    EXPECT_EQ(cli::ListReminders(options, listing), 0);
    const std::string text = listing.str();
    const auto six = text.find("6   2030-03-08 12:00");
    const auto seven = text.find("7   2030-03-09 12:00");
    // Both must be found before they are compared: npos is the largest size_t, so a missing 7
    // would still satisfy six < seven.
    ASSERT_NE(six, std::string::npos) << text;
    ASSERT_NE(seven, std::string::npos) << text;
    EXPECT_LT(six, seven);
    EXPECT_NE(text.find("kto_local_noti  Tenfold / Come back!"), std::string::npos);
}

}  // namespace
}  // namespace tenfold
