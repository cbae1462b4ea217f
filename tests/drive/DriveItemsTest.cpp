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

// Column 0 keeps four free cells (rows 0 to 3), the rest of the board is full: "i3" fits,
// the five-block pieces fit nowhere, so the help bomb is offered over slot 1.
TEST_F(DriveItemsTest, HelpBombIsOfferedAndItsAdTurnsThePieceIntoTheBomb) {
    std::string script = std::string(kNewGame) + "clear-board\n";
    for (int row = 0; row < 10; ++row) script += "fill-row " + std::to_string(row) + (row < 4 ? " 1 0\n" : " 1\n");
    script +=
        "set-tray i3 i5 v5\n"
        "step 0.1\n"
        "buttons\n"
        "ad reward\n"
        "tap game.helpbomb1\n"
        "step 1\n"
        "state\n"
        "buttons\n";
    const DriveRun run = Drive(script);
    ASSERT_EQ(run.answers.size(), 21u) << run.raw;
    EXPECT_TRUE(Lists(run.answers[15], "game.helpbomb1")) << run.answers[15];
    EXPECT_FALSE(Lists(run.answers[15], "game.helpbomb0"));
    EXPECT_TRUE(run.answers[17]["ok"]) << run.answers[17];
    const json& tray = run.answers[19]["tray"];
    EXPECT_TRUE(tray[1]["bomb"]) << tray;
    EXPECT_FALSE(tray[0]["bomb"]);
    EXPECT_FALSE(Lists(run.answers[20], "game.helpbomb1")) << run.answers[20];
}

}  // namespace
