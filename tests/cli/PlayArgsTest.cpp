#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/PlayCommand.h"

namespace {

using tenfold::cli::ParsePlayArgs;
using tenfold::cli::ParseWindowSize;
using tenfold::cli::WindowSize;

TEST(PlayArgsTest, WindowSizes) {
    EXPECT_EQ(ParseWindowSize("1080x2340"), (WindowSize{1080, 2340}));
    EXPECT_EQ(ParseWindowSize("64X64"), (WindowSize{64, 64}));
    for (const char* bad : {"", "x", "1080", "1080x", "x2340", "63x100", "100x16385", "-100x200", "10 80x2340",
                            "1080x2340x2", "abcxdef"}) {
        EXPECT_FALSE(ParseWindowSize(bad)) << bad;
    }
}

TEST(PlayArgsTest, OptionsOfTheWindowAndTheScreenshot) {
    struct Case {
        std::vector<std::string> args;
        bool allowDrive;
        bool fullscreen;
        WindowSize window;
        std::string drive;
        std::string error;  // a part of the message, empty when valid
    };
    const Case cases[] = {
        {{}, false, false, {}, "", ""},
        {{"--fullscreen"}, false, true, {}, "", ""},
        {{"--window", "720x1280"}, false, false, {720, 1280}, "", ""},
        {{"--window=720x1280", "--fullscreen"}, false, true, {720, 1280}, "", ""},
        {{"--drive", "s.txt"}, true, false, {}, "s.txt", ""},
        {{"--drive", "s.txt"}, false, false, {}, "", "unknown argument '--drive'"},
        {{"--drive"}, true, false, {}, "", "--drive needs a script file"},
        {{"--window"}, false, false, {}, "", "--window takes WIDTHxHEIGHT"},
        {{"--window", "big"}, false, false, {}, "", "not 'big'"},
        {{"extra"}, false, false, {}, "", "unknown argument 'extra'"},
        {{"--fullscreen=yes"}, false, false, {}, "", "unknown argument"},
    };
    for (const Case& c : cases) {
        std::string label;
        for (const auto& a : c.args) label += a + " ";
        SCOPED_TRACE(label);
        const auto r = ParsePlayArgs(c.args, c.allowDrive);
        if (!c.error.empty()) {
            EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
            continue;
        }
        EXPECT_EQ(r.error, "");
        EXPECT_EQ(r.fullscreen, c.fullscreen);
        EXPECT_EQ(r.window.value_or(WindowSize{}), c.window);
        EXPECT_EQ(r.drive, c.drive);
    }
}

}  // namespace
