/*
 * Checks the backend that runs the engine without a window: its screen size, recorded audio, frame
 * stepping, focus handling and pointer input. Time moves only when a test steps or advances the
 * backend. Pointer events become visible in the frame stepped after them, both as a touch and as
 * the mouse unless touch is turned off in the settings. Small components placed in the scene note
 * what Update sees in each frame, and the tests compare that record with the expected sequence.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "platform/headless/HeadlessBackend.h"

namespace {

using eng::HeadlessBackend;
using eng::TouchPhase;
using eng::Vec2;

// Writes down, frame by frame, what the game's own Update sees of the pointer.
struct PointerProbe : eng::Component {
    // Borrowed from the test; each Update adds one entry, so its size is also the number of frames
    // the game ran.
    std::vector<std::string>* seen;
    explicit PointerProbe(std::vector<std::string>* s) : seen(s) {}
    void Update() override {
        auto& input = engine().input();
        std::string frame;
        if (input.touchCount() > 0) {
            const auto touch = input.GetTouch(0);
            // The phase is used as an index, so these names must stay in the order of the
            // TouchPhase values.
            static const char* names[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
            frame += std::string("touch:") + names[static_cast<int>(touch.phase)] + " ";
        }
        if (input.GetMouseButtonDown(0)) frame += "down ";
        if (input.GetMouseButtonUp(0)) frame += "up ";
        // Cuts the trailing space that each part brings along; a frame without pointer activity is
        // written as a dash.
        seen->push_back(frame.empty() ? "-" : frame.substr(0, frame.size() - 1));
    }
};

struct FrameCounter : eng::Component {
    int updates = 0;
    void Update() override { ++updates; }
};

TEST(HeadlessBackendTest, StartsWithAPhoneSizedScreenAndRecordedAudio) {
    HeadlessBackend backend;
    auto& engine = backend.engine();
    EXPECT_EQ(engine.platform().screenWidth(), 1080);
    EXPECT_EQ(engine.platform().screenHeight(), 2340);
    EXPECT_EQ(engine.camera().pixelWidth(), 1080);
    EXPECT_EQ(engine.camera().pixelHeight(), 2340);
    ASSERT_NE(backend.audio(), nullptr);

    backend.Advance(0.5);
    engine.audio().PlayOneShot("Sound/Click");
    ASSERT_EQ(backend.audio()->played().size(), 1u);
    EXPECT_EQ(backend.audio()->played()[0].path, "Sound/Click");
    // A played sound is stamped with game time, which stands at 0.5 after the Advance above.
    EXPECT_NEAR(backend.audio()->played()[0].time, 0.5, 1e-4);

    backend.SetScreenSize(720, 1280);
    EXPECT_EQ(engine.platform().screenWidth(), 720);
    EXPECT_EQ(engine.camera().pixelHeight(), 1280);
    // The centre of the screen looks at the camera's position.
    const auto centre = engine.camera().ScreenToWorldPoint(Vec2{360, 640});
    EXPECT_NEAR(centre.x, engine.camera().position().x, 1e-4);
    EXPECT_NEAR(centre.y, engine.camera().position().y, 1e-4);
}

TEST(HeadlessBackendTest, StepsGameTimeInSixtiethsOfASecond) {
    HeadlessBackend backend;
    auto* counter = backend.engine().scene().CreateObject("counter")->AddComponent<FrameCounter>();
    backend.Advance(1.0);
    EXPECT_EQ(backend.framesStepped(), 60u);
    EXPECT_EQ(counter->updates, 60);
    EXPECT_NEAR(backend.engine().time().time, 1.0, 1e-4);

    backend.Advance(0.025);  // one full frame and a shorter one
    // 0.025 s is one frame of 1/60 s and a rest of about 0.0083 s, which gets a frame of its own,
    // so 60 becomes 62 and no time is lost to rounding.
    EXPECT_EQ(backend.framesStepped(), 62u);
    EXPECT_NEAR(backend.engine().time().time, 1.025, 1e-4);

    backend.StepFrames(3);
    backend.Step(0.5f);
    // The 62 frames so far, three more, and one single frame that lasts half a second: Step does
    // not split its time the way Advance does.
    EXPECT_EQ(counter->updates, 66);
    EXPECT_NEAR(backend.engine().time().time, 1.025 + 3.0 / 60 + 0.5, 1e-4);
}

TEST(HeadlessBackendTest, GameTimeStandsStillInTheBackground) {
    HeadlessBackend backend;
    std::vector<bool> focusEvents;
    backend.engine().platform().onFocusChanged.Subscribe([&](bool focused) { focusEvents.push_back(focused); });
    backend.Advance(0.5);
    backend.SetFocus(false);
    backend.Advance(2.0);
    EXPECT_NEAR(backend.engine().time().time, 0.5, 1e-4);
    backend.SetFocus(true);
    backend.Advance(0.5);
    // The two seconds spent in the background are not made up on return: 0.5 before and 0.5 after
    // give 1.0.
    EXPECT_NEAR(backend.engine().time().time, 1.0, 1e-4);
    EXPECT_EQ(focusEvents, (std::vector<bool>{false, true}));
}

TEST(HeadlessBackendTest, PointerEventsReachTheGameAsTouchesAndAsTheMouse) {
    HeadlessBackend backend;
    std::vector<std::string> seen;
    backend.engine().scene().CreateObject("probe")->AddComponent<PointerProbe>(&seen);
    backend.Step();
    // Drops what was noted during the first frame, so the record begins with the pointer going
    // down.
    seen.clear();

    backend.PointerDown(Vec2{100, 200});
    backend.Step();
    EXPECT_EQ(backend.engine().input().GetTouch(0).position.x, 100.f);
    backend.PointerMove(Vec2{150, 260});
    backend.Step();
    EXPECT_EQ(backend.engine().input().mousePosition().y, 260.f);
    // No event came in before this frame, so the held finger is reported as Stationary instead of
    // Moved.
    backend.Step();
    backend.PointerUp(Vec2{150, 260});
    backend.Step();
    backend.Step();
    // Down and up each show in a single frame, and the frame after the release reports no touch at
    // all.
    EXPECT_EQ(seen, (std::vector<std::string>{"touch:Began down", "touch:Moved", "touch:Stationary",
                                              "touch:Ended up", "-"}));
}

TEST(HeadlessBackendTest, TapAndDragHelpers) {
    const std::vector<std::pair<bool, std::vector<std::string>>> cases = {
        {true, {"touch:Began down", "touch:Ended up"}},
        {false, {"down", "up"}},  // the mouse: no touch at all
    };
    for (const auto& [touch, expected] : cases) {
        HeadlessBackend::Settings settings;
        settings.touch = touch;
        HeadlessBackend backend(settings);
        std::vector<std::string> seen;
        backend.engine().scene().CreateObject("probe")->AddComponent<PointerProbe>(&seen);
        backend.Step();
        seen.clear();
        backend.Tap(Vec2{540, 1170});
        // Tap steps its own frames, one for the press and one for the release, so no Step is
        // needed after it.
        EXPECT_EQ(seen, expected) << (touch ? "touch" : "mouse");
    }

    HeadlessBackend backend;
    std::vector<std::string> seen;
    backend.engine().scene().CreateObject("probe")->AddComponent<PointerProbe>(&seen);
    backend.Drag(Vec2{0, 0}, Vec2{300, 600}, 0.05);  // three frames of movement
    // 0.05 s at 60 frames per second is three Moved frames, with the press and the release in
    // frames of their own. The pointer ends exactly on the target.
    EXPECT_EQ(seen, (std::vector<std::string>{"touch:Began down", "touch:Moved", "touch:Moved", "touch:Moved",
                                              "touch:Ended up"}));
    EXPECT_EQ(backend.engine().input().mousePosition().x, 300.f);
}

TEST(HeadlessBackendTest, LosingFocusReleasesAHeldPointer) {
    HeadlessBackend backend;
    std::vector<std::string> seen;
    backend.engine().scene().CreateObject("probe")->AddComponent<PointerProbe>(&seen);
    backend.PointerDown(Vec2{10, 10});
    backend.Step();
    backend.SetFocus(false);
    backend.Step();
    backend.SetFocus(true);
    backend.Step();
    backend.Step();
    // Four steps give three entries, because the step taken without focus runs no Update. The
    // cancel is therefore seen in the first frame after focus returns, and it also counts as the
    // mouse button going up.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], "touch:Began down");
    EXPECT_EQ(seen[1], "touch:Canceled up");
    EXPECT_EQ(seen[2], "-");
}

TEST(HeadlessBackendTest, DrivesAnEngineOwnedElsewhere) {
    // Declared before the backend so that it is destroyed after it; the backend works on this
    // engine and not on one of its own.
    eng::Engine engine;
    HeadlessBackend::Settings settings;
    settings.screenWidth = 800;
    settings.screenHeight = 1600;
    HeadlessBackend backend(engine, settings);
    EXPECT_EQ(&backend.engine(), &engine);
    // The settings are applied to an engine passed in from outside as well, so its camera takes on
    // the new size.
    EXPECT_EQ(engine.camera().pixelWidth(), 800);
    backend.Advance(0.1);
    EXPECT_NEAR(engine.time().time, 0.1, 1e-4);
}

}  // namespace
