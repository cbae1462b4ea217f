// The put pipeline: the points of a put, when the tray is dealt, and the branch taken when
// no piece fits any more.
#include "SessionFixture.h"
#include "GameStateEdit.h"

#include "features/GameItemProvide.h"
#include "game/GameSessionView.h"
#include "game/IGameExp.h"

namespace tenfold::testing {
namespace {

class GameScoringTest : public SessionFixture {};

struct Put {
    std::string id;
    int x;
    int y;
    std::vector<std::pair<int, int>> fill;  // cells filled just before the put
    int points;                             // what the put must score
};

struct ScoringCase {
    const char* name;
    std::vector<Put> puts;
};

std::vector<std::pair<int, int>> RowBut(int y, int hole) {
    std::vector<std::pair<int, int>> cells;
    for (int x = 0; x < BOARD_SIZE; ++x) {
        if (x != hole) cells.emplace_back(x, y);
    }
    return cells;
}

std::vector<std::pair<int, int>> Join(std::vector<std::vector<std::pair<int, int>>> parts) {
    std::vector<std::pair<int, int>> all;
    for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// A board where single blocks fit (holes on every third diagonal, so no line can close) but
// nothing of two blocks or more does.
void DiagonalHoles(SessionFixture& /*fixture*/, std::vector<std::pair<int, int>>& holes) {
    for (int y = 0; y < BOARD_SIZE; ++y) {
        for (int x = 0; x < BOARD_SIZE; ++x) {
            if ((x + y) % 3 == 0) holes.emplace_back(x, y);
        }
    }
}

TEST_F(GameScoringTest, PointsFollowLinesBlocksAndStreak) {
    const std::vector<ScoringCase> cases = {
        // Nothing cleared (1), then a 3-block piece clearing one line right after it
        // (2 x 1 + 10 + 3), then a 5-block piece clearing three lines (2 x 2 + 60 + 5).
        {"15 then 69",
         {{"1", 0, 0, {}, 1},
          {"i3", 5, 7, RowBut(9, 5), 15},
          {"i5", 9, 1, Join({RowBut(3, 9), RowBut(4, 9), RowBut(5, 9)}), 69}}},
        // Nothing, one line with a 3-block piece, then a 4-block piece clearing two lines.
        {"38",
         {{"1", 0, 0, {}, 1},
          {"i3", 5, 7, RowBut(9, 5), 15},
          {"i4", 0, 6, Join({RowBut(8, 0), RowBut(9, 0)}), 38}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        StartGame();
        std::vector<std::string> ids;
        for (const auto& p : c.puts) ids.push_back(p.id);
        SetTray(ids);
        const uint64_t cumulative = user->cumulativeScore();
        for (size_t i = 0; i < c.puts.size(); ++i) {
            const Put& p = c.puts[i];
            for (auto [x, y] : p.fill) Fill(x, y, 2);
            const uint64_t before = session->score;
            PutAt(static_cast<int>(i), p.x, p.y);
            EXPECT_EQ(session->score - before, static_cast<uint64_t>(p.points)) << "put " << i;
            EXPECT_EQ(session->allCombo, static_cast<int>(i) + 1);
            engine.Advance(0.3f, kFrame);
        }
        EXPECT_EQ(user->cumulativeScore() - cumulative, session->score);
        TearDown();
    }
}

// Records, for every write, whether it waited for a transaction to commit.
class TransactionWatchingStore : public eng::MemoryPreferenceStore {
public:
    void SetInt(const std::string& key, int32_t value) override {
        MemoryPreferenceStore::SetInt(key, value);
        writes.emplace_back(key, transactionDepth());
    }
    void SetString(const std::string& key, const std::string& value) override {
        MemoryPreferenceStore::SetString(key, value);
        writes.emplace_back(key, transactionDepth());
    }
    std::vector<std::pair<std::string, int>> writes;  // key, transactions open
};

TEST_F(GameScoringTest, APutWritesItsProgressInOneTransaction) {
    TransactionWatchingStore store;
    store.SetInt(User::KEY_EXP, User(store).GetMaxExp() - 5);  // this put levels up
    user = std::make_unique<User>(store);
    StartGame();
    SetTray({"i3", "", ""});
    for (auto [x, y] : RowBut(9, 5)) Fill(x, y, 2);
    store.writes.clear();
    PutAt(0, 5, 7);
    engine.Advance(0.3f, kFrame);
    ASSERT_EQ(user->level(), 2);
    std::vector<std::string> inTransaction;
    for (const auto& [key, depth] : store.writes) {
        if (depth > 0) inTransaction.push_back(key);
    }
    for (const char* key : {User::KEY_CUMULATIVE_SCORE, User::KEY_EXP, User::KEY_LEVEL}) {
        EXPECT_NE(std::find(inTransaction.begin(), inTransaction.end(), key), inTransaction.end()) << key;
    }
    EXPECT_EQ(store.transactionDepth(), 0);
    // Left while the new level's box icons may still fly: their items reach this profile's
    // store, which goes with this test.
    engine.scene().Clear();
    EXPECT_EQ(store.transactionDepth(), 0);
}

// What the session raises about points, item boxes and items, in order, with the
// experience bar's refreshes (and whether the box then shown was handed out yet) in between;
// every event is passed on to the view.
class BoxTrail : public IRulesEvents {
public:
    BoxTrail(IRulesEvents* next, const eng::PreferenceStore& store) : next_(next), store_(store) {}
    void OnScored(int points, int lines) override {
        log.push_back("scored " + std::to_string(points));
        next_->OnScored(points, lines);
    }
    void OnBoxHandedOut(ItemBoxKind kind) override {
        log.push_back("box " + std::to_string(static_cast<int>(kind)));
        boxTransactions.push_back(store_.transactionDepth());
        next_->OnBoxHandedOut(kind);
    }
    void OnItemAdded(ItemType item, int count) override {
        log.push_back("item " + std::to_string(static_cast<int>(item)) + " " + std::to_string(count));
        next_->OnItemAdded(item, count);
    }
    std::vector<std::string> log;
    std::vector<int> boxTransactions;  // store transactions open as each box was handed out

private:
    IRulesEvents* next_;
    const eng::PreferenceStore& store_;
};

// An experience bar that only notes its refreshes into the trail.
class NotingBar : public IGameExp {
public:
    NotingBar(BoxTrail& trail, const GameItemProvide& provide, ItemBoxKind watched)
        : trail_(trail), provide_(provide), watched_(watched) {}
    void Init() override {}
    void UpdateUI() override {
        trail_.log.push_back(provide_.IsProvided(watched_) ? "bar: handed out" : "bar: still to come");
    }
    eng::GameObject* GetItemObjTransfrom(ItemBoxKind) override { return nullptr; }
    void ShowFeatureFlight(CollectFeatureType, BoardCell*) override {}

private:
    BoxTrail& trail_;
    const GameItemProvide& provide_;
    ItemBoxKind watched_;
};

// Takes the profile's experience to one point short of `pos` on the bar.
void ExpJustShortOf(User& user, float pos) {
    const int32_t max = user.GetMaxExp();
    int32_t reach = 0;
    while (static_cast<float>(reach) / static_cast<float>(max) < pos) ++reach;
    user.AddExp(reach - 1 - user.exp());
}

TEST_F(GameScoringTest, TheSessionHandsOutTheItemBoxesInThePutsScoringBarOrNoBar) {
    StartGame();
    ASSERT_EQ(session->uiExp, nullptr);
    GameItemProvide* provide = session->itemProvide();
    ASSERT_NE(provide, nullptr);
    const std::vector<Item> boxes = provide->createdData.items;
    ASSERT_GE(boxes.size(), 4u) << "the entrance laid out no boxes";
    ASSERT_EQ(boxes[0].type, ItemBoxKind::Box1);
    ASSERT_EQ(boxes[1].type, ItemBoxKind::Box2);
    ASSERT_LT(boxes[0].pos, boxes[1].pos);
    BoxTrail trail(session->view(), engine.prefs());
    session->SetRulesEvents(&trail);
    SetTray({"1", "1", "i3"});

    // No experience bar at all: the put that takes the experience past the first box hands
    // it out in its scoring step, right after its points, inside the put's transaction.
    ExpJustShortOf(*user, boxes[0].pos);
    session->UpdateHudUI();
    EXPECT_FALSE(provide->IsProvided(ItemBoxKind::Box1));
    const int rotate = user->rotate();
    PutAt(0, 0, 0);
    EXPECT_EQ(trail.log, (std::vector<std::string>{"scored 1", "box 0"}));
    EXPECT_TRUE(provide->IsProvided(ItemBoxKind::Box1));
    EXPECT_EQ(trail.boxTransactions, std::vector<int>{1}) << "handed out outside the put's transaction";
    EXPECT_EQ(engine.prefs().GetInt(GameItemProvide::ProvidedKey(ItemBoxKind::Box1), 0), 1);
    EXPECT_EQ(engine.prefs().transactionDepth(), 0);
    engine.Advance(3.f, kFrame);
    EXPECT_EQ(user->rotate(), rotate + GameManager::BOX_ITEM_ICONS) << "the box's icons brought their items";
    EXPECT_EQ(trail.log.size(), 2u + GameManager::BOX_ITEM_ICONS);

    // With a bar: its refreshes hand out nothing (the one of the points still shows the second
    // box to come); the session hands it out after the points and has the bar show it.
    NotingBar bar(trail, *provide, ItemBoxKind::Box2);
    session->uiExp = &bar;
    ExpJustShortOf(*user, boxes[1].pos);
    session->UpdateHudUI();
    bar.UpdateUI();
    EXPECT_FALSE(provide->IsProvided(ItemBoxKind::Box2));
    trail.log.clear();
    PutAt(1, 9, 9);
    EXPECT_EQ(trail.log, (std::vector<std::string>{"scored 1", "bar: still to come", "box 1", "bar: handed out"}));
    session->uiExp = nullptr;
    session->SetRulesEvents(nullptr);
}

TEST_F(GameScoringTest, PutScoreFormula) {
    struct Row { int streak, lines, blocks, points; };
    for (const Row& r : std::vector<Row>{{0, 0, 4, 4}, {0, 1, 1, 11}, {3, 2, 2, 38}, {1, 4, 5, 107}, {0, 5, 9, 159}}) {
        EXPECT_EQ(GameManagerImpl::PutScore(r.streak, r.lines, r.blocks), r.points)
            << r.streak << " " << r.lines << " " << r.blocks;
    }
}

TEST_F(GameScoringTest, LastPieceDealsTheTrayBeforeThePointsAreAdded) {
    StartGame();
    SetTray({"1", "", ""});
    topHud.scores.clear();
    PutAt(0, 3, 3);
    // The score refresh of AddScore saw a full new tray.
    ASSERT_FALSE(topHud.scores.empty());
    EXPECT_EQ(topHud.scores.back().first, 1u);
    EXPECT_EQ(topHud.scores.back().second, 3);
    EXPECT_EQ(session->remainBlock, 3);
}

TEST_F(GameScoringTest, LastPieceScoresEvenWhenTheNewTrayIsBlocked) {
    AddViews();
    StartGame();
    std::vector<std::pair<int, int>> holes;
    DiagonalHoles(*this, holes);
    FillAllBut(holes);
    SetTray({"1", "", ""});
    eng::Random::Seed(3);  // a new tray without a single block
    PutAt(0, 0, 0);
    bool anyFits = false;
    for (int i = 0; i < 3; ++i) anyFits = anyFits || board()->IsPutEnable(*session->generateBlocks[static_cast<size_t>(i)]);
    ASSERT_FALSE(anyFits);
    EXPECT_EQ(session->score, 1u);
    EXPECT_EQ(session->allCombo, 1);
    engine.Advance(0.55f, kFrame);
    EXPECT_TRUE(views->IsOpen(GameManager::VIEW_CONTINUE));
}

TEST_F(GameScoringTest, PutThatBlocksTheGameScoresAndOffersTheContinueHalfASecondLater) {
    AddViews();
    StartGame();
    std::vector<std::pair<int, int>> holes;
    DiagonalHoles(*this, holes);
    FillAllBut(holes);
    SetTray({"1", "o9", "o9"});
    PutAt(0, 0, 0);
    EXPECT_EQ(session->score, 1u);
    EXPECT_EQ(session->allCombo, 1);
    EXPECT_TRUE(session->input->isInputLock());
    engine.Advance(0.45f, kFrame);
    EXPECT_FALSE(views->IsOpen(GameManager::VIEW_CONTINUE));
    engine.Advance(0.1f, kFrame);
    EXPECT_TRUE(views->IsOpen(GameManager::VIEW_CONTINUE));
    EXPECT_EQ(continueView->data, std::make_pair(0, 2));
    EXPECT_EQ(session->tryContinueCount, 1);
}

TEST_F(GameScoringTest, BlockedStatesOfferTheContinueTwiceThenEndTheGame) {
    struct Row { int tried; bool offer; };
    for (const Row& r : std::vector<Row>{{0, true}, {1, true}, {2, false}}) {
        SCOPED_TRACE(r.tried);
        SetUp();
        AddViews();
        StartGame();
        EditGame(*session, [&](GameState& s) { s.tryContinueCount = r.tried; });
        std::vector<std::pair<int, int>> holes;
        DiagonalHoles(*this, holes);
        FillAllBut(holes);
        SetTray({"o9", "o9", "o9"});
        EXPECT_FALSE(session->JudgeTray(true));
        engine.Advance(0.55f, kFrame);
        EXPECT_EQ(views->IsOpen(GameManager::VIEW_CONTINUE), r.offer);
        EXPECT_EQ(session->gameOver(), !r.offer);
        if (!r.offer) {
            // The sweep greys every occupied cell, one a frame, then the game-over view opens.
            engine.Advance(100 * kFrame + 1.1f, kFrame);
            EXPECT_TRUE(views->IsOpen(GameManager::VIEW_GAME_OVER));
            EXPECT_TRUE(Cell(1, 0)->blockGray->visible);
        }
        TearDown();
    }
}

TEST_F(GameScoringTest, SpareHintStandsInForTheGameOverOnlyWithASpareItem) {
    for (int spare : {1, 0}) {
        SCOPED_TRACE(spare);
        SetUp();
        StartGame();
        user->SetSpare(spare);
        std::vector<std::pair<int, int>> holes;
        DiagonalHoles(*this, holes);
        FillAllBut(holes);
        SetTray({"o9", "", ""});
        EXPECT_EQ(session->remainBlock, 1);
        EXPECT_EQ(session->JudgeTray(true), spare == 1);
        EXPECT_EQ(session->moveToSpareSeq != nullptr, spare == 1);
        EXPECT_EQ(session->actionCursor->activeSelf(), spare == 1);
        TearDown();
    }
}

TEST_F(GameScoringTest, ForcedRotateModeComesOncePerGame) {
    StartGame();
    user->SetRotate(2);
    // Only a horizontal run of three is free: the vertical i3 fits after a quarter turn.
    FillAllBut({{0, 0}, {1, 0}, {2, 0}, {5, 5}});
    SetTray({"i3", "o9", "o9"});
    EXPECT_TRUE(session->JudgeTray(true));
    EXPECT_EQ(session->forceRotateCount, 1);
    EXPECT_EQ(blockGen.forcedCount, 1);
    EXPECT_TRUE(session->generateBlocks[0]->isRotateMode());

    // The second time the check goes on to the blocked branch.
    EXPECT_FALSE(session->JudgeTray(true));
    EXPECT_EQ(session->forceRotateCount, 1);
    EXPECT_EQ(blockGen.forcedCount, 1);
}

TEST_F(GameScoringTest, WithoutRotateItemsNoRotateModeIsForced) {
    StartGame();
    user->SetRotate(0);
    FillAllBut({{0, 0}, {1, 0}, {2, 0}, {5, 5}});
    SetTray({"i3", "o9", "o9"});
    EXPECT_FALSE(session->JudgeTray(true));
    EXPECT_EQ(session->forceRotateCount, 0);
}

TEST_F(GameScoringTest, BombPieceKeepsTheGameGoing) {
    for (int slot : {2, 3}) {
        SCOPED_TRACE(slot);
        SetUp();
        StartGame();
        std::vector<std::pair<int, int>> holes;
        DiagonalHoles(*this, holes);
        FillAllBut(holes);
        SetTray({"o9", "o9", "o9"});
        // The piece of `slot` is the bomb (the spare slot: the third piece parked there).
        EditGame(*session, [slot](GameState& s) {
            if (slot == 3) {
                s.slots[3] = s.slots[2];
                s.slots[2].reset();
                s.remainBlock = 2;
            }
            s.slots[static_cast<size_t>(slot)]->bomb = true;
        });
        ASSERT_TRUE(session->generateBlocks[static_cast<size_t>(slot)]->bombBlock());
        EXPECT_TRUE(session->JudgeTray(true));
        engine.Advance(0.6f, kFrame);
        EXPECT_FALSE(session->input->isInputLock());
        EXPECT_FALSE(session->gameOver());
        TearDown();
    }
}

TEST_F(GameScoringTest, ParkingTheLastTrayPieceDealsANewTray) {
    StartGame();
    user->SetSpare(1);
    SetTray({"1", "", ""});
    BlockSet* piece = session->generateBlocks[0];
    ASSERT_TRUE(GameCommands(*session).Park(0));
    EXPECT_EQ(session->generateBlocks[3], piece);
    EXPECT_EQ(piece->idx(), 3);
    EXPECT_EQ(session->remainBlock, 3);
    for (int i = 0; i < 3; ++i) EXPECT_NE(session->generateBlocks[static_cast<size_t>(i)], nullptr);

    // Putting the parked piece later leaves the tray count alone.
    ASSERT_TRUE(GameCommands(*session).TakeFromSpare(4, 4));
    EXPECT_EQ(session->remainBlock, 3);
    EXPECT_EQ(session->generateBlocks[3], nullptr);
}

}  // namespace
}  // namespace tenfold::testing

namespace tenfold::testing {
namespace {

class GameDealTest : public SessionFixture {};

// A dealt tray that fits only after a quarter turn gets the forced rotate mode for the whole
// tray, instead of spending it on the first piece while the others are still being dealt.
TEST_F(GameDealTest, ADealThatOnlyFitsTurnedGetsTheForcedRotateMode) {
    StartGame();
    user->SetRotate(2);
    FillAllBut({{0, 0}, {1, 0}, {2, 0}, {5, 5}});
    std::string why;
    ASSERT_TRUE(session->DealTray({"i3", "o9", "o9"}, &why)) << why;
    EXPECT_EQ(session->forceRotateCount, 1);
    EXPECT_EQ(blockGen.forcedCount, 1);
    EXPECT_FALSE(session->input->isInputLock());
    engine.Advance(1.0, kFrame);
    EXPECT_FALSE(session->gameOver());
    EXPECT_EQ(session->tryContinueCount, 0);
}

}  // namespace
}  // namespace tenfold::testing

#include "services/HapticFeedback.h"

namespace tenfold::testing {
namespace {

class GameHapticTest : public SessionFixture {};

// One pulse per cleared line while the haptic switch is on; none when it is off.
TEST_F(GameHapticTest, EachClearedLinePulsesOnceWhenTheSwitchIsOn) {
    for (int setting : {1, 0}) {
        SCOPED_TRACE(setting);
        SetUp();
        StartGame();
        engine.prefs().SetInt("setting.haptic", setting);
        HapticFeedback::SetDevice(nullptr);
        SetTray({"i5", "1", "1"});
        for (int y : {3, 4, 5}) {
            for (int x = 0; x < 9; ++x) Fill(x, y, 2);
        }
        PutAt(0, 9, 1);
        engine.Advance(0.5, kFrame);
        EXPECT_EQ(HapticFeedback::callCount(), setting == 1 ? 3 : 0);
        TearDown();
    }
}

}  // namespace
}  // namespace tenfold::testing

namespace tenfold::testing {
namespace {

class GameScoreTextTest : public SessionFixture {};

// The floating points of a put at the board's edge stay inside the playing area.
TEST_F(GameScoreTextTest, ScoreTextStaysInsideThePlayingArea) {
    StartGame();
    const float half = ScreenUtil::SAFE_X() * 0.5f - GameManager::SCORE_TEXT_MARGIN;
    SetTray({"1", "1", "1"});
    const std::vector<std::pair<int, int>> puts = {{0, 0}, {9, 0}, {5, 5}};
    for (size_t i = 0; i < puts.size(); ++i) {
        const auto [x, y] = puts[i];
        SCOPED_TRACE(x);
        // The text rises from where the piece was let go: drop it far outside the board.
        session->generateBlocks[i]->gameObject()->SetPosition({x == 0 ? -9.f : 9.f, 0.f, 0.f});
        PutAt(static_cast<int>(i), x, y);
        ASSERT_NE(session->foregroundCanvas, nullptr);
        for (const auto& text : session->foregroundCanvas->children()) {
            EXPECT_LE(std::fabs(text->position().x), half + 1e-4f);
        }
    }
}

}  // namespace
}  // namespace tenfold::testing
