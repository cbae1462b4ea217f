// The protocol's line parser: what each command line reads as, and the lines it refuses.
#include <gtest/gtest.h>

#include <string>

#include "cli/DriveCommand.h"

namespace tenfold::cli {
namespace {

TEST(DriveCommandTest, BlankAndCommentLinesCarryNoCommand) {
    // A tab or carriage return counts as blank, and '#' starts a comment after leading spaces as
    // well as without a space behind it. Such lines are neither a command nor an error.
    for (const char* line : {"", "   ", "\t\r", "# a comment", "   # indented comment", "#state"}) {
        const DriveParse parsed = ParseDriveCommand(line);
        EXPECT_TRUE(parsed.ignored()) << "'" << line << "'";
    }
}

TEST(DriveCommandTest, ReadsEveryVerbWithItsArguments) {
    struct Case {
        const char* line;
        DriveVerb verb;
    };
    // Only the verb is compared here; the argument values follow in the next test. "fill-col 0 9"
    // shows that the list of exceptions may be empty, and "  state\r" that leading blanks and the
    // carriage return of a CRLF script are dropped.
    const Case cases[] = {
        {"state", DriveVerb::State},          {"step 1.5", DriveVerb::Step},
        {"new-game", DriveVerb::NewGame},     {"set-tray i3 o4 1", DriveVerb::SetTray},
        {"fill 1 2 3", DriveVerb::Fill},      {"fill-row 9 2 7 8", DriveVerb::FillRow},
        {"fill-col 0 9", DriveVerb::FillCol}, {"clear-board", DriveVerb::ClearBoard},
        {"attach 4 5 12", DriveVerb::Attach}, {"drag 3 9 9", DriveVerb::Drag},
        {"drag 0 spare", DriveVerb::Drag},    {"drag 2 off", DriveVerb::Drag},
        {"tap-piece 1 0.05", DriveVerb::TapPiece}, {"tap lobby.play", DriveVerb::Tap},
        {"buttons", DriveVerb::Buttons},      {"grant regen 4", DriveVerb::Grant},
        {"ad close", DriveVerb::Ad},          {"pref user.cscore", DriveVerb::Pref},
        {"clock 2024-02-29 23:59", DriveVerb::Clock}, {"clock system", DriveVerb::Clock},
        {"quit", DriveVerb::Quit},            {"  state\r", DriveVerb::State},
        {"remote-config", DriveVerb::RemoteConfig},
        {"key enter", DriveVerb::Key},        {"key shift+tab", DriveVerb::Key},
        {"pad start", DriveVerb::Pad},        {"pad stick-up", DriveVerb::Pad},
        {"wheel -3", DriveVerb::Wheel},
    };
    for (const Case& c : cases) {
        const DriveParse parsed = ParseDriveCommand(c.line);
        ASSERT_TRUE(parsed.ok()) << c.line << ": " << parsed.error;
        EXPECT_EQ(parsed.command.verb, c.verb) << c.line;
    }
}

TEST(DriveCommandTest, KeepsTheArgumentValues) {
    // The trailing 7 repeats an exception already given and is dropped: "7 8 7" gives {7, 8}.
    auto c = ParseDriveCommand("fill-row 9 2 7 8 7").command;
    EXPECT_EQ(c.row, 9);
    EXPECT_EQ(c.group, 2);
    EXPECT_EQ(c.except, (std::vector<int>{7, 8}));

    // The whole command is replaced by each assignment, so no field checked below is left over
    // from an earlier line. The cell of a drag is given column first: 4 is the column and 5 the
    // row.
    c = ParseDriveCommand("drag 3 4 5").command;
    EXPECT_EQ(c.slot, 3);
    EXPECT_EQ(c.target, DragTarget::Cell);
    EXPECT_EQ(c.col, 4);
    EXPECT_EQ(c.row, 5);
    // The words "spare" and "off" stand in place of both coordinates, so the target has to be
    // looked at before col and row.
    EXPECT_EQ(ParseDriveCommand("drag 1 spare").command.target, DragTarget::Spare);
    EXPECT_EQ(ParseDriveCommand("drag 1 off").command.target, DragTarget::Off);

    c = ParseDriveCommand("set-tray i3 o4 1").command;
    // Pattern ids stay text, so "1" is the name of a piece and not a number.
    EXPECT_EQ(c.patternIds, (std::array<std::string, 3>{"i3", "o4", "1"}));

    EXPECT_DOUBLE_EQ(ParseDriveCommand("step 0.25").command.seconds, 0.25);
    EXPECT_EQ(ParseDriveCommand("grant spare 3").command.item, ItemType::Spare);
    EXPECT_EQ(ParseDriveCommand("grant spare 3").command.count, 3);
    EXPECT_EQ(ParseDriveCommand("ad unavailable").command.ad, AdAnswer::Unavailable);

    c = ParseDriveCommand("clock 2024-02-29 07:05").command;
    // An assertion, because the lines below dereference the optional.
    ASSERT_TRUE(c.clock.has_value());
    EXPECT_EQ(c.clock->year, 2024);
    EXPECT_EQ(c.clock->month, 2);
    EXPECT_EQ(c.clock->day, 29);
    EXPECT_EQ(c.clock->hour, 7);
    EXPECT_EQ(c.clock->minute, 5);
    // An empty optional is how "system" is told apart from a set time; there is no separate flag.
    EXPECT_FALSE(ParseDriveCommand("clock system").command.clock.has_value());

    // Key names are read without regard to case, unlike verbs: "State" is refused in the next
    // test.
    c = ParseDriveCommand("key Shift+Tab").command;
    EXPECT_EQ(c.key, eng::KeyCode::Tab);
    EXPECT_TRUE(c.shift);
    // The digit names a key of the keyboard, not a count, and shift is off again after the
    // Shift+Tab before it.
    c = ParseDriveCommand("key 3").command;
    EXPECT_EQ(c.key, eng::KeyCode::Alpha3);
    EXPECT_FALSE(c.shift);
    EXPECT_EQ(ParseDriveCommand("key shift").command.key, eng::KeyCode::Shift);  // the key itself
    c = ParseDriveCommand("pad lb").command;
    EXPECT_EQ(c.pad, eng::PadButton::LeftShoulder);
    EXPECT_FALSE(c.stick);
    // The stick shares the D-pad's button codes and differs only in the stick flag, so code that
    // handles a pad command needs both fields to tell them apart.
    c = ParseDriveCommand("pad stick-left").command;
    EXPECT_EQ(c.pad, eng::PadButton::DpadLeft);
    EXPECT_TRUE(c.stick);
    EXPECT_DOUBLE_EQ(ParseDriveCommand("wheel -2.5").command.wheel, -2.5);
    EXPECT_DOUBLE_EQ(ParseDriveCommand("wheel 4").command.wheel, 4.0);
}

TEST(DriveCommandTest, RefusesBadCommandsAndArgumentsWithAReason) {
    struct Case {
        const char* line;
        const char* reason;  // part of the message
    };
    // Many lines sit one step outside a range: column 10 of 0 to 9, group 0 of 1 to 9, type 13 of
    // 1 to 12, slot 4 of 0 to 3. Dates are checked against the calendar, so 29 February passes for
    // 2024 but not for 2023, and "2024-1-1 1:00" fails for its missing zeros. The years 1, 1500
    // and 9999 get a message of their own.
    const Case cases[] = {
        {"jump", "unknown command 'jump'"},
        {"State", "unknown command"},
        {"state now", "usage: state"},
        {"step", "usage: step SECONDS"},
        {"step -1", "SECONDS"},
        {"step nan", "SECONDS"},
        {"step 1e9", "SECONDS"},
        {"step 99999", "SECONDS"},
        {"fill 10 0 1", "COL must be an integer from 0 to 9"},
        {"fill 0 -1 1", "ROW"},
        {"fill 0 0 0", "GROUP must be an integer from 1 to 9"},
        {"fill 0 0 x", "GROUP"},
        {"fill-row 3", "usage: fill-row"},
        {"fill-col 3 1 10", "EXCEPT_ROW"},
        {"attach 0 0 13", "TYPE must be an integer from 1 to 12"},
        {"drag 4 0 0", "SLOT must be an integer from 0 to 3"},
        {"drag 0 middle", "usage: drag"},
        {"drag 0 1", "usage: drag"},
        {"drag 0 1 2 3", "usage: drag"},
        {"tap-piece 0", "usage: tap-piece"},
        {"tap", "usage: tap NAME"},
        {"grant coins 1", "ITEM must be rotate, regen or spare"},
        {"grant rotate -2", "N must be"},
        {"grant rotate 99999999999", "N must be"},
        {"ad maybe", "NEXT must be reward, close or unavailable"},
        {"pref", "usage: pref KEY"},
        {"clock 2023-02-29 10:00", "clock takes"},
        {"clock 2024-13-01 10:00", "clock takes"},
        {"clock 2024-01-01 24:00", "clock takes"},
        {"clock 2024-1-1 1:00", "clock takes"},
        {"clock tomorrow", "usage: clock"},
        {"clock 0001-01-01 00:00", "cannot represent the year 1"},
        {"clock 1500-06-01 12:00", "cannot represent the year 1500"},
        {"clock 9999-12-31 23:59", "cannot represent the year 9999"},
        {"quit now", "usage: quit"},
        {"remote-config now", "usage: remote-config"},
        {"key", "usage: key"},
        {"key hyper", "unknown key 'hyper'"},
        {"key shift+", "unknown key"},
        {"key ctrl+tab", "unknown key"},
        {"pad z", "BUTTON must be"},
        {"pad stick-a", "BUTTON must be"},
        {"pad a b", "usage: pad BUTTON"},
        {"wheel", "usage: wheel STEPS"},
        {"wheel 101", "STEPS must be"},
        {"wheel --1", "STEPS must be"},
        {"wheel up", "STEPS must be"},
    };
    for (const Case& c : cases) {
        const DriveParse parsed = ParseDriveCommand(c.line);
        ASSERT_EQ(parsed.status, DriveParse::Status::Error) << c.line;
        // The reason is searched for as a part of the message, so the wording around it may change
        // without breaking the test.
        EXPECT_NE(parsed.error.find(c.reason), std::string::npos) << c.line << " -> " << parsed.error;
    }
}

TEST(DriveCommandTest, JunkNeverBreaksTheParser) {
    const std::string longLine = "tap " + std::string(10000, 'x');
    EXPECT_EQ(ParseDriveCommand(longLine).status, DriveParse::Status::Error);
    const std::string binary("fill \x01\xff\x7f 0 1", 11);
    const DriveParse parsed = ParseDriveCommand(binary);
    // An assertion, because the loop below would pass without checking anything if the message
    // were empty.
    ASSERT_EQ(parsed.status, DriveParse::Status::Error);
    // The echoed junk is printable.
    for (char ch : parsed.error) EXPECT_GE(static_cast<unsigned char>(ch), 0x20);
    // The explicit length keeps the bytes behind the NUL. Cut at the NUL, the line would be "step
    // 1", a valid command; the parser has to see all nine bytes and refuse it.
    const std::string nul("step 1\0 2", 9);
    EXPECT_EQ(ParseDriveCommand(nul).status, DriveParse::Status::Error);
}

}  // namespace
}  // namespace tenfold::cli
