// End to end: the item buttons of the game screen used the way a player uses them.
#include "drive/DriveScriptTest.h"

#include <algorithm>

namespace {

using namespace drive_test;

class DriveItemsTest : public DriveScriptTest {};

bool Lists(const json& answer, const std::string& name) {
    const json& names = answer["buttons"];
    return std::find(names.begin(), names.end(), name) != names.end();
}

TEST_F(DriveItemsTest, EmptySpareSlotOffersItsAdAndTheAdGrantsTwoSpares) {
    const DriveRun run = Drive(
        "new-game\n"
        "step 2\n"
        "buttons\n"
        "ad reward\n"
        "tap game.spare\n"
        "step 1.5\n"
        "state\n"
        "drag 0 spare\n"
        "buttons\n");
    ASSERT_EQ(run.answers.size(), 9u) << run.raw;
    // The padlocked slot (no Spare items, nothing parked) is a button a finger can press.
    EXPECT_TRUE(Lists(run.answers[2], "game.spare")) << run.answers[2];
    EXPECT_TRUE(run.answers[4]["ok"]) << run.answers[4];
    EXPECT_EQ(run.answers[6]["items"]["spare"], 2);
    EXPECT_EQ(run.answers[7]["result"], "spare");
    // A piece parked in the slot takes the touches: the ad offer is gone.
    EXPECT_FALSE(Lists(run.answers[8], "game.spare")) << run.answers[8];
}

}  // namespace
