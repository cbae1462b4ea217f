// End to end: the game reached the way a player reaches it, through the lobby.
#include "drive/DriveScriptTest.h"

namespace {

using namespace drive_test;

class DriveLobbyTest : public DriveScriptTest {};

TEST_F(DriveLobbyTest, PlayButtonStartsTheGameWaitingBehindTheLobby) {
    // A first start (the weekly gift pops up by itself) and a later start (nothing pops up).
    const std::string dataDir = (dir_ / "profile").string();
    for (const char* start : {"first", "second"}) {
        SCOPED_TRACE(start);
        const DriveRun run = Drive(
            "step 5\n"
            "tap reward.close\n"
            "step 1\n"
            "tap lobby.play\n"
            "step 4\n"
            "state\n",
            "--seed 3", dataDir);
        ASSERT_EQ(run.answers.size(), 6u) << run.raw;
        EXPECT_TRUE(run.answers[3]["ok"]) << run.raw;
        const json& state = run.answers[5];
        EXPECT_EQ(state["views"], json::array());
        EXPECT_TRUE(state["playing"]);
        EXPECT_FALSE(state["inputLocked"]);
        for (int slot = 0; slot < 3; ++slot) EXPECT_FALSE(state["tray"][slot].is_null()) << slot;
    }
}

}  // namespace
