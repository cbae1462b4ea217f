// The plain game state: its JSON form (and what it refuses), capturing it from a settled game
// and laying it into a fresh session, which then goes on as the first game would have.
#include <nlohmann/json.hpp>

#include "SessionFixture.h"
#include "GameStateEdit.h"
#include "features/BlockSpecialFeature.h"
#include "game/GameState.h"
#include "game/GameStateCapture.h"
#include "pieces/BlockSetSpareController.h"

namespace tenfold::testing {
namespace {

using nlohmann::json;

// Every field a test could lose is moved off its default here, so a dropped one shows up as an
// inequality. The values must also agree with each other, because the state is checked when it is
// read: the help bomb stands over slot 0, which holds a piece, the forced turn goes with rotate
// mode on, and the feature lies on a filled cell. The refusal cases below each break one of these
// agreements, so a change here can alter what they prove.
GameState SampleState() {
    GameState s;
    s.cell(0, 0).group = 3;
    s.cell(9, 9).group = 9;
    s.cell(4, 5).group = 1;
    s.cell(4, 5).feature = CollectFeatureType::Feature7;
    s.cell(2, 7).group = GameState::BOMB_GROUP;
    s.slots[0] = GameState::Piece{"i3", 1, 2, false};
    s.slots[2] = GameState::Piece{"o9", 0, 0, true};
    s.slots[3] = GameState::Piece{"l4", 3, 0, false};
    // Larger than 32 bits can hold (4294967295), so a score narrowed on its way through JSON would
    // no longer compare equal.
    s.score = 12345678901ull;
    s.bestScoreAtStart = 4000;
    s.bestScoreBreaking = true;
    s.streak = 4;
    s.puts = 31;
    s.remainBlock = 2;
    s.tryContinueCount = 1;
    s.continueCount = 1;
    s.forceRotateCount = 1;
    s.helpCount = 2;
    s.rotateMode = true;
    s.forcedRotate = true;
    s.helpOffered = true;
    s.helpBombSlot = 0;
    s.generator.level = 4;
    s.generator.genIdx = 3;
    s.generator.prevPatternId = "l4";
    s.generator.getBlockIds = {"i3", "t4", "l4"};
    // The generator's state is the text its stream operator writes. It has to be a complete state,
    // since a shorter list of numbers is refused; the seed 99 only picks one.
    std::ostringstream random;
    random << std::mt19937_64(99);
    s.generator.random = random.str();
    return s;
}

TEST(GameStateJsonTest, RoundTripsEveryField) {
    const GameState s = SampleState();
    EXPECT_EQ(GameState::FromJson(s.ToJson()), s);
    EXPECT_EQ(GameState::FromText(s.ToText()), s);
    const json j = s.ToJson();
    EXPECT_EQ(j["version"], GameState::VERSION);
    // Rows are indexed by y and characters by x: cell(0, 0) with group 3 opens row 0, and the bomb
    // at cell(2, 7) is the third character of row 7.
    EXPECT_EQ(j["board"][0], "3.........");
    EXPECT_EQ(j["board"][7], "..B.......");
    // Features are kept apart from the board rows, as a list holding only the cells that carry
    // one.
    EXPECT_EQ(j["features"], json::parse(R"([{"x":4,"y":5,"feature":7}])"));
    EXPECT_TRUE(j["slots"][1].is_null());
    // A state with nothing set must be readable too, so the checks may not demand a piece or a
    // block.
    EXPECT_EQ(GameState::FromText(GameState{}.ToText()), GameState{});
}

TEST(GameStateJsonTest, RefusesDamagedInputNamingTheField) {
    // The damage edits a valid JSON form in place. The message is matched as a substring, which
    // leaves the rest of the wording free, but it names the field at fault.
    struct Case {
        const char* name;
        std::function<void(json&)> damage;
        const char* message;  // part of the error
    };
    // The cases lean on the sample's values: slot 1 is the empty one, so a help bomb moved there
    // is refused, and the sample has one feature, so an appended one is reported as features[1].
    const std::vector<Case> cases = {
        {"newer version", [](json& j) { j["version"] = 2; }, "unknown version 2"},
        {"no version", [](json& j) { j.erase("version"); }, "version: missing"},
        {"short row", [](json& j) { j["board"][3] = "...."; }, "board[3]: not ten cells"},
        {"bad cell", [](json& j) { j["board"][1] = "....x....."; }, "board[1]: cell 4 is 'x'"},
        {"nine rows", [](json& j) { j["board"].erase(0); }, "board: not ten rows"},
        {"feature on empty", [](json& j) { j["features"].push_back({{"x", 1}, {"y", 1}, {"feature", 2}}); },
         "features[1]: on an empty cell"},
        {"feature out of range", [](json& j) { j["features"][0]["feature"] = 13; }, "features[0].feature: 13 is outside"},
        {"three slots", [](json& j) { j["slots"].erase(0); }, "slots: not four slots"},
        {"turn 4", [](json& j) { j["slots"][0]["turn"] = 4; }, "slots[0].turn: 4 is outside"},
        {"empty pattern", [](json& j) { j["slots"][0]["pattern"] = ""; }, "slots[0].pattern: empty"},
        {"negative score", [](json& j) { j["score"] = -5; }, "score: not a whole number"},
        {"text streak", [](json& j) { j["streak"] = "4"; }, "streak: not a whole number"},
        {"huge streak", [](json& j) { j["streak"] = 1ull << 40; }, "streak: 1099511627776 is outside"},
        {"three continues", [](json& j) { j["tryContinueCount"] = 3; }, "tryContinueCount: 3 is outside"},
        {"help over empty slot", [](json& j) { j["helpBombSlot"] = 1; }, "helpBombSlot: over an empty slot"},
        {"offer not made", [](json& j) { j["helpOffered"] = false; }, "helpBombSlot: an offer stands while"},
        {"forced while off", [](json& j) { j["rotateMode"] = false; }, "forcedRotate: set while rotateMode is off"},
        {"bad random", [](json& j) { j["generator"]["random"] = "12 x 3"; }, "generator.random: not the generator's state"},
        {"short random", [](json& j) { j["generator"]["random"] = "12 13"; }, "generator.random: not the generator's state"},
        {"flag as number", [](json& j) { j["rotateMode"] = 1; }, "rotateMode: not true or false"},
        {"array", [](json& j) { j = json::array({1}); }, "game state: not a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so one damage never hides behind another.
        json j = SampleState().ToJson();
        c.damage(j);
        try {
            GameState::FromJson(j);
            // Reached only if the reader returned normally. An exception of another type is not
            // caught here and fails the test as well.
            ADD_FAILURE() << "accepted";
        } catch (const GameStateError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// Text is refused with the same error type as bad fields, whatever stage finds the fault. The
// oversized case is blanks one byte past the limit and expects the length message, so length has
// to be judged before parsing, which would call it invalid JSON.
TEST(GameStateJsonTest, RefusesBrokenTextDeepNestingAndHugeInput) {
    const std::string deep = std::string(10000, '[') + std::string(10000, ']');
    const std::vector<std::pair<std::string, const char*>> cases = {
        {"{\"version\": 1", "not valid JSON"},
        {"", "not valid JSON"},
        {deep, "nested deeper than"},
        {"{\"version\":1,\"board\":[[[[[[[[[[1]]]]]]]]]]}", "nested deeper than"},
        {std::string(GameState::MAX_JSON_BYTES + 1, ' '), "longer than"},
    };
    for (const auto& [text, message] : cases) {
        // Cut to 40 characters because some of these texts run to thousands.
        SCOPED_TRACE(text.substr(0, 40));
        try {
            GameState::FromText(text);
            ADD_FAILURE() << "accepted";
        } catch (const GameStateError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

class GameStateCaptureTest : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        StartGame();
    }
    // Ends the running session and starts a new one, as a new game does.
    void NewSession() {
        // From here until StartGame sets it again, the session pointer refers to the destroyed
        // game and must not be used. The user and the recording widgets are carried over to the
        // new one.
        engine.scene().Destroy(session->gameObject());
        engine.Step(kFrame);
        StartGame();
    }
    std::vector<std::string> TrayIds() const {
        std::vector<std::string> ids;
        // Dealt pieces are named after their pattern and the turns the deal gave them.
        for (int i = 0; i < GameManager::TRAY_SIZE; ++i) {
            // An empty slot becomes "-", so two trays compare equal only if the same slots are
            // filled with the same names.
            const BlockSet* p = session->generateBlocks[static_cast<size_t>(i)];
            ids.push_back(p ? p->gameObject()->name() : "-");
        }
        return ids;
    }
};

// One game is captured and played on for two puts; a new session is given the captured state and
// the same puts. Equal trays and scores then show that the generator's state came across along
// with the board.
TEST_F(GameStateCaptureTest, ARestoredGameIsTheSameGameAndDealsTheSameNextTray) {
    user->SetRotate(3);
    // Parking the l4 below spends one of these two, which is why one is left after the restore.
    user->SetSpare(2);
    // Rows 0 and 1 each lack a single cell, so neither is a full line when the game starts from
    // here.
    FillPicture({".#########", "#########.", "", "", "", "", "", "", "", "#.#.#.#.#."});
    SetTray({"1", "i3", "l4"});
    EditGame(*session, [](GameState& s) {
        s.cell(3, 0).feature = CollectFeatureType::Feature4;
        s.score = 321;
        s.streak = 2;
    });
    // Park the l4 in the spare slot, as a drop on it does; turn the i3 once in rotate mode.
    ASSERT_TRUE(GameCommands(*session).Park(2));
    ASSERT_TRUE(GameCommands(*session).SetRotateMode(true));
    ASSERT_TRUE(GameCommands(*session).Turn(1));
    // Offered only after the turn, over slot 1, which still holds the i3.
    EditGame(*session, [](GameState& s) {
        s.helpOffered = true;
        s.helpBombSlot = 1;
    });
    // Capture refuses a game that is not settled, so the game gets half a second first.
    engine.Advance(0.5f, kFrame);

    // The checks that follow make sure the setup really reached the intended state; without them,
    // two equally wrong games could still compare equal.
    const GameState before = GameStateCapture::Capture(*session);
    EXPECT_EQ(before.cell(3, 0).feature, CollectFeatureType::Feature4);
    EXPECT_EQ(before.cell(9, 1).group, 0);
    ASSERT_TRUE(before.slots[1] && before.slots[3]);
    EXPECT_EQ(before.slots[1]->turn, 1);
    EXPECT_EQ(before.slots[3]->pattern, "l4");
    EXPECT_FALSE(before.slots[2]);
    // Counts the single block and the i3; the parked l4 is left out.
    EXPECT_EQ(before.remainBlock, 2);
    EXPECT_TRUE(before.rotateMode);
    EXPECT_TRUE(before.helpOffered);
    EXPECT_EQ(before.helpBombSlot, 1);

    // The same two puts in the first game: the single block, then the turned i3 that
    // empties the tray and makes the generator deal.
    PutAt(0, 5, 5);
    PutAt(1, 5, 4);
    const std::vector<std::string> dealtFirst = TrayIds();
    const uint64_t scoreFirst = session->score;

    NewSession();
    // Taken through text rather than handed over directly, so the stored form is proven to carry
    // enough to continue the game.
    GameStateCapture::Restore(*session, GameState::FromText(before.ToText()));
    // No frame runs in between: the restored game must be complete and settled as soon as Restore
    // returns.
    EXPECT_EQ(GameStateCapture::Capture(*session), before);
    EXPECT_TRUE(Cell(3, 0)->isFeatured());
    EXPECT_TRUE(session->blockSetSpare->IsAdded(session->generateBlocks[3]));
    EXPECT_EQ(user->spare(), 1);  // restoring the parked piece spends no item
    EXPECT_TRUE(blockGen.rotateMode);
    EXPECT_TRUE(blockGen.helpBomb[1]);
    EXPECT_TRUE(blockGen.rotateOn[1]);

    PutAt(0, 5, 5);
    PutAt(1, 5, 4);
    EXPECT_EQ(TrayIds(), dealtFirst);
    EXPECT_EQ(session->score, scoreFirst);
}

TEST_F(GameStateCaptureTest, RefusesAnUnsettledGameAndAStateTheGameCannotTake) {
    // Locked input alone makes the game count as unsettled.
    session->gameInput()->Lock();
    EXPECT_THROW(GameStateCapture::Capture(*session), GameStateError);
    session->gameInput()->UnLock();
    const GameState good = GameStateCapture::Capture(*session);

    GameState unknown = good;
    unknown.slots[0] = GameState::Piece{"zz9", 0, 0, false};
    // This block would be acceptable by itself. It is there to show that the unknown pattern is
    // found before anything is laid out: the cell stays empty and the tray keeps its pieces.
    unknown.cell(0, 0).group = 5;
    const std::vector<std::string> tray = TrayIds();
    EXPECT_THROW(GameStateCapture::Restore(*session, unknown), GameStateError);
    EXPECT_EQ(TrayIds(), tray);
    EXPECT_FALSE(Cell(0, 0)->isPut);

    GameState instant = good;
    // Group 2 with Feature11: the block is ordinary, and it is the feature that the session does
    // not accept on the board.
    instant.cell(1, 1) = {2, CollectFeatureType::Feature11};
    EXPECT_THROW(GameStateCapture::Restore(*session, instant), GameStateError);
    EXPECT_FALSE(Cell(1, 1)->isPut);
}

}  // namespace
}  // namespace tenfold::testing
