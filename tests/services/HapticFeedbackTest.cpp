/*
 * Checks that a HapticFeedback call becomes one pulse on the installed device and is still counted
 * without one. The device and the log sink are static state shared between tests, so the fixture
 * clears both when a test ends.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "services/HapticFeedback.h"
#include "engine/Log.h"

namespace tenfold {
namespace {

struct RecordingDevice : eng::HapticDevice {
    std::vector<std::pair<int, int>>* pulses;
    // Writes to a vector the test keeps, because the device itself is handed over to
    // HapticFeedback.
    explicit RecordingDevice(std::vector<std::pair<int, int>>* out) : pulses(out) {}
    void Haptic(int kind, int ms) override { pulses->emplace_back(kind, ms); }
};

class HapticFeedbackTest : public ::testing::Test {
protected:
    ~HapticFeedbackTest() override {
        HapticFeedback::SetDevice(nullptr);
        // The sink of the second test refers to a local vector that is gone by now, so no later
        // log line may reach it.
        eng::log::SetSink(nullptr);
    }
};

TEST_F(HapticFeedbackTest, EachCallIsOneShortPulseOnTheInstalledDevice) {
    std::vector<std::pair<int, int>> pulses;
    HapticFeedback::SetDevice(std::make_unique<RecordingDevice>(&pulses));
    for (int i = 0; i < 3; ++i) HapticFeedback::Haptic();
    EXPECT_EQ(pulses, (std::vector<std::pair<int, int>>(3, {3, 210})));
    EXPECT_EQ(HapticFeedback::callCount(), 3);
}

TEST_F(HapticFeedbackTest, WithoutADeviceCallsAreCountedAndLoggedOnce) {
    HapticFeedback::SetDevice(nullptr);
    std::vector<std::string> lines;
    eng::log::SetSink([&](eng::LogLevel, std::string_view line) {
        if (line.find("Haptic") != std::string_view::npos) lines.emplace_back(line);
    });
    HapticFeedback::Haptic();
    HapticFeedback::Haptic();
    EXPECT_EQ(HapticFeedback::callCount(), 2);
    EXPECT_EQ(lines.size(), 1u);
}

}  // namespace
}  // namespace tenfold
