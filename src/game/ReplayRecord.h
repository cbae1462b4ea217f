// A recorded game: what it started from (the random seed, the difficulty values, the player's
// profile as it stood, or the saved game it went on from) and every move the player made, with
// the game time it was made at. Played back on a fresh session, it ends where the game ended.
//
// The record is plain text, one item a line, so that it can be read, mailed with a bug report
// and written line by line while the game runs (a game that crashes still leaves its record up
// to the crash). docs/replay.md describes the format; this is its reader and writer.
//
//   tenfold-replay 2
//   game 1.4.0
//   seed 8141923                       random seed of the game
//   frame 0.016666668                  frame length the replay steps in
//   dealt 0                            game time of the first deal (absent: the replay's own)
//   remote game_level_type 10          difficulty values from the remote configuration
//   pref int user.rotate 3             a stored profile entry at the start
//   pref text user.bestscore "1520"    (texts as JSON strings)
//   state {...}                        the saved game it went on from (absent: a new game)
//   1.25 put 0 4 3                     TIME COMMAND ARGUMENTS
//   ...
//   96.5 end over score 1234           how it ended (absent: the recording stopped first)
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameTypes.h"

namespace tenfold {

// One move of the player, as the session takes it.
struct ReplayCommand {
    enum class Verb {
        Put,         // put SLOT COL ROW: the slot's piece, as it is turned, with its first cell at (COL, ROW)
        Turn,        // turn SLOT: a quarter turn of a piece in rotate mode
        RotateMode,  // rotate-mode on|off
        Spare,       // spare SLOT: park a tray piece in the spare slot
        Regen,       // regen: a new tray for one Regen item
        HelpBomb,    // help-bomb SLOT: the offered piece becomes the bomb piece
        Continue,    // continue accept|decline: the answer to the continue offer
        Reward,      // reward ad|plain: the answer to a level-up or new-animal reward
        ItemAd,      // item-ad rotate|regen|spare: an ad watched for items from an empty item button
    };
    static constexpr int SLOTS = 4;  // 0 to 2 the tray, 3 the spare slot
    static constexpr int BOARD_SIZE = 10;

    double time = 0.0;  // game seconds since the session began
    Verb verb = Verb::Put;
    int slot = 0;       // put, turn, spare, help-bomb
    int col = 0;        // put
    int row = 0;        // put
    bool yes = false;   // rotate-mode on, continue accept, reward ad
    ItemType item = ItemType::Rotate;  // item-ad

    bool operator==(const ReplayCommand&) const = default;
};

// A stored preference entry (an integer or a text) as it was when the game began.
struct ReplayPref {
    std::string key;
    bool isText = false;
    int32_t number = 0;
    std::string text;

    bool operator==(const ReplayPref&) const = default;
};

// A value of the remote configuration that the rules read.
struct ReplayRemote {
    std::string key;
    int64_t value = 0;

    bool operator==(const ReplayRemote&) const = default;
};

// How the recorded game ended.
struct ReplayEnd {
    double time = 0.0;
    bool gameOver = false;  // false: the player left (to the lobby, or closed the game) with the game waiting
    uint64_t score = 0;
    // A digest of the final game state (ReplayRecord::StateDigest), when the recorder had one.
    std::optional<uint64_t> digest;

    bool operator==(const ReplayEnd&) const = default;
};

struct ReplayRecord {
    // 2 added the `dealt` line; records of version 1 are read as ever.
    static constexpr int VERSION = 2;
    static constexpr std::string_view MAGIC = "tenfold-replay";
    // Limits a record is read within.
    static constexpr size_t MAX_LINE = 1 << 20;
    static constexpr size_t MAX_COMMANDS = 1'000'000;
    static constexpr size_t MAX_KEY = 256;
    static constexpr double MAX_TIME = 1e7;

    std::string gameVersion;  // the game that recorded it (may be empty)
    uint64_t seed = 0;
    double frame = 1.0 / 60.0;
    // The game time the first tray was dealt at, in the record's clock. A replay lays the moves
    // on its own clock from its own first deal (a game in the window begins whenever the
    // player presses Play). Absent: the record's clock is the replay's (the simulator's games).
    std::optional<double> dealt;
    std::vector<ReplayRemote> remote;
    std::vector<ReplayPref> prefs;
    std::string startState;  // a saved game's JSON; empty: a new game from the seed
    std::vector<ReplayCommand> commands;
    std::optional<ReplayEnd> end;

    bool operator==(const ReplayRecord&) const = default;

    // The whole record as text.
    std::string ToText() const;
    // The lines before the first command (ends with a line end).
    std::string HeaderText() const;

    // FNV-1a (64 bits) of a state's text: what an end line's digest holds.
    static uint64_t StateDigest(std::string_view stateText);
};

// One command as its line ("12.5 put 0 4 3"), without the line end.
std::string FormatReplayCommand(const ReplayCommand& command);
std::string FormatReplayEnd(const ReplayEnd& end);
// The shortest text that reads back as exactly `seconds`.
std::string FormatReplayTime(double seconds);

struct ReplayReadResult {
    std::optional<ReplayRecord> record;
    // Why the record is refused: "line 12: ..." or what is wrong with the file as a whole.
    std::string fault;
    bool ok() const { return record.has_value(); }
};

// Reads a record; a damaged or foreign one is refused with the fault named.
ReplayReadResult ReadReplay(std::string_view text);
ReplayReadResult ReadReplayFile(const std::filesystem::path& file);

// Writes a record while the game is played: the header at once, then every command as it is
// made, each line flushed, so that the file holds the game up to the last move whatever
// happens to the process.
class ReplayWriter {
public:
    // Opens (replacing) `file` and writes the header of `start` (its commands and end are not
    // written). False, with `error` set, when the file cannot be written.
    bool Open(const std::filesystem::path& file, const ReplayRecord& start, std::string* error = nullptr);
    bool isOpen() const { return out_.is_open(); }
    const std::filesystem::path& path() const { return path_; }

    // Commands must come in time order; a later one given an earlier time is written at the
    // time of the one before (the game clock never runs back).
    void Add(ReplayCommand command);
    // Writes the end line and closes the file; nothing more is written after it.
    void End(const ReplayEnd& end);
    // Closes the file without an end line (the game goes on elsewhere, or was left unfinished).
    void Close();

private:
    void WriteLine(const std::string& line);

    std::ofstream out_;
    std::filesystem::path path_;
    double lastTime_ = 0.0;
};

}  // namespace tenfold
