// The replay record's text: what is written reads back as the same record, the writer leaves
// a readable record at every line, and a damaged or foreign file is refused with its fault.
#include <gtest/gtest.h>

#include <fstream>

#include "game/ReplayRecord.h"
#include "support/ScratchDir.h"

namespace tenfold {
namespace {

using Verb = ReplayCommand::Verb;
using testing::ScratchDir;

// Builds a command in one line. Fields that a verb does not use stay at these defaults, so that a
// command read from text can be compared with one built here.
ReplayCommand At(double time, Verb verb, int slot = 0, int col = 0, int row = 0, bool yes = false,
                 ItemType item = ItemType::Rotate) {
    ReplayCommand c;
    c.time = time;
    c.verb = verb;
    c.slot = slot;
    c.col = col;
    c.row = row;
    c.yes = yes;
    c.item = item;
    return c;
}

// Times as a game clock of float frames makes them: not short decimals.
double FrameTime(int frames, float frame = 1.f / 60.f) {
    // The sum is a double but each step is a float, so the rounding of 1.f / 60.f is carried
    // along. The results need many digits in writing, which a format with a fixed few decimals
    // would lose.
    double t = 0.0;
    for (int i = 0; i < frames; ++i) t += frame;
    return t;
}

// A record with every part filled in, header lines and end included, so that one round trip passes
// through all of them. Tests that need less clear what they do not want.
ReplayRecord Sample() {
    ReplayRecord r;
    r.gameVersion = "1.2.3";
    // The largest value of 64 bits. One more, 18446744073709551616, is among the seeds the reader
    // must refuse.
    r.seed = 18446744073709551615ull;
    r.frame = 1.f / 60.f;
    r.dealt = FrameTime(63);
    r.remote = {{"game_level_type", 10}, {"block_lv5", 1}, {"bonus_col_block", 0}};
    // The last text holds quotes, a backslash and a two-byte UTF-8 letter. It has to be escaped to
    // stay on one line of the record and come back unchanged.
    r.prefs = {{"user.rotate", false, 3, ""},
               {"user.bestscore", true, 0, "1520"},
               {"1.game.itemprovide.json", true, 0, "{\"boxes\":[1,2],\"note\":\"line\\nbreak \xc3\xa9\"}"}};
    r.startState = R"({"version":1,"score":40,"cells":[0,1,2]})";
    // The first two commands share a time, which is allowed: times may stand still but not go
    // back. Slot 3 is valid for put and turn, while spare takes only 0 to 2.
    r.commands = {
        At(FrameTime(75), Verb::Put, 0, 4, 3),
        At(FrameTime(75), Verb::RotateMode, 0, 0, 0, true),
        At(FrameTime(90), Verb::Turn, 3),
        At(FrameTime(91), Verb::Put, 3, 9, 0),
        At(FrameTime(120), Verb::Spare, 2),
        At(FrameTime(130), Verb::Regen),
        At(FrameTime(131), Verb::RotateMode, 0, 0, 0, false),
        At(FrameTime(200), Verb::HelpBomb, 1),
        At(FrameTime(300), Verb::Continue, 0, 0, 0, true),
        At(FrameTime(400), Verb::Continue, 0, 0, 0, false),
        At(FrameTime(401), Verb::Reward, 0, 0, 0, true),
        At(FrameTime(402), Verb::Reward, 0, 0, 0, false),
        At(FrameTime(403), Verb::ItemAd, 0, 0, 0, false, ItemType::Spare),
        At(FrameTime(404), Verb::ItemAd, 0, 0, 0, false, ItemType::Regen),
    };
    // The score does not fit in 32 bits, and the digest begins with a zero digit that must be
    // written, since the reader wants exactly 16.
    r.end = ReplayEnd{FrameTime(500), true, 123456789012ull, 0x0123456789abcdefull};
    return r;
}

TEST(ReplayRecord, WrittenTextReadsBackAsTheSameRecord) {
    const ReplayRecord record = Sample();
    const std::string text = record.ToText();
    const ReplayReadResult read = ReadReplay(text);
    ASSERT_TRUE(read.ok()) << read.fault << "\n" << text;
    EXPECT_EQ(*read.record, record);
    // Writing the record once more must give the same text, so there is one written form for a
    // record and nothing drifts when a file is read and saved again.
    EXPECT_EQ(read.record->ToText(), text);

    // A minimal record: a new game, no commands, no end; the frame keeps its default.
    const ReplayReadResult minimal = ReadReplay("tenfold-replay 1\nseed 7\n");
    ASSERT_TRUE(minimal.ok()) << minimal.fault;
    EXPECT_EQ(minimal.record->seed, 7u);
    // The default is the double 1.0 / 60.0. The float 1.f / 60.f that Sample uses is further from
    // it than this comparison allows.
    EXPECT_DOUBLE_EQ(minimal.record->frame, 1.0 / 60.0);
    EXPECT_TRUE(minimal.record->commands.empty());
    EXPECT_FALSE(minimal.record->end);
    EXPECT_FALSE(minimal.record->dealt);

    // Comments, blank lines, runs of blanks and line ends of a mailed file are read past.
    const ReplayReadResult loose =
        ReadReplay("tenfold-replay 1\r\n# from a bug report\r\n\r\nseed   7\r\n  0.5   put 1 2 3 \r\n1 end left score 0\r\n");
    ASSERT_TRUE(loose.ok()) << loose.fault;
    ASSERT_EQ(loose.record->commands.size(), 1u);
    // The arguments are slot, column and row in that order, so the three different numbers would
    // show two of them being swapped.
    EXPECT_EQ(loose.record->commands[0], At(0.5, Verb::Put, 1, 2, 3));
    // The word "left" stands for a game that was given up before it was over, and the digest may
    // be missing from the end line.
    EXPECT_FALSE(loose.record->end->gameOver);
    EXPECT_FALSE(loose.record->end->digest);
}

TEST(ReplayRecord, TimesAndTextsSurviveTheRoundTripExactly) {
    // Zero, a very small time, long sums of float frames and a large time with six decimals: the
    // values at which a writer with too few digits would give itself away.
    for (const double t : {0.0, FrameTime(1), FrameTime(7, 0.1f), FrameTime(123456), 1e-9, 9999999.999999}) {
        const std::string text = FormatReplayTime(t);
        const ReplayReadResult read = ReadReplay("tenfold-replay 1\nseed 1\n" + text + " regen\n");
        ASSERT_TRUE(read.ok()) << read.fault;
        // Compared exactly, without tolerance. A replay takes its moves at these times, so a time
        // that came back slightly smaller or larger could fall into another frame.
        EXPECT_EQ(read.record->commands.at(0).time, t) << text;
    }
    // A time is written with no more digits than it needs: 12.5, not 12.500000.
    EXPECT_EQ(FormatReplayTime(12.5), "12.5");
    EXPECT_EQ(FormatReplayCommand(At(12.5, Verb::Put, 0, 4, 3)), "12.5 put 0 4 3");
    // Without a digest the line stops after the score; no empty word is left behind.
    EXPECT_EQ(FormatReplayEnd({96.5, true, 1234, std::nullopt}), "96.5 end over score 1234");
}

TEST(ReplayRecord, TheWriterLeavesARecordThatReadsAfterEveryLine) {
    ScratchDir dir;
    const auto file = dir / "game.replay";
    ReplayRecord start = Sample();
    // Copied before the list is cleared, because Open is to write the header alone and the
    // commands are then added one at a time.
    const std::vector<ReplayCommand> commands = start.commands;
    start.commands.clear();
    start.end.reset();

    ReplayWriter writer;
    ASSERT_TRUE(writer.Open(file, start));
    for (size_t i = 0; i < commands.size(); ++i) {
        writer.Add(commands[i]);
        // The file holds the game so far at every moment: a process killed now leaves this.
        const ReplayReadResult now = ReadReplayFile(file);
        ASSERT_TRUE(now.ok()) << now.fault;
        // After command i the file must hold i + 1 of them, so none may wait in a buffer until the
        // writer closes.
        EXPECT_EQ(now.record->commands.size(), i + 1);
        EXPECT_FALSE(now.record->end);
    }
    // A command stamped before the one before it is written at that one's time.
    writer.Add(At(0.0, Verb::Regen));
    writer.End({FrameTime(500), true, 42, std::nullopt});
    writer.Add(At(FrameTime(600), Verb::Regen));  // after the end: not written
    const ReplayReadResult done = ReadReplayFile(file);
    ASSERT_TRUE(done.ok()) << done.fault;
    // Sample has 14 commands and the early regen makes 15. The one added after the end is not
    // among them, or the reader would have refused the file.
    ASSERT_EQ(done.record->commands.size(), commands.size() + 1);
    // The regen was stamped 0.0 and is found at the time of the command before it. Written as it
    // was, it would go backwards in time and make the record unreadable.
    EXPECT_EQ(done.record->commands.back().time, commands.back().time);
    EXPECT_EQ(done.record->end->score, 42u);
    EXPECT_EQ(done.record->prefs, start.prefs);
    EXPECT_EQ(done.record->startState, start.startState);

    std::string error;
    // The writer does not create missing folders; it returns false and says why through the
    // optional error string.
    EXPECT_FALSE(ReplayWriter().Open(dir / "no-such-folder" / "x.replay", start, &error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

struct Damaged {
    const char* what;
    // A std::string and not a plain pointer, as some cases contain zero bytes at which a C string
    // would end.
    std::string text;
    std::string fault;  // a part of the message
};

TEST(ReplayRecord, ADamagedOrForeignRecordIsRefusedWithItsFaultNamed) {
    const std::string head = "tenfold-replay 1\nseed 5\n";
    // Each case breaks one rule. Several sit just past a limit: 2147483648 is one more than a
    // 32-bit integer holds, column 10 is one past the last, and slot 4 follows the highest slot.
    // Texts with zero bytes are given their length, such as 12 for the 8 of "1 regen" with its
    // line end and 4 zeros. Columns count from 1, so the byte after "1 re" is at column 5.
    const std::vector<Damaged> cases = {
        {"empty file", "", "the file is empty"},
        {"JSON", "{\"version\":1,\"cells\":[]}\n", "not a tenfold replay record"},
        {"PNG", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "not a tenfold replay record"},
        {"another word", "tenfold-save 1\n", "its first line is 'tenfold-save 1'"},
        {"newer version", "tenfold-replay 3\nseed 5\n", "line 1: format version 3 is newer than this game reads (up to 2)"},
        {"dealt in version 1", head + "dealt 1.5\n", "line 3: 'dealt' is a line of format version 2, and the record says 1"},
        {"dealt twice", "tenfold-replay 2\nseed 5\ndealt 1\ndealt 2\n", "line 4: 'dealt' is given twice (also on line 3)"},
        {"dealt negative", "tenfold-replay 2\nseed 5\ndealt -1\n", "line 3: 'dealt' takes the game time of the first deal"},
        {"version 0", "tenfold-replay 0\n", "line 1: '0' is not a format version"},
        {"no version", "tenfold-replay\n", "line 1: the first line is 'tenfold-replay' and the format version"},
        {"no seed", "tenfold-replay 1\nframe 0.1\n", "no seed line"},
        {"seed twice", head + "seed 6\n", "line 3: 'seed' is given twice (also on line 2)"},
        {"bad seed", "tenfold-replay 1\nseed -5\n", "line 2: 'seed' takes an unsigned whole number"},
        {"huge seed", "tenfold-replay 1\nseed 18446744073709551616\n", "line 2: 'seed' takes"},
        {"bad frame", head + "frame 0\n", "line 3: 'frame' takes the frame length"},
        {"pref twice", head + "pref int user.rotate 1\npref text user.rotate \"2\"\n",
         "line 4: pref 'user.rotate' is given twice (also on line 3)"},
        {"pref too wide", head + "pref int user.rotate 2147483648\n", "not a 32-bit whole number"},
        {"pref text not JSON", head + "pref text user.bestscore 1520\n", "not one JSON string"},
        {"pref kind", head + "pref float user.rotate 1\n", "'pref' takes int or text"},
        {"state not an object", head + "state [1,2]\n", "line 3: the saved game after 'state' is not one JSON object"},
        {"state cut", head + "state {\"score\":4\n", "not one JSON object"},
        {"state too deep", head + "state {\"a\":" + std::string(200, '[') + std::string(200, ']') + "}\n",
         "nested too deeply"},
        {"unknown line", head + "colour blue\n", "line 3: unknown line 'colour'"},
        {"unknown command", head + "1.5 jump 2\n", "line 3: unknown command 'jump'"},
        {"time backwards", head + "2 regen\n1.5 regen\n", "line 4: time 1.5 is earlier than the 2 of the line before"},
        {"time not a number", head + "1.2.3 regen\n", "line 3: '1.2.3' is not a game time"},
        {"time too large", head + "1e300 regen\n", "is not a game time"},
        {"time alone", head + "4\n", "line 3: a time without a command"},
        {"slot out of range", head + "1 put 4 0 0\n", "line 3: put: slot '4' is not 0 to 3"},
        {"cell off the board", head + "1 put 0 10 3\n", "line 3: put: the cell (10, 3) is not on the board"},
        {"missing argument", head + "1 put 0 3\n", "line 3: put: takes a slot (0 to 3), a column and a row"},
        {"spare from the spare slot", head + "1 spare 3\n", "spare: slot '3' is not 0 to 2"},
        {"extra argument", head + "1 regen now\n", "regen: takes no arguments"},
        {"bad answer", head + "1 continue maybe\n", "continue: 'maybe' is neither accept nor decline"},
        {"bad item", head + "1 item-ad bomb\n", "item-ad: 'bomb' is not rotate, regen or spare"},
        {"header after commands", head + "1 regen\npref int user.rotate 1\n", "line 4: 'pref' must come before the first command"},
        {"line after the end", head + "1 end over score 3\n2 regen\n", "line 4: comes after the end line"},
        {"end before the last command", head + "3 regen\n2 end over score 1\n", "line 4: time 2 is earlier"},
        {"end without score", head + "1 end over\n", "the end line is 'TIME end over|left score N"},
        {"end bad digest", head + "1 end over score 3 digest xyz\n", "the end's digest 'xyz' is not 16 hexadecimal digits"},
        {"control character", head + "1 re\x01gen\n", "line 3 holds a control character (0x01) at column 5"},
        {"not UTF-8", head + "# caf\xe9\n", "line 3 holds a byte that is not UTF-8 text at column 6"},
        {"cut off inside a line", head + "1 regen\n2 put 0 4", "line 4 (the last, cut off without a line end): put: takes"},
        {"NUL bytes", head + std::string("1 regen\n\0\0\0\0", 12), "line 4 holds a control character (0x00)"},
    };
    for (const Damaged& c : cases) {
        SCOPED_TRACE(c.what);
        const ReplayReadResult read = ReadReplay(c.text);
        EXPECT_FALSE(read.ok());
        // Only a part of the message is looked for, so its wording around that part can change
        // without breaking the case.
        EXPECT_NE(read.fault.find(c.fault), std::string::npos) << "fault: " << read.fault << "\nwanted: " << c.fault;
        // A fault is one line of plain text, whatever the file held.
        EXPECT_EQ(read.fault.find('\n'), std::string::npos) << read.fault;
        // The check is made on unsigned values: as signed chars, the bytes of UTF-8 letters would
        // be negative and count as below 0x20.
        for (const char ch : read.fault) EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << read.fault;
    }

    // A last line cut off that still reads whole is kept (a hand-written record may lack the end).
    const ReplayReadResult unterminated = ReadReplay(head + "1 regen");
    // The cut-off put in the table fails because an argument is missing, not because its line end
    // is.
    EXPECT_TRUE(unterminated.ok()) << unterminated.fault;
}

TEST(ReplayRecord, FilesThatCannotBeRecordsAreRefusedByName) {
    ScratchDir dir;
    EXPECT_NE(ReadReplayFile(dir / "missing.replay").fault.find("cannot read"), std::string::npos);
    // A folder gets a message of its own instead of the general one for a file that cannot be
    // read.
    EXPECT_NE(ReadReplayFile(dir.path()).fault.find("is a folder"), std::string::npos);
    const auto file = dir / "ok.replay";
    // The unnamed stream is closed at the end of this statement, so the reader on the next line
    // finds the complete text.
    std::ofstream(file) << Sample().ToText();
    EXPECT_TRUE(ReadReplayFile(file).ok());
}

}  // namespace
}  // namespace tenfold
