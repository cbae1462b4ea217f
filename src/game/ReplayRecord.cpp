/*
 * Turns a replay record into text and back: Reader parses text into a ReplayRecord, the Format
 * functions build the lines, and ReplayWriter appends those same lines to an open file. Reading
 * goes through Read, which splits and byte-checks the lines first, then checks the first line,
 * then hands the rest one by one to ReadLine, which fills record_. Faults travel up as strings,
 * where an empty one means success, and the first fault refuses the whole record. Header lines
 * must come before the commands, command times may not run back, and an end line closes the
 * record.
 */
#include "game/ReplayRecord.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <locale>
#include <map>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/Text.h"

namespace tenfold {

namespace {

using Verb = ReplayCommand::Verb;

struct VerbName {
    Verb verb;
    std::string_view name;
};
// Serves both directions: NameOf looks up the word to write and ReadTimed the verb to read. A new
// verb needs an entry here as well as a case in ReadArguments and in FormatReplayCommand.
constexpr VerbName VERBS[] = {
    {Verb::Put, "put"},           {Verb::Turn, "turn"},      {Verb::RotateMode, "rotate-mode"},
    {Verb::Spare, "spare"},       {Verb::Regen, "regen"},    {Verb::HelpBomb, "help-bomb"},
    {Verb::Continue, "continue"}, {Verb::Reward, "reward"},  {Verb::ItemAd, "item-ad"},
};

std::string_view NameOf(Verb verb) {
    for (const VerbName& v : VERBS) {
        if (v.verb == verb) return v.name;
    }
    // No entry of VERBS has this word, so a line written with it is refused on reading instead of
    // being taken for another command.
    return "?";
}

// The reader compares against these same words in ReadArguments, so changing one changes what is
// accepted along with what is written, and older records with the former word are then refused.
std::string_view ItemWord(ItemType item) {
    switch (item) {
        case ItemType::Rotate: return "rotate";
        case ItemType::Regen: return "regen";
        case ItemType::Spare: return "spare";
    }
    return "?";
}

// Nesting deeper than this in an embedded JSON value is refused before it is parsed.
constexpr int MAX_JSON_DEPTH = 64;

// Counts open brackets without parsing, leaving out those inside strings. For {"a":[1,"]["]} the
// brace gives 1 and the bracket 2; the pair inside the string does not count, so the result is 2.
int JsonDepth(std::string_view text) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Steps over the escaped character, so that \" does not end the string. A
                // backslash at the very end moves i past the size, which just ends the loop.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            deepest = std::max(deepest, ++depth);
        } else if (c == '}' || c == ']') {
            // Unbalanced text can take the count below zero. Such text is not JSON, so the parser
            // that runs afterwards refuses it.
            --depth;
        }
    }
    return deepest;
}

// What a line of the file looks like to the reader: its words, and where the rest of the
// line (after a given word) starts, for the values written as JSON.
struct Line {
    // Counted from 1, as the messages show it. The Reader also stores these numbers as "already
    // seen" marks, where 0 means not seen.
    int number = 0;
    std::string_view text;
    bool cutOff = false;  // the file ends inside this line (no line end)
    // Views into the text being read, not copies: that text must outlive the Line. words and
    // starts run in parallel, one offset for each word.
    std::vector<std::string_view> words;
    std::vector<size_t> starts;

    // Gives the line from the start of that word on, inner spaces untouched, which rejoining the
    // words could not do. A word that is not there gives an empty view, so a bare 'state' fails as
    // JSON and is refused.
    std::string_view RestFrom(size_t word) const { return word < starts.size() ? text.substr(starts[word]) : std::string_view{}; }
};

// Cuts at runs of spaces and tabs. "1.25  put 0" gives the words 1.25, put and 0 with the starts
// 0, 6 and 10. A blank line gives no words, so callers check for that before they use
// words.front().
Line Split(int number, std::string_view text, bool cutOff) {
    Line line{number, text, cutOff, {}, {}};
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        // Stops after trailing blanks. Without it an empty word would be added at the end, which
        // would upset the word counts the readers check and the first-character tests on
        // words.front().
        if (i >= text.size()) break;
        const size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
        line.words.push_back(text.substr(start, i - start));
        line.starts.push_back(start);
    }
    return line;
}

// A short, printable form of a piece of the file for a message.
std::string Shown(std::string_view text) {
    constexpr size_t MAX_SHOWN = 40;
    std::string shown;
    for (size_t i = 0; i < text.size() && i < MAX_SHOWN; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Replaces byte by byte, so one character of several UTF-8 bytes shows as several question
        // marks. The limit of 40 also counts bytes.
        shown += (c >= 0x20 && c < 0x7f) ? static_cast<char>(c) : '?';
    }
    if (text.size() > MAX_SHOWN) shown += "...";
    return shown;
}

// Where the first byte that cannot be in a text record is (a control character or a byte
// that is not UTF-8), or npos.
size_t BadByte(std::string_view text, std::string* what) {
    // The loop advances i itself, by one for ASCII and by the length of the sequence otherwise.
    // `what` is set only when a position is returned.
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            // The tab is let through because Split treats it as a separator. Line ends never get
            // here, as Read has cut them off.
            if ((c < 0x20 && c != '\t') || c == 0x7f) {
                char code[8];
                std::snprintf(code, sizeof code, "0x%02x", c);
                *what = std::string("a control character (") + code + ")";
                return i;
            }
            ++i;
            continue;
        }
        // The lead byte tells how many bytes follow. Bytes that cannot lead a sequence (0x80 to
        // 0xc1 and from 0xf5 up) give 0 and count as invalid below.
        const int extra = (c >= 0xc2 && c <= 0xdf) ? 1 : (c >= 0xe0 && c <= 0xef) ? 2 : (c >= 0xf0 && c <= 0xf4) ? 3 : 0;
        // The whole sequence must lie inside the line. A two-byte lead at the last position fails
        // here, before the loop below could read past the end.
        bool valid = extra > 0 && i + static_cast<size_t>(extra) < text.size();
        for (int k = 1; valid && k <= extra; ++k) {
            // Bytes after the lead must have the top bits 10, that is, lie in 0x80 to 0xbf.
            valid = (static_cast<unsigned char>(text[i + static_cast<size_t>(k)]) & 0xc0) == 0x80;
        }
        if (!valid) {
            *what = "a byte that is not UTF-8 text";
            return i;
        }
        i += static_cast<size_t>(extra) + 1;
    }
    return std::string_view::npos;
}

using eng::ParseUnsigned;

// Strips a minus sign, parses the rest as unsigned and puts the sign back.
std::optional<int64_t> ParseSigned(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    const std::optional<uint64_t> magnitude = ParseUnsigned(negative ? text.substr(1) : text);
    // Refusing a larger magnitude keeps both the cast and the negation below from overflowing. The
    // accepted range is therefore symmetric, from -9223372036854775807 to 9223372036854775807.
    if (!magnitude || *magnitude > static_cast<uint64_t>(INT64_MAX)) return std::nullopt;
    const auto value = static_cast<int64_t>(*magnitude);
    return negative ? -value : value;
}

std::optional<double> ParseNumber(std::string_view text) {
    // Plain decimal numbers only: digits with at most one point, an optional exponent.
    if (text.empty() || text.front() == '+' || text.front() == '-') return std::nullopt;
    double value = 0.0;
#if defined(__cpp_lib_to_chars)
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // The whole text must be used up, so "1.5x" is refused. The finite check is needed because
    // from_chars also accepts words such as inf and nan.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
#else
    // A standard library without from_chars for doubles (the web build's): the classic
    // locale's stream reads the same plain numbers.
    if (!std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == 'e' || c == 'E' || c == '-' || c == '+'; })) {
        return std::nullopt;
    }
    std::istringstream in{std::string(text)};
    in.imbue(std::locale::classic());
    // After the number the stream must be at its end, which matches the end check of the other
    // branch: "1.5.2" stops at the second point and is refused.
    if (!(in >> value) || in.peek() != std::char_traits<char>::eof() || !std::isfinite(value)) return std::nullopt;
#endif
    return value;
}

// A key has to stand as one word on its line, so blanks, control characters and non-ASCII bytes
// are refused, and so are quotes. The game version is checked by the same rule.
bool IsKey(std::string_view key) {
    return !key.empty() && key.size() <= ReplayRecord::MAX_KEY &&
           std::all_of(key.begin(), key.end(), [](char c) { return c > ' ' && c < 0x7f && c != '"'; });
}

// Parses one record and is used once: Read moves the finished record out of the object. The text
// is held as a view and must stay alive until Read returns.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    ReplayReadResult Read() {
        ReplayReadResult result;
        if (text_.empty()) return Refuse("the file is empty: it is not a replay record");
        std::vector<Line> lines;
        size_t start = 0;
        int number = 0;
        while (start < text_.size()) {
            ++number;
            const size_t end = text_.find('\n', start);
            // No line end was found, so the text stops inside this line. It is still read like the
            // others; the flag only adds a hint to the message if the line turns out faulty.
            const bool cutOff = end == std::string_view::npos;
            std::string_view text = text_.substr(start, cutOff ? std::string_view::npos : end - start);
            // Lets records with CR LF line ends through. A CR left in place would be refused by
            // BadByte as a control character.
            if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
            if (text.size() > ReplayRecord::MAX_LINE) {
                return Refuse("line " + std::to_string(number) + " is longer than " +
                              std::to_string(ReplayRecord::MAX_LINE) + " bytes: the record is damaged");
            }
            std::string what;
            if (const size_t bad = BadByte(text, &what); bad != std::string_view::npos) {
                // A binary or otherwise foreign file usually fails on its first line. Calling it
                // foreign is more use to the player than calling it damaged, unless the line does
                // begin with the magic word.
                if (number == 1 && !text.starts_with(ReplayRecord::MAGIC)) return Foreign(text);
                return Refuse("line " + std::to_string(number) + " holds " + what + " at column " +
                              std::to_string(bad + 1) + ": the record is damaged");
            }
            lines.push_back(Split(number, text, cutOff));
            // After a final line end, start equals the size and the loop stops, so no extra empty
            // line is counted.
            start = cutOff ? text_.size() : end + 1;
        }

        // The text is not empty here, so there is at least one line. This must come before the
        // other lines because it sets version_, which the 'dealt' line is checked against.
        if (!ReadMagic(lines.front())) return std::move(result_);
        for (size_t i = 1; i < lines.size(); ++i) {
            const Line& line = lines[i];
            // Blank lines and # comments are skipped before ReadLine sees them, so they may also
            // follow the end line. The first line is not covered: it must be the magic line.
            if (line.words.empty() || line.words.front().starts_with("#")) continue;
            std::string fault = ReadLine(line);
            if (!fault.empty()) {
                const std::string where = "line " + std::to_string(line.number) +
                                          (line.cutOff ? " (the last, cut off without a line end)" : "");
                return Refuse(where + ": " + fault);
            }
        }
        // The seed is the one header line that must be there. The other fields keep their defaults
        // when their lines are absent, such as a frame of 1/60 second.
        if (!seedLine_) return Refuse("the record has no seed line: it was cut off or is not complete");
        result.record = std::move(record_);
        return result;
    }

private:
    ReplayReadResult Refuse(std::string fault) {
        ReplayReadResult result;
        result.fault = std::move(fault);
        return result;
    }

    ReplayReadResult Foreign(std::string_view first) {
        return Refuse("not a tenfold replay record: it does not begin with '" + std::string(ReplayRecord::MAGIC) +
                      "' (its first line is '" + Shown(first) + "')");
    }

    // Checks the magic word, the word count and then the version. On failure it leaves the
    // finished refusal in result_, which Read returns as it is.
    bool ReadMagic(const Line& line) {
        if (line.words.empty() || line.words.front() != ReplayRecord::MAGIC) {
            result_ = Foreign(line.text);
            return false;
        }
        if (line.words.size() != 2) {
            result_ = Refuse("line 1: the first line is '" + std::string(ReplayRecord::MAGIC) +
                             "' and the format version, not '" + Shown(line.text) + "'");
            return false;
        }
        const std::optional<uint64_t> version = ParseUnsigned(line.words[1]);
        if (!version || *version == 0) {
            result_ = Refuse("line 1: '" + Shown(line.words[1]) + "' is not a format version (a whole number from 1)");
            return false;
        }
        // Compared at 64 bits before the narrowing below, so a huge version number cannot wrap
        // into an accepted one.
        if (*version > static_cast<uint64_t>(ReplayRecord::VERSION)) {
            result_ = Refuse("line 1: format version " + std::string(line.words[1]) +
                             " is newer than this game reads (up to " + std::to_string(ReplayRecord::VERSION) + ")");
            return false;
        }
        version_ = static_cast<int>(*version);
        return true;
    }

    // Returns an empty string when the line was taken, otherwise the fault without its line
    // number, which Read puts in front. A leading digit marks a timed line; anything else is a
    // header word.
    std::string ReadLine(const Line& line) {
        if (ended_) return "comes after the end line (nothing may follow it)";
        const std::string_view first = line.words.front();
        if (first.front() >= '0' && first.front() <= '9') return ReadTimed(line);
        // Moves are played from the start state, so header lines may not change it once a command
        // has been read. A word not listed here falls through to the "unknown line" message.
        if (!record_.commands.empty()) {
            if (first == "game" || first == "seed" || first == "frame" || first == "dealt" || first == "remote" ||
                first == "pref" || first == "state") {
                return "'" + std::string(first) + "' must come before the first command";
            }
        }
        if (first == "game") return ReadOnce(line, gameLine_, [&] {
            if (line.words.size() != 2 || !IsKey(line.words[1])) return std::string("'game' takes the version of the game that recorded it");
            record_.gameVersion = line.words[1];
            return std::string();
        });
        if (first == "seed") return ReadOnce(line, seedLine_, [&] {
            const std::optional<uint64_t> seed = line.words.size() == 2 ? ParseUnsigned(line.words[1]) : std::nullopt;
            if (!seed) return std::string("'seed' takes an unsigned whole number (0 to 18446744073709551615)");
            record_.seed = *seed;
            return std::string();
        });
        if (first == "frame") return ReadOnce(line, frameLine_, [&] {
            const std::optional<double> frame = line.words.size() == 2 ? ParseNumber(line.words[1]) : std::nullopt;
            if (!frame || *frame <= 0.0 || *frame > 1.0) return std::string("'frame' takes the frame length in seconds (above 0, at most 1)");
            record_.frame = *frame;
            return std::string();
        });
        if (first == "dealt") return ReadOnce(line, dealtLine_, [&] {
            if (version_ < 2) return std::string("'dealt' is a line of format version 2, and the record says ") + std::to_string(version_);
            const std::optional<double> dealt = line.words.size() == 2 ? ParseNumber(line.words[1]) : std::nullopt;
            // ParseNumber refuses a sign, so the value is not negative and only the upper limit
            // needs a check. The same holds for the times in ReadTimed.
            if (!dealt || *dealt > ReplayRecord::MAX_TIME) {
                return "'dealt' takes the game time of the first deal (seconds from 0 to " +
                       FormatReplayTime(ReplayRecord::MAX_TIME) + ")";
            }
            record_.dealt = *dealt;
            return std::string();
        });
        if (first == "remote") return ReadRemote(line);
        if (first == "pref") return ReadPref(line);
        if (first == "state") return ReadOnce(line, stateLine_, [&] { return ReadState(line); });
        return "unknown line '" + Shown(first) + "'";
    }

    template <typename Read>
    std::string ReadOnce(const Line& line, int& seen, Read read) {
        // `seen` holds the line number of the first occurrence, or 0. Line numbers start at 1, so
        // the one field serves both as flag and for the message.
        if (seen) return "'" + std::string(line.words.front()) + "' is given twice (also on line " + std::to_string(seen) + ")";
        seen = line.number;
        return read();
    }

    std::string ReadRemote(const Line& line) {
        if (line.words.size() != 3 || !IsKey(line.words[1])) return "'remote' takes a key and a whole number";
        const std::optional<int64_t> value = ParseSigned(line.words[2]);
        if (!value) return "the value of remote '" + Shown(line.words[1]) + "' is not a whole number";
        const std::string key(line.words[1]);
        if (const std::string twice = Twice("remote", key); !twice.empty()) return twice;
        // The kind is part of the map key, so a remote value and a pref may share a name without
        // counting as a duplicate.
        seen_["remote " + key] = line.number;
        record_.remote.push_back({key, *value});
        return {};
    }

    std::string ReadPref(const Line& line) {
        // A text value may contain spaces and so span several words, hence "at least 4" here. The
        // int branch asks for exactly 4.
        if (line.words.size() < 4 || (line.words[1] != "int" && line.words[1] != "text") || !IsKey(line.words[2])) {
            return "'pref' takes int or text, a key and a value";
        }
        ReplayPref pref;
        pref.key = line.words[2];
        if (line.words[1] == "int") {
            const std::optional<int64_t> value = line.words.size() == 4 ? ParseSigned(line.words[3]) : std::nullopt;
            if (!value || *value < INT32_MIN || *value > INT32_MAX) {
                return "the value of pref '" + pref.key + "' is not a 32-bit whole number";
            }
            pref.number = static_cast<int32_t>(*value);
        } else {
            pref.isText = true;
            const std::string_view rest = line.RestFrom(3);
            // With exceptions turned off, a parse error gives a discarded value, which is not a
            // string and so fails the next check. Extra text after the string is a parse error
            // too.
            nlohmann::json value = nlohmann::json::parse(rest, nullptr, false);
            if (!value.is_string()) return "the text of pref '" + pref.key + "' is not one JSON string";
            pref.text = value.get<std::string>();
        }
        if (const std::string twice = Twice("pref", pref.key); !twice.empty()) return twice;
        // int and text entries are noted under the same kind, so one key cannot be given once as
        // each.
        seen_["pref " + pref.key] = line.number;
        record_.prefs.push_back(std::move(pref));
        return {};
    }

    std::string ReadState(const Line& line) {
        const std::string_view rest = line.RestFrom(1);
        // Checked on the raw text, so a deeply nested value never reaches the parser. A depth of
        // exactly 64 is still accepted.
        if (JsonDepth(rest) > MAX_JSON_DEPTH) return "the saved game is nested too deeply to be one";
        const nlohmann::json state = nlohmann::json::parse(rest, nullptr, false);
        if (!state.is_object()) return "the saved game after 'state' is not one JSON object";
        // Keeps the text as it stood in the line instead of dumping the parsed value, so member
        // order and number spelling survive and HeaderText writes the same text again.
        record_.startState = std::string(rest);
        return {};
    }

    std::string Twice(const std::string& kind, const std::string& key) const {
        const auto found = seen_.find(kind + " " + key);
        if (found == seen_.end()) return {};
        return kind + " '" + key + "' is given twice (also on line " + std::to_string(found->second) + ")";
    }

    std::string ReadTimed(const Line& line) {
        const std::optional<double> time = ParseNumber(line.words.front());
        if (!time || *time > ReplayRecord::MAX_TIME) {
            return "'" + Shown(line.words.front()) + "' is not a game time (seconds from 0 to " +
                   FormatReplayTime(ReplayRecord::MAX_TIME) + ")";
        }
        // Equal times are allowed, and lastTime_ starts at 0. The end line passes this check too,
        // so it cannot lie before the last command.
        if (*time < lastTime_) {
            return "time " + std::string(line.words.front()) + " is earlier than the " + FormatReplayTime(lastTime_) +
                   " of the line before (the game clock never runs back)";
        }
        if (line.words.size() < 2) return "a time without a command";
        const std::string_view verb = line.words[1];
        if (verb == "end") return ReadEnd(line, *time);
        const auto found = std::find_if(std::begin(VERBS), std::end(VERBS), [&](const VerbName& v) { return v.name == verb; });
        if (found == std::end(VERBS)) return "unknown command '" + Shown(verb) + "'";
        if (record_.commands.size() >= ReplayRecord::MAX_COMMANDS) {
            return "more than " + std::to_string(ReplayRecord::MAX_COMMANDS) + " commands";
        }
        ReplayCommand command;
        command.time = *time;
        command.verb = found->verb;
        // Skips the time and the verb; args[0] is the first argument. The views stay valid because
        // they point into the text, not into the line.
        const std::vector<std::string_view> args(line.words.begin() + 2, line.words.end());
        if (std::string fault = ReadArguments(command, args); !fault.empty()) return std::string(verb) + ": " + fault;
        lastTime_ = *time;
        record_.commands.push_back(command);
        return {};
    }

    // `limit` itself is excluded: with 10, the values 0 to 9 pass. The comparison comes before the
    // cast, so large numbers cannot wrap into range.
    static std::optional<int> SmallNumber(std::string_view text, int limit) {
        const std::optional<uint64_t> value = ParseUnsigned(text);
        if (!value || *value >= static_cast<uint64_t>(limit)) return std::nullopt;
        return static_cast<int>(*value);
    }

    // Fills the fields the verb uses and leaves the others at their defaults, so commands read
    // from equal lines compare equal. Each case checks the argument count first, since slot,
    // answer and the args[...] accesses rely on it.
    static std::string ReadArguments(ReplayCommand& command, const std::vector<std::string_view>& args) {
        const auto count = [&](size_t wanted, const char* usage) -> std::string {
            return args.size() == wanted ? std::string() : std::string("takes ") + usage;
        };
        const auto slot = [&](std::string_view text, int limit) -> std::string {
            const std::optional<int> value = SmallNumber(text, limit);
            if (!value) return "slot '" + Shown(text) + "' is not 0 to " + std::to_string(limit - 1);
            command.slot = *value;
            return {};
        };
        const auto answer = [&](std::string_view yes, std::string_view no) -> std::string {
            if (args.front() == yes || args.front() == no) {
                command.yes = args.front() == yes;
                return {};
            }
            return "'" + Shown(args.front()) + "' is neither " + std::string(yes) + " nor " + std::string(no);
        };
        switch (command.verb) {
            case Verb::Put: {
                if (std::string fault = count(3, "a slot (0 to 3), a column and a row"); !fault.empty()) return fault;
                if (std::string fault = slot(args[0], ReplayCommand::SLOTS); !fault.empty()) return fault;
                const std::optional<int> col = SmallNumber(args[1], ReplayCommand::BOARD_SIZE);
                const std::optional<int> row = SmallNumber(args[2], ReplayCommand::BOARD_SIZE);
                if (!col || !row) return "the cell (" + Shown(args[1]) + ", " + Shown(args[2]) + ") is not on the board";
                command.col = *col;
                command.row = *row;
                return {};
            }
            case Verb::Turn:
            case Verb::HelpBomb:
                if (std::string fault = count(1, "a slot"); !fault.empty()) return fault;
                // Turn also takes the spare slot (3), while help-bomb is limited to the three tray
                // slots, 0 to 2.
                return slot(args[0], command.verb == Verb::Turn ? ReplayCommand::SLOTS : 3);
            case Verb::Spare:
                if (std::string fault = count(1, "a tray slot (0 to 2)"); !fault.empty()) return fault;
                return slot(args[0], 3);
            case Verb::Regen:
                return count(0, "no arguments");
            case Verb::RotateMode:
                if (std::string fault = count(1, "on or off"); !fault.empty()) return fault;
                return answer("on", "off");
            case Verb::Continue:
                if (std::string fault = count(1, "accept or decline"); !fault.empty()) return fault;
                return answer("accept", "decline");
            case Verb::Reward:
                if (std::string fault = count(1, "ad or plain"); !fault.empty()) return fault;
                return answer("ad", "plain");
            case Verb::ItemAd:
                if (std::string fault = count(1, "rotate, regen or spare"); !fault.empty()) return fault;
                for (ItemType item : {ItemType::Rotate, ItemType::Regen, ItemType::Spare}) {
                    if (args[0] == ItemWord(item)) {
                        command.item = item;
                        return {};
                    }
                }
                return "'" + Shown(args[0]) + "' is not rotate, regen or spare";
        }
        return "is not known";
    }

    std::string ReadEnd(const Line& line, double time) {
        ReplayEnd end;
        end.time = time;
        const auto& w = line.words;
        // The words are TIME, end, over or left, score and N, with w[0] and w[1] already checked
        // by ReadTimed. A digest adds two more, so 5 and 7 are the valid counts.
        if (w.size() < 5 || (w[2] != "over" && w[2] != "left") || w[3] != "score") {
            return "the end line is 'TIME end over|left score N [digest HEX]'";
        }
        end.gameOver = w[2] == "over";
        const std::optional<uint64_t> score = ParseUnsigned(w[4]);
        if (!score) return "the end's score '" + Shown(w[4]) + "' is not a whole number";
        end.score = *score;
        if (w.size() == 7 && w[5] == "digest") {
            uint64_t digest = 0;
            const auto [ptr, ec] = std::from_chars(w[6].data(), w[6].data() + w[6].size(), digest, 16);
            // from_chars would also accept fewer digits, so the length is checked as well.
            // FormatReplayEnd pads to 16, and a shorter digest means the line was cut off.
            if (ec != std::errc() || ptr != w[6].data() + w[6].size() || w[6].size() != 16) {
                return "the end's digest '" + Shown(w[6]) + "' is not 16 hexadecimal digits";
            }
            end.digest = digest;
        } else if (w.size() != 5) {
            return "the end line is 'TIME end over|left score N [digest HEX]'";
        }
        // Set only once the whole line has been accepted. From here on, ReadLine refuses each
        // further line it is given.
        ended_ = true;
        record_.end = end;
        return {};
    }

    std::string_view text_;
    ReplayRecord record_;
    // Holds a refusal made by ReadMagic; other faults are returned directly.
    ReplayReadResult result_;
    // The line on which each "kind key" pair was first given, for the duplicate messages of Twice.
    std::map<std::string, int> seen_;
    int gameLine_ = 0;
    int seedLine_ = 0;
    int frameLine_ = 0;
    int dealtLine_ = 0;
    int version_ = 0;
    int stateLine_ = 0;
    double lastTime_ = 0.0;
    bool ended_ = false;
};

}  // namespace

std::string FormatReplayTime(double seconds) {
    char buffer[64];
#if defined(__cpp_lib_to_chars)
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, seconds);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
#else
    // Without to_chars for doubles (the web build's standard library): the fewest digits that
    // read back as the same number, as to_chars gives.
    if (!std::isfinite(seconds)) return "0";
    // Tries one digit more each time until the text parses back to the same value: 1.25 gives "1",
    // then "1.2", then "1.25" and stops. 17 significant digits are enough for any double.
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, seconds);
        if (ParseNumber(buffer) == seconds) break;
    }
    return buffer;
#endif
}

// The counterpart of ReadArguments: the order of the arguments and the words for yes and no must
// match there, or recorded games no longer read back.
std::string FormatReplayCommand(const ReplayCommand& c) {
    std::string line = FormatReplayTime(c.time) + " " + std::string(NameOf(c.verb));
    switch (c.verb) {
        case Verb::Put:
            line += " " + std::to_string(c.slot) + " " + std::to_string(c.col) + " " + std::to_string(c.row);
            break;
        case Verb::Turn:
        case Verb::Spare:
        case Verb::HelpBomb:
            line += " " + std::to_string(c.slot);
            break;
        case Verb::Regen:
            break;
        case Verb::RotateMode:
            line += c.yes ? " on" : " off";
            break;
        case Verb::Continue:
            line += c.yes ? " accept" : " decline";
            break;
        case Verb::Reward:
            line += c.yes ? " ad" : " plain";
            break;
        case Verb::ItemAd:
            line += " " + std::string(ItemWord(c.item));
            break;
    }
    return line;
}

std::string FormatReplayEnd(const ReplayEnd& end) {
    std::string line = FormatReplayTime(end.time) + " end " + (end.gameOver ? "over" : "left") + " score " +
                       std::to_string(end.score);
    if (end.digest) {
        // Room for 16 digits and the terminating zero. The leading zeros must be kept, because the
        // reader insists on 16 digits.
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(*end.digest));
        line += std::string(" digest ") + hex;
    }
    return line;
}

uint64_t ReplayRecord::StateDigest(std::string_view stateText) {
    uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : stateText) {
        // The cast matters: where char is signed, a byte from 0x80 up would otherwise be
        // sign-extended and flip the high bits too, giving different digests on different
        // platforms. The multiplication wraps at 64 bits by design.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

// Always writes the current VERSION, so a version 1 record that is read and written again becomes
// version 2. gameVersion, the keys and startState go out as they are, so they must hold no line
// breaks.
std::string ReplayRecord::HeaderText() const {
    std::ostringstream text;
    text << MAGIC << " " << VERSION << "\n";
    if (!gameVersion.empty()) text << "game " << gameVersion << "\n";
    text << "seed " << seed << "\n";
    text << "frame " << FormatReplayTime(frame) << "\n";
    if (dealt) text << "dealt " << FormatReplayTime(*dealt) << "\n";
    for (const ReplayRemote& r : remote) text << "remote " << r.key << " " << r.value << "\n";
    for (const ReplayPref& p : prefs) {
        if (p.isText) {
            // As a JSON string the text stays on one line, with its line breaks escaped. The
            // replace handler puts a substitute character for bytes that are not UTF-8, where the
            // default would throw.
            text << "pref text " << p.key << " " << nlohmann::json(p.text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
        } else {
            text << "pref int " << p.key << " " << p.number << "\n";
        }
    }
    if (!startState.empty()) text << "state " << startState << "\n";
    return text.str();
}

// Built from the same three pieces ReplayWriter uses, so a record saved whole and one written move
// by move have the same form. Times are written as given here, without the writer's adjustment.
std::string ReplayRecord::ToText() const {
    std::string text = HeaderText();
    for (const ReplayCommand& c : commands) text += FormatReplayCommand(c) + "\n";
    if (end) text += FormatReplayEnd(*end) + "\n";
    return text;
}

ReplayReadResult ReadReplay(std::string_view text) { return Reader(text).Read(); }

ReplayReadResult ReadReplayFile(const std::filesystem::path& file) {
    std::error_code ec;
    // Asked first because opening a folder as a stream succeeds on some systems, and the later
    // messages would then mislead.
    if (std::filesystem::is_directory(file, ec)) {
        ReplayReadResult result;
        result.fault = file.string() + " is a folder, not a replay record";
        return result;
    }
    // Sets ec afresh, clearing it on success, so the check below reports this call and not the
    // folder test.
    const auto size = std::filesystem::file_size(file, ec);
    std::ifstream in(file, std::ios::binary);
    if (ec || !in) {
        ReplayReadResult result;
        result.fault = "cannot read " + file.string() + (ec ? ": " + ec.message() : std::string());
        return result;
    }
    constexpr uintmax_t MAX_FILE = 256ull << 20;
    // Checked before the buffer is allocated, so a huge file is refused without taking memory for
    // it. The limit is 268435456 bytes.
    if (size > MAX_FILE) {
        ReplayReadResult result;
        result.fault = file.string() + " is larger than any replay record (" + std::to_string(size) + " bytes)";
        return result;
    }
    std::string text(static_cast<size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Keeps what was really read. If the file became shorter after its size was taken, the zero
    // bytes left in the buffer would otherwise be refused as control characters.
    text.resize(static_cast<size_t>(in.gcount()));
    return ReadReplay(text);
}

// --- the writer -------------------------------------------------------------------------------

bool ReplayWriter::Open(const std::filesystem::path& file, const ReplayRecord& start, std::string* error) {
    // An ofstream that is already open fails to open again, so a recording still running is closed
    // first, without an end line.
    Close();
    out_.open(file, std::ios::binary | std::ios::trunc);
    if (!out_) {
        if (error) *error = "cannot write the replay record " + file.string();
        return false;
    }
    path_ = file;
    // A new record starts its own clock. Left at the previous game's last time, it would push the
    // first commands of this one forward.
    lastTime_ = 0.0;
    out_ << start.HeaderText();
    out_.flush();
    return true;
}

void ReplayWriter::WriteLine(const std::string& line) {
    // Makes Add and End harmless when no file is open, before Open as well as after End or Close.
    if (!out_.is_open()) return;
    out_ << line << '\n';
    out_.flush();
}

void ReplayWriter::Add(ReplayCommand command) {
    // The reader refuses a record whose times run back, so a late command is moved forward: after
    // one at 5.0, a command at 4.8 is written at 5.
    command.time = std::max(command.time, lastTime_);
    lastTime_ = command.time;
    WriteLine(FormatReplayCommand(command));
}

void ReplayWriter::End(const ReplayEnd& end) {
    ReplayEnd last = end;
    // The end line is held to the same time order by the reader, so it gets the same adjustment,
    // made on a copy because `end` is const.
    last.time = std::max(last.time, lastTime_);
    WriteLine(FormatReplayEnd(last));
    Close();
}

void ReplayWriter::Close() {
    // Closing a stream that is not open would set its fail bit; the check lets Close be called at
    // any time. path_ is kept, so path() still names the last record opened.
    if (out_.is_open()) out_.close();
}

}  // namespace tenfold
