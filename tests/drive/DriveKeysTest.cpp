// End to end through `tenfold drive`: the game without a pointer. Menus by keys and gamepad
// (focus order on every screen, press, cancel, scrolling), every key and pad binding of
// play, and a whole game played by keys alone.
#include <algorithm>
#include <functional>
#include <map>
#include <tuple>

#include "drive/DriveScriptTest.h"

namespace {

using namespace drive_test;

// The tests send a whole script through Drive and pick answers by position. A command line yields
// one answer, and blank or comment lines yield none, so adding or removing a command in a script
// shifts the indices that follow it.
class DriveKeysTest : public DriveScriptTest {};

// A first start: the weekly gift hands out day 1 over the lobby; then it closes.
constexpr const char* kOpenLobby = "step 6\ntap reward.close\nstep 1\n";

// Every other cell filled, shifted by one on the next row: no piece of two or more blocks
// fits anywhere, so the game is blocked at once.
std::string Checkerboard() {
    // Clearing first makes the result independent of what the game has already put on the board.
    std::string lines = "clear-board\n";
    for (int row = 0; row < 10; ++row) {
        lines += "fill-row " + std::to_string(row) + " 3";
        // The columns listed are the exceptions, so they are the cells left free. Row 0 gives
        // "fill-row 0 3 0 2 4 6 8" and fills columns 1, 3, 5, 7 and 9; row 1 frees the odd columns
        // instead. With five free cells in each row, no line is full.
        for (int col = row % 2; col < 10; col += 2) lines += " " + std::to_string(col);
        lines += "\n";
    }
    return lines;
}

std::string Repeat(const std::string& line, int times) {
    std::string out;
    // The text is joined as it is, so it must bring its own line end. It may hold several
    // commands, as the turns of the whole game do, and zero times gives an empty script.
    for (int i = 0; i < times; ++i) out += line;
    return out;
}

std::vector<std::string> Strings(const json& list) {
    std::vector<std::string> out;
    for (const json& v : list) out.push_back(v.get<std::string>());
    return out;
}

bool Has(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// The answers after the first `skip`, each checked to be ok.
std::vector<json> After(const DriveRun& run, size_t skip) {
    // The skipped answers are not checked for "ok". A failed check does not stop the copying, so
    // the size still matches the script, and a run that broke off early gives a short or empty
    // list, which the callers catch by asserting the size before they index.
    std::vector<json> out;
    for (size_t i = skip; i < run.answers.size(); ++i) {
        EXPECT_TRUE(run.answers[i]["ok"].get<bool>()) << run.answers[i].dump();
        out.push_back(run.answers[i]);
    }
    return out;
}

size_t Lines(const std::string& script) {
    size_t n = 0;
    std::istringstream in(script);
    for (std::string line; std::getline(in, line);) {
        // Has to count the same lines that Drive answers, because the result is used as the number
        // of answers to skip. Only the first character is looked at, so setup scripts must not
        // contain indented comments or lines of blanks.
        if (!line.empty() && line[0] != '#') ++n;
    }
    return n;
}

// One screen to test and the commands that bring it up from a fresh start. The name is also the
// key by which the tests find a screen's focus order or its entry in the list, so the spellings
// have to agree.
struct Screen {
    const char* name;
    std::string setup;
    std::vector<std::string> views;  // open after the setup, front-most last
};

std::vector<Screen> Screens() {
    const std::string lobby = kOpenLobby;
    // A fixed tray makes the pieces known: two blocks in slot 0, the square in slot 1 and l4 in
    // slot 2.
    const std::string game = std::string(kNewGame) + "set-tray i2 o4 l4\n";
    // The reward popup shows up as two views, itself and its open tab. The continue offer comes
    // from a checkerboard with a tray of pieces that fit nowhere, and the game-over popup from
    // declining that offer. The game entries do not run kOpenLobby, so the weekly gift has not
    // been closed in those runs and appears when such a game goes home.
    return {
        {"lobby", lobby, {"lobby"}},
        {"options", lobby + "tap lobby.option\nstep 1\n", {"lobby", "option"}},
        {"store", lobby + "tap lobby.store\nstep 1\n", {"lobby", "store"}},
        {"reward", lobby + "tap lobby.reward\nstep 1\n", {"lobby", "reward", "Daily"}},
        {"collection", lobby + "tap lobby.collect\nstep 1\n", {"lobby", "collect"}},
        {"pause", game + "tap game.pause\nstep 1\n", {"gamePause"}},
        {"continue", std::string(kNewGame) + Checkerboard() + "set-tray o4 i2 l4\nstep 1\n", {"gameContinue"}},
        {"game over", std::string(kNewGame) + Checkerboard() + "set-tray o4 i2 l4\nstep 1\ntap continue.close\nstep 4\n",
         {"gameOver"}},
    };
}

TEST_F(DriveKeysTest, TabWalksTheFocusOrderOfEveryScreenAndWrapsAround) {
    // The first Tab shows the ring on the screen's first button without moving it.
    const std::map<std::string, std::vector<std::string>> orders = {
        {"lobby", {"lobby.play", "lobby.store", "lobby.reward", "lobby.option", "lobby.collect", "lobby.rank"}},
        {"options",
         {"option.se", "option.bgm", "option.push", "option.haptic", "option.mail", "option.form1", "option.form2",
          "option.achievements", "option.controls", "option.close"}},
        {"store", {"store.rotate", "store.regen", "store.spare", "store.close"}},
        {"reward",
         {"reward.tab.daily", "reward.tab.weekly", "reward.daily.regen", "reward.daily.rotate", "reward.daily.spare",
          "reward.close"}},
        {"collection",
         {"collect.info.1", "collect.info.2", "collect.info.3", "collect.info.4", "collect.info.5", "collect.info.6",
          "collect.info.7", "collect.info.8", "collect.info.9", "collect.info.10", "collect.info.11",
          "collect.info.12", "collect.close"}},
        // Resume is where the focus starts; the frame's close button comes last.
        {"pause",
         {"pause.close", "pause.x", "pause.se", "pause.bgm", "pause.haptic", "pause.lobby", "pause.retry",
          "pause.collect"}},
        {"continue", {"continue.ad", "continue.close"}},
        {"game over", {"gameover.play", "gameover.store", "gameover.home"}},
    };
    for (const Screen& screen : Screens()) {
        SCOPED_TRACE(screen.name);
        // Throws if a screen has no focus order, so a screen added to Screens() needs an entry in
        // the map too.
        const std::vector<std::string>& order = orders.at(screen.name);
        // Two presses more than there are buttons, to get past the end of the list. The lobby has
        // 6 buttons and gets 8 presses: the seventh is back on lobby.play and the eighth on
        // lobby.store.
        const int presses = static_cast<int>(order.size()) + 2;
        const DriveRun run = Drive(screen.setup + "state\n" + Repeat("key tab\n", presses) + "key shift+tab\n");
        // What remains is one state, the Tab presses and the final Shift+Tab, hence presses + 2
        // answers, with press i at index 1 + i.
        const std::vector<json> answers = After(run, Lines(screen.setup));
        ASSERT_EQ(answers.size(), static_cast<size_t>(presses + 2)) << run.raw;
        EXPECT_EQ(Strings(answers[0]["views"]), screen.views);
        EXPECT_TRUE(answers[0]["focus"].is_null()) << "no ring before a key";
        for (int i = 0; i < presses; ++i) {
            EXPECT_EQ(answers[1 + i]["focus"], order[static_cast<size_t>(i) % order.size()]) << "press " << i;
        }
        // Shift+Tab steps back.
        EXPECT_EQ(answers.back()["focus"], order[static_cast<size_t>(presses - 2) % order.size()]);
    }
}

TEST_F(DriveKeysTest, EscapeAndBCloseTheFrontPopupOrGoBack) {
    // The key field holds a whole command, so keyboard and gamepad cases run through the same
    // loop.
    struct Case {
        const char* screen;
        const char* key;
        std::vector<std::string> views;  // after it
        const char* scene;
    };
    const Case cases[] = {
        {"lobby", "key escape", {"lobby"}, "lobby"},  // nothing to go back to
        {"options", "key escape", {"lobby"}, "lobby"},
        {"options", "pad b", {"lobby"}, "lobby"},
        {"store", "key escape", {"lobby"}, "lobby"},
        {"reward", "pad b", {"lobby"}, "lobby"},
        {"collection", "key escape", {"lobby"}, "lobby"},
        {"pause", "key escape", {}, "game"},
        {"pause", "pad b", {}, "game"},
        {"continue", "key escape", {"gameOver"}, "game"},  // "No thanks" is its close
        // Home; a fresh lobby hands out the weekly gift.
        {"game over", "key escape", {"lobby", "reward", "Weekly"}, "lobby"},
    };
    const std::vector<Screen> screens = Screens();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + " " + c.key);
        // The name is turned into a std::string so that the texts are compared and not the two
        // pointers.
        const auto screen = std::find_if(screens.begin(), screens.end(), [&](const Screen& s) { return s.name == std::string(c.screen); });
        ASSERT_NE(screen, screens.end());
        // Four seconds leave time for the closing and for whatever opens next, such as the
        // game-over popup after the declined offer.
        const DriveRun run = Drive(screen->setup + c.key + "\nstep 4\nstate\n");
        const std::vector<json> answers = After(run, Lines(screen->setup));
        ASSERT_EQ(answers.size(), 3u) << run.raw;
        EXPECT_EQ(Strings(answers[2]["views"]), c.views);
        // The views alone cannot tell a closed popup from a changed screen: after Escape on the
        // pause popup they are empty, and the scene shows that the game is still there.
        EXPECT_EQ(answers[2]["scene"], c.scene);
    }
}

TEST_F(DriveKeysTest, EscapeClosesTheCollectionBubbleBeforeTheCollection) {
    const std::string open = std::string(kOpenLobby) + "tap lobby.collect\nstep 1\ntap collect.info.1\nstep 1\n";
    const DriveRun run = Drive(open + "buttons\nkey escape\nstep 1\nbuttons\nstate\nkey escape\nstep 1\nstate\n");
    const std::vector<json> a = After(run, Lines(open));
    ASSERT_EQ(a.size(), 8u) << run.raw;
    // The bubble is not a view of its own, so its dimmed backdrop in the button list is the sign
    // that it is open. The first Escape removes just that and leaves "collect" among the views;
    // the second one closes the collection.
    EXPECT_TRUE(Has(Strings(a[0]["buttons"]), "collect.dim"));
    EXPECT_FALSE(Has(Strings(a[3]["buttons"]), "collect.dim"));
    EXPECT_EQ(Strings(a[4]["views"]), (std::vector<std::string>{"lobby", "collect"}));
    EXPECT_EQ(Strings(a[7]["views"]), std::vector<std::string>{"lobby"});
}

TEST_F(DriveKeysTest, EnterSpaceAndAPressTheFocusedButtonPlayFirstInTheLobby) {
    for (const char* press : {"key enter", "key space", "pad a"}) {
        SCOPED_TRACE(press);
        // No Tab comes first: the press acts on the screen's first button, Play, although no ring
        // has been shown yet.
        const DriveRun run = Drive(std::string(kOpenLobby) + press + "\nstep 3\nstate\n");
        const std::vector<json> a = After(run, 3);
        ASSERT_EQ(a.size(), 3u) << run.raw;
        EXPECT_EQ(a[2]["scene"], "game");
        EXPECT_TRUE(a[2]["playing"].get<bool>());
    }
    // Arrows move the ring to the nearest button that way; Enter presses it.
    const DriveRun run = Drive(std::string(kOpenLobby) + "key down\nkey down\nkey right\nkey left\nkey up\n"
                                                         "key down\nkey enter\nstep 1\nstate\n");
    const std::vector<json> a = After(run, 3);
    ASSERT_EQ(a.size(), 9u) << run.raw;
    // The first arrow only shows the ring on Play, and the second moves it. The sixth key goes
    // down to Options once more, so the Enter after it must open the options; the views at index 8
    // confirm that.
    EXPECT_EQ(a[0]["focus"], "lobby.play");
    EXPECT_EQ(a[1]["focus"], "lobby.option");  // the middle of the dock, under Play
    EXPECT_EQ(a[2]["focus"], "lobby.collect");
    EXPECT_EQ(a[3]["focus"], "lobby.option");
    EXPECT_EQ(a[4]["focus"], "lobby.play");
    EXPECT_EQ(Strings(a[8]["views"]), (std::vector<std::string>{"lobby", "option"}));
    // The pad's D-pad and stick move it the same way.
    const DriveRun pad = Drive(std::string(kOpenLobby) + "pad down\npad stick-down\npad right\npad stick-left\n");
    const std::vector<json> p = After(pad, 3);
    ASSERT_EQ(p.size(), 4u) << pad.raw;
    EXPECT_EQ(p[0]["focus"], "lobby.play");
    EXPECT_EQ(p[1]["focus"], "lobby.option");
    EXPECT_EQ(p[2]["focus"], "lobby.collect");
    EXPECT_EQ(p[3]["focus"], "lobby.option");
}

TEST_F(DriveKeysTest, ATouchHidesTheRingAndTheNextKeyBringsItBack) {
    const DriveRun run = Drive(std::string(kOpenLobby) +
                               "tap lobby.option\nstep 1\nkey tab\nkey tab\ntap option.se\nstate\nkey tab\n");
    const std::vector<json> a = After(run, 3);
    ASSERT_EQ(a.size(), 7u) << run.raw;
    // The two Tabs show the ring on option.se and then move it to option.bgm. The tap on option.se
    // hides the ring but does not take the focus with it: the next Tab shows option.bgm again,
    // without stepping on to option.push.
    EXPECT_EQ(a[3]["focus"], "option.bgm");
    EXPECT_TRUE(a[5]["focus"].is_null());
    EXPECT_EQ(a[6]["focus"], "option.bgm");  // where it was
}

TEST_F(DriveKeysTest, WheelAndPageKeysScrollTheCollection) {
    const std::string open = std::string(kOpenLobby) + "tap lobby.collect\nstep 1\n";
    // Either field may hold several commands, so the number of answers differs from case to case.
    struct Case {
        const char* scroll;
        const char* back;
    };
    const Case cases[] = {{"wheel -20", "wheel 20"}, {"key page-down\nkey page-down\nkey page-down", "key home"},
                          {"key end", "key page-up\nkey page-up\nkey page-up\nkey page-up"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scroll);
        const DriveRun run = Drive(open + "buttons\n" + c.scroll + "\nbuttons\n" + c.back + "\nbuttons\n");
        const std::vector<json> a = After(run, Lines(open));
        ASSERT_GE(a.size(), 3u) << run.raw;
        const std::vector<std::string> top = Strings(a.front()["buttons"]);
        std::vector<std::string> bottom;
        for (size_t i = 1; i < a.size(); ++i) {
            // Takes the first button list after the opening one, which is the list made right
            // after scrolling. It is found by its field because the number of scroll commands
            // before it varies: one for the wheel, three for page-down.
            if (a[i].contains("buttons") && bottom.empty()) bottom = Strings(a[i]["buttons"]);
        }
        const std::vector<std::string> back = Strings(a.back()["buttons"]);
        EXPECT_TRUE(Has(top, "collect.info.1"));
        // Card 12 is missing from the list while it is out of sight, which is what makes the
        // button list usable as a measure of the scroll position.
        EXPECT_FALSE(Has(top, "collect.info.12"));
        EXPECT_FALSE(Has(bottom, "collect.info.1"));
        EXPECT_TRUE(Has(bottom, "collect.info.12"));
        EXPECT_TRUE(Has(back, "collect.info.1"));
    }
    // Focusing a card out of sight scrolls it in.
    const DriveRun run = Drive(open + Repeat("key tab\n", 12) + "buttons\n");
    const std::vector<json> a = After(run, Lines(open));
    ASSERT_EQ(a.size(), 13u) << run.raw;
    EXPECT_EQ(a[11]["focus"], "collect.info.12");
    EXPECT_TRUE(Has(Strings(a[12]["buttons"]), "collect.info.12"));
}

TEST_F(DriveKeysTest, ControlsCardOpensFromTheOptionsAndClosesWithEscape) {
    // The controls button is the ninth in the focus order of the options, hence nine Tabs; the
    // ninth answer, index 8, must name it before Enter presses it.
    const DriveRun run = Drive(std::string(kOpenLobby) + "tap lobby.option\nstep 1\n" + Repeat("key tab\n", 9) +
                               "key enter\nbuttons\nkey escape\nbuttons\nkey escape\nstate\n");
    const std::vector<json> a = After(run, 5);
    ASSERT_EQ(a.size(), 15u) << run.raw;
    EXPECT_EQ(a[8]["focus"], "option.controls");
    // While the card is open its close button is the only one to reach, so the options below are
    // covered. The first Escape uncovers them again and the second closes the options.
    EXPECT_EQ(Strings(a[10]["buttons"]), std::vector<std::string>{"controls.close"});
    EXPECT_TRUE(Has(Strings(a[12]["buttons"]), "option.controls"));
    EXPECT_EQ(Strings(a[14]["views"]), std::vector<std::string>{"lobby"});
}

// ---- play ----------------------------------------------------------------------------------

const json& Piece(const json& state) { return state["keyPiece"]; }

TEST_F(DriveKeysTest, ChoosingAPieceShowsItWhereItFitsNearestTheCentre) {
    const std::string game = std::string(kNewGame) + "set-tray i2 o4 l4\n";
    const DriveRun run = Drive(game +
                               "key 1\nstate\nkey 2\nstate\nkey tab\nstate\nkey tab\nstate\nkey shift+tab\nstate\n"
                               "key escape\nfill-row 4 2\nfill-row 5 2\nkey 2\nstate\n");
    const std::vector<json> a = After(run, Lines(game));
    ASSERT_EQ(a.size(), 15u) << run.raw;
    // Gathers slot, column and row so that one comparison checks all three. It needs a held piece:
    // without one keyPiece is null and has no such fields. The states sit at the odd indices, each
    // after its key, up to index 9.
    const auto at = [](const json& s) {
        return std::tuple(Piece(s)["slot"].get<int>(), Piece(s)["col"].get<int>(), Piece(s)["row"].get<int>());
    };
    // The cell under each pivot block: the straight two and the square cover the centre.
    EXPECT_EQ(at(a[1]), std::tuple(0, 4, 4));
    EXPECT_EQ(at(a[3]), std::tuple(1, 4, 4));
    EXPECT_EQ(at(a[5]), std::tuple(2, 5, 5));  // Tab: the next piece
    EXPECT_EQ(at(a[7]), std::tuple(0, 4, 4));  // wraps (no piece parked in the spare slot)
    EXPECT_EQ(at(a[9]), std::tuple(2, 5, 5));  // Shift+Tab: back
    for (size_t i : {1u, 3u, 5u, 7u, 9u}) EXPECT_TRUE(Piece(a[i])["fits"].get<bool>());
    // Rows 4 and 5 full: the square goes just above them (above and below are as near).
    EXPECT_EQ(at(a[14]), std::tuple(1, 4, 2));
    EXPECT_TRUE(Piece(a[14])["fits"].get<bool>());
}

TEST_F(DriveKeysTest, ArrowsMoveTheGhostOneCellAndItFitsOnlyWhereADragWouldPut) {
    const std::string game = std::string(kNewGame) + "set-tray o4 o4 o4\nfill 3 3 5\n";
    // The ghost starts at (4, 4), goes up to (4, 3) and left to (3, 3), where Enter is refused.
    // Down and two steps right bring it to (5, 4). Of the twelve further steps right, four reach
    // column 9 and the other eight change nothing.
    const DriveRun run = Drive(game + "key 1\nstate\nkey up\nstate\nkey left\nstate\nkey enter\nstate\n"
                                      "key down\nkey right\nkey right\nstate\n" +
                               Repeat("key right\n", 12) + "state\n");
    const std::vector<json> a = After(run, Lines(game));
    ASSERT_EQ(a.size(), 25u) << run.raw;
    const auto cell = [](const json& s) { return std::pair(Piece(s)["col"].get<int>(), Piece(s)["row"].get<int>()); };
    EXPECT_EQ(cell(a[1]), std::pair(4, 4));
    EXPECT_EQ(cell(a[3]), std::pair(4, 3));
    EXPECT_TRUE(Piece(a[3])["fits"].get<bool>());
    EXPECT_EQ(cell(a[5]), std::pair(3, 3));
    // Its pivot block over the filled cell (3, 3): red, and Enter puts nothing.
    EXPECT_FALSE(Piece(a[5])["fits"].get<bool>());
    // The refused piece stays in the hand, so the arrows after it still move the same ghost.
    EXPECT_FALSE(Piece(a[7]).is_null());
    EXPECT_EQ(a[7]["score"], 0);
    EXPECT_EQ(cell(a[11]), std::pair(5, 4));
    EXPECT_TRUE(Piece(a[11])["fits"].get<bool>());
    // At the edge it stops.
    EXPECT_EQ(cell(a[24]), std::pair(9, 4));
    EXPECT_FALSE(Piece(a[24])["fits"].get<bool>());  // the square hangs off the board
}

TEST_F(DriveKeysTest, EveryPlayBindingDoesWhatItsButtonOrGestureDoes) {
    struct Case {
        const char* name;
        std::string keys;
        // The first argument is the last state asked for between the keys, or the state before the
        // keys if the script asks for none. The second is the state at the end.
        std::function<void(const json& before, const json& after)> check;
    };
    const auto tray = [](const json& s, int slot) { return s["tray"][static_cast<size_t>(slot)]; };
    // Counts the cells that are not '.', the mark of a free cell. The board starts empty, so the
    // count is the number of blocks put: 2 for the straight piece and 4 for the square.
    const auto filled = [](const json& s) {
        int n = 0;
        for (const json& row : s["board"]) {
            for (char c : row.get<std::string>()) n += c != '.';
        }
        return n;
    };
    const std::vector<Case> cases = {
        {"Enter puts", "key 1\nkey enter\nstep 1\n",
         [&](const json&, const json& s) {
             EXPECT_TRUE(tray(s, 0).is_null());
             EXPECT_EQ(filled(s), 2);
             EXPECT_TRUE(Piece(s).is_null());
         }},
        {"Space puts", "key 2\nkey space\nstep 1\n", [&](const json&, const json& s) { EXPECT_EQ(filled(s), 4); }},
        {"A puts", "pad rb\npad a\nstep 1\n", [&](const json&, const json& s) { EXPECT_EQ(filled(s), 2); }},
        {"LB chooses backwards", "pad lb\nstate\n",
         [&](const json&, const json& s) { EXPECT_EQ(Piece(s)["slot"], 2); }},
        {"Escape lets go, then pauses", "key 3\nkey escape\nstate\nkey escape\n",
         [&](const json& mid, const json& s) {
             // The first Escape lets go of the piece and opens nothing. Only the second, with no
             // piece in hand, opens the pause popup.
             EXPECT_TRUE(Piece(mid).is_null());
             EXPECT_TRUE(mid["views"].empty());
             EXPECT_EQ(Strings(s["views"]), std::vector<std::string>{"gamePause"});
         }},
        {"B lets go, then pauses", "pad rb\npad b\nstate\npad b\n",
         [&](const json& mid, const json& s) {
             EXPECT_TRUE(Piece(mid).is_null());
             EXPECT_EQ(Strings(s["views"]), std::vector<std::string>{"gamePause"});
         }},
        {"Start pauses", "pad start\n",
         [&](const json&, const json& s) { EXPECT_EQ(Strings(s["views"]), std::vector<std::string>{"gamePause"}); }},
        {"Q is the Rotate button, R and X turn", "grant rotate 3\nkey q\nstep 1\nkey 1\nkey r\nstate\npad x\n",
         [&](const json& mid, const json& s) {
             // Slot 1 is looked at although slot 0 is held, to show that the button turns on
             // rotate mode for another piece as well. R then turns the held piece to index 1 and X
             // on to index 2.
             EXPECT_TRUE(tray(mid, 1)["rotateMode"].get<bool>());
             EXPECT_EQ(tray(mid, 0)["rotateIdx"], 1);
             EXPECT_EQ(tray(s, 0)["rotateIdx"], 2);
             EXPECT_FALSE(Piece(s).is_null());  // still held, turned in place
         }},
        {"Its number again brings the ghost back to where it fits", "key 1\nkey left\nkey up\nkey 1\n",
         [&](const json&, const json& s) {
             // Left and up had taken the ghost from (4, 4) to (3, 3), so being back at (4, 4) is
             // the work of the second "key 1".
             EXPECT_EQ(Piece(s)["col"], 4);
             EXPECT_EQ(Piece(s)["row"], 4);
         }},
        {"R outside rotate mode does nothing", "key 1\nkey r\n",
         [&](const json&, const json& s) { EXPECT_EQ(tray(s, 0)["rotateIdx"], 0); }},
        {"Y is the Rotate button", "grant rotate 3\npad y\nstep 1\n",
         [&](const json&, const json& s) { EXPECT_TRUE(tray(s, 0)["rotateMode"].get<bool>()); }},
        {"W and Back are the Refresh button", "grant regen 2\nkey w\nstep 1\nstate\npad back\nstep 1\n",
         [&](const json& mid, const json& s) {
             // Two items are granted and each press uses one: W leaves 1 and Back leaves 0.
             EXPECT_EQ(mid["items"]["regen"], 1);
             EXPECT_EQ(s["items"]["regen"], 0);
         }},
        {"E parks the held piece in the spare slot", "grant spare 2\nkey 3\nkey e\nstep 1\nstate\nkey shift+tab\n",
         [&](const json& mid, const json& s) {
             // "key 3" holds l4 from slot 2. Parking empties that slot and fills slot 3, the spare
             // slot, and leaves no piece held. Shift+Tab then chooses from the back, which is now
             // slot 3 and no longer slot 2.
             EXPECT_TRUE(tray(mid, 2).is_null());
             EXPECT_EQ(tray(mid, 3)["id"], "l4");
             EXPECT_EQ(Piece(s)["slot"], 3);  // the choice goes round the spare slot too
         }},
        {"The right trigger parks the held piece too", "grant spare 2\npad lb\npad rt\nstep 1\nstate\n",
         [&](const json& mid, const json&) {
             EXPECT_TRUE(tray(mid, 2).is_null());
             EXPECT_EQ(tray(mid, 3)["id"], "l4");
         }},
        {"A touch takes over from the keys", "key 1\ndrag 1 0 0\n",
         [&](const json&, const json& s) {
             EXPECT_TRUE(Piece(s).is_null());
             EXPECT_FALSE(tray(s, 0).is_null());  // the held piece went back
             EXPECT_TRUE(tray(s, 1).is_null());   // the dragged one was put
         }},
        {"A touch on the held piece takes it from the keys", "key 2\ndrag 1 0 0\n",
         [&](const json&, const json& s) {
             EXPECT_TRUE(Piece(s).is_null());
             EXPECT_TRUE(tray(s, 1).is_null());  // put where the drag took it
             // The square was dragged to column 0, row 0, and its blocks show as '6', so the first
             // two cells of the top row prove where it landed.
             EXPECT_EQ(s["board"][0].get<std::string>().substr(0, 2), "66");
         }},
    };
    const std::string game = std::string(kNewGame) + "set-tray i2 o4 l4\nstate\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DriveRun run = Drive(game + c.keys + "state\n");
        // One answer fewer is skipped than the setup has commands, which keeps the setup's closing
        // state as the first element, the state before the keys.
        const std::vector<json> a = After(run, Lines(game) - 1);
        ASSERT_GE(a.size(), 2u) << run.raw;
        // Starts as the state before the keys and is replaced by any later state except the last
        // one, which is passed separately. State answers are recognised by their "views" field.
        json mid = a.front();
        for (size_t i = 1; i + 1 < a.size(); ++i) {
            if (a[i].contains("views")) mid = a[i];
        }
        c.check(mid, a.back());
    }
}

// The play keys are for the game only while nothing is in front of it: the pause popup
// (also after the collection it opened has closed again) and the store over the game keep
// them, and a piece is not taken up behind them.
TEST_F(DriveKeysTest, PlayKeysDoNothingWhileAScreenIsInFrontOfTheGame) {
    const std::string game = std::string(kOpenLobby) + kNewGame + "set-tray i2 o4 l4\n";
    struct Case {
        const char* what;
        std::string open;
    };
    const Case cases[] = {
        {"pause", "tap game.pause\nstep 1\n"},
        {"pause after the collection", "tap game.pause\nstep 1\ntap pause.collect\nstep 1.5\nkey escape\nstep 1.5\n"},
        {"store", "tap game.store\nstep 1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DriveRun run = Drive(game + c.open + "state\nkey 1\nkey 2\nkey r\nstate\n");
        ASSERT_EQ(run.status, 0) << run.raw;
        // The script ends with a state, three keys and a state, so the fifth answer from the end
        // is the state before the keys.
        const json& before = run.answers[run.answers.size() - 5];
        const json& after = run.answers.back();
        // Makes sure a screen really is in front; otherwise the comparisons below would say
        // nothing about keys being held back.
        EXPECT_FALSE(before["views"].empty()) << before.dump();
        EXPECT_EQ(after["views"], before["views"]);
        EXPECT_TRUE(Piece(after).is_null()) << after["keyPiece"].dump();
        // An equal tray shows that R turned nothing and that no piece left its slot.
        EXPECT_EQ(after["tray"], before["tray"]);
    }
}

TEST_F(DriveKeysTest, AWholeGameIsPlayedByKeysAlone) {
    // Tab chooses the next piece (its ghost where it fits nearest the centre), Enter puts it,
    // R turns it when the game forces rotate mode. No ads are ready, so the continue offer
    // cannot be taken: Escape declines it, and Escape on the game-over popup goes home.
    const std::string start = "ad unavailable\n" + std::string(kOpenLobby) + "key enter\nstep 3\n";
    // Enter comes both before and after the turn, so a piece that does not fit as dealt gets a
    // second try once turned. Each turn ends with a single state, which gives one state per turn
    // to pick out later.
    const std::string turn = "key tab\nkey enter\nkey r\nkey enter\nstep 0.4\nstate\n";
    constexpr int kTurns = 60;
    // First the game until it is blocked (the keys go on into the offer, which is why the
    // whole game is then played again to that point).
    const DriveRun play = Drive(start + Repeat(turn, kTurns), "--seed 3");
    std::vector<json> states;
    // Of the commands in this script, state is the one whose answer has "views", so the filter
    // leaves exactly one entry per turn; the assertion below holds it to that.
    for (const json& a : play.answers) {
        if (a.contains("views")) states.push_back(a);
    }
    ASSERT_EQ(states.size(), static_cast<size_t>(kTurns)) << play.raw;
    int blocked = -1;
    // Finds the first turn that ended with a popup open. If none did, blocked stays at -1 and the
    // assertion after the loop fails before it can be used as an index. The same assertion refuses
    // a game that is over after a handful of turns.
    for (int i = 0; i < kTurns && blocked < 0; ++i) {
        if (!states[static_cast<size_t>(i)]["views"].empty()) blocked = i;
    }
    ASSERT_GT(blocked, 5) << "the game is blocked within " << kTurns << " turns";
    const json& last = states[static_cast<size_t>(blocked)];
    EXPECT_EQ(Strings(last["views"]), std::vector<std::string>{"gameContinue"});
    EXPECT_GT(last["score"].get<int>(), 20);
    // Stops before the blocked turn and starts at 1, because each score is compared with the one
    // before it: it may stand still when nothing was put but must never fall.
    for (int i = 1; i < blocked; ++i) {
        EXPECT_GE(states[static_cast<size_t>(i)]["score"], states[static_cast<size_t>(i - 1)]["score"]);
    }

    // Turn indices count from 0, so blocked + 1 turns are needed to reach the same state: an index
    // of 20 means 21 turns. The first Escape then declines the offer and the second leaves the
    // game-over popup.
    const DriveRun end = Drive(start + Repeat(turn, blocked + 1) + "key escape\nstep 4\nstate\nkey escape\nstep 2\nstate\n",
                               "--seed 3");
    ASSERT_EQ(end.status, 0) << end.raw;
    // The script ends with Escape, step, state, Escape, step, state. The last answer is the lobby,
    // the fourth from the end the game-over popup, and the seventh from the end the closing state
    // of the last turn, used below to check that both runs played the same game.
    const json& over = end.answers[end.answers.size() - 4];
    const json& home = end.answers.back();
    EXPECT_EQ(end.answers[end.answers.size() - 7]["score"], last["score"]);  // the same game
    EXPECT_EQ(Strings(over["views"]), std::vector<std::string>{"gameOver"});
    EXPECT_TRUE(over["gameOver"].get<bool>());
    EXPECT_EQ(home["scene"], "lobby");
    // Declining adds no points, so the score shown at the offer has to be the one that the lobby
    // reports as the best.
    EXPECT_EQ(home["bestScore"], last["score"]);
}

}  // namespace
