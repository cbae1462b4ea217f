// End to end: scripts piped into the built executable's "drive" command, answers read back.
#include "drive/DriveScriptTest.h"

namespace {

using namespace drive_test;

class DriveProtocolTest : public DriveScriptTest {};

TEST_F(DriveProtocolTest, AnswersEveryCommandLineAndSkipsCommentsAndBlankLines) {
    const DriveRun run = Drive(
        "# the lobby first\n"
        "\n"
        "state\n"
        "   \n"
        "launch rockets\n"
        "step -3\n"
        "drag 0 4 4\n"
        "tap no.such.button\n"
        "step 0.5\n"
        "# done\n");
    EXPECT_EQ(run.status, 0);
    ASSERT_EQ(run.answers.size(), 6u) << run.raw;
    const json& lobby = run.answers[0];
    EXPECT_TRUE(lobby["ok"]);
    EXPECT_EQ(lobby["scene"], "lobby");
    EXPECT_EQ(lobby["views"], json::array({"lobby"}));
    for (const char* field : {"inputLocked", "playing", "gameOver", "time", "board", "features", "tray", "score",
                              "bestScore", "cumulativeScore", "level", "exp", "maxExp", "items", "viewAd",
                              "continueCount", "tryContinueCount", "allCombo", "remainBlock", "collected",
                              "rewardedAd"}) {
        EXPECT_TRUE(lobby.contains(field)) << field;
    }
    EXPECT_EQ(lobby["tray"].size(), 4u);

    const std::vector<std::string> reasons = {"unknown command 'launch'", "SECONDS", "slot 0 holds no piece",
                                              "no visible, active button named 'no.such.button'"};
    for (size_t i = 0; i < reasons.size(); ++i) {
        const json& answer = run.answers[i + 1];
        EXPECT_FALSE(answer["ok"]);
        EXPECT_NE(ErrorOf(answer).find(reasons[i]), std::string::npos) << answer.dump();
    }
    // The driver carried on: time moved by the last step.
    EXPECT_TRUE(run.answers[5]["ok"]);
    EXPECT_NEAR(run.answers[5]["time"].get<double>() - lobby["time"].get<double>(), 0.5, 1e-6);
}

TEST_F(DriveProtocolTest, SetTrayDuringTheChangeFromLobbyToGameWaitsForTheDeal) {
    // Play is tapped and the tray is set in the same frame, then again once the entrance is over.
    const DriveRun run = Drive("tap lobby.play\nset-tray 1 i2 i3\nstep 3\nset-tray 1 i2 i3\n");
    ASSERT_EQ(run.answers.size(), 4u) << run.raw;
    EXPECT_TRUE(run.answers[0]["ok"]) << run.answers[0].dump();
    EXPECT_FALSE(run.answers[1]["ok"]);
    EXPECT_NE(ErrorOf(run.answers[1]).find("not dealing yet"), std::string::npos) << run.answers[1].dump();
    EXPECT_TRUE(run.answers[3]["ok"]) << run.answers[3].dump();
    EXPECT_EQ(run.status, 0);
}

// Every row filled but for every other cell, shifted by one on the next row: no two holes
// touch, so no piece of two or more blocks fits anywhere.
std::string Checkerboard() {
    std::string lines;
    for (int row = 0; row < 10; ++row) {
        lines += "fill-row " + std::to_string(row) + " 3";
        for (int col = row % 2; col < 10; col += 2) lines += " " + std::to_string(col);
        lines += "\n";
    }
    return lines;
}

TEST_F(DriveProtocolTest, SetTrayWaitsWhileTheBlockedGameIsOnItsWayToTheOfferOrTheEnd) {
    // A deal by hand in each moment the game holds its input after a blocked tray: before the
    // offer opens, while it is open, once it is declined and under the game-over popup. None
    // may judge the tray again: one offer, then the game over alone.
    const std::string blocked = std::string(kNewGame) + Checkerboard() + "set-tray o4 i2 l4\n";
    const DriveRun run = Drive(blocked +
                               "set-tray o4 i2 l4\n"  // 1: the offer on its way
                               "step 1\nstate\n"
                               "set-tray o4 i2 l4\n"  // 4: the offer open
                               "tap continue.close\n"
                               "set-tray o4 i2 l4\n"  // 6: declined, the game over on its way
                               "step 4\nstate\n"
                               "set-tray o4 i2 l4\n"  // 9: under the game-over popup
                               "step 2\nstate\n");
    ASSERT_GE(run.answers.size(), 12u) << run.raw;
    const size_t first = run.answers.size() - 12;  // the tray that blocks the game
    EXPECT_TRUE(run.answers[first]["ok"]) << run.answers[first].dump();
    for (const size_t i : {1u, 4u, 6u, 9u}) {
        EXPECT_FALSE(run.answers[first + i]["ok"]) << i << ": " << run.answers[first + i].dump();
        EXPECT_NE(ErrorOf(run.answers[first + i]).find("step first"), std::string::npos) << run.answers[first + i].dump();
    }
    const json& offered = run.answers[first + 3];
    EXPECT_EQ(offered["views"], json::array({"gameContinue"}));
    EXPECT_EQ(offered["tryContinueCount"], 1);
    for (const size_t i : {8u, 11u}) {
        const json& over = run.answers[first + i];
        EXPECT_EQ(over["views"], json::array({"gameOver"})) << i << ": no second offer with the game over";
        EXPECT_TRUE(over["gameOver"]);
        EXPECT_EQ(over["tryContinueCount"], 1);
    }
    EXPECT_EQ(run.status, 0);
}

TEST_F(DriveProtocolTest, AScreenClosedOverAFinishedGameLeavesItsInputHeld) {
    // The game-over popup opens the store over it; closing the store must not give the
    // finished game its input back (a popup closed after the decline, such as a reward popup
    // that was open behind the offer, let the pause open over the finished game).
    const DriveRun run = Drive(std::string(kNewGame) + Checkerboard() +
                               "set-tray o4 i2 l4\nstep 1\ntap continue.close\nstep 4\nstate\n"
                               "tap gameover.store\nstep 1\ntap store.close\nstep 1\nstate\n"
                               "key escape\nstate\n");
    ASSERT_GE(run.answers.size(), 8u) << run.raw;
    const json& over = run.answers[run.answers.size() - 8];
    EXPECT_EQ(over["views"], json::array({"gameOver"}));
    const json& closed = run.answers[run.answers.size() - 3];
    EXPECT_TRUE(run.answers[run.answers.size() - 5]["ok"]) << run.answers[run.answers.size() - 5].dump();
    EXPECT_EQ(closed["views"], json::array({"gameOver"}));
    EXPECT_TRUE(closed["gameOver"]);
    EXPECT_TRUE(closed["inputLocked"]) << "the finished game got its input back";
    EXPECT_EQ(run.status, 0);
}

TEST_F(DriveProtocolTest, QuitAndEndOfInputBothEndWithStatusZero) {
    const DriveRun quit = Drive("state\nquit\nstate\nstep 1\n");
    EXPECT_EQ(quit.status, 0);
    ASSERT_EQ(quit.answers.size(), 2u);
    EXPECT_EQ(quit.answers[1], json({{"ok", true}}));

    const DriveRun eof = Drive("step 0.1");  // no newline at the end either
    EXPECT_EQ(eof.status, 0);
    ASSERT_EQ(eof.answers.size(), 1u);
    EXPECT_TRUE(eof.answers[0]["ok"]);

    const DriveRun empty = Drive("");
    EXPECT_EQ(empty.status, 0);
    EXPECT_TRUE(empty.answers.empty());
}

TEST_F(DriveProtocolTest, NewGameLeavesTheLobbyAndDealsTheFirstTray) {
    // On a first start the weekly gift opens over the lobby by itself and hands out day 1;
    // once its icons have flown, closing it shows the lobby's buttons again.
    const DriveRun run = Drive("step 6\ntap reward.close\nstep 1\nbuttons\nnew-game\nstate\n");
    ASSERT_EQ(run.answers.size(), 6u) << run.raw;
    EXPECT_TRUE(run.answers[1]["ok"]) << run.answers[1].dump();
    EXPECT_NE(run.answers[3]["buttons"].dump().find("lobby.play"), std::string::npos) << run.answers[3].dump();
    EXPECT_TRUE(run.answers[4]["ok"]) << run.answers[4].dump();
    const json& state = run.answers[5];
    EXPECT_EQ(state["scene"], "game");
    EXPECT_EQ(state["views"], json::array());
    EXPECT_TRUE(state["playing"]);
    EXPECT_FALSE(state["gameOver"]);
    EXPECT_EQ(state["score"], 0);
    EXPECT_EQ(state["remainBlock"], 3);
    ASSERT_EQ(state["board"].size(), 10u);
    for (const auto& row : state["board"]) EXPECT_EQ(row, "..........");
    for (int slot = 0; slot < 3; ++slot) {
        const json& piece = state["tray"][slot];
        ASSERT_TRUE(piece.is_object()) << slot;
        EXPECT_TRUE(piece["fits"]);
        EXPECT_GT(piece["blocks"].get<int>(), 0);
    }
    EXPECT_TRUE(state["tray"][3].is_null());
}

TEST_F(DriveProtocolTest, APutThatCompletesAColumnClearsItAndScores) {
    // i3 stands upright with its pivot on top: put at (9, 7) it fills rows 7 to 9 of column 9.
    const DriveRun run = Drive(std::string(kNewGame) +
                               "set-tray i3 i2 1\n"
                               "fill-col 9 2 7 8 9\n"
                               "set-tray i3 x9 1\n"
                               "drag 0 9 7\n"
                               "state\n"
                               "pref user.cscore\n"
                               "pref first_block_clear\n"
                               "pref no.such.key\n");
    ASSERT_EQ(run.answers.size(), 10u) << run.raw;
    const json& tray = run.answers[2]["tray"];
    EXPECT_EQ(tray[0]["id"], "i3");
    EXPECT_EQ(tray[0]["rotateIdx"], 0);
    EXPECT_EQ(tray[1]["id"], "i2");
    EXPECT_EQ(tray[2]["id"], "1");
    EXPECT_EQ(run.answers[3]["board"][6], ".........2");
    EXPECT_EQ(run.answers[3]["board"][7], "..........");

    // An unknown id changes nothing.
    EXPECT_FALSE(run.answers[4]["ok"]);
    EXPECT_NE(ErrorOf(run.answers[4]).find("'x9'"), std::string::npos);

    EXPECT_EQ(run.answers[5], json({{"ok", true}, {"result", "put"}}));
    const json& state = run.answers[6];
    for (const auto& row : state["board"]) EXPECT_EQ(row, "..........");
    // 2 x streak 0 + 10 x 1 line + 3 blocks.
    EXPECT_EQ(state["score"], 13);
    EXPECT_EQ(state["cumulativeScore"], 13);
    EXPECT_EQ(state["bestScore"], 13);
    EXPECT_EQ(state["allCombo"], 1);
    EXPECT_EQ(state["remainBlock"], 2);
    EXPECT_TRUE(state["tray"][0].is_null());
    EXPECT_EQ(state["tray"][1]["id"], "i2");
    EXPECT_FALSE(state["inputLocked"]);

    EXPECT_EQ(run.answers[7], json({{"ok", true}, {"key", "user.cscore"}, {"int", nullptr}, {"text", "13"}}));
    EXPECT_EQ(run.answers[8]["int"], 1);
    EXPECT_EQ(run.answers[9], json({{"ok", true}, {"key", "no.such.key"}, {"int", nullptr}, {"text", nullptr}}));
}

TEST_F(DriveProtocolTest, DragsOffTheBoardAndOntoAFullCellAreCanceled) {
    // The bottom rows are full but for column 0, so that a piece lifted off the tray and let
    // go where it was lifted to finds no free cell under it, wherever the tray sits.
    const DriveRun run = Drive(std::string(kNewGame) +
                               "set-tray o4 i2 1\n"
                               "fill 5 5 4\n"
                               "fill-row 6 4 0\nfill-row 7 4 0\nfill-row 8 4 0\nfill-row 9 4 0\n"
                               "drag 0 off\n"
                               "drag 0 5 5\n"
                               "drag 1 0 9\n"  // upright: its lower block would be below the board
                               "tap-piece 2 0.05\n"  // not in rotate mode: picked up and let go
                               "state\n");
    ASSERT_EQ(run.answers.size(), 13u) << run.raw;
    for (int i = 8; i <= 11; ++i) EXPECT_EQ(run.answers[i]["result"], "canceled") << i;
    EXPECT_EQ(run.answers[11]["rotateIdx"], 0);
    const json& state = run.answers[12];
    EXPECT_EQ(state["score"], 0);
    EXPECT_EQ(state["remainBlock"], 3);
    EXPECT_EQ(state["tray"][0]["id"], "o4");
    EXPECT_EQ(state["board"][5], ".....4....");
    EXPECT_EQ(state["board"][9], ".444444444");
}

TEST_F(DriveProtocolTest, TheSpareSlotTakesAPieceOnlyWithASpareItem) {
    const DriveRun run = Drive(std::string(kNewGame) +
                               "set-tray i3 i2 1\n"
                               "drag 2 spare\n"
                               "grant spare 1\n"
                               "drag 2 spare\n"
                               "state\n");
    ASSERT_EQ(run.answers.size(), 7u) << run.raw;
    EXPECT_EQ(run.answers[3]["result"], "canceled");
    EXPECT_EQ(run.answers[4], json({{"ok", true}, {"item", "spare"}, {"count", 1}}));
    EXPECT_EQ(run.answers[5]["result"], "spare");
    const json& parked = run.answers[6];
    EXPECT_TRUE(parked["tray"][2].is_null());
    EXPECT_EQ(parked["tray"][3]["id"], "1");
    EXPECT_EQ(parked["items"]["spare"], 0);
    EXPECT_EQ(parked["remainBlock"], 2);
}

TEST_F(DriveProtocolTest, AParkedPieceComesOutOfTheSpareSlotOntoTheBoard) {
    // The slot sits low beside the tray, near the ad banner: the finger takes a part of the
    // parked piece that can be seen.
    const DriveRun run = Drive(std::string(kNewGame) +
                               "grant spare 2\n"
                               "set-tray i3 i2 1\n"
                               "fill-col 9 2 7 8 9\n"
                               "drag 0 spare\n"
                               "state\n"
                               "drag 3 off\n"
                               "drag 3 spare\n"
                               "drag 3 9 7\n"  // upright, it completes column 9
                               "state\n");
    ASSERT_EQ(run.answers.size(), 11u) << run.raw;
    EXPECT_EQ(run.answers[5]["result"], "spare");
    const json& parked = run.answers[6];
    EXPECT_EQ(parked["tray"][3]["id"], "i3");
    EXPECT_EQ(parked["items"]["spare"], 1);
    // Let go elsewhere, it goes back to the slot at no cost.
    for (int i : {7, 8}) EXPECT_EQ(run.answers[i]["result"], "canceled") << run.answers[i].dump();
    EXPECT_EQ(run.answers[9]["result"], "put") << run.answers[9].dump();
    // The slot is free again and the Spare item stays spent; the put scores as any other:
    // 2 x streak 0 + 10 x 1 line + 3 blocks.
    const json& put = run.answers[10];
    EXPECT_TRUE(put["tray"][3].is_null());
    EXPECT_EQ(put["items"]["spare"], 1);
    for (const auto& row : put["board"]) EXPECT_EQ(row, "..........");
    EXPECT_EQ(put["score"], 13);
    EXPECT_EQ(put["remainBlock"], 2);
}

TEST_F(DriveProtocolTest, ATapTurnsAPieceInRotateModeAndThePutSpendsARotateItem) {
    // Only a lying i2 fits (the gap at the top left; the two single holes keep columns 0
    // and 1 from filling), so with a Rotate item the session turns on rotate mode by itself.
    std::string script = std::string(kNewGame) + "grant rotate 2\nfill-row 0 3 0 1\n";
    for (int row = 1; row < 10; ++row) {
        script += "fill-row " + std::to_string(row) + " 4" + (row == 3 ? " 0" : row == 6 ? " 1" : "") + "\n";
    }
    script += "set-tray i2 i2 i2\ntap-piece 0 0.05\nstate\ndrag 0 1 0\nstate\n";
    const DriveRun run = Drive(script);
    ASSERT_EQ(run.answers.size(), 18u) << run.raw;
    const json& dealt = run.answers[13]["tray"][0];
    EXPECT_TRUE(dealt["rotateMode"]) << dealt.dump();
    EXPECT_FALSE(dealt["fits"]);

    ASSERT_TRUE(run.answers[14]["ok"]) << run.answers[14].dump();
    EXPECT_EQ(run.answers[14]["result"], "rotated");
    EXPECT_EQ(run.answers[14]["rotateIdx"], 1);
    const json& turned = run.answers[15]["tray"][0];
    EXPECT_TRUE(turned["rotated"]);
    EXPECT_TRUE(turned["fits"]);

    // Turned, its pivot is the right-hand block.
    EXPECT_EQ(run.answers[16]["result"], "put");
    const json& state = run.answers[17];
    EXPECT_EQ(state["items"]["rotate"], 1);
    // The put completes eight rows (all but 3 and 6) and eight columns (all but 0 and 1):
    // 10 x 16 x 17 / 2 for sixteen lines + 2 blocks.
    EXPECT_EQ(state["score"], 1362);
    EXPECT_EQ(state["board"][0], "..........");
    EXPECT_EQ(state["board"][3], ".4........");
    EXPECT_EQ(state["board"][6], "4.........");
}

TEST_F(DriveProtocolTest, FeaturesAttachOnlyToFilledCells) {
    const DriveRun run = Drive(std::string(kNewGame) +
                               "attach 2 3 1\n"
                               "fill 2 3 5\n"
                               "attach 2 3 1\n"
                               "state\n"
                               "clear-board\n"
                               "state\n");
    ASSERT_EQ(run.answers.size(), 8u) << run.raw;
    EXPECT_FALSE(run.answers[2]["ok"]);
    EXPECT_NE(ErrorOf(run.answers[2]).find("empty"), std::string::npos);
    EXPECT_TRUE(run.answers[4]["ok"]);
    EXPECT_EQ(run.answers[5]["features"], json::parse(R"([{"x":2,"y":3,"type":1}])"));
    EXPECT_EQ(run.answers[7]["features"], json::array());
    for (const auto& row : run.answers[7]["board"]) EXPECT_EQ(row, "..........");
}

TEST_F(DriveProtocolTest, TheSameSeedPlaysTheSameGame) {
    const std::string script = std::string(kNewGame) + "state\ndrag 0 4 4\ndrag 1 0 0\nstate\n";
    const DriveRun first = Drive(script, "--seed 99");
    const DriveRun second = Drive(script, "--seed 99");
    ASSERT_EQ(first.answers.size(), 6u) << first.raw;
    EXPECT_EQ(first.raw, second.raw);
}

TEST_F(DriveProtocolTest, TheClockIsSetAndRunsOnWithGameTime) {
    const DriveRun run = Drive("clock 2024-03-01 12:00\nstep 60\nclock 2024-02-30 12:00\nclock system\nad close\n");
    ASSERT_EQ(run.answers.size(), 5u) << run.raw;
    EXPECT_TRUE(run.answers[4]["ok"]);
    EXPECT_TRUE(run.answers[0]["ok"]);
    EXPECT_FALSE(run.answers[2]["ok"]);
    EXPECT_TRUE(run.answers[3]["ok"]);
}

TEST_F(DriveProtocolTest, TheRemoteConfigOptionReachesTheGame) {
    const fs::path document = dir_ / "balance.json";
    std::ofstream(document) << R"({"game_level_type": 12, "block_lv5": false, "bonus_col_block": false})";
    const std::string script = "step 0.5\nremote-config\n";

    const DriveRun fetched = Drive(script, "--seed 7 --remote-config file://" + document.string());
    ASSERT_EQ(fetched.answers.size(), 2u) << fetched.raw;
    EXPECT_EQ(fetched.answers[1],
              json({{"ok", true}, {"game_level_type", 12}, {"block_lv5", false}, {"bonus_col_block", false}}));

    // Without the option (and without the variable) the built-in values hold.
    const DriveRun defaults = Drive(script, "--seed 7");
    ASSERT_EQ(defaults.answers.size(), 2u) << defaults.raw;
    EXPECT_EQ(defaults.answers[1],
              json({{"ok", true}, {"game_level_type", 10}, {"block_lv5", true}, {"bonus_col_block", true}}));

    // A URL the game cannot use stops the run before it starts.
    const DriveRun refused = Drive(script, "--remote-config ftp://example.com/balance.json");
    EXPECT_EQ(refused.status, 2);
    EXPECT_TRUE(refused.answers.empty());
}

}  // namespace
