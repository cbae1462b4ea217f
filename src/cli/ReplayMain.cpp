/*
 * Reads one recorded game, replays it through ReplayPlayer::Play and prints the final state as
 * text or as a JSON object. RunReplay checks the arguments, then the file, then warns about a
 * differing game version before it plays. Results go to `out` and faults to `err`, so the output
 * can be piped on while messages stay apart. The exit status separates wrong usage from a record
 * that cannot be read or does not replay as recorded.
 */
#include "cli/ReplayMain.h"

#include <iostream>
#include <sstream>

#include "cli/Cli.h"
#include "cli/Options.h"
#include "cli/ReplayPlayer.h"
#include "engine/Log.h"
#include "game/ReplayRecord.h"

namespace tenfold::cli {

namespace {

// A null piece is an empty slot and prints as a dash. A piece with id L3, a bomb and rotateIdx 2
// prints as "L3 (bomb) turned 2"; a rotation of 0 is left out.
std::string PieceText(const nlohmann::json& piece) {
    if (piece.is_null()) return "-";
    std::string text = piece.value("id", std::string("?"));
    if (piece.value("bomb", false)) text += " (bomb)";
    if (piece.value("rotateIdx", 0) != 0) text += " turned " + std::to_string(piece.value("rotateIdx", 0));
    return text;
}

}  // namespace

std::string ReplayText(const ReplayOutcome& outcome) {
    std::ostringstream text;
    const nlohmann::json& state = outcome.state;
    text << (outcome.gameOver ? "game over" : "game going on") << " at " << FormatReplayTime(outcome.time) << " s after "
         << outcome.movesPlayed << " moves\n";
    // value() falls back to 0 when the key is absent from the state object, so the line keeps its
    // shape.
    text << "score " << outcome.score << ", streak " << state.value("allCombo", 0) << ", continues "
         << state.value("continueCount", 0) << "\n";
    if (state.contains("board") && state["board"].is_array()) {
        for (const auto& row : state["board"]) text << "  " << row.get<std::string>() << "\n";
    }
    // The first three entries are the tray and the fourth is the spare. With another length the
    // line is left out, because the fixed indexes below need four entries.
    if (state.contains("tray") && state["tray"].is_array() && state["tray"].size() == 4) {
        const auto& tray = state["tray"];
        text << "tray " << PieceText(tray[0]) << ", " << PieceText(tray[1]) << ", " << PieceText(tray[2]) << "; spare "
             << PieceText(tray[3]) << "\n";
    }
    if (state.contains("profile")) {
        const auto& p = state["profile"];
        text << "player level " << p.value("level", 0) << ", experience " << p.value("exp", 0) << ", items rotate "
             << p.value("rotate", 0) << " regen " << p.value("regen", 0) << " spare " << p.value("spare", 0) << "\n";
    }
    char digest[32];
    // Padded to 16 hex digits so that leading zeros stay visible. ReplayPlayer::Play writes
    // digests into its fault text in the same form, so the two can be compared by eye.
    std::snprintf(digest, sizeof digest, "%016llx", static_cast<unsigned long long>(ReplayStateDigest(state)));
    text << "state digest " << digest << "\n";
    return text.str();
}

// Returns kExitUsage for wrong arguments and kExitFailure for an unreadable record or a replay
// with a fault. A record that stops before the game ended still counts as success if its moves
// were taken.
int RunReplay(const Options& options, std::ostream& out, std::ostream& err) {
    std::string file;
    bool json = false;
    for (const std::string& arg : options.commandArgs) {
        if (arg == "--json") {
            json = true;
        } else if (!arg.empty() && arg.front() == '-') {
            err << "tenfold: replay: unknown argument '" << arg << "'\nRun 'tenfold replay --help' for usage.\n";
            return kExitUsage;
        } else if (file.empty()) {
            file = arg;
        } else {
            err << "tenfold: replay: one record at a time, not also '" << arg << "'\n";
            return kExitUsage;
        }
    }
    // Also reached when the argument given was an empty string, since that leaves `file` empty.
    if (file.empty()) {
        err << "tenfold: replay: name the record to play (tenfold replay FILE)\n";
        return kExitUsage;
    }
    const ReplayReadResult read = ReadReplayFile(file);
    // The record may be dereferenced only after this check.
    if (!read.ok()) {
        err << "tenfold: replay: " << file << ": " << read.fault << "\n";
        return kExitFailure;
    }
    const ReplayRecord& record = *read.record;
    // A different version is only a warning and the replay goes on. A record that carries no
    // version is played without one.
    if (!record.gameVersion.empty() && record.gameVersion != TENFOLD_VERSION) {
        err << "tenfold: replay: recorded by tenfold " << record.gameVersion << ", played by " << TENFOLD_VERSION
            << " (rules may differ)\n";
    }
    // The game's own log lines would bury the result; faults are reported below.
    eng::log::SetQuiet(true);
    const ReplayOutcome outcome = ReplayPlayer::Play(record);
    // Logging comes back before anything is printed; Play hands its faults back in the outcome and
    // not through the log.
    eng::log::SetQuiet(false);
    if (json) {
        // dump() without an indent writes the whole object on one line, so a reader can take the
        // output line by line.
        out << nlohmann::json{{"ok", outcome.ok()},
                              {"fault", outcome.fault},
                              {"moves", outcome.movesPlayed},
                              {"time", outcome.time},
                              {"gameOver", outcome.gameOver},
                              {"score", outcome.score},
                              {"state", outcome.state}}
                   .dump()
            << "\n";
    } else {
        out << ReplayText(outcome);
        // A fault-free outcome for a record with an end means that Play has compared the two ends;
        // without an end there was nothing to compare, hence the other message.
        if (outcome.ok() && record.end) out << "ends as recorded\n";
        if (outcome.ok() && !record.end) out << "the record stops before the game ended\n";
    }
    // Runs for both output forms, so with --json the fault appears in the object and on `err`.
    if (!outcome.ok()) {
        err << "tenfold: replay: " << file << ": " << outcome.fault << "\n";
        return kExitFailure;
    }
    return kExitOk;
}

void RegisterReplayCommand(CommandRegistry& registry) {
    // Binds the standard streams here, which leaves RunReplay usable with other streams.
    registry.RegisterCommand(
        "replay", "play a recorded game headless to its end and print how it ended",
        [](const Options& options) { return RunReplay(options, std::cout, std::cerr); },
        {.synopsis = "replay FILE",
         .details = "Plays the game recorded in FILE (written by --record on play, drive or sim) from its\n"
                    "start, every move at its game time, and prints the final state. Fails (status 1) on a\n"
                    "damaged or foreign record, or when the replay leaves the recorded game.\n"
                    "  --json   print one JSON object instead of the text\n"
                    "See docs/replay.md.\n",
         .hidden = false});
}

}  // namespace tenfold::cli
