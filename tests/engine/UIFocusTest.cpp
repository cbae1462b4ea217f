// Menus without a pointer: the focus order, moving the focus, pressing, cancelling, the
// front-most screen, the ring, and scrolling by wheel and page keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/ScrollRect.h"
#include "engine/UI.h"
#include "engine/UIFocus.h"
#include "engine/UISystem.h"
#include "engine/UIWidgets.h"

namespace {

using namespace eng;

// Builds menus from canvases with focus scopes and drives them through the engine's input. Every
// button records its name in clicks, so tests can check what was pressed and in which order.
class UIFocusTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The size must agree with MakeButton, which uses half of it, 540 and 960, to convert
        // pixels.
        engine.ui().SetScreenSize({1080.f, 1920.f});
        screen = MakeScreen("screen", 0);
    }

    // A canvas carrying a focus scope.
    GameObject* MakeScreen(const std::string& name, int order) {
        GameObject* o = engine.scene().CreateObject(name);
        o->AddComponent<Canvas>()->sortingOrder = order;
        o->AddComponent<FocusScope>();
        return o;
    }
    // A button centred at `center` (screen pixels), counting its clicks.
    GameObject* MakeButton(const std::string& name, GameObject* parent, Vec2 center, Vec2 size = {200, 100}) {
        GameObject* o = engine.scene().CreateObject(name, parent);
        auto* rt = o->AddComponent<RectTransform>();
        // Pixels count from the top left with y down, whereas the anchored position counts from
        // the centre with y up. For example, (800, 500) becomes (260, 460).
        rt->anchoredPosition = {center.x - 540.f, 960.f - center.y};
        rt->sizeDelta = size;
        o->AddComponent<UIImage>();
        o->AddComponent<Button>([this, name] { clicks.push_back(name); });
        return o;
    }
    // Takes two frames, one with the key down and one with it released, so that pressing the same
    // key again counts as a new press. Shift goes down before the key so that it is already held
    // when the key arrives.
    void Press(KeyCode key, bool shift = false) {
        if (shift) engine.input().PushKey(KeyCode::Shift, true);
        engine.input().PushKey(key, true);
        engine.Step(1.f / 60.f);
        engine.input().PushKey(key, false);
        if (shift) engine.input().PushKey(KeyCode::Shift, false);
        engine.Step(1.f / 60.f);
    }
    // Gives the name only while the ring is visible, so an empty string means either no focus or a
    // hidden ring. Tests that need the focus itself ask focused() directly.
    std::string Focused() {
        const GameObject* o = engine.ui().focus().focused();
        return o && engine.ui().focus().ringVisible() ? o->name() : "";
    }
    UIFocus& focus() { return engine.ui().focus(); }

    Engine engine;
    GameObject* screen = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(UIFocusTest, TabFollowsReadingOrderWithTheCancelButtonLastAndWraps) {
    MakeButton("right", screen, {800, 500});
    MakeButton("left", screen, {300, 520});  // the same row: a little lower is still that row
    MakeButton("bottom", screen, {540, 1400});
    GameObject* close = MakeButton("close", screen, {1000, 100});
    // Close sits highest, at y 100, and would come first by position; being the cancel button
    // moves it to the end.
    screen->GetComponent<FocusScope>()->cancelButton = close;
    std::vector<std::string> seen;
    // Five presses over four buttons show the wrap from the last one to the first.
    for (int i = 0; i < 5; ++i) {
        Press(KeyCode::Tab);
        seen.push_back(Focused());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"left", "right", "bottom", "close", "left"}));
    // Going backwards from the first button wraps to the last.
    Press(KeyCode::Tab, true);
    EXPECT_EQ(Focused(), "close");
    EXPECT_TRUE(clicks.empty());
}

TEST_F(UIFocusTest, ArrowsGoToTheNearestButtonThatWay) {
    // A Play button above a row of three.
    GameObject* play = MakeButton("play", screen, {540, 600}, {600, 200});
    MakeButton("a", screen, {240, 1200});
    MakeButton("b", screen, {540, 1200});
    MakeButton("c", screen, {840, 1200});
    screen->GetComponent<FocusScope>()->defaultFocus = play;
    struct Step {
        KeyCode key;
        const char* then;
    };
    // From play, b is straight below, while a and c lie 300 pixels to the side. A second Right on
    // c keeps the focus there instead of wrapping as Tab does.
    const Step steps[] = {{KeyCode::Down, "play"},  // the first key shows where the focus is
                          {KeyCode::Down, "b"},     {KeyCode::Right, "c"}, {KeyCode::Right, "c"},  // nothing further
                          {KeyCode::Left, "b"},     {KeyCode::Left, "a"},  {KeyCode::Up, "play"}};
    for (const Step& s : steps) {
        Press(s.key);
        EXPECT_EQ(Focused(), s.then);
    }
}

TEST_F(UIFocusTest, EnterPressesTheFocusedButtonOrTheDefaultOne) {
    GameObject* play = MakeButton("play", screen, {540, 600});
    MakeButton("other", screen, {540, 1200});
    screen->GetComponent<FocusScope>()->defaultFocus = play;
    Press(KeyCode::Enter);  // no key before: the default
    // Enter has already put the focus on play, so this Down moves on to the other button instead
    // of only showing the ring.
    Press(KeyCode::Down);
    Press(KeyCode::Space);
    // The pad is connected before its button is pushed. A then presses the button that the
    // keyboard focused, as both share one focus.
    engine.input().PadConnected(0);
    engine.input().PushPadButton(0, PadButton::A, true);
    engine.Step(1.f / 60.f);
    EXPECT_EQ(clicks, (std::vector<std::string>{"play", "other", "other"}));
    // A button that cannot be pressed cannot be focused either.
    focus().Focus(nullptr);
    play->GetComponent<Button>()->interactable = false;
    // Only the other button is left in the order.
    EXPECT_EQ(focus().Order(*screen->GetComponent<FocusScope>()).size(), 1u);
}

TEST_F(UIFocusTest, CancelPressesTheFrontPopupsCloseButtonOrCallsItsCallback) {
    MakeButton("behind", screen, {540, 1600});
    int screenCancels = 0;
    // The returned true reports the cancel as handled; the comparison lets one expression count
    // and answer.
    screen->GetComponent<FocusScope>()->onCancel = [&] { return ++screenCancels > 0; };
    GameObject* popup = MakeScreen("popup", 10);
    MakeButton("ok", popup, {540, 900});
    GameObject* close = MakeButton("close", popup, {900, 500});
    popup->GetComponent<FocusScope>()->cancelButton = close;
    // Added next to the handler from MakeButton, so one press both records the click and hides the
    // popup.
    close->GetComponent<Button>()->onClick.Subscribe([popup] { popup->SetActive(false); });

    // The popup's sorting order of 10 beats the screen's 0.
    EXPECT_EQ(focus().FrontScope(), popup->GetComponent<FocusScope>());
    Press(KeyCode::Tab);
    EXPECT_EQ(Focused(), "ok");  // only the front popup's buttons
    // The focus is on ok, yet Escape presses the scope's cancel button.
    Press(KeyCode::Escape);
    EXPECT_EQ(clicks, std::vector<std::string>{"close"});
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_EQ(focus().FrontScope(), screen->GetComponent<FocusScope>());
    EXPECT_EQ(Focused(), "behind");  // the ring follows to the screen now in front
    engine.input().PadConnected(0);
    // This screen has no cancel button, so cancelling goes to its callback.
    engine.input().PushPadButton(0, PadButton::B, true);
    engine.Step(1.f / 60.f);
    EXPECT_EQ(screenCancels, 1);
}

// What the game's own Update sees of the frame's presses: which keys, and whether the menus
// used them.
struct PressProbe : Component {
    std::vector<std::pair<KeyCode, bool>> seen;
    void Update() override {
        // The used flag is copied during Update, so the result depends on the menus having handled
        // the presses earlier in the same frame.
        for (const ButtonPress& p : engine().input().FramePresses()) seen.emplace_back(p.key, p.used);
    }
};

TEST_F(UIFocusTest, AScreenThatPlaysByKeysLeavesThemToTheGame) {
    MakeButton("pause", screen, {100, 100});
    auto* scope = screen->GetComponent<FocusScope>();
    // Turns off moving and pressing by keys for this scope, but cancelling still works.
    scope->navigation = false;
    bool cancelled = false;
    scope->onCancel = [&] { return cancelled = true; };
    auto* probe = engine.scene().CreateObject("probe")->AddComponent<PressProbe>();
    // All three keys are pushed before a single step, so the probe sees them together in one
    // frame, in the order pushed.
    engine.input().PushKey(KeyCode::Down, true);
    engine.input().PushKey(KeyCode::Enter, true);
    engine.input().PushKey(KeyCode::Escape, true);
    engine.Step(1.f / 60.f);
    // Down and Enter reach the game unused. Escape is marked used because the cancel callback
    // returned true.
    EXPECT_EQ(probe->seen, (std::vector<std::pair<KeyCode, bool>>{
                               {KeyCode::Down, false}, {KeyCode::Enter, false}, {KeyCode::Escape, true}}));
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(Focused(), "");
}

TEST_F(UIFocusTest, TheRingSurroundsTheButtonAndHidesAtATouch) {
    GameObject* button = MakeButton("b", screen, {540, 960}, {300, 120});
    Press(KeyCode::Tab);
    // The ring is an ordinary scene object found by name, and its children are the bars.
    GameObject* ring = engine.scene().Find("FocusRing");
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->activeSelf());
    // Every bar lies just outside the button's rect.
    const Rect target = button->GetComponent<RectTransform>()->GetWorldRect();
    for (const auto& bar : ring->children()) {
        const Rect r = bar->GetComponent<RectTransform>()->GetWorldRect();
        // The bars may lie at most 30 pixels beyond the left and right edges, and none may cover
        // the button's centre.
        EXPECT_LE(r.xMin(), target.xMax() + 30.f);
        EXPECT_GE(r.xMax(), target.xMin() - 30.f);
        EXPECT_FALSE(r.Contains(target.center));
        // A bar that took part in raycasts could catch touches meant for the button.
        EXPECT_FALSE(bar->GetComponent<UIImage>()->raycastTarget);
    }
    // The touch lands in a corner, far from the button, so hiding the ring does not depend on
    // hitting something.
    engine.ui().QueuePointer(UIPointer{UIPointerPhase::Down, {10.f, 10.f}, 0});
    engine.Step(1.f / 60.f);
    EXPECT_FALSE(ring->activeSelf());
    EXPECT_EQ(focus().focused(), button);  // the focus stays for the next key
}

TEST_F(UIFocusTest, WheelAndPageKeysScrollTheList) {
    GameObject* viewport = engine.scene().CreateObject("viewport", screen);
    auto* view = viewport->AddComponent<RectTransform>();
    view->sizeDelta = {800.f, 600.f};
    viewport->AddComponent<UIImage>();
    auto* list = viewport->AddComponent<ScrollRect>();
    GameObject* content = engine.scene().CreateObject("content", viewport);
    auto* rect = content->AddComponent<RectTransform>();
    // Anchors and pivot at the top centre make the anchored y zero at the top and growing as the
    // list scrolls down. Content of 3000 in a view of 600 leaves 2400 to scroll.
    rect->SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
    rect->pivot = {0.5f, 1.f};
    rect->sizeDelta = {800.f, 3000.f};
    list->content = rect;
    // One frame lets the list settle before its starting position is read.
    engine.Step(1.f / 60.f);
    const float top = list->verticalNormalizedPosition();
    EXPECT_FLOAT_EQ(top, 1.f);

    // The pointer is placed over the middle of the viewport first, so that the wheel has a list to
    // act on.
    engine.input().PushPointer(PointerEvent{PointerPhase::Move, {540.f, 960.f}, 0, false});
    // A negative y scrolls down, here by two wheel steps.
    engine.input().PushWheel({0.f, -2.f});
    engine.Step(1.f / 60.f);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 2.f * list->wheelStep);
    Press(KeyCode::PageDown);
    // A page is 85% of the view, 510 of 600, so some of the old content stays visible.
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 2.f * list->wheelStep + 600.f * 0.85f);
    Press(KeyCode::End);
    // The normalised position is 1 at the top and 0 at the bottom.
    EXPECT_FLOAT_EQ(list->verticalNormalizedPosition(), 0.f);
    Press(KeyCode::Home);
    EXPECT_FLOAT_EQ(list->verticalNormalizedPosition(), 1.f);
    Press(KeyCode::PageUp);  // at the top already
    EXPECT_FLOAT_EQ(list->verticalNormalizedPosition(), 1.f);
}

TEST(NavActionTest, KeysAndPadButtonsMeanTheSameMenuActions) {
    struct Case {
        ButtonPress press;
        NavAction action;
    };
    // The helper takes shift before repeat, but the struct is filled with repeat first, so the two
    // swap places inside. PadButton::Count stands for no pad button.
    const auto key = [](KeyCode k, bool shift = false, bool repeat = false) {
        return ButtonPress{ButtonPress::Device::Keyboard, k, PadButton::Count, repeat, shift, false};
    };
    const auto pad = [](PadButton b) { return ButtonPress{ButtonPress::Device::Gamepad, KeyCode::None, b, false, false, false}; };
    // A held Enter gives no action, so one long press cannot submit repeatedly, whereas a held
    // Down keeps moving. Shift turns Tab from next into previous.
    const Case cases[] = {
        {key(KeyCode::Up), NavAction::Up},          {pad(PadButton::DpadUp), NavAction::Up},
        {key(KeyCode::Tab), NavAction::Next},       {key(KeyCode::Tab, true), NavAction::Previous},
        {pad(PadButton::RightShoulder), NavAction::Next}, {pad(PadButton::LeftShoulder), NavAction::Previous},
        {key(KeyCode::Enter), NavAction::Submit},   {key(KeyCode::Space), NavAction::Submit},
        {pad(PadButton::A), NavAction::Submit},     {key(KeyCode::Enter, false, true), NavAction::None},
        {key(KeyCode::Escape), NavAction::Cancel},  {key(KeyCode::Back), NavAction::Cancel},
        {pad(PadButton::B), NavAction::Cancel},     {key(KeyCode::PageDown), NavAction::PageDown},
        {key(KeyCode::Down, false, true), NavAction::Down},  // arrows repeat
        {key(KeyCode::Q), NavAction::None},         {pad(PadButton::Start), NavAction::None},
    };
    for (const Case& c : cases) EXPECT_EQ(NavActionOf(c.press), c.action);
}

}  // namespace
