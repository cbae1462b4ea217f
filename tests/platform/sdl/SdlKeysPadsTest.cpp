// SDL's keys, wheel and game controllers turned into the engine's input: auto-repeat and
// Shift kept, the wheel the right way round, controllers opened and closed as they come and
// go (a virtual controller stands in for a real one).
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "platform/sdl/SdlEventRouter.h"
#include "platform/sdl/ViewLayout.h"

namespace {

using eng::ButtonPress;
using eng::KeyCode;
using eng::PadButton;

struct Seen {
    std::vector<ButtonPress> presses;
    eng::Vec2 wheel;
    bool aHeld = false;
};

struct Probe : eng::Component {
    Seen* seen;
    explicit Probe(Seen* s) : seen(s) {}
    void Update() override {
        seen->presses = engine().input().FramePresses();
        seen->wheel = engine().input().wheel();
        seen->aHeld = engine().input().GetPadButton(PadButton::A);
    }
};

class SdlKeysPadsTest : public ::testing::Test {
protected:
    void SetUp() override {
        layout.Update(1080, 1920, 1080, 1920);
        engine.scene().CreateObject("probe")->AddComponent<Probe>(&seen);
    }
    static SDL_Event Key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }
    void Frame() { engine.Step(1.f / 60.f); }

    eng::Engine engine;
    eng::ViewLayout layout;
    eng::SdlEventRouter router{engine, layout};
    Seen seen;
};

TEST_F(SdlKeysPadsTest, KeysKeepTheirAutoRepeatAndShift) {
    router.Handle(Key(SDL_KEYDOWN, SDLK_RSHIFT));
    router.Handle(Key(SDL_KEYDOWN, SDLK_TAB));
    router.Handle(Key(SDL_KEYDOWN, SDLK_TAB, true));
    router.Handle(Key(SDL_KEYDOWN, SDLK_PAGEDOWN));
    router.Handle(Key(SDL_KEYDOWN, SDLK_KP_2));
    Frame();
    ASSERT_EQ(seen.presses.size(), 5u);
    EXPECT_TRUE(seen.presses[1].Is(KeyCode::Tab) && seen.presses[1].shift && !seen.presses[1].repeat);
    EXPECT_TRUE(seen.presses[2].Is(KeyCode::Tab) && seen.presses[2].repeat);
    EXPECT_TRUE(seen.presses[3].Is(KeyCode::PageDown));
    EXPECT_TRUE(seen.presses[4].Is(KeyCode::Alpha2));  // the keypad's digits choose pieces too
}

TEST_F(SdlKeysPadsTest, TheWheelScrollsTheWayTheFingersMoved) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseY = 1.f;
    e.wheel.y = 1;
    router.Handle(e);
    Frame();
    EXPECT_EQ(seen.wheel, (eng::Vec2{0.f, 1.f}));
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;  // "natural" scrolling reports it reversed
    router.Handle(e);
    Frame();
    EXPECT_EQ(seen.wheel, (eng::Vec2{0.f, -1.f}));
    EXPECT_EQ(eng::SdlEventRouter::WheelSteps(e.wheel), (eng::Vec2{0.f, -1.f}));
}

TEST(SdlGamepadsTest, ButtonsMapOntoTheCommonLayout) {
    EXPECT_EQ(eng::SdlGamepads::MapButton(SDL_CONTROLLER_BUTTON_A), PadButton::A);
    EXPECT_EQ(eng::SdlGamepads::MapButton(SDL_CONTROLLER_BUTTON_LEFTSHOULDER), PadButton::LeftShoulder);
    EXPECT_EQ(eng::SdlGamepads::MapButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), PadButton::DpadRight);
    EXPECT_EQ(eng::SdlGamepads::MapButton(SDL_CONTROLLER_BUTTON_START), PadButton::Start);
    EXPECT_EQ(eng::SdlGamepads::MapButton(SDL_CONTROLLER_BUTTON_GUIDE), PadButton::Count);  // not used
}

// A controller plugged in after start, pressed, unplugged: the router opens it, passes its
// button on and lets go of it when it leaves.
TEST_F(SdlKeysPadsTest, AControllerCanBePluggedInAndOutWhileTheGameRuns) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    const auto pump = [&] {
        SDL_JoystickUpdate();
        SDL_PumpEvents();
        SDL_Event e;
        while (SDL_PollEvent(&e)) router.Handle(e);
        Frame();
    };
    pump();  // whatever was there already
    const int before = router.gamepads().openCount();

    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test pad";
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device, 0) << SDL_GetError();
    pump();
    EXPECT_EQ(router.gamepads().openCount(), before + 1);
    EXPECT_EQ(engine.input().padCount(), before + 1);

    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    ASSERT_NE(joystick, nullptr);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    pump();
    EXPECT_TRUE(seen.aHeld);
    bool pressed = false;
    for (const ButtonPress& p : seen.presses) pressed = pressed || p.Is(PadButton::A);
    EXPECT_TRUE(pressed);

    // The triggers are axes on a controller and buttons in the game, pressed past half travel.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000);
    pump();
    bool pulled = false;
    for (const ButtonPress& p : seen.presses) pulled = pulled || p.Is(PadButton::RightTrigger);
    EXPECT_TRUE(pulled);

    SDL_JoystickDetachVirtual(device);
    pump();
    pump();
    EXPECT_EQ(router.gamepads().openCount(), before);
    EXPECT_EQ(engine.input().padCount(), before);
    EXPECT_FALSE(seen.aHeld);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace
