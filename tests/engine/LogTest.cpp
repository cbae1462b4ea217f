#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"

namespace {

// Lines logged from another thread (the remote-configuration fetch logs from its worker) reach
// the sink one at a time, and none arrives once the sink has been taken away.
TEST(LogTest, SinkCallsFromTwoThreadsAreSerialisedAndEndWithSetSink) {
    eng::log::SetQuiet(true);
    std::vector<std::string> lines;  // not thread-safe on its own: the log must serialise
    eng::log::SetSink([&lines](eng::LogLevel, std::string_view line) { lines.emplace_back(line); });
    std::thread worker([] {
        for (int i = 0; i < 2000; ++i) eng::log::Info("worker");
    });
    for (int i = 0; i < 2000; ++i) eng::log::Info("main");
    worker.join();
    EXPECT_EQ(lines.size(), 4000u);

    std::atomic<bool> stop{false};
    std::atomic<int> afterReset{0};
    std::atomic<bool> reset{false};
    eng::log::SetSink([&](eng::LogLevel, std::string_view) {
        if (reset.load()) afterReset.fetch_add(1);
    });
    std::thread chatter([&stop] {
        while (!stop.load()) eng::log::Info("chatter");
    });
    eng::log::SetSink(nullptr);
    reset.store(true);
    for (int i = 0; i < 1000; ++i) eng::log::Info("after");
    stop.store(true);
    chatter.join();
    EXPECT_EQ(afterReset.load(), 0);
    eng::log::SetQuiet(false);
}

std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The log file keeps every level; past its cap it becomes "<file>.1" (one old file, the one
// before it dropped) and a new file starts, so a long run of bot games cannot fill the disk.
TEST(LogTest, FileKeepsEveryLevelAndRotatesPastItsCapKeepingOneOldFile) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(::testing::TempDir()) / "log_rotation";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "tenfold.log";
    eng::log::SetQuiet(true);
    eng::log::SetFileCap(200);
    eng::log::SetFile(file.string());
    eng::log::Info("first info line");
    eng::log::Warning("first warning");
    EXPECT_NE(Slurp(file).find("[info] first info line"), std::string::npos);
    EXPECT_NE(Slurp(file).find("[warn] first warning"), std::string::npos);
    for (int i = 0; i < 40; ++i) eng::log::Info("line " + std::to_string(i) + " of a long run");
    eng::log::Info("the last line");
    eng::log::SetFile("");
    eng::log::SetFileCap(eng::log::kDefaultFileCap);
    eng::log::SetQuiet(false);

    const std::string current = Slurp(file);
    const std::string old = Slurp(dir / "tenfold.log.1");
    EXPECT_NE(current.find("the last line"), std::string::npos);
    EXPECT_FALSE(old.empty());
    EXPECT_LE(current.size(), 200u + 64u);
    EXPECT_LE(old.size(), 200u + 64u);
    EXPECT_EQ(old.find("first info line"), std::string::npos);  // dropped with the oldest file
    EXPECT_FALSE(fs::exists(dir / "tenfold.log.2"));
}

}  // namespace
