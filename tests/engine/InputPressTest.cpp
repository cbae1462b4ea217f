// Keys, gamepads and the mouse wheel as game code sees them: the frame's presses with their
// repeats, pads counted together, the left stick as the D-pad, hot-plug.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/InputNames.h"
#include "engine/Scene.h"

namespace {

using eng::ButtonPress;
using eng::Input;
using eng::KeyCode;
using eng::PadAxis;
using eng::PadButton;

constexpr float kFrame = 1.f / 60.f;

// What game code read in the last frame's Update.
struct Seen {
    std::vector<ButtonPress> presses;
    eng::Vec2 wheel;
    bool aDown = false, aHeld = false, aUp = false, leftHeld = false;
};

// Readings are taken in Update, where game code sees a down or up edge, which lasts one frame. The
// fixture's seen is destroyed before its engine, so the probe must not write through this pointer
// during teardown.
struct Probe : eng::Component {
    Seen* seen;
    explicit Probe(Seen* s) : seen(s) {}
    void Update() override {
        const Input& in = engine().input();
        seen->presses = in.FramePresses();
        seen->wheel = in.wheel();
        seen->aDown = in.GetPadButtonDown(PadButton::A);
        seen->aHeld = in.GetPadButton(PadButton::A);
        seen->aUp = in.GetPadButtonUp(PadButton::A);
        seen->leftHeld = in.GetPadButton(PadButton::DpadLeft);
    }
};

class InputPressTest : public ::testing::Test {
protected:
    void SetUp() override { engine.scene().CreateObject("probe")->AddComponent<Probe>(&seen); }
    // One frame; the presses it held.
    std::vector<ButtonPress> Frame() {
        engine.Step(kFrame);
        return seen.presses;
    }

    eng::Engine engine;
    // Members are built in declaration order, so engine has to stay above this line, which calls
    // it.
    Input& input = engine.input();
    Seen seen;
    // These references alias the fields of seen, so after each Frame() they show the newest frame;
    // copy a value that must outlast the next one.
    const eng::Vec2& wheel = seen.wheel;
    const bool& aDown = seen.aDown;
    const bool& aHeld = seen.aHeld;
    const bool& aUp = seen.aUp;
    const bool& leftHeld = seen.leftHeld;
};

TEST_F(InputPressTest, KeyPressesKeepTheirOrderRepeatsAndShift) {
    input.PushKey(KeyCode::Shift, true);
    input.PushKey(KeyCode::Tab, true);
    input.PushKey(KeyCode::Tab, true, true);  // the platform's auto-repeat
    input.PushKey(KeyCode::Down, true);
    auto presses = Frame();
    ASSERT_EQ(presses.size(), 4u);
    EXPECT_TRUE(presses[0].Is(KeyCode::Shift));
    EXPECT_TRUE(presses[1].Is(KeyCode::Tab));
    EXPECT_TRUE(presses[1].shift);
    EXPECT_FALSE(presses[1].repeat);
    EXPECT_TRUE(presses[2].Is(KeyCode::Tab));
    EXPECT_TRUE(presses[2].repeat);
    EXPECT_TRUE(presses[3].Is(KeyCode::Down));
    EXPECT_TRUE(input.GetKey(KeyCode::Tab));

    // A down without the repeat mark on a held key is no press (a lost release).
    input.PushKey(KeyCode::Tab, true);
    // Shift is let go before the repeat arrives, within the same frame. A press records the
    // modifier as it stood at that point in the queue, so shift is false below.
    input.PushKey(KeyCode::Shift, false);
    input.PushKey(KeyCode::Tab, true, true);
    presses = Frame();
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_TRUE(presses[0].repeat);
    EXPECT_FALSE(presses[0].shift);
    // Tab is still held, yet a frame without pushed events has no key press: keyboard repeats come
    // from the platform, while those of the D-pad are timed by the engine.
    EXPECT_TRUE(Frame().empty());
}

TEST_F(InputPressTest, PadsCountTogetherAndAPressAndReleaseTakeTwoFrames) {
    input.PadConnected(4);
    input.PadConnected(9);
    EXPECT_EQ(input.padCount(), 2);
    input.PushPadButton(4, PadButton::A, true);
    // The release arrives before any frame has run, so it waits for the next one: the first frame
    // reads down and held, the second reads up. Applied together, the two would hide the press.
    input.PushPadButton(4, PadButton::A, false);
    auto presses = Frame();
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_TRUE(presses[0].Is(PadButton::A));
    EXPECT_TRUE(aDown && aHeld);
    Frame();
    EXPECT_TRUE(aUp);
    EXPECT_FALSE(aHeld);

    // Held on both pads, it is let go only when the second lets go.
    input.PushPadButton(4, PadButton::A, true);
    input.PushPadButton(9, PadButton::A, true);
    // Both pads press A in this frame, but pads are counted together, so the second down adds no
    // press.
    EXPECT_EQ(Frame().size(), 1u);
    input.PushPadButton(4, PadButton::A, false);
    Frame();
    EXPECT_TRUE(aHeld);
    input.PushPadButton(9, PadButton::A, false);
    Frame();
    EXPECT_FALSE(aHeld);
    EXPECT_TRUE(aUp);

    // Buttons of a pad that is not connected are dropped.
    input.PushPadButton(77, PadButton::A, true);
    EXPECT_TRUE(Frame().empty());
}

TEST_F(InputPressTest, UnpluggingAPadLetsGoOfItsButtonsAndPluggingItBackWorks) {
    input.PadConnected(1);
    input.PushPadButton(1, PadButton::A, true);
    Frame();
    EXPECT_TRUE(aHeld);
    // No button-up is pushed: unplugging itself raises the release, without which A would stay
    // held.
    input.PadDisconnected(1);
    Frame();
    EXPECT_FALSE(aHeld);
    EXPECT_TRUE(aUp);
    EXPECT_EQ(input.padCount(), 0);
    input.PadConnected(1);
    input.PushPadButton(1, PadButton::A, true);
    EXPECT_EQ(Frame().size(), 1u);
    EXPECT_TRUE(aHeld);
}

TEST_F(InputPressTest, TheLeftStickIsTheDpadWithALittleSlack) {
    input.PadConnected(0);
    struct Step {
        float x;
        bool held;   // left held after it
        bool press;  // a press in that frame
    };
    // Pressing and letting go have different limits, so a stick resting near one does not flicker.
    // -0.4 is too little to press, -0.6 presses, -0.35 still holds although it is weaker than the
    // -0.4 that did nothing, and -0.25 lets go. The order of the rows matters, as the state
    // carries over.
    const Step steps[] = {{-0.4f, false, false}, {-0.6f, true, true},   {-0.35f, true, false},
                          {-0.25f, false, false}, {-1.f, true, true},   {0.f, false, false}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.x);
        input.PushPadAxis(0, PadAxis::LeftX, s.x);
        const auto presses = Frame();
        EXPECT_EQ(leftHeld, s.held);
        EXPECT_EQ(presses.size(), s.press ? 1u : 0u);
        if (s.press) {
            EXPECT_TRUE(presses[0].Is(PadButton::DpadLeft));
        }
    }
}

// A trigger is a button pulled past half travel, with the stick's slack, and never repeats.
TEST_F(InputPressTest, ATriggerIsAButtonWithALittleSlack) {
    input.PadConnected(0);
    struct Step {
        float travel;
        bool held;
        bool press;
    };
    // Full travel after 0.35 is no second press because the trigger was not let go in between;
    // 0.25 releases it, so 0.9 presses again.
    const Step steps[] = {{0.4f, false, false}, {0.6f, true, true}, {0.35f, true, false}, {1.f, true, false},
                          {0.25f, false, false}, {0.9f, true, true}, {0.f, false, false}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.travel);
        input.PushPadAxis(0, PadAxis::RightTrigger, s.travel);
        const auto presses = Frame();
        EXPECT_EQ(input.GetPadButton(PadButton::RightTrigger), s.held);
        EXPECT_EQ(presses.size(), s.press ? 1u : 0u);
        if (s.press) {
            EXPECT_TRUE(presses[0].Is(PadButton::RightTrigger));
            EXPECT_FALSE(presses[0].repeat);
        }
    }
}

TEST_F(InputPressTest, AHeldDirectionRepeatsAfterADelay) {
    input.PadConnected(0);
    input.PushPadButton(0, PadButton::DpadDown, true);
    std::vector<double> at;  // game time of every press of the direction
    // Sixty frames hold six presses, at about 0, 0.4, 0.52, 0.64, 0.76 and 0.88 s. The next is due
    // at 1.0 s, but the last frame lies only 59/60 s after the first.
    for (int f = 0; f < 60; ++f) {
        for (const ButtonPress& p : Frame()) {
            if (p.Is(PadButton::DpadDown)) at.push_back(engine.time().time);
        }
    }
    // Pressed, then held one second: the first repeat after 0.4 s, then every 0.12 s.
    ASSERT_EQ(at.size(), 6u);
    EXPECT_NEAR(at[1] - at[0], Input::kPadRepeatDelay, kFrame);
    for (size_t i = 2; i < at.size(); ++i) EXPECT_NEAR(at[i] - at[i - 1], Input::kPadRepeatInterval, kFrame);
    // Face buttons do not repeat.
    input.PushPadButton(0, PadButton::A, true);
    int aPresses = 0;
    for (int f = 0; f < 60; ++f) {
        // The D-pad was not let go and may go on repeating during this loop, so presses are
        // counted by button and not by list size.
        for (const ButtonPress& p : Frame()) aPresses += p.Is(PadButton::A);
    }
    EXPECT_EQ(aPresses, 1);
}

TEST_F(InputPressTest, WheelStepsAddUpForOneFrame) {
    input.PushWheel({0.f, 1.f});
    // Steps pushed before a frame are summed per axis: 0 + 0.5 and 1 + 2.
    input.PushWheel({0.5f, 2.f});
    Frame();
    EXPECT_EQ(wheel, (eng::Vec2{0.5f, 3.f}));
    Frame();
    EXPECT_EQ(wheel, (eng::Vec2{0.f, 0.f}));
}

TEST(InputNamesTest, NamesReadBackAndIgnoreCase) {
    // Reading the names back catches a key without a usable name, and two keys sharing one, since
    // a name can lead back to only one of them.
    for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k) {
        const auto key = static_cast<KeyCode>(k);
        EXPECT_EQ(eng::KeyByName(eng::KeyName(key)), key) << eng::KeyName(key);
    }
    for (int b = 0; b < static_cast<int>(PadButton::Count); ++b) {
        const auto button = static_cast<PadButton>(b);
        EXPECT_EQ(eng::PadButtonByName(eng::PadButtonName(button)), button);
    }
    EXPECT_EQ(eng::KeyByName("Page-Down"), KeyCode::PageDown);
    EXPECT_EQ(eng::KeyByName("ENTER"), KeyCode::Enter);
    EXPECT_EQ(eng::PadButtonByName("RB"), PadButton::RightShoulder);
    EXPECT_FALSE(eng::KeyByName("none"));
    EXPECT_FALSE(eng::KeyByName(""));
    EXPECT_FALSE(eng::PadButtonByName("z"));
}

}  // namespace
