// Runs the automation protocol's commands on a live game: the application root, the lobby,
// the session and its views on an engine that moves only when told. Touches go through the
// engine's input (the game's own touch router picks them up), clicks through the UI's
// pointer routing, so a script plays the game the way a finger does.
#pragma once

#include <chrono>
#include <iosfwd>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "cli/DriveCommand.h"
#include "engine/Math.h"
#include "platform/headless/HeadlessBackend.h"

namespace eng {
class Engine;
class GameObject;
class PreferenceStore;
}  // namespace eng

namespace tenfold {
class BlockSet;
class GameManager;
}  // namespace tenfold

namespace tenfold::cli {

class DriveSession {
public:
    // Longest wait for a put's line clear, and for a new game's first tray.
    static constexpr double CLEAR_WAIT_LIMIT = 5.0;
    static constexpr double KEY_RETURN_LIMIT = 1.0;
    static constexpr double NEW_GAME_WAIT_LIMIT = 10.0;
    // Longest wait (real time) for a running remote-configuration fetch.
    static constexpr std::chrono::milliseconds REMOTE_CONFIG_WAIT_LIMIT{15000};
    // Longest wait for a rewarded ad to be ready before `ad reward|close`.
    static constexpr double AD_READY_WAIT_LIMIT = 10.0;
    // Frames a drag glides over, and the most frames it spends settling on its target.
    static constexpr int DRAG_FRAMES = 20;
    static constexpr int SETTLE_FRAMES = 20;
    static constexpr float TARGET_TOLERANCE = 0.02f;
    // Points per side of the grid over a piece's touch area that a press may choose from.
    static constexpr int PRESS_GRID = 8;

    // Drives `engine` (which must outlive the session) through a headless backend laid
    // over it; the screen has the backend's size.
    explicit DriveSession(eng::Engine& engine, eng::HeadlessSettings settings = {});

    // One command; the answer always has "ok".
    nlohmann::json Execute(const DriveCommand& command);
    // One line of a script: a JSON answer, or nothing for a blank or comment line.
    std::optional<nlohmann::json> ExecuteLine(std::string_view line);
    // Every line of `script` until its end or "quit", each answer on its own line of `out`.
    // Returns the number of answers that were not ok.
    int Run(std::istream& script, std::ostream& out);

    bool quitRequested() const { return quit_; }
    // The games are recorded (--record): the commands that change a game by hand (set-tray,
    // fill, clear-board, attach, grant) are refused, as no replay could make them.
    void SetRecording(bool recording) { recording_ = recording; }
    // Saves the store; the error that progress did not reach the device, or empty when it did
    // (or when the store has nothing to say, as a memory store of a test).
    static std::string SaveProgress(eng::PreferenceStore& prefs);
    eng::HeadlessBackend& backend() { return backend_; }

    static nlohmann::json Error(const std::string& message);

private:
    nlohmann::json NewGame();
    nlohmann::json SetTray(const DriveCommand& c);
    nlohmann::json Fill(const DriveCommand& c);
    nlohmann::json ClearBoard();
    nlohmann::json Attach(const DriveCommand& c);
    nlohmann::json Drag(const DriveCommand& c);
    nlohmann::json TapPiece(const DriveCommand& c);
    nlohmann::json Tap(const DriveCommand& c);
    nlohmann::json Buttons();
    nlohmann::json Key(const DriveCommand& c);
    nlohmann::json Pad(const DriveCommand& c);
    nlohmann::json Wheel(const DriveCommand& c);
    // The button the focus ring marks, or null while no ring shows.
    nlohmann::json Focus() const;
    nlohmann::json Grant(const DriveCommand& c);
    nlohmann::json Ad(const DriveCommand& c);
    nlohmann::json Pref(const DriveCommand& c);
    nlohmann::json Clock(const DriveCommand& c);
    nlohmann::json RemoteConfig();
    nlohmann::json Quit();

    // --- touches on pieces (DriveTouch.cpp) ---
    // The live session with a board, or null with `error` set.
    GameManager* Game(std::string* error) const;
    // The piece of a slot ready to be touched, or null with `error` set.
    BlockSet* TouchablePiece(int slot, std::string* error);
    // Where a finger can press the piece (a world point its touch area holds and no UI
    // covers), or nothing when all of it is covered.
    std::optional<eng::Vec2> PressPoint(GameManager& game, BlockSet& piece);
    // A piece the keys hold is let go first, as a finger's first touch lets it go, and is
    // back in its slot when this returns (at most KEY_RETURN_LIMIT of game time); false when
    // the piece went away meanwhile.
    bool LetGoOfKeys(GameManager& game, BlockSet& piece);
    // Presses at a world point, returning where the finger is (screen pixels).
    eng::Vec2 Press(eng::Vec2 world);
    // Moves the finger in frames until `tracked()` (a world point) reaches `target`.
    template <typename Tracked>
    eng::Vec2 Glide(eng::Vec2 finger, eng::Vec2 target, Tracked tracked);
    // Releases at `finger`, steps the release frame and says what became of the piece;
    // a put that completes lines is followed until its clear has run.
    std::string Release(GameManager& game, BlockSet& piece, eng::Vec2 finger);
    // Where a piece let go of in empty space ends up: over no cell and away from the spare slot.
    std::optional<eng::Vec2> OffBoardPoint(GameManager& game, BlockSet& piece);
    eng::Vec2 ToScreen(eng::Vec2 world) const;

    eng::Engine& engine_;
    eng::HeadlessBackend backend_;
    bool quit_ = false;
    bool recording_ = false;
};

}  // namespace tenfold::cli
