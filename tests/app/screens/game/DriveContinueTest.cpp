// End to end through `tenfold drive`: a game is blocked, the continue offer is accepted with
// a rewarded ad, the game is blocked again, the offer is declined, the game-over view shows
// and its Home button returns to the lobby.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Every row filled but for every other cell, shifted by one on the next row: no two holes
// touch, so no piece of two or more blocks fits anywhere.
std::string Checkerboard() {
    std::string lines = "clear-board\n";
    for (int row = 0; row < 10; ++row) {
        lines += "fill-row " + std::to_string(row) + " 3";
        for (int col = row % 2; col < 10; col += 2) lines += " " + std::to_string(col);
        lines += "\n";
    }
    return lines;
}

std::vector<json> Drive(const std::string& script) {
    std::random_device rd;
    const fs::path dir = fs::temp_directory_path() / ("tenfold_uigame_" + std::to_string(rd()));
    fs::create_directories(dir);
    const fs::path input = dir / "script.txt";
    std::ofstream(input) << script;
    const std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + std::string(TENFOLD_BINARY) +
                                "' drive --seed 3 --data-dir '" + (dir / "data").string() + "' < '" + input.string() +
                                "' 2>/dev/null";
    std::vector<json> answers;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::string raw;
        char buffer[4096];
        size_t n = 0;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) raw.append(buffer, n);
        pclose(pipe);
        std::istringstream lines(raw);
        std::string line;
        while (std::getline(lines, line)) answers.push_back(json::parse(line));
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    return answers;
}

bool HasView(const json& state, const std::string& view) {
    for (const auto& v : state["views"]) {
        if (v == view) return true;
    }
    return false;
}

TEST(DriveContinueTest, ContinueWithAnAdThenDeclineToGameOverAndGoHome) {
    const std::string script = "new-game\nstep 2\n" + Checkerboard() +
                               "set-tray o4 i2 l4\nstep 1\nstate\n"              // 0..: the first offer
                               "ad reward\ntap continue.ad\nstep 7\nstate\n"      // accepted: the blast
                               + Checkerboard() +
                               "set-tray o4 o4 o4\nstep 1\nstate\n"               // the second offer
                               "tap continue.close\nstep 4\nstate\n"              // declined: game over
                               "tap gameover.home\nstep 2\nstate\nquit\n";
    const std::vector<json> answers = Drive(script);
    std::vector<json> states;
    for (const json& a : answers) {
        ASSERT_TRUE(a["ok"].get<bool>()) << a.dump();
        if (a.contains("views")) states.push_back(a);
    }
    ASSERT_EQ(states.size(), 5u);

    EXPECT_TRUE(HasView(states[0], "gameContinue")) << states[0]["views"].dump();
    EXPECT_TRUE(states[0]["inputLocked"].get<bool>());

    EXPECT_FALSE(HasView(states[1], "gameContinue"));
    EXPECT_EQ(states[1]["continueCount"], 1);
    EXPECT_EQ(states[1]["viewAd"], 1);
    EXPECT_FALSE(states[1]["gameOver"].get<bool>());

    EXPECT_TRUE(HasView(states[2], "gameContinue"));
    EXPECT_EQ(states[2]["tryContinueCount"], 2);

    EXPECT_TRUE(HasView(states[3], "gameOver")) << states[3]["views"].dump();
    EXPECT_TRUE(states[3]["gameOver"].get<bool>());

    EXPECT_EQ(states[4]["scene"], "lobby");
    EXPECT_TRUE(HasView(states[4], "lobby"));
}

}  // namespace
