// The systemd user timer that delivers reminders while the game is closed: its unit files,
// the systemctl calls, and the quoting of the paths in them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "services/ReminderTimer.h"
#include "services/ServicesTestSupport.h"

namespace tenfold {
namespace {

// A missing file gives an empty string, so the searches in it fail the test instead of throwing.
std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ReminderTimerTest : public ::testing::Test {
protected:
    // The runner records each command as one line and returns `status` instead of starting
    // systemctl. Joining with spaces loses the word boundaries, which does no harm while the
    // expected commands have no spaces inside a word. The runner holds `this`, so a timer must not
    // outlive the fixture.
    SystemdUserTimer Timer(bool available = true, int status = 0) {
        // TempDir creates only its own directory, so Install has to create these two levels.
        return SystemdUserTimer(dir.path() / "systemd" / "user",
                                [this, status](const std::vector<std::string>& argv) {
                                    std::string line;
                                    for (const auto& a : argv) line += (line.empty() ? "" : " ") + a;
                                    calls.push_back(line);
                                    return status;
                                },
                                available);
    }
    testing::TempDir dir;
    std::vector<std::string> calls;
};

TEST_F(ReminderTimerTest, InstallWritesTheUnitsEnablesTheTimerAndRemoveUndoesIt) {
    SystemdUserTimer timer = Timer();
    ASSERT_TRUE(timer.Install("/opt/my games/tenfold", "/home/ann/.local/share/Tenfold 100%"));
    EXPECT_TRUE(timer.Installed());
    // The order matters: systemd learns of new unit files at daemon-reload, so that has to come
    // before the timer is enabled and started.
    EXPECT_EQ(calls, (std::vector<std::string>{"systemctl --user daemon-reload",
                                               "systemctl --user enable --now tenfold-reminders.timer"}));
    // systemd expands % in unit files, so the path ending in "100%" must be written with "100%%".
    // The quotes keep the spaces in both paths from splitting them into several words.
    const std::string service = Read(timer.servicePath());
    EXPECT_NE(service.find("ExecStart=\"/opt/my games/tenfold\" reminders --notify-due --data-dir "
                           "\"/home/ann/.local/share/Tenfold 100%%\"\n"),
              std::string::npos)
        << service;
    EXPECT_NE(service.find("Type=oneshot"), std::string::npos);
    // The calendar line fires at second 0 of minutes 00 and 30, such as 14:00 and 14:30.
    // Persistent makes systemd catch up on a run missed while the timer was inactive.
    const std::string timerText = Read(timer.timerPath());
    EXPECT_NE(timerText.find("OnCalendar=*-*-* *:00,30:00"), std::string::npos);
    EXPECT_NE(timerText.find("Persistent=true"), std::string::npos);
    EXPECT_NE(timerText.find("WantedBy=timers.target"), std::string::npos);

    // Every start asks again: nothing changed, nothing runs.
    calls.clear();
    ASSERT_TRUE(timer.Install("/opt/my games/tenfold", "/home/ann/.local/share/Tenfold 100%"));
    EXPECT_TRUE(calls.empty());

    // Removal disables the timer first, while its unit is still known, and reloads last so that
    // the manager drops the deleted files.
    ASSERT_TRUE(timer.Remove());
    EXPECT_FALSE(timer.Installed());
    EXPECT_EQ(calls, (std::vector<std::string>{"systemctl --user disable --now tenfold-reminders.timer",
                                               "systemctl --user daemon-reload"}));
    calls.clear();
    EXPECT_TRUE(timer.Remove());  // none left: nothing to do
    EXPECT_TRUE(calls.empty());
}

TEST_F(ReminderTimerTest, WithoutAUserManagerOrWhenSystemctlFailsNothingIsClaimed) {
    SystemdUserTimer absent = Timer(false);
    EXPECT_FALSE(absent.Install("/usr/bin/tenfold", "/tmp/data"));
    EXPECT_FALSE(absent.Installed());
    EXPECT_TRUE(calls.empty());

    // The absent timer ran nothing, so the single call counted below belongs to this one.
    SystemdUserTimer failing = Timer(true, 1);
    EXPECT_FALSE(failing.Install("/usr/bin/tenfold", "/tmp/data"));
    EXPECT_EQ(calls.size(), 1u);  // stops at the failed reload
}

TEST(ReminderTimerQuoteTest, EachPathStaysOneWordOfTheCommandLine) {
    struct Case { const char* in; const char* out; };
    // A percent or dollar sign is doubled because systemd expands both, while a quote or backslash
    // gets a backslash in front. Without the C++ escapes, say "hi" becomes "say \"hi\"" with the
    // outer quotes included.
    for (const Case& c : {Case{"/usr/bin/tenfold", "\"/usr/bin/tenfold\""},
                          Case{"/a b/c", "\"/a b/c\""},
                          Case{"100%", "\"100%%\""},
                          Case{"$HOME", "\"$$HOME\""},
                          Case{"say \"hi\"", "\"say \\\"hi\\\"\""},
                          Case{"back\\slash", "\"back\\\\slash\""}}) {
        EXPECT_EQ(SystemdUserTimer::Quote(c.in), c.out) << c.in;
    }
}

}  // namespace
}  // namespace tenfold
