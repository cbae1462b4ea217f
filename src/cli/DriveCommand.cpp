/*
 * Turns one line of text into a DriveCommand. ParseDriveCommand splits the line into words, looks
 * the first one up in a constant table and hands the words to the reader stored there, which
 * checks them and fills the fields its verb uses. Readers and their helpers report a bad argument
 * by throwing ArgError; the parser catches it and returns an error result instead. Nothing is
 * remembered from one line to the next.
 */
#include "cli/DriveCommand.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <locale>
#include <map>
#include <sstream>

#include "board/BoardAPI.h"
#include "engine/InputNames.h"

namespace tenfold::cli {

namespace {

using Tokens = std::vector<std::string_view>;

// Spelled out instead of calling std::isspace, whose answer depends on the C locale and which is
// undefined for negative char values.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// The tokens are views into the caller's line and are valid only as long as its characters are.
// Readers therefore copy into a std::string whatever text the command has to keep.
Tokens Split(std::string_view line) {
    Tokens tokens;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsSpace(line[i])) ++i;
        const size_t start = i;
        while (i < line.size() && !IsSpace(line[i])) ++i;
        // Trailing blanks bring the loop here with i equal to start. Skipping that case means no
        // token is ever empty, which ParseDriveCommand relies on when it looks at the first
        // character of the first token.
        if (i > start) tokens.push_back(line.substr(start, i - start));
    }
    return tokens;
}

// What went wrong while reading one command's arguments.
struct ArgError {
    std::string message;
};

// Makes input fit to be repeated in an error message. A text of 50 characters comes out as 45: two
// quotes, the first 40 characters and three dots.
std::string Quoted(std::string_view text) {
    // Long or binary junk is cut short so that answers stay one readable line.
    std::string shown(text.substr(0, 40));
    for (char& c : shown) {
        // The cast matters where char is signed: a byte from 0x80 up would otherwise compare as
        // negative. Non-ASCII text is replaced byte by byte, so a two-byte UTF-8 letter shows as
        // two question marks.
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
    }
    if (text.size() > 40) shown += "...";
    return "'" + shown + "'";
}

std::optional<int> ToInt(std::string_view text) {
    // Ten characters hold the largest int, 2147483647. A longer number is refused even if only
    // leading zeros make it long, while 9999999999 passes here and is then refused by from_chars
    // as out of range.
    if (text.empty() || text.size() > 10) return std::nullopt;
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops quietly at the first character it cannot use, so "12x" would read as 12.
    // Comparing the end pointer makes the whole word count.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// An integer in [low, high], or an error naming the argument.
int IntArg(std::string_view text, const char* what, int low, int high) {
    const auto value = ToInt(text);
    if (!value || *value < low || *value > high) {
        throw ArgError{std::string(what) + " must be an integer from " + std::to_string(low) + " to " +
                       std::to_string(high) + ", not " + Quoted(text)};
    }
    return *value;
}

// Reads a decimal number from 0 to `high`. Only digits and points get through the first test, so
// signs, exponents and words such as "inf" are refused before the stream sees them; that is also
// why no lower bound is checked below.
double SecondsArg(std::string_view text, double high) {
    double value = 0.0;
    const bool plain = !text.empty() && text.size() <= 32 &&
                       std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
    // Read in the classic locale (not every standard library has from_chars for doubles).
    bool read = false;
    if (plain) {
        std::istringstream in{std::string(text)};
        in.imbue(std::locale::classic());
        // Both halves are needed: the read fails on a lone ".", and the peek makes sure nothing is
        // left over, so "1.2.3" is not taken as 1.2.
        read = static_cast<bool>(in >> value) && in.peek() == std::char_traits<char>::eof();
    }
    if (!read || !std::isfinite(value) || value > high) {
        throw ArgError{"SECONDS must be a number from 0 to " + std::to_string(static_cast<int>(high)) + ", not " +
                       Quoted(text)};
    }
    return value;
}

// The count includes the verb itself, so "step SECONDS" expects 2. Readers call this before they
// index into the tokens.
void ExpectCount(const Tokens& t, size_t count, const char* usage) {
    if (t.size() != count) throw ArgError{std::string("usage: ") + usage};
}

// Checks in stages, each relying on the one before: the shape, then the digits, then the ranges,
// and last whether the platform's clock can hold the date.
eng::LocalTime ClockArg(std::string_view date, std::string_view time) {
    const auto fail = [&] {
        return ArgError{"clock takes YYYY-MM-DD HH:MM (a real date and time) or 'system', not " +
                        Quoted(std::string(date) + " " + std::string(time))};
    };
    // Fixed lengths and separators keep the substr calls below in range. They also demand leading
    // zeros: "2024-3-5" is refused, "2024-03-05" is accepted.
    if (date.size() != 10 || date[4] != '-' || date[7] != '-' || time.size() != 5 || time[2] != ':') throw fail();
    const auto digits = [](std::string_view s) { return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }); };
    const std::string_view y = date.substr(0, 4), mo = date.substr(5, 2), d = date.substr(8, 2);
    const std::string_view h = time.substr(0, 2), mi = time.substr(3, 2);
    if (!digits(y) || !digits(mo) || !digits(d) || !digits(h) || !digits(mi)) throw fail();
    eng::LocalTime t;
    // The results are dereferenced unchecked because two or four plain digits cannot make ToInt
    // fail.
    t.year = *ToInt(y);
    t.month = *ToInt(mo);
    t.day = *ToInt(d);
    t.hour = *ToInt(h);
    t.minute = *ToInt(mi);
    // The month is tested before the day, so DaysInMonth is only called with a month from 1 to 12.
    if (t.year < 1 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > eng::LocalTime::DaysInMonth(t.year, t.month) ||
        t.hour > 23 || t.minute > 59) {
        throw fail();
    }
    // A date can be a real one and still lie outside what a time point holds, so this case gets a
    // message of its own.
    if (!t.FitsTimePoint()) {
        throw ArgError{"clock cannot represent the year " + std::to_string(t.year) +
                       " (the system clock covers about 1678 to 2261)"};
    }
    return t;
}

// The cells of a line left empty by fill-row / fill-col.
std::vector<int> ExceptArgs(const Tokens& t, size_t first, const char* what) {
    std::vector<int> except;
    for (size_t i = first; i < t.size(); ++i) {
        const int v = IntArg(t[i], what, 0, BOARD_SIZE - 1);
        // A repeated index is kept once, in the place where it first appeared: the words 1 1 0
        // give the list 1, 0. The list can therefore not grow beyond BOARD_SIZE entries, however
        // long the line is.
        if (std::find(except.begin(), except.end(), v) == except.end()) except.push_back(v);
    }
    return except;
}

using Reader = std::function<void(const Tokens&, DriveCommand&)>;

// Pairs each word of the protocol with its verb and the reader of its arguments. The table is
// built on the first call and shared afterwards; its keys view string literals, so they stay
// valid. A new command needs a DriveVerb value and a row here, and its reader must check the word
// count before indexing.
const std::map<std::string_view, std::pair<DriveVerb, Reader>>& Verbs() {
    // As a constant used only by value, this can appear in the readers below without being
    // captured.
    constexpr int kLast = BOARD_SIZE - 1;
    static const std::map<std::string_view, std::pair<DriveVerb, Reader>> verbs = {
        {"state", {DriveVerb::State, [](const Tokens& t, DriveCommand&) { ExpectCount(t, 1, "state"); }}},
        {"step",
         {DriveVerb::Step,
          [](const Tokens& t, DriveCommand& c) {
              ExpectCount(t, 2, "step SECONDS");
              c.seconds = SecondsArg(t[1], DriveCommand::MAX_STEP_SECONDS);
          }}},
        {"new-game", {DriveVerb::NewGame, [](const Tokens& t, DriveCommand&) { ExpectCount(t, 1, "new-game"); }}},
        {"set-tray",
         {DriveVerb::SetTray,
          [](const Tokens& t, DriveCommand& c) {
              ExpectCount(t, 4, "set-tray ID ID ID");
              for (size_t i = 0; i < 3; ++i) {
                  // Word 0 is the verb, so id i stands in word i + 1. Only the length is checked;
                  // whether such a pattern exists is not known to the parser.
                  if (t[i + 1].size() > DriveCommand::MAX_NAME) throw ArgError{"pattern id too long"};
                  c.patternIds[i] = std::string(t[i + 1]);
              }
          }}},
        {"fill",
         {DriveVerb::Fill,
          [](const Tokens& t, DriveCommand& c) {
              ExpectCount(t, 4, "fill COL ROW GROUP");
              c.col = IntArg(t[1], "COL", 0, kLast);
              c.row = IntArg(t[2], "ROW", 0, kLast);
              c.group = IntArg(t[3], "GROUP", 1, DriveCommand::MAX_GROUP);
          }}},
        {"fill-row",
         {DriveVerb::FillRow,
          [](const Tokens& t, DriveCommand& c) {
              // Three words are the minimum; whatever follows from word 3 on is the list of cells
              // to leave empty.
              if (t.size() < 3) throw ArgError{"usage: fill-row ROW GROUP [EXCEPT_COL ...]"};
              c.row = IntArg(t[1], "ROW", 0, kLast);
              c.group = IntArg(t[2], "GROUP", 1, DriveCommand::MAX_GROUP);
              c.except = ExceptArgs(t, 3, "EXCEPT_COL");
          }}},
        {"fill-col",
         {DriveVerb::FillCol,
          [](const Tokens& t, DriveCommand& c) {
              if (t.size() < 3) throw ArgError{"usage: fill-col COL GROUP [EXCEPT_ROW ...]"};
              c.col = IntArg(t[1], "COL", 0, kLast);
              c.group = IntArg(t[2], "GROUP", 1, DriveCommand::MAX_GROUP);
              c.except = ExceptArgs(t, 3, "EXCEPT_ROW");
          }}},
        {"clear-board", {DriveVerb::ClearBoard, [](const Tokens& t, DriveCommand&) { ExpectCount(t, 1, "clear-board"); }}},
        {"attach",
         {DriveVerb::Attach,
          [](const Tokens& t, DriveCommand& c) {
              ExpectCount(t, 4, "attach COL ROW TYPE");
              c.col = IntArg(t[1], "COL", 0, kLast);
              c.row = IntArg(t[2], "ROW", 0, kLast);
              c.feature = IntArg(t[3], "TYPE", 1, DriveCommand::MAX_FEATURE);
          }}},
        {"drag",
         {DriveVerb::Drag,
          [](const Tokens& t, DriveCommand& c) {
              constexpr const char* usage = "usage: drag SLOT COL ROW | drag SLOT spare | drag SLOT off";
              if (t.size() != 3 && t.size() != 4) throw ArgError{usage};
              c.slot = IntArg(t[1], "SLOT", 0, DriveCommand::TRAY_SLOTS - 1);
              // The word count picks the form. "drag 1 spare" has three words and names a place,
              // while "drag 1 4 0" has four and means column 4, row 0.
              if (t.size() == 3) {
                  if (t[2] == "spare") {
                      c.target = DragTarget::Spare;
                  } else if (t[2] == "off") {
                      c.target = DragTarget::Off;
                  } else {
                      throw ArgError{usage};
                  }
                  // Leaves before the cell is read, since there is no t[3] in this form.
                  return;
              }
              c.target = DragTarget::Cell;
              c.col = IntArg(t[2], "COL", 0, kLast);
              c.row = IntArg(t[3], "ROW", 0, kLast);
          }}},
        {"tap-piece",
         {DriveVerb::TapPiece,
          [](const Tokens& t, DriveCommand& c) {
              ExpectCount(t, 3, "tap-piece SLOT SECONDS");
              c.slot = IntArg(t[1], "SLOT", 0, DriveCommand::TRAY_SLOTS - 1);
              c.seconds = SecondsArg(t[2], DriveCommand::MAX_TAP_SECONDS);
          }}},
        {"tap",
         {DriveVerb::Tap,
          [](const Tokens& t, DriveCommand& c) {
              ExpectCount(t, 2, "tap NAME");
              if (t[1].size() > DriveCommand::MAX_NAME) throw ArgError{"button name too long"};
              c.name = std::string(t[1]);
          }}},
        {"key",
         {DriveVerb::Key,
          [](const Tokens& t, DriveCommand& c) {
              ExpectCount(t, 2, "key [shift+]NAME");
              std::string_view name = t[1];
              constexpr std::string_view shift = "shift+";
              // The part before the plus goes through KeyByName, so the prefix follows the same
              // spelling rules as key names. For "shift+tab" the first five characters name Shift,
              // index 5 is the plus, and "tab" remains. A bare "shift" is too short to match and
              // is looked up as a key in its own right.
              if (name.size() > shift.size() && eng::KeyByName(name.substr(0, shift.size() - 1)) == eng::KeyCode::Shift &&
                  name[shift.size() - 1] == '+') {
                  c.shift = true;
                  name.remove_prefix(shift.size());
              }
              const auto key = eng::KeyByName(name);
              if (!key) throw ArgError{"unknown key " + Quoted(t[1]) + " (escape, enter, space, tab, up, 1, q, page-down, ...)"};
              c.key = *key;
          }}},
        {"pad",
         {DriveVerb::Pad,
          [](const Tokens& t, DriveCommand& c) {
              ExpectCount(t, 2, "pad BUTTON");
              std::string_view name = t[1];
              constexpr std::string_view stick = "stick-";
              // "stick-up" sets the flag and goes on as "up", so the stick shares the names and
              // values of the direction buttons.
              if (name.size() > stick.size() && name.substr(0, stick.size()) == stick) {
                  c.stick = true;
                  name.remove_prefix(stick.size());
              }
              const auto button = eng::PadButtonByName(name);
              const bool direction = button && (*button == eng::PadButton::DpadUp || *button == eng::PadButton::DpadDown ||
                                                *button == eng::PadButton::DpadLeft || *button == eng::PadButton::DpadRight);
              // "stick-a" leaves a valid button name but no direction to push the stick in, hence
              // the second condition.
              if (!button || (c.stick && !direction)) {
                  throw ArgError{"BUTTON must be a, b, x, y, back, start, lb, rb, lt, rt, up, down, left, right or stick-up, "
                                 "stick-down, stick-left, stick-right, not " + Quoted(t[1])};
              }
              c.pad = *button;
          }}},
        {"wheel",
         {DriveVerb::Wheel,
          [](const Tokens& t, DriveCommand& c) {
              ExpectCount(t, 2, "wheel STEPS");
              std::string_view text = t[1];
              // SecondsArg takes no sign, so the minus is removed here and applied again at the
              // end: "-2.5" is read as 2.5 and stored as -2.5. Only one is removed, so "--2" is
              // still refused.
              const bool down = !text.empty() && text.front() == '-';
              if (down) text.remove_prefix(1);
              try {
                  c.wheel = SecondsArg(text, DriveCommand::MAX_WHEEL_STEPS);
              } catch (const ArgError&) {
                  // Replaces the helper's message, which would speak of SECONDS and a range
                  // starting at 0.
                  throw ArgError{"STEPS must be a number from -100 to 100 (> 0 scrolls up), not " + Quoted(t[1])};
              }
              if (down) c.wheel = -c.wheel;
          }}},
        {"buttons", {DriveVerb::Buttons, [](const Tokens& t, DriveCommand&) { ExpectCount(t, 1, "buttons"); }}},
        {"grant",
         {DriveVerb::Grant,
          [](const Tokens& t, DriveCommand& c) {
              ExpectCount(t, 3, "grant rotate|regen|spare N");
              if (t[1] == "rotate") {
                  c.item = ItemType::Rotate;
              } else if (t[1] == "regen") {
                  c.item = ItemType::Regen;
              } else if (t[1] == "spare") {
                  c.item = ItemType::Spare;
              } else {
                  throw ArgError{"ITEM must be rotate, regen or spare, not " + Quoted(t[1])};
              }
              c.count = IntArg(t[2], "N", 0, DriveCommand::MAX_GRANT);
          }}},
        {"ad",
         {DriveVerb::Ad,
          [](const Tokens& t, DriveCommand& c) {
              ExpectCount(t, 2, "ad reward|close|unavailable");
              if (t[1] == "reward") {
                  c.ad = AdAnswer::Reward;
              } else if (t[1] == "close") {
                  c.ad = AdAnswer::Close;
              } else if (t[1] == "unavailable") {
                  c.ad = AdAnswer::Unavailable;
              } else {
                  throw ArgError{"NEXT must be reward, close or unavailable, not " + Quoted(t[1])};
              }
          }}},
        {"pref",
         {DriveVerb::Pref,
          [](const Tokens& t, DriveCommand& c) {
              ExpectCount(t, 2, "pref KEY");
              if (t[1].size() > DriveCommand::MAX_NAME) throw ArgError{"key too long"};
              c.name = std::string(t[1]);
          }}},
        {"clock",
         {DriveVerb::Clock,
          [](const Tokens& t, DriveCommand& c) {
              if (t.size() == 2 && t[1] == "system") {
                  c.clock.reset();
                  return;
              }
              if (t.size() != 3) throw ArgError{"usage: clock YYYY-MM-DD HH:MM | clock system"};
              c.clock = ClockArg(t[1], t[2]);
          }}},
        {"remote-config",
         {DriveVerb::RemoteConfig, [](const Tokens& t, DriveCommand&) { ExpectCount(t, 1, "remote-config"); }}},
        {"quit", {DriveVerb::Quit, [](const Tokens& t, DriveCommand&) { ExpectCount(t, 1, "quit"); }}},
    };
    return verbs;
}

}  // namespace

std::string_view ItemName(ItemType item) {
    // Without a default label, compilers can warn when a new ItemType is not handled here; the
    // return after the switch covers values outside the enumeration.
    switch (item) {
        case ItemType::Rotate: return "rotate";
        case ItemType::Regen: return "regen";
        case ItemType::Spare: return "spare";
    }
    return "unknown";
}

DriveParse ParseDriveCommand(std::string_view line) {
    DriveParse result;
    const Tokens tokens = Split(line);
    // Tested ahead of the length, so an overlong comment or blank line is ignored and not reported
    // as an error. Only a '#' that begins the first word counts: in "state # now" the extra words
    // make the count wrong.
    if (tokens.empty() || tokens.front().front() == '#') return result;  // nothing to answer
    if (line.size() > DriveCommand::MAX_LINE) {
        result.status = DriveParse::Status::Error;
        result.error = "line longer than " + std::to_string(DriveCommand::MAX_LINE) + " characters";
        return result;
    }
    const auto& verbs = Verbs();
    // The match is exact and case-sensitive, so "State" is an unknown command.
    const auto it = verbs.find(tokens.front());
    if (it == verbs.end()) {
        result.status = DriveParse::Status::Error;
        result.error = "unknown command " + Quoted(tokens.front());
        return result;
    }
    try {
        result.command.verb = it->second.first;
        it->second.second(tokens, result.command);
        // Set only once the reader has returned, so ok() implies that the arguments were checked.
        result.status = DriveParse::Status::Command;
    } catch (const ArgError& e) {
        result.status = DriveParse::Status::Error;
        result.error = std::string(tokens.front()) + ": " + e.message;
        // The reader may have stored some fields before it threw: "fill 0 x 1" sets the column and
        // then fails on ROW. Starting afresh keeps such a half-read command from the caller.
        result.command = {};
    }
    return result;
}

}  // namespace tenfold::cli
