/*
 * Writes a game's value as versioned JSON and reads it back. ToJson builds the form and ToText
 * dumps it. Reading runs the other way: FromText bounds the length and nesting and parses, then
 * FromJson checks the version and fills a fresh state through the board, slot and generator
 * readers, which share the small typed readers at the top. A failed check throws GameStateError,
 * so a caller gets a whole state or none. The order of reading matters: features need the board's
 * cells, and the help-bomb check needs the slots.
 */
#include "game/GameState.h"

#include <limits>
#include <random>
#include <sstream>

#include <nlohmann/json.hpp>

namespace tenfold {

using nlohmann::json;

namespace {

// The board as ten rows of ten characters: '.' empty, '1' to '9' a colour group, 'B' a block
// of the bomb piece.
constexpr char EMPTY_MARK = '.';
constexpr char BOMB_MARK = 'B';

// Expects 0, 1 to 9 or BOMB_GROUP. The bomb's 100 is taken out before the digit arithmetic, which
// holds only for one digit: group 7 gives '0' + 7, the character '7'.
char CellMark(int group) {
    if (group == 0) return EMPTY_MARK;
    if (group == GameState::BOMB_GROUP) return BOMB_MARK;
    return static_cast<char>('0' + group);
}

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw GameStateError(where + ": " + what);
}

// The result points into `object` and lives no longer than it. On a JSON value that is not an
// object find() gives end(), so that too reads as missing.
const json& Field(const json& object, const char* name, const std::string& where) {
    const auto it = object.find(name);
    if (it == object.end()) Fail(where.empty() ? name : where + "." + name, "missing");
    return *it;
}

// Builds the name an error shows: "slots[1]" and "turn" give "slots[1].turn", and a top-level
// field stands alone.
std::string Path(const std::string& where, const char* name) { return where.empty() ? name : where + "." + name; }

int64_t ReadInt(const json& object, const char* name, const std::string& where, int64_t min, int64_t max) {
    const json& v = Field(object, name, where);
    if (!v.is_number_integer()) Fail(Path(where, name), "not a whole number");
    // Unsigned values above the signed range read as out of range, not as negative.
    if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
        // Without this, 18446744073709551615 would convert to -1 below, which helpBombSlot accepts
        // as no offer.
        Fail(Path(where, name), "out of range");
    }
    const int64_t n = v.get<int64_t>();
    if (n < min || n > max) {
        Fail(Path(where, name), std::to_string(n) + " is outside " + std::to_string(min) + ".." + std::to_string(max));
    }
    return n;
}

// The cast cannot lose anything: `min` and `max` are ints and ReadInt has already held the number
// between them.
int ReadSmall(const json& object, const char* name, const std::string& where, int min, int max) {
    return static_cast<int>(ReadInt(object, name, where, min, max));
}

uint64_t ReadScore(const json& object, const char* name) {
    const json& v = Field(object, name, "");
    // Parsed text stores zero and up as unsigned, but a json value built in code from an int is
    // signed; the second half lets that through when it is not negative.
    if (!v.is_number_unsigned() && !(v.is_number_integer() && v.get<int64_t>() >= 0)) {
        Fail(name, "not a whole number of zero or more");
    }
    return v.get<uint64_t>();
}

bool ReadBool(const json& object, const char* name, const std::string& where) {
    const json& v = Field(object, name, where);
    if (!v.is_boolean()) Fail(Path(where, name), "not true or false");
    return v.get<bool>();
}

std::string ReadString(const json& object, const char* name, const std::string& where, size_t maxLength) {
    const json& v = Field(object, name, where);
    if (!v.is_string()) Fail(Path(where, name), "not a text");
    std::string s = v.get<std::string>();
    if (s.size() > maxLength) Fail(Path(where, name), "longer than " + std::to_string(maxLength) + " characters");
    return s;
}

constexpr size_t MAX_PATTERN_ID = 32;
// The random generator's text form: 312 words of up to 20 digits and the position.
constexpr size_t MAX_RANDOM_TEXT = 8 * 1024;

// An empty text passes, as it is the field's default; otherwise the text must load into a real
// generator and leave nothing over.
void CheckRandomText(const std::string& text) {
    if (text.empty()) return;
    for (char c : text) {
        // Stream extraction would take more than this form has: a minus sign, for one, wraps round
        // to a large unsigned number instead of failing.
        if ((c < '0' || c > '9') && c != ' ') Fail("generator.random", "not the generator's state");
    }
    std::istringstream in(text);
    std::mt19937_64 generator;
    in >> generator;
    if (in.fail()) Fail("generator.random", "not the generator's state");
    in >> std::ws;
    // Trailing spaces are skipped first. Only the end flag is tested, because skipping on a stream
    // already at its end may set the fail flag too.
    if (!in.eof()) Fail("generator.random", "has more than the generator's state");
}

// Fills groups first and features second, since a feature is accepted only on a cell the rows have
// filled.
void ReadBoard(const json& j, GameState& s) {
    const json& rows = Field(j, "board", "");
    if (!rows.is_array() || rows.size() != GameState::BOARD_SIDE) Fail("board", "not ten rows");
    for (int y = 0; y < GameState::BOARD_SIDE; ++y) {
        const json& row = rows[static_cast<size_t>(y)];
        const std::string where = "board[" + std::to_string(y) + "]";
        if (!row.is_string()) Fail(where, "not a text");
        const std::string& text = row.get_ref<const std::string&>();
        if (text.size() != GameState::BOARD_SIDE) Fail(where, "not ten cells");
        for (int x = 0; x < GameState::BOARD_SIDE; ++x) {
            const char c = text[static_cast<size_t>(x)];
            int group = 0;
            if (c == EMPTY_MARK) {
                group = 0;
            } else if (c == BOMB_MARK) {
                group = GameState::BOMB_GROUP;
            } else if (c >= '1' && c <= '0' + GameState::MAX_GROUP) {
                group = c - '0';
            } else {
                Fail(where, std::string("cell ") + std::to_string(x) + " is '" + c + "', not '.', 1 to 9 or 'B'");
            }
            s.cell(x, y).group = group;
        }
    }
    const json& features = Field(j, "features", "");
    if (!features.is_array()) Fail("features", "not a list");
    if (features.size() > GameState::CELL_COUNT) Fail("features", "more than one per cell");
    for (size_t i = 0; i < features.size(); ++i) {
        const json& f = features[i];
        const std::string where = "features[" + std::to_string(i) + "]";
        if (!f.is_object()) Fail(where, "not an object");
        const int x = ReadSmall(f, "x", where, 0, GameState::BOARD_SIDE - 1);
        const int y = ReadSmall(f, "y", where, 0, GameState::BOARD_SIDE - 1);
        const int type = ReadSmall(f, "feature", where, 1, COLLECT_FEATURE_COUNT);
        GameState::Cell& cell = s.cell(x, y);
        if (!cell.filled()) Fail(where, "on an empty cell");
        // `s` started with no features, so one found here came from an earlier entry for the same
        // x and y.
        if (cell.feature != CollectFeatureType::None) Fail(where, "a second feature on one cell");
        cell.feature = static_cast<CollectFeatureType>(type);
    }
}

// List position is slot number, with the spare slot last at 3, so the list must hold four entries
// even when slots are empty.
void ReadSlots(const json& j, GameState& s) {
    const json& slots = Field(j, "slots", "");
    if (!slots.is_array() || slots.size() != GameState::SLOT_COUNT) Fail("slots", "not four slots");
    for (size_t i = 0; i < slots.size(); ++i) {
        const json& p = slots[i];
        const std::string where = "slots[" + std::to_string(i) + "]";
        if (p.is_null()) continue;
        if (!p.is_object()) Fail(where, "neither a piece nor null");
        GameState::Piece piece;
        piece.pattern = ReadString(p, "pattern", where, MAX_PATTERN_ID);
        if (piece.pattern.empty()) Fail(where + ".pattern", "empty");
        piece.dealtTurns = ReadSmall(p, "dealtTurns", where, 0, 3);
        piece.turn = ReadSmall(p, "turn", where, 0, 3);
        piece.bomb = ReadBool(p, "bomb", where);
        s.slots[i] = std::move(piece);
    }
}

void ReadGenerator(const json& j, GameState& s) {
    const json& g = Field(j, "generator", "");
    if (!g.is_object()) Fail("generator", "not an object");
    GameState::Generator& gen = s.generator;
    gen.level = ReadSmall(g, "level", "generator", 1, 1000);
    gen.genIdx = ReadSmall(g, "genIdx", "generator", 0, 3);
    gen.prevPatternId = ReadString(g, "prevPatternId", "generator", MAX_PATTERN_ID);
    const json& ids = Field(g, "getBlockIds", "generator");
    if (!ids.is_array() || ids.size() != gen.getBlockIds.size()) Fail("generator.getBlockIds", "not three ids");
    for (size_t i = 0; i < ids.size(); ++i) {
        // Empty ids are allowed here, unlike a slot's pattern: a default generator holds three of
        // them.
        if (!ids[i].is_string() || ids[i].get_ref<const std::string&>().size() > MAX_PATTERN_ID) {
            Fail("generator.getBlockIds[" + std::to_string(i) + "]", "not a pattern id");
        }
        gen.getBlockIds[i] = ids[i].get<std::string>();
    }
    gen.random = ReadString(g, "random", "generator", MAX_RANDOM_TEXT);
    CheckRandomText(gen.random);
}

}  // namespace

// The rows carry only groups, one character each, so features go in a list of their own with
// coordinates. A block of group 5 at x 3, y 2 makes row 2 "...5......" when the rest of the row is
// empty, and its feature, if it has one, adds an entry with x 3 and y 2. Cells are visited in
// row-major order, so equal states give equal lists.
json GameState::ToJson() const {
    json board = json::array();
    json features = json::array();
    for (int y = 0; y < BOARD_SIDE; ++y) {
        std::string row(BOARD_SIDE, EMPTY_MARK);
        for (int x = 0; x < BOARD_SIDE; ++x) {
            const Cell& c = cell(x, y);
            row[static_cast<size_t>(x)] = CellMark(c.group);
            if (c.feature != CollectFeatureType::None) {
                features.push_back({{"x", x}, {"y", y}, {"feature", static_cast<int>(c.feature)}});
            }
        }
        board.push_back(std::move(row));
    }
    json slotList = json::array();
    for (const std::optional<Piece>& p : slots) {
        if (!p) {
            // null holds the place, so a piece in slot 2 is still third in the list when slots 0
            // and 1 are empty.
            slotList.push_back(nullptr);
            continue;
        }
        slotList.push_back({{"pattern", p->pattern}, {"dealtTurns", p->dealtTurns}, {"turn", p->turn}, {"bomb", p->bomb}});
    }
    return json{{"version", VERSION},
                {"board", std::move(board)},
                {"features", std::move(features)},
                {"slots", std::move(slotList)},
                {"score", score},
                {"bestScoreAtStart", bestScoreAtStart},
                {"bestScoreBreaking", bestScoreBreaking},
                {"streak", streak},
                {"puts", puts},
                {"remainBlock", remainBlock},
                {"tryContinueCount", tryContinueCount},
                {"continueCount", continueCount},
                {"forceRotateCount", forceRotateCount},
                {"helpCount", helpCount},
                {"rotateMode", rotateMode},
                {"forcedRotate", forcedRotate},
                {"helpOffered", helpOffered},
                {"helpBombSlot", helpBombSlot},
                {"generator",
                 {{"level", generator.level},
                  {"genIdx", generator.genIdx},
                  {"prevPatternId", generator.prevPatternId},
                  {"getBlockIds", generator.getBlockIds},
                  {"random", generator.random}}}};
}

std::string GameState::ToText() const { return ToJson().dump(); }

GameState GameState::FromJson(const json& j) {
    if (!j.is_object()) Fail("game state", "not a JSON object");
    const json& version = Field(j, "version", "");
    if (!version.is_number_integer()) Fail("version", "not a whole number");
    // The version goes first, so that another form is refused by its number and not by whichever
    // field happens to differ.
    if (version.get<int64_t>() != VERSION) {
        Fail("version", "unknown version " + version.dump() + " (this build reads version " + std::to_string(VERSION) + ")");
    }
    GameState s;
    ReadBoard(j, s);
    ReadSlots(j, s);
    s.score = ReadScore(j, "score");
    s.bestScoreAtStart = ReadScore(j, "bestScoreAtStart");
    s.bestScoreBreaking = ReadBool(j, "bestScoreBreaking", "");
    constexpr int64_t kCount = std::numeric_limits<int>::max();
    s.streak = static_cast<int>(ReadInt(j, "streak", "", 0, kCount));
    s.puts = static_cast<int>(ReadInt(j, "puts", "", 0, kCount));
    s.remainBlock = ReadSmall(j, "remainBlock", "", 0, 3);
    s.tryContinueCount = ReadSmall(j, "tryContinueCount", "", 0, 2);
    s.continueCount = ReadSmall(j, "continueCount", "", 0, 2);
    s.forceRotateCount = ReadSmall(j, "forceRotateCount", "", 0, 1);
    s.helpCount = static_cast<int>(ReadInt(j, "helpCount", "", 0, kCount));
    s.rotateMode = ReadBool(j, "rotateMode", "");
    s.forcedRotate = ReadBool(j, "forcedRotate", "");
    s.helpOffered = ReadBool(j, "helpOffered", "");
    // The offer's slot is one of the tray's 0 to 2, or -1 for none; the spare slot 3 is out of
    // range.
    s.helpBombSlot = ReadSmall(j, "helpBombSlot", "", -1, 2);
    // helpOffered may be true with -1: an offer was made and no longer stands.
    if (s.helpBombSlot >= 0 && !s.helpOffered) Fail("helpBombSlot", "an offer stands while helpOffered is false");
    if (s.forcedRotate && !s.rotateMode) Fail("forcedRotate", "set while rotateMode is off");
    // Needs ReadSlots to have run. The test for 0 or more comes first because -1 cast to size_t
    // would index far outside the array.
    if (s.helpBombSlot >= 0 && !s.slots[static_cast<size_t>(s.helpBombSlot)]) Fail("helpBombSlot", "over an empty slot");
    ReadGenerator(j, s);
    return s;
}

GameState GameState::FromText(std::string_view text) {
    // Tested before parsing, so an oversized text costs no more than reading its length; exactly
    // 65536 bytes still pass.
    if (text.size() > MAX_JSON_BYTES) Fail("game state", "longer than " + std::to_string(MAX_JSON_BYTES) + " bytes");
    json j;
    try {
        // The parser reports each level it opens; a text nested deeper than the form ever is
        // is refused before it is built.
        const json::parser_callback_t depthLimit = [](int depth, json::parse_event_t event, json&) {
            // The outermost value opens at depth 0, so depths 0 to 7 pass and a ninth level is
            // refused. The form uses 0 to 2: the state, the feature list, one feature.
            if ((event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) &&
                depth >= MAX_JSON_DEPTH) {
                // Leaves parse() as it is: the catch below takes only parse_error, which this is
                // not.
                throw GameStateError("game state: nested deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels");
            }
            return true;
        };
        j = json::parse(text.begin(), text.end(), depthLimit);
    } catch (const json::parse_error& e) {
        Fail("game state", std::string("not valid JSON (") + e.what() + ")");
    }
    return FromJson(j);
}

}  // namespace tenfold
