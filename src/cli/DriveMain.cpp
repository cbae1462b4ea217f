/*
 * Connects the automation protocol to a game, either as the "drive" command on standard input and
 * output or as a script run on an engine the caller supplies. Both ways hand the lines to a
 * DriveSession. RunDrive also sets the engine up, loads the scene, saves the progress at the end
 * and takes everything down again, in an order that matters.
 */
#include "cli/DriveMain.h"

#include <fstream>
#include <memory>
#include <iostream>

#include "app/AppMain.h"
#include "app/MainScene.h"
#include "cli/Cli.h"
#include "cli/CommandRegistry.h"
#include "cli/DriveSession.h"
#include "cli/EngineSetup.h"
#include "cli/GameRecorder.h"
#include "cli/GameWiring.h"
#include "cli/Options.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Scene.h"
#include "game/InGameTemplate.h"
#include "ui/UICollect.h"
#include "ui/UICollectToastMessage.h"
#include "ui/UIGameScreen.h"
#include "ui/UILobby.h"
#include "ui/UIOption.h"
#include "ui/UIReward.h"
#include "ui/UIStore.h"

namespace tenfold::cli {

// Services are wired and screens registered ahead of LoadMainScene; the Register call of a new
// screen belongs with these, before the load.
void LoadGameScene(eng::Engine& engine) {
    WireGameServices();
    UILobby::Register();
    UIOption::Register();
    UIStore::Register();
    UIReward::Register();
    UICollect::Register();
    UICollectToastMessage::Register();
    UIGameScreen::Register();
    InGameTemplate::Register(engine);
    LoadMainScene(engine);
}

int RunDriveScript(eng::Engine& engine, std::istream& in, std::ostream& out) {
    DriveSession session(engine, {engine.camera().pixelWidth(), engine.camera().pixelHeight(), true});
    return session.Run(in, out);
}

// True means the script could be opened and was run, and says nothing about how its commands were
// answered. `error` may be null.
bool RunDriveScriptFile(eng::Engine& engine, const std::filesystem::path& script, std::ostream& out,
                        std::string* error) {
    std::ifstream in(script);
    if (!in) {
        if (error) *error = "cannot read the drive script " + script.string();
        return false;
    }
    RunDriveScript(engine, in, out);
    return true;
}

int RunDrive(const Options& options) {
    if (!options.commandArgs.empty()) {
        std::cerr << "tenfold: drive takes no arguments (it reads commands on standard input), not '"
                  << options.commandArgs.front() << "'\n";
        return kExitUsage;
    }
    // Declared before the engine: the games tell it their end as the engine goes.
    std::unique_ptr<GameRecorder> recorder;
    if (!options.record.empty()) {
        // Asked before the engine is built, so an unusable record file ends the command early,
        // with the reason already on standard error.
        if (GameRecorder::Refuses(options.record, std::cerr)) return kExitUsage;
        recorder = std::make_unique<GameRecorder>(options.record, options.seed, eng::HeadlessBackend::kFrameSeconds);
    }
    std::string unsaved;
    {
        // The block destroys the session and then the engine before AppMain is reset below. The
        // recorder and `unsaved` live outside it because they are needed after the engine has
        // gone.
        eng::Engine engine;
        ConfigureEngine(options, engine);
        DriveSession session(engine);
        session.SetRecording(recorder != nullptr);
        LoadGameScene(engine);
        // The first frame starts the scene: the root, the lobby and the view manager.
        session.backend().Step();
        // Answers alone go to standard output: anything else printed meanwhile goes to
        // standard error with the log.
        std::ostream answers(std::cout.rdbuf());
        // `answers` has to take the buffer of std::cout before this swap; created afterwards, it
        // would write to standard error too.
        std::streambuf* const standardOut = std::cout.rdbuf(std::cerr.rdbuf());
        session.Run(std::cin, answers);
        answers.flush();
        // Gives std::cout its own buffer back, so that output after the session, and the flush
        // below, reach standard output again.
        std::cout.rdbuf(standardOut);
        // Everything written is in the store's file before the process ends, or the run
        // says it is not.
        unsaved = DriveSession::SaveProgress(engine.prefs());
        // Empties the scene while the engine still exists, and after the preferences have been
        // saved.
        engine.scene().Clear();
    }
    AppMain::ResetInstance();
    std::cout.flush();
    if (!unsaved.empty()) {
        std::cerr << "tenfold: " << unsaved << "\n";
        // A failed save fails the whole run, even when the session itself ended normally.
        return kExitFailure;
    }
    return kExitOk;
}

// The command list in the help text is written by hand, apart from the parser's table, so a new
// verb has to be added here as well.
void RegisterDriveCommand(CommandRegistry& registry) {
    registry.RegisterCommand(
        "drive", "run the automation protocol on standard input and output", RunDrive,
        {.synopsis = "",
         .details = "Reads one command a line on standard input and answers each with one line of JSON on\n"
                    "standard output (logs go to standard error). Blank lines and lines starting with '#'\n"
                    "are skipped; 'quit' or the end of input ends it. Commands:\n"
                    "  state | step SECONDS | new-game | set-tray ID ID ID | fill COL ROW GROUP\n"
                    "  fill-row ROW GROUP [EXCEPT_COL ...] | fill-col COL GROUP [EXCEPT_ROW ...]\n"
                    "  clear-board | attach COL ROW TYPE | drag SLOT COL ROW | drag SLOT spare|off\n"
                    "  tap-piece SLOT SECONDS | tap NAME | buttons | grant rotate|regen|spare N\n"
                    "  ad reward|close|unavailable | pref KEY | clock YYYY-MM-DD HH:MM | clock system\n"
                    "  remote-config | quit\n"
                    "With --record FILE each game is written as a replay record (docs/replay.md); the\n"
                    "commands that change a game by hand (set-tray, fill..., clear-board, attach, grant)\n"
                    "are refused meanwhile.\n"
                    "See docs/drive.md for the answers.\n",
         .hidden = false});
}

}  // namespace tenfold::cli
