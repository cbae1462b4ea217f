// Menus without a pointer: keyboard and gamepad focus over the UI.
//
// Every screen and popup that can take keys carries a FocusScope on its root. The front-most
// scope on screen (the one owning the front-most drawn element) holds the focus: the arrow
// keys and the D-pad move it to the nearest button in that direction, Tab / Shift+Tab (and
// the shoulder buttons) through the scope's focus order, Enter, Space and the pad's A press
// the focused button exactly as a finger would (through the UI's pointer routing); Escape,
// Back and the pad's B cancel: they press the scope's cancel button (a popup's close button)
// or run its cancel callback. Page Up / Page Down, Home / End and the mouse wheel scroll the
// list under the pointer, or the scope's list.
//
// A visible ring marks the focused button while the player uses keys or a gamepad; it hides
// at the next touch or click, and comes back at the next key. The focus itself stays, so
// Enter on a screen that was never navigated presses its default button (Play in the lobby).
//
// The module reads the frame's presses right after the pointer routing and marks those it
// acts on as used; game code reading the presses later skips them.
#pragma once

#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/RenderQueue.h"

namespace eng {

class Engine;
class GameObject;
class ScrollRect;
class UIImage;

class FocusScope : public Component {
public:
    // The focus order. Empty: every focusable button inside the scope, in reading order (rows
    // from the top, each from the left), the cancel button last.
    std::vector<Ref<GameObject>> order;
    // Focused when the scope comes to the front (else the first of the order).
    Ref<GameObject> defaultFocus;
    // Cancel presses this button as a finger would (a popup's close button)...
    Ref<GameObject> cancelButton;
    // ...or, without one or while it cannot be pressed, calls this; true when it acted.
    std::function<bool()> onCancel;
    // False on a screen that plays by keys itself: arrows, Tab and Enter are left to the game
    // and no ring shows; cancel, scrolling and the wheel are still handled here.
    bool navigation = true;

    // The button focused when the scope was last in front, to come back to.
    Ref<GameObject> remembered;
};

enum class NavAction { None, Up, Down, Left, Right, Next, Previous, Submit, Cancel, PageUp, PageDown, Home, End };

// What a key or pad press means to menus.
NavAction NavActionOf(const ButtonPress& press);

class UIFocus {
public:
    // Ring look, in screen pixels per 1920 of screen height.
    static constexpr float kRingThickness = 8.f;
    static constexpr float kRingGap = 6.f;
    static constexpr float kRingOutline = 3.f;
    static constexpr Color kRingColor{1.f, 0.84f, 0.18f, 1.f};
    static constexpr Color kRingOutlineColor{0.18f, 0.10f, 0.04f, 0.9f};
    static constexpr int kRingSortingOrder = 30000;

    explicit UIFocus(Engine& engine);

    // Reads the frame's presses and wheel (Engine::Step calls it after the pointer routing).
    void Process();
    // Lays the ring over the focused button where it is now (after the frame's tweens).
    void LateUpdate();

    // The front-most scope on screen, or null.
    FocusScope* FrontScope();
    // The focus order of a scope as it stands now.
    std::vector<GameObject*> Order(FocusScope& scope);
    // Whether a button can take the focus: active, interactable and either pressable now or
    // inside a list that can scroll it into view.
    bool IsFocusable(GameObject* object);

    GameObject* focused() const { return focused_.get(); }
    bool ringVisible() const { return ringVisible_; }
    // Focuses `object` (in the front scope) and shows the ring.
    void Focus(GameObject* object);
    // Applies one menu action as a key would (tests, automation).
    bool Apply(NavAction action);
    // A pointer went down on the UI: the ring hides (not for the presses the focus makes).
    void OnPointerDown() {
        if (!pressing_) ringVisible_ = false;
    }

private:
    bool Navigate(FocusScope& scope, NavAction action);
    bool Cancel(FocusScope& scope);
    bool Submit(FocusScope& scope);
    bool Press(GameObject* button);
    GameObject* DefaultOf(FocusScope& scope);
    GameObject* Step(FocusScope& scope, GameObject* from, int delta);
    GameObject* Toward(FocusScope& scope, GameObject* from, NavAction direction);
    void SetFocused(GameObject* object);
    ScrollRect* ListFor(FocusScope* scope, GameObject* near);
    void Scroll(FocusScope* scope, NavAction action);
    bool Wheel(Vec2 steps);  // false when no list takes it
    void SyncScope(FocusScope* front);
    void EnsureRing();
    void HideRing();

    Engine& engine_;
    RenderQueue queue_;
    Ref<FocusScope> scope_;
    Ref<GameObject> focused_;
    bool ringVisible_ = false;
    bool pressing_ = false;  // the focus itself is pressing a button
    Ref<GameObject> ring_;
    std::vector<Ref<UIImage>> bars_;  // outline bars first, then the ring's own
};

}  // namespace eng
