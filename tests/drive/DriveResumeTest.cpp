// End to end: a game left running (the process ended, as when the window is closed or the
// system ends it) waits in the data directory, and the lobby's Play continues it; game over
// and a new game give it up.
#include "drive/DriveScriptTest.h"

namespace {

using namespace drive_test;

class DriveResumeTest : public DriveScriptTest {
protected:
    std::string dataDir_ = (dir_ / "profile").string();

    // Starts the game again and plays through the lobby; the last answer is the state.
    DriveRun Continue(const std::string& more = "") {
        return Drive("step 5\ntap reward.close\nstep 1\ntap lobby.play\nstep 4\n" + more + "state\npref game.saved\n",
                     "--seed 99", dataDir_);
    }
};

// The part of a state the saved game brings back.
json Game(const json& state) {
    json game;
    for (const char* key : {"board", "features", "tray", "score", "allCombo", "remainBlock", "tryContinueCount",
                            "continueCount", "gameOver"}) {
        game[key] = state[key];
    }
    return game;
}

TEST_F(DriveResumeTest, AGameLeftRunningComesBackThroughTheLobby) {
    // Two puts, the first clearing a line with a feature on it.
    const DriveRun first = Drive(std::string(kNewGame) +
                                     "fill-row 9 3 0\nattach 5 9 2\nset-tray i2 v3 o4\n"
                                     "drag 0 0 8\nstep 3\ndrag 2 4 4\nstep 1\nstate\n",
                                 "--seed 7", dataDir_);
    ASSERT_GE(first.answers.size(), 2u) << first.raw;
    for (const json& answer : first.answers) ASSERT_TRUE(answer["ok"]) << answer.dump();
    const json& left = first.answers.back();
    ASSERT_GT(left["score"].get<int>(), 10) << left.dump();

    const DriveRun again = Continue();
    ASSERT_GE(again.answers.size(), 2u) << again.raw;
    const json& back = again.answers[again.answers.size() - 2];
    EXPECT_EQ(Game(back), Game(left)) << "left: " << left.dump() << "\nback: " << back.dump();
    EXPECT_TRUE(back["playing"]);
    EXPECT_FALSE(back["inputLocked"]);
    EXPECT_FALSE(again.answers.back()["text"].is_null()) << "the game still waits until it is over";

    // The game goes on as it would have: the same pieces put in the same places score the same.
    const DriveRun onward = Continue("drag 1 0 0\nstep 2\n");
    const DriveRun onwardAgain = Continue();
    ASSERT_GE(onward.answers.size(), 2u);
    ASSERT_GE(onwardAgain.answers.size(), 2u);
    EXPECT_EQ(Game(onward.answers[onward.answers.size() - 2]), Game(onwardAgain.answers[onwardAgain.answers.size() - 2]));

    // A new game gives the waiting one up.
    const DriveRun fresh = Drive(std::string(kNewGame) + "state\npref game.saved\n", "--seed 7", dataDir_);
    ASSERT_GE(fresh.answers.size(), 2u) << fresh.raw;
    EXPECT_EQ(fresh.answers[fresh.answers.size() - 2]["score"], 0);
    EXPECT_NE(fresh.answers.back()["text"], again.answers.back()["text"]);
}

// Nothing of two blocks fits (only the diagonal is free): the continue offer opens.
std::string Blocked() {
    std::string script = kNewGame;
    for (int row = 0; row < 10; ++row) script += "fill-row " + std::to_string(row) + " 5 " + std::to_string(row) + "\n";
    return script + "set-tray i2 i2 o4\nstep 1\nstate\n";
}

TEST_F(DriveResumeTest, AnOpenContinueOfferComesBackOpenAndGameOverEndsTheWait) {
    const DriveRun first = Drive(Blocked(), "--seed 7", dataDir_);
    ASSERT_FALSE(first.answers.empty()) << first.raw;
    const json& offered = first.answers.back();
    ASSERT_EQ(offered["views"], json::array({"gameContinue"})) << offered.dump();

    const DriveRun again = Continue("step 1\n");
    ASSERT_GE(again.answers.size(), 2u) << again.raw;
    const json& back = again.answers[again.answers.size() - 2];
    EXPECT_EQ(back["views"], json::array({"gameContinue"})) << back.dump();
    EXPECT_EQ(Game(back), Game(offered));
    EXPECT_EQ(back["tryContinueCount"], 1) << "the offer that was open, not a second one";

    // Declined: the game is over and nothing waits any more.
    const DriveRun declined = Continue("step 1\ntap continue.close\nstep 3\n");
    ASSERT_GE(declined.answers.size(), 2u) << declined.raw;
    EXPECT_EQ(declined.answers[declined.answers.size() - 2]["gameOver"], true);
    EXPECT_TRUE(declined.answers.back()["text"].is_null()) << declined.answers.back().dump();
}

TEST_F(DriveResumeTest, HomeFromThePauseKeepsTheGameWaiting) {
    const DriveRun first = Drive(std::string(kNewGame) +
                                     "set-tray i2 v3 o4\ndrag 0 0 8\nstep 1\nstate\ntap game.pause\nstep 1\n"
                                     "tap pause.lobby\nstep 3\npref game.saved\n",
                                 "--seed 7", dataDir_);
    ASSERT_EQ(first.answers.size(), 11u) << first.raw;
    for (const json& answer : first.answers) EXPECT_TRUE(answer["ok"]) << answer.dump();
    const json& played = first.answers[5];
    EXPECT_FALSE(first.answers.back()["text"].is_null()) << first.raw;
    const DriveRun again = Continue();
    ASSERT_GE(again.answers.size(), 2u) << again.raw;
    EXPECT_EQ(Game(again.answers[again.answers.size() - 2]), Game(played)) << first.raw;
}

}  // namespace
