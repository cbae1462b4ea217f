// Runs scripts through the built executable's "drive" command and reads the answers back:
// the fixture of the end-to-end drive tests.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/ScratchDir.h"

namespace drive_test {

using nlohmann::json;
namespace fs = std::filesystem;

struct DriveRun {
    int status = -1;
    std::vector<json> answers;
    std::string raw;
};

class DriveScriptTest : public ::testing::Test {
protected:
    // Runs `tenfold drive` on `script` with a data directory of this test (a fresh one
    // unless `dataDir` is given) and extra arguments.
    DriveRun Drive(const std::string& script, const std::string& args = "--seed 7", std::string dataDir = {}) {
        if (dataDir.empty()) dataDir = (dir_ / ("data" + std::to_string(runs_))).string();
        const fs::path input = dir_ / ("script" + std::to_string(runs_++) + ".txt");
        std::ofstream(input) << script;
        const std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + std::string(TENFOLD_BINARY) +
                                    "' drive --data-dir '" + dataDir + "' " + args + " < '" + input.string() +
                                    "' 2>/dev/null";
        DriveRun run;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return run;
        char buffer[4096];
        size_t n = 0;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.raw.append(buffer, n);
        const int status = pclose(pipe);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::istringstream lines(run.raw);
        std::string line;
        while (std::getline(lines, line)) {
            // Every line of standard output is one JSON answer.
            run.answers.push_back(json::parse(line));
        }
        return run;
    }

    tenfold::testing::ScratchDir dir_{"tenfold-drive"};
    int runs_ = 0;
};

inline std::string ErrorOf(const json& answer) { return answer.value("error", std::string()); }

// A fresh game with the entrance and the first-play hint over.
constexpr const char* kNewGame = "new-game\nstep 2\n";

}  // namespace drive_test
