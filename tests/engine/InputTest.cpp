// Pointer and keyboard input as game code sees it during a frame.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Scene.h"

namespace {

using eng::Engine;
using eng::Input;
using eng::KeyCode;
using eng::PointerEvent;
using eng::PointerPhase;
using eng::TouchPhase;
using eng::Vec2;

constexpr float kFrame = 1.f / 60.f;

// What game code read during one frame's Update.
struct Seen {
    int touches = 0;
    TouchPhase phase = TouchPhase::Canceled;
    Vec2 position;
    Vec2 delta;
    bool down = false;
    bool held = false;
    bool up = false;
    Vec2 mouse;
    size_t rawEvents = 0;
    bool overUI = false;
};

// Adds one Seen per Update, so the i-th entry is the i-th frame stepped. The vector belongs to the
// test, not to the probe.
struct Probe : eng::Component {
    std::vector<Seen>* frames;
    explicit Probe(std::vector<Seen>* f) : frames(f) {}
    void Update() override {
        const Input& in = engine().input();
        Seen s;
        s.touches = in.touchCount();
        // The touch is fetched only when one is reported. Otherwise phase, position and delta keep
        // their defaults, so check touches before reading them.
        if (s.touches > 0) {
            const eng::Touch t = in.GetTouch(0);
            s.phase = t.phase;
            s.position = t.position;
            s.delta = t.deltaPosition;
        }
        s.down = in.GetMouseButtonDown(0);
        s.held = in.GetMouseButton(0);
        s.up = in.GetMouseButtonUp(0);
        s.mouse = in.mousePosition();
        s.rawEvents = in.FramePointerEvents().size();
        s.overUI = in.IsPointerOverUI();
        frames->push_back(s);
    }
};

class InputTest : public ::testing::Test {
protected:
    InputTest() { engine.scene().CreateObject("probe")->AddComponent<Probe>(&frames); }
    Input& input() { return engine.input(); }
    // The third field of a pointer event depends on the last one: for a touch it is the finger's
    // id, for the mouse it is the button number, 0 being the primary one.
    void Touch(PointerPhase phase, Vec2 at, int64_t finger = 7) { input().PushPointer({phase, at, finger, true}); }
    void Mouse(PointerPhase phase, Vec2 at, int64_t button = 0) { input().PushPointer({phase, at, button, false}); }
    // The reference points into frames, and the next Step may reallocate that vector. Read what
    // you need from one result before stepping again, as the tests below do.
    const Seen& Step() {
        engine.Step(kFrame);
        return frames.back();
    }
    Engine engine;
    std::vector<Seen> frames;
};

TEST_F(InputTest, TouchGoesThroughItsPhasesAndDrivesTheMouse) {
    struct Frame {
        std::vector<PointerEvent> events;
        int touches;
        TouchPhase phase;
        Vec2 position;
        Vec2 delta;
        bool down, held, up;
    };
    // Each row is one frame: the events pushed before it, then what game code reads. Two moves in
    // a frame merge into one: from (100, 200) through (110, 190) to (120, 180) the delta is (20,
    // -20). A move to the same place still reads Stationary, and the release carries its own last
    // movement, (5, 0).
    const Frame script[] = {
        {{}, 0, TouchPhase::Canceled, {}, {}, false, false, false},
        {{{PointerPhase::Down, {100, 200}, 7, true}}, 1, TouchPhase::Began, {100, 200}, {0, 0}, true, true, false},
        {{{PointerPhase::Move, {110, 190}, 7, true}, {PointerPhase::Move, {120, 180}, 7, true}},
         1, TouchPhase::Moved, {120, 180}, {20, -20}, false, true, false},
        {{}, 1, TouchPhase::Stationary, {120, 180}, {0, 0}, false, true, false},
        {{{PointerPhase::Move, {120, 180}, 7, true}}, 1, TouchPhase::Stationary, {120, 180}, {0, 0}, false, true, false},
        {{{PointerPhase::Up, {125, 180}, 7, true}}, 1, TouchPhase::Ended, {125, 180}, {5, 0}, false, false, true},
        {{}, 0, TouchPhase::Canceled, {}, {}, false, false, false},
    };
    int n = 0;
    for (const Frame& f : script) {
        for (const PointerEvent& e : f.events) input().PushPointer(e);
        const Seen& s = Step();
        SCOPED_TRACE(n++);
        EXPECT_EQ(s.touches, f.touches);
        // Without a touch there is no phase or position to compare, and the mouse stays where the
        // touch left it.
        if (f.touches == 0) continue;
        EXPECT_EQ(s.phase, f.phase);
        EXPECT_EQ(s.position, f.position);
        EXPECT_EQ(s.delta, f.delta);
        EXPECT_EQ(s.down, f.down);
        EXPECT_EQ(s.held, f.held);
        EXPECT_EQ(s.up, f.up);
        EXPECT_EQ(s.mouse, f.position) << "the touch moves the mouse too";
    }
}

TEST_F(InputTest, EventsOfOneFrameAreSpreadSoNoPressOrReleaseIsLost) {
    struct Case {
        const char* what;
        bool touch;
        std::vector<std::pair<PointerPhase, Vec2>> events;
        std::vector<TouchPhase> touchPhases;  // per frame, while a touch is reported
        std::vector<std::vector<bool>> mouse;  // per frame: down, held, up
    };
    // A change of phase takes a frame of its own. The flick's Down, Move and Up, pushed together,
    // read as Began, Moved and Ended over three frames; two taps take four. A cancelled touch
    // still gives the mouse its up edge, so a press does not stay held. The last mouse row of each
    // case is idle, which shows that nothing is left in the queue.
    const Case cases[] = {
        {"tap", true, {{PointerPhase::Down, {5, 5}}, {PointerPhase::Up, {5, 5}}},
         {TouchPhase::Began, TouchPhase::Ended}, {{1, 1, 0}, {0, 0, 1}, {0, 0, 0}}},
        {"flick", true, {{PointerPhase::Down, {5, 5}}, {PointerPhase::Move, {9, 5}}, {PointerPhase::Up, {9, 5}}},
         {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended}, {{1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}}},
        {"two taps", true,
         {{PointerPhase::Down, {5, 5}}, {PointerPhase::Up, {5, 5}}, {PointerPhase::Down, {6, 6}}, {PointerPhase::Up, {6, 6}}},
         {TouchPhase::Began, TouchPhase::Ended, TouchPhase::Began, TouchPhase::Ended},
         {{1, 1, 0}, {0, 0, 1}, {1, 1, 0}, {0, 0, 1}, {0, 0, 0}}},
        {"cancelled touch", true, {{PointerPhase::Down, {5, 5}}, {PointerPhase::Cancel, {5, 5}}},
         {TouchPhase::Began, TouchPhase::Canceled}, {{1, 1, 0}, {0, 0, 1}, {0, 0, 0}}},
        {"mouse click", false, {{PointerPhase::Down, {5, 5}}, {PointerPhase::Up, {5, 5}}},
         {}, {{1, 1, 0}, {0, 0, 1}, {0, 0, 0}}},
        {"mouse drag", false, {{PointerPhase::Down, {5, 5}}, {PointerPhase::Move, {8, 8}}, {PointerPhase::Up, {8, 8}}},
         {}, {{1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new engine for each case, hiding the fixture's, so that no held button or queued event
        // carries over. All events are pushed before the first Step, leaving the spreading to
        // Input.
        Engine engine;
        std::vector<Seen> seen;
        engine.scene().CreateObject("probe")->AddComponent<Probe>(&seen);
        for (const auto& [phase, at] : c.events) engine.input().PushPointer({phase, at, 0, c.touch});
        for (size_t i = 0; i < c.mouse.size(); ++i) engine.Step(kFrame);
        ASSERT_EQ(seen.size(), c.mouse.size());
        for (size_t i = 0; i < seen.size(); ++i) {
            SCOPED_TRACE(i);
            // The touch list is shorter than the mouse list: frames past its end, and the mouse
            // cases with their empty list, must report no touch.
            if (i < c.touchPhases.size()) {
                EXPECT_EQ(seen[i].touches, 1);
                EXPECT_EQ(seen[i].phase, c.touchPhases[i]);
            } else {
                EXPECT_EQ(seen[i].touches, 0);
            }
            EXPECT_EQ((std::vector<bool>{seen[i].down, seen[i].held, seen[i].up}), c.mouse[i]);
        }
    }
}

TEST_F(InputTest, MouseAloneReportsNoTouchAndHoverMovesThePosition) {
    Mouse(PointerPhase::Move, {30, 40});
    EXPECT_EQ(Step().mouse, (Vec2{30, 40}));
    Mouse(PointerPhase::Down, {31, 41}, 1);  // right button: not the primary one
    const Seen& right = Step();
    EXPECT_FALSE(right.down);
    // The held state outlasts the frame and can be read after Step, unlike the down edge, which
    // only the probe can catch.
    EXPECT_TRUE(input().GetMouseButton(1));
    EXPECT_FALSE(input().GetMouseButtonDown(1)) << "cleared at the end of the frame";
    Mouse(PointerPhase::Down, {32, 42});
    const Seen& press = Step();
    EXPECT_EQ(press.touches, 0);
    EXPECT_TRUE(press.down);
    EXPECT_EQ(press.mouse, (Vec2{32, 42}));
    Mouse(PointerPhase::Move, {50, 60});
    const Seen& drag = Step();
    EXPECT_TRUE(drag.held);
    EXPECT_FALSE(drag.down);
    EXPECT_EQ(drag.mouse, (Vec2{50, 60}));
    Mouse(PointerPhase::Up, {50, 60});
    EXPECT_TRUE(Step().up);
    EXPECT_TRUE(input().GetMouseButton(1)) << "the right button is still held";
}

TEST_F(InputTest, SecondFingerAndStrayEventsAreIgnored) {
    Touch(PointerPhase::Move, {1, 1});  // no touch down: nothing to move
    Touch(PointerPhase::Up, {1, 1});
    Mouse(PointerPhase::Up, {1, 1});    // mouse button not held
    const Seen& idle = Step();
    EXPECT_EQ(idle.touches, 0);
    EXPECT_EQ(idle.rawEvents, 0u);

    Touch(PointerPhase::Down, {10, 10}, 1);
    Step();
    // Finger 1 is being tracked, so finger 2 is dropped while it is down. Of these three events
    // only the move of finger 1 gets through, hence one raw event and the position (20, 10).
    Touch(PointerPhase::Down, {500, 500}, 2);
    Touch(PointerPhase::Move, {20, 10}, 1);
    Touch(PointerPhase::Move, {600, 600}, 2);
    const Seen& moved = Step();
    EXPECT_EQ(moved.touches, 1);
    EXPECT_EQ(moved.position, (Vec2{20, 10}));
    EXPECT_EQ(moved.rawEvents, 1u) << "the second finger is not passed to the UI either";
    Touch(PointerPhase::Up, {600, 600}, 2);
    // The release of the ignored finger must not end the tracked touch, which has not moved in
    // this frame and so reads Stationary.
    EXPECT_EQ(Step().phase, TouchPhase::Stationary);
    Touch(PointerPhase::Up, {20, 10}, 1);
    EXPECT_EQ(Step().phase, TouchPhase::Ended);
    // Once the first finger is up, a new finger is tracked.
    Touch(PointerPhase::Down, {70, 70}, 3);
    const Seen& next = Step();
    EXPECT_EQ(next.phase, TouchPhase::Began);
    EXPECT_EQ(next.position, (Vec2{70, 70}));
}

TEST_F(InputTest, FramePointerEventsAndTheUIFlag) {
    Touch(PointerPhase::Down, {10, 10});
    engine.Step(kFrame);
    EXPECT_EQ(frames.back().rawEvents, 1u);
    EXPECT_TRUE(input().FramePointerEvents().empty()) << "cleared at the end of the frame";

    // Set once between frames, the flag lasts as long as the press does: it holds through the move
    // and the release frame, and is cleared only after that, so game code can also tell whose
    // release it is.
    input().SetPointerOverUI(true);  // the UI router took this press
    Touch(PointerPhase::Move, {12, 10});
    EXPECT_TRUE(Step().overUI);
    Touch(PointerPhase::Up, {12, 10});
    EXPECT_TRUE(Step().overUI) << "the release still belongs to the UI";
    EXPECT_FALSE(input().IsPointerOverUI()) << "cleared after the release frame";
}

TEST_F(InputTest, ReleaseAllCancelsTheHeldTouch) {
    Touch(PointerPhase::Down, {10, 10});
    Step();
    // No Up is pushed: the release is raised by this call and read in the next frame. The touch
    // ends as Canceled, not Ended, while the mouse it drives gets a normal up edge.
    input().ReleaseAll();
    const Seen& s = Step();
    EXPECT_EQ(s.phase, TouchPhase::Canceled);
    EXPECT_TRUE(s.up);
    EXPECT_EQ(Step().touches, 0);

    Mouse(PointerPhase::Down, {3, 3});
    Step();
    input().ReleaseAll();
    EXPECT_TRUE(Step().up);
}

// Keys as seen during Update.
struct KeyProbe : eng::Component {
    std::vector<std::vector<bool>>* frames;
    explicit KeyProbe(std::vector<std::vector<bool>>* f) : frames(f) {}
    void Update() override {
        const Input& in = engine().input();
        frames->push_back({in.GetKeyDown(KeyCode::Escape), in.GetKey(KeyCode::Escape), in.GetKeyUp(KeyCode::Escape),
                           in.GetKeyDown(KeyCode::Space)});
    }
};

TEST(InputKeyTest, KeyPressesAreSeenOnceAndQuickPressesAreSpread) {
    Engine engine;
    std::vector<std::vector<bool>> seen;
    engine.scene().CreateObject("probe")->AddComponent<KeyProbe>(&seen);
    Input& input = engine.input();
    input.PushKey(KeyCode::Escape, true);
    input.PushKey(KeyCode::Escape, true);  // a key repeat
    input.PushKey(KeyCode::Space, true);
    engine.Step(kFrame);
    engine.Step(kFrame);
    // Up, down and up again of one key before a single frame need three frames, one for each
    // change. The second down is a true press because a release comes before it, unlike the
    // repeated down above.
    input.PushKey(KeyCode::Escape, false);
    input.PushKey(KeyCode::Escape, true);
    input.PushKey(KeyCode::Escape, false);
    input.PushKey(KeyCode::Space, false);
    // Three frames for the queued changes of Escape and one idle frame; with the two stepped
    // above, that makes the six rows expected below.
    for (int i = 0; i < 4; ++i) engine.Step(kFrame);
    // Per frame: Escape down, held, up; Space down.
    const std::vector<std::vector<bool>> expected = {
        {true, true, false, true},  {false, true, false, false}, {false, false, true, false},
        {true, true, false, false}, {false, false, true, false}, {false, false, false, false},
    };
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(input.GetKey(KeyCode::Space));
}

}  // namespace
