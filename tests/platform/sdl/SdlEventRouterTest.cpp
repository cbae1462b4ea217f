/*
 * Feeds hand-built SDL events to the router and checks what the engine's input and clock make of
 * them. A helper fills in a zeroed SDL_Event, Handle takes it, and engine.Step then runs the
 * probe's Update, which copies that frame's input into plain fields for the test to compare.
 * Requests such as quit, resize and full screen come back in Handle's result, while focus and the
 * hidden state change at once, without a Step.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "platform/sdl/SdlEventRouter.h"
#include "platform/sdl/ViewLayout.h"

namespace {

using eng::KeyCode;

// What the game's own Update sees of the input on the last frame.
struct InputProbe : eng::Component {
    bool mouseDown = false;
    bool mouseUp = false;
    eng::Vec2 mouse;
    int touches = 0;
    eng::Touch touch;
    size_t pointerEvents = 0;
    bool pointerIsTouch = false;
    bool escapeDown = false;
    void Update() override {
        auto& in = engine().input();
        mouseDown = in.GetMouseButtonDown(0);
        mouseUp = in.GetMouseButtonUp(0);
        mouse = in.mousePosition();
        touches = in.touchCount();
        touch = in.GetTouch(0);
        pointerEvents = in.FramePointerEvents().size();
        // The count is tested first, so an empty frame never indexes the list.
        pointerIsTouch = pointerEvents > 0 && in.FramePointerEvents()[0].isTouch;
        escapeDown = in.GetKeyDown(KeyCode::Escape);
    }
};

class SdlEventRouterTest : public ::testing::Test {
protected:
    void SetUp() override {
        layout.Update(1920, 1080, 1920, 1080);  // letterboxed: the game is 608 x 1080 at x 656
        probe = engine.scene().CreateObject("probe")->AddComponent<InputProbe>();
    }
    // Passing SDL_TOUCH_MOUSEID as which marks the event as one SDL made up from a touch; the
    // default 0 stands for a real mouse.
    SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        return e;
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, unlike the mouse's whole
    // window coordinates.
    SDL_Event Finger(Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.x = x;
        e.tfinger.y = y;
        // Down and up share one id, so the router can match a release to its press.
        e.tfinger.fingerId = 3;
        return e;
    }
    SDL_Event Window(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        return e;
    }
    SDL_Event Key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }

    eng::Engine engine;
    eng::ViewLayout layout;
    // Declared after engine and layout because members are built in that order and the router is
    // constructed from both.
    eng::SdlEventRouter router{engine, layout};
    InputProbe* probe = nullptr;
};

TEST_F(SdlEventRouterTest, MouseReachesTheGameInGamePixels) {
    router.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 960, 540));
    engine.Step(1.f / 60.f);
    EXPECT_TRUE(probe->mouseDown);
    // The game starts at x 656, so 960 - 656 = 304; y has no bar above it and stays 540.
    EXPECT_EQ(probe->mouse, (eng::Vec2{304.f, 540.f}));
    EXPECT_EQ(probe->touches, 0);
    router.Handle(MouseButton(SDL_MOUSEBUTTONUP, 960, 540));
    engine.Step(1.f / 60.f);
    EXPECT_TRUE(probe->mouseUp);
}

TEST_F(SdlEventRouterTest, ATouchIsHandledOnceAndItsMadeUpMouseEventsAreSkipped) {
    router.Handle(Finger(SDL_FINGERDOWN, 0.5f, 0.25f));
    router.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID));
    engine.Step(1.f / 60.f);
    ASSERT_EQ(probe->touches, 1);
    EXPECT_EQ(probe->touch.phase, eng::TouchPhase::Began);
    // In the window this is 0.5 * 1920 = 960 and 0.25 * 1080 = 270; taking off the bar at the left
    // gives x 304. The y of 270 also shows that it counts down from the top.
    EXPECT_EQ(probe->touch.position, (eng::Vec2{304.f, 270.f}));
    // One pointer event, not two: the mouse press at 10, 10 added nothing.
    EXPECT_EQ(probe->pointerEvents, 1u);
    EXPECT_TRUE(probe->pointerIsTouch);

    router.Handle(Finger(SDL_FINGERUP, 0.5f, 0.25f));
    router.Handle(MouseButton(SDL_MOUSEBUTTONUP, 10, 10, SDL_TOUCH_MOUSEID));
    engine.Step(1.f / 60.f);
    EXPECT_EQ(probe->touch.phase, eng::TouchPhase::Ended);
    EXPECT_EQ(probe->pointerEvents, 1u);
}

TEST_F(SdlEventRouterTest, EscapeGoesToTheInputModuleAndF11AsksForFullScreen) {
    EXPECT_FALSE(router.Handle(Key(SDL_KEYDOWN, SDLK_ESCAPE)).toggleFullscreen);
    engine.Step(1.f / 60.f);
    EXPECT_TRUE(probe->escapeDown);
    EXPECT_TRUE(router.Handle(Key(SDL_KEYDOWN, SDLK_F11)).toggleFullscreen);
    EXPECT_FALSE(router.Handle(Key(SDL_KEYDOWN, SDLK_F11, true)).toggleFullscreen);  // held key
    struct Case {
        SDL_Keycode sym;
        KeyCode key;
    };
    // One sample from each group of keys, with Caps Lock showing that a key the game has no use
    // for maps to None.
    for (const Case c : {Case{SDLK_AC_BACK, KeyCode::Back}, Case{SDLK_a, KeyCode::A}, Case{SDLK_z, KeyCode::Z},
                         Case{SDLK_5, KeyCode::Alpha5}, Case{SDLK_F1, KeyCode::F1}, Case{SDLK_RETURN, KeyCode::Enter},
                         Case{SDLK_CAPSLOCK, KeyCode::None}}) {
        EXPECT_EQ(eng::SdlEventRouter::MapKey(c.sym), c.key) << c.sym;
    }
}

TEST_F(SdlEventRouterTest, FocusAndHidingStopGameTime) {
    router.Handle(Finger(SDL_FINGERDOWN, 0.5f, 0.5f));
    engine.Step(1.f / 60.f);
    const double before = engine.time().time;

    router.Handle(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_FALSE(engine.hasFocus());
    engine.Step(1.f / 60.f);
    // A Step without focus must leave the clock exactly where it was.
    EXPECT_DOUBLE_EQ(engine.time().time, before);
    router.Handle(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_TRUE(engine.hasFocus());
    engine.Step(1.f / 60.f);
    EXPECT_EQ(engine.input().touchCount(), 0);  // the held finger was let go with the focus

    router.Handle(Window(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(router.hidden());
    EXPECT_FALSE(engine.hasFocus());
    router.Handle(Window(SDL_WINDOWEVENT_FOCUS_GAINED));  // still hidden: stays in the background
    EXPECT_FALSE(engine.hasFocus());
    // No second FOCUS_GAINED follows, so the restore alone has to clear the hidden state and bring
    // the focus back.
    EXPECT_TRUE(router.Handle(Window(SDL_WINDOWEVENT_RESTORED)).resized);
    EXPECT_FALSE(router.hidden());
    EXPECT_TRUE(engine.hasFocus());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_TRUE(router.Handle(quit).quit);
}

}  // namespace
