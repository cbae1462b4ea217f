#include <gtest/gtest.h>

#include <atomic>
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

}  // namespace
