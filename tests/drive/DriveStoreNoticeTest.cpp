// The store-status notice through the driver: listed among the lobby's buttons when the
// saved progress was damaged, gone once closed, absent on a healthy start.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "drive/DriveScriptTest.h"

namespace drive_test {
namespace {

using DriveStoreNoticeTest = DriveScriptTest;

// Each test runs a whole script through one driver and then reads the answers by index, one per
// command in script order, which is why the answer count is asserted first. The notice counts as
// shown when its close button is among the names in a `buttons` answer.
bool Lists(const json& answer, const std::string& name) {
    // at() throws if the answer has no button list, so such an answer cannot pass as "not listed".
    const json& buttons = answer.at("buttons");
    return std::find(buttons.begin(), buttons.end(), name) != buttons.end();
}

constexpr const char* kClose = "lobby.storeNotice.close";

TEST_F(DriveStoreNoticeTest, ADamagedStoreShowsTheNoticeUntilItsCloseButtonIsTapped) {
    const fs::path data = dir_ / "damaged";
    fs::create_directories(data);
    // The temporary stream closes at the end of this statement, so the bytes are written before
    // the driver starts.
    std::ofstream(data / "prefs.db", std::ios::binary) << std::string(4096, '\x7f');
    const DriveRun run = Drive(std::string("buttons\ntap ") + kClose + "\nbuttons\n", "--seed 7", data.string());
    ASSERT_EQ(run.answers.size(), 3u) << run.raw;
    for (const json& answer : run.answers) EXPECT_TRUE(answer["ok"]) << answer.dump();
    EXPECT_TRUE(Lists(run.answers[0], kClose)) << run.answers[0].dump();
    EXPECT_TRUE(Lists(run.answers[0], "lobby.play")) << "the lobby stays usable under the notice";
    // Index 1 answers the tap, so index 2 is the second `buttons`.
    EXPECT_FALSE(Lists(run.answers[2], kClose)) << run.answers[2].dump();
}

TEST_F(DriveStoreNoticeTest, ADataFolderThatIsAFileRunsInMemoryWithTheNoticeAndQuitSaysSo) {
    const fs::path data = dir_ / "not-a-folder";
    std::ofstream(data) << "a file where the data folder should be";
    const DriveRun run = Drive("buttons\ngrant rotate 3\nquit\n", "--seed 7", data.string());
    ASSERT_EQ(run.answers.size(), 3u) << run.raw;
    EXPECT_TRUE(Lists(run.answers[0], kClose)) << run.answers[0].dump();
    EXPECT_EQ(run.answers[1]["count"], 3) << "play goes on in memory";
    // The failed save surfaces here and in the exit status, not in the earlier grant.
    EXPECT_FALSE(run.answers[2]["ok"]);
    EXPECT_NE(ErrorOf(run.answers[2]).find("progress could not be saved"), std::string::npos) << run.answers[2].dump();
    EXPECT_EQ(run.status, 1);
}

TEST_F(DriveStoreNoticeTest, AHealthyStartShowsNoNotice) {
    const DriveRun run = Drive("buttons\n");
    ASSERT_EQ(run.answers.size(), 1u) << run.raw;
    EXPECT_FALSE(Lists(run.answers[0], kClose)) << run.answers[0].dump();
    // Shows that the list was filled, so the missing notice above means something.
    EXPECT_TRUE(Lists(run.answers[0], "lobby.play")) << run.answers[0].dump();
}

}  // namespace
}  // namespace drive_test
