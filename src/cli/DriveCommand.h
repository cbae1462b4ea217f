// One line of the automation protocol ("tenfold drive"), parsed. The parser is a pure
// function of the line: it never touches the game, so anything may be fed to it.
//
//   state | step SECONDS | new-game | set-tray ID ID ID | fill COL ROW GROUP
//   fill-row ROW GROUP [EXCEPT_COL ...] | fill-col COL GROUP [EXCEPT_ROW ...] | clear-board
//   attach COL ROW TYPE | drag SLOT COL ROW | drag SLOT spare | drag SLOT off
//   tap-piece SLOT SECONDS | tap NAME | buttons | key [shift+]NAME | pad BUTTON | wheel STEPS
//   grant ITEM N | ad NEXT | pref KEY
//   clock YYYY-MM-DD HH:MM | clock system | quit
//
// Blank lines and lines starting with '#' carry no command.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameTypes.h"
#include "engine/Input.h"
#include "engine/Platform.h"

namespace tenfold::cli {

enum class DriveVerb {
    State,
    Step,
    NewGame,
    SetTray,
    Fill,
    FillRow,
    FillCol,
    ClearBoard,
    Attach,
    Drag,
    TapPiece,
    Tap,
    Buttons,
    Key,
    Pad,
    Wheel,
    Grant,
    Ad,
    Pref,
    Clock,
    RemoteConfig,
    Quit,
};

// Where a drag lets go of the piece.
enum class DragTarget { Cell, Spare, Off };

// How the local ad network answers the next rewarded ad.
enum class AdAnswer { Reward, Close, Unavailable };

struct DriveCommand {
    // Limits of the arguments.
    static constexpr int TRAY_SLOTS = 4;  // 0 to 2 the tray, 3 the spare slot
    static constexpr int MAX_GROUP = 9;
    static constexpr int MAX_FEATURE = 12;
    static constexpr double MAX_STEP_SECONDS = 3600.0;
    static constexpr double MAX_TAP_SECONDS = 60.0;
    static constexpr int MAX_GRANT = 1000000;
    static constexpr size_t MAX_LINE = 4096;
    static constexpr size_t MAX_NAME = 256;
    static constexpr double MAX_WHEEL_STEPS = 100.0;

    DriveVerb verb = DriveVerb::State;
    double seconds = 0.0;         // step, tap-piece
    int slot = 0;                 // drag, tap-piece
    int col = 0;                  // fill, fill-col, attach, drag
    int row = 0;                  // fill, fill-row, attach, drag
    int group = 0;                // fill, fill-row, fill-col: colour group 1 to 9
    int feature = 0;              // attach: 1 to 12
    std::vector<int> except;      // fill-row: columns, fill-col: rows left empty
    std::array<std::string, 3> patternIds;  // set-tray
    DragTarget target = DragTarget::Cell;
    std::string name;             // tap: object name, pref: key
    ItemType item = ItemType::Rotate;  // grant
    int count = 0;                // grant
    AdAnswer ad = AdAnswer::Reward;
    std::optional<eng::LocalTime> clock;  // clock: empty for "system"
    eng::KeyCode key = eng::KeyCode::None;  // key
    bool shift = false;                     // key: with Shift held
    eng::PadButton pad = eng::PadButton::A; // pad
    bool stick = false;                     // pad: the left stick pushed that way
    double wheel = 0.0;                     // wheel: steps, > 0 up
};

struct DriveParse {
    enum class Status { Command, Ignore, Error };
    Status status = Status::Ignore;
    DriveCommand command;
    std::string error;  // Status::Error: what is wrong, for the answer

    bool ok() const { return status == Status::Command; }
    bool ignored() const { return status == Status::Ignore; }
};

DriveParse ParseDriveCommand(std::string_view line);

// "rotate", "regen", "spare".
std::string_view ItemName(ItemType item);

}  // namespace tenfold::cli
