// The objects of one simulated game: a fresh engine with an in-memory store and a new
// player's profile, the session built from its template, the popups and item buttons in
// their screenless form, and what the simulation notes while the game runs.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cli/SimExpBar.h"
#include "cli/SimGame.h"
#include "cli/SimItemPanel.h"
#include "cli/SimRecord.h"
#include "data/User.h"
#include "engine/Engine.h"
#include "game/IMoveObserver.h"
#include "game/ReplayRecord.h"

namespace tenfold {
class GameManager;
class ReplayWriter;
}

namespace tenfold::cli {

class Bot;
struct BotMove;
class SimPopup;

// One game's objects and what the simulation notes while it runs. It hears every move its
// session takes (the recorder writes them from there).
class SimHost : private IMoveObserver {
public:
    // `prepareStore`, when set, writes the stored profile the game starts from before the
    // profile is read (a replay's recorded entries). `store`, when given, is the game's
    // preference store instead of a fresh one in memory.
    SimHost(const SimSettings& settings, Bot& bot, SimRecord& record,
            const std::function<void(eng::PreferenceStore&)>& prepareStore = {},
            std::unique_ptr<eng::PreferenceStore> store = nullptr);
    ~SimHost() override;
    SimHost(const SimHost&) = delete;
    SimHost& operator=(const SimHost&) = delete;

    // Builds the session and plays its entrance; false (logged) when it cannot start.
    bool Start();
    // Plays the game to its end (game over, or stalled).
    void Run();

    // Steps until the bot may move: answers the popups as the bot does and steps while the
    // session holds the input. False when the game is over, or stalled (the input held for
    // the settings' stall time).
    bool AwaitTurn();
    // Steps the engine by `seconds` in the settings' frames and notes what the game dealt.
    void Step(float seconds);
    // Carries out one bot move through the session's own operations; false when it cannot.
    bool Execute(const BotMove& move);
    // Carries out one move of the player as a finger on the screen would (every bot move is
    // made of these); empty when the game took it, else why it did not. The session tells
    // each move taken to the recorder, if one is set.
    std::string Apply(const ReplayCommand& command);
    // Steps the engine in the settings' frames until game time reaches `time` (a last,
    // shorter frame lands on it); nothing is answered meanwhile.
    void StepTo(double time);

    // Writes every move taken from now on (null: none). The recorder must outlive the game.
    void SetRecorder(ReplayWriter* recorder) { recorder_ = recorder; }
    // The start of this game as a record: its seed, the difficulty values and the stored
    // profile. Taken before Start: the session's start writes the level's item boxes.
    ReplayRecord StartRecord();
    // How the game stands: over, or left running, with its score and state digest.
    ReplayEnd EndOfGame();

    eng::Engine& engine() { return engine_; }
    GameManager& game() { return *game_; }
    User& user() { return user_; }

private:
    void OnMoveTaken(GameManager& game, const ReplayCommand& move) override;
    void Observe();
    void NoteTray();
    void EndPut();
    bool Put(const BotMove& move);
    ReplayCommand Command(ReplayCommand::Verb verb, int slot = 0) const;
    // True when some piece still fits, or one of the session's rescues (the spare hint, the
    // one forced rotate) applies: then the game must not be blocked.
    bool FitOrRescueLeft() const;
    void CheckBlocked();

    const SimSettings& settings_;
    Bot& bot_;
    SimRecord& record_;
    SimItemPanel panel_;
    SimExpBar bar_;
    eng::Engine engine_;
    User user_;
    GameManager* game_ = nullptr;
    SimPopup* continueView_ = nullptr;
    SimPopup* rewardView_ = nullptr;
    std::vector<SimPopup*> popups_;
    int lastRemain_ = 0;
    int linesTotal_ = 0;
    int linesAtPut_ = 0;
    bool putOpen_ = false;
    bool blockedChecked_ = false;
    int rotateAtPut_ = 0;
    // The Rotate button is pressed again to leave rotate mode after a turned put, but, as on
    // the screen, only once the session takes taps again (not while the put's lines clear).
    bool leaveRotateMode_ = false;
    int spareAtPut_ = 0;
    ReplayWriter* recorder_ = nullptr;
};

}  // namespace tenfold::cli
