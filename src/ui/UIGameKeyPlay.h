// Playing by keys or a gamepad. Choosing a piece (1, 2, 3, Tab / Shift+Tab through the tray
// and the spare slot; the shoulder buttons) lifts it onto the board as a ghost at the place
// nearest the centre where it fits; the arrows, the D-pad or the left stick move it one cell,
// with the preview and line highlights a drag shows, and it turns red where it does not fit.
// Enter, Space or A puts it; R or X turns it in rotate mode; Escape or B lets it go (a second
// press pauses); Q, W and E (Y, Back and the right trigger on a pad) press the Rotate, Refresh
// and Spare buttons, and E (the right trigger) with a piece held parks it in a free spare slot. Choosing the held piece again (its
// number, or Tab with no other piece) moves it to where it fits as it is turned now. A touch
// or click lets the ghost go: the finger takes over.
//
// The ghost is the piece itself, picked up as a press does and evaluated over each cell by the
// drag's own placement code (the same preview and line highlights). The put, the turn and the
// park are the game's commands (GameCommands), the ones the finger's release makes; the item
// keys click the item buttons through the UI's pointer routing, as a finger would.
#pragma once

#include <array>
#include <string_view>

#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/Object.h"

namespace tenfold {

class BlockSet;
class BoardCell;
class GameManager;

class UIGameKeyPlay : public eng::Component {
public:
    enum class Action { None, Choose1, Choose2, Choose3, Next, Previous, Up, Down, Left, Right, Put, Turn,
                        Rotate, Regen, Spare, Pause };

    struct KeyBinding {
        eng::KeyCode key;
        bool shift;
        Action action;
    };
    struct PadBinding {
        eng::PadButton button;
        Action action;
    };
    // Escape and the pad's B are the game screen's cancel (the focus scope calls LetGo).
    static constexpr std::array<KeyBinding, 15> KEYS{{
        {eng::KeyCode::Alpha1, false, Action::Choose1},  {eng::KeyCode::Alpha2, false, Action::Choose2},
        {eng::KeyCode::Alpha3, false, Action::Choose3},  {eng::KeyCode::Tab, false, Action::Next},
        {eng::KeyCode::Tab, true, Action::Previous},     {eng::KeyCode::Up, false, Action::Up},
        {eng::KeyCode::Down, false, Action::Down},       {eng::KeyCode::Left, false, Action::Left},
        {eng::KeyCode::Right, false, Action::Right},     {eng::KeyCode::Enter, false, Action::Put},
        {eng::KeyCode::Space, false, Action::Put},       {eng::KeyCode::R, false, Action::Turn},
        {eng::KeyCode::Q, false, Action::Rotate},        {eng::KeyCode::W, false, Action::Regen},
        {eng::KeyCode::E, false, Action::Spare},
    }};
    static constexpr std::array<PadBinding, 12> PADS{{
        {eng::PadButton::RightShoulder, Action::Next}, {eng::PadButton::LeftShoulder, Action::Previous},
        {eng::PadButton::DpadUp, Action::Up},          {eng::PadButton::DpadDown, Action::Down},
        {eng::PadButton::DpadLeft, Action::Left},      {eng::PadButton::DpadRight, Action::Right},
        {eng::PadButton::A, Action::Put},              {eng::PadButton::X, Action::Turn},
        {eng::PadButton::Y, Action::Rotate},           {eng::PadButton::Back, Action::Regen},
        {eng::PadButton::RightTrigger, Action::Spare}, {eng::PadButton::Start, Action::Pause},
    }};
    static Action ActionOf(const eng::ButtonPress& press);

    static UIGameKeyPlay* Build(eng::GameObject* canvas, GameManager& session);

    // The slot (0 to 2 the tray, 3 the spare slot) of the piece held by keys, or -1.
    int heldSlot() const { return heldSlot_; }
    // The cell under the held piece's pivot block (column, row), and whether it fits there.
    int col() const { return col_; }
    int row() const { return row_; }
    bool fits() const;

    // One action, as its key does; false when it does nothing now.
    bool Do(Action action);
    // Lets the held piece go back (Escape, B); false when none is held.
    bool LetGo();

    // The cell where a piece is first shown: where it fits with its blocks nearest the
    // board's centre (the first such in row order), else the centre cell.
    static BoardCell* FirstPlace(GameManager& session, BlockSet& piece);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    BlockSet* Held() const;
    bool Choose(int slot);
    bool ChooseNext(int delta);
    // The held piece goes where it fits as it is turned now (chosen again).
    bool Replace();
    bool Move(int dx, int dy);
    bool Put();
    bool Turn();
    bool Park();
    bool PressButton(std::string_view name);
    void Drop();  // forgets the hold (the piece is put, parked or gone)
    // Whether the game screen is the front-most screen (no popup or store over it).
    bool InFront();

    GameManager* session_ = nullptr;
    eng::Ref<BlockSet> held_;
    int heldSlot_ = -1;
    int col_ = 0;
    int row_ = 0;
    bool shownFit_ = true;
};

}  // namespace tenfold
