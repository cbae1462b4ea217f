// The session's commands: each move runs the finger's path and answers whether it was taken,
// and when not, why.
#include "SessionFixture.h"
#include "GameStateEdit.h"

#include "game/GameCommands.h"
#include "game/IMoveObserver.h"
#include "pieces/BlockSetSpareController.h"
#include "pieces/IPieceMoves.h"

namespace tenfold::testing {
namespace {

// Runs the commands against a started game with views, so that offers which open a popup can be
// answered too.
class GameCommandsTest : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        // The views are added before the game starts, so the session has them from its first
        // frame.
        AddViews();
        StartGame();
    }
    // Makes a new GameCommands for each call; what has to last between two moves lives in the
    // session.
    GameCommands moves() { return GameCommands(*session); }
};

TEST_F(GameCommandsTest, PutScoresLikeADropAndTheTrayMovesOn) {
    SetTray({"1", "i3", "1"});
    // Leaves only the cell at (9, 9) open in the bottom row, so a single block there closes it.
    for (int x = 0; x < 9; ++x) Fill(x, 9, 2);
    const MoveResult first = moves().Put(0, 5, 5);
    EXPECT_TRUE(first.taken()) << first.text;
    EXPECT_TRUE(Cell(5, 5)->isPut);
    // A used slot stays empty rather than being filled at once; the other pieces keep their slot
    // numbers.
    EXPECT_EQ(session->generateBlocks[0], nullptr);
    EXPECT_EQ(session->score, 1u);
    EXPECT_EQ(session->remainBlock, 2);
    EXPECT_EQ(session->putCount, 1);
    // Closing the bottom row: one line, after one earlier put.
    ASSERT_TRUE(moves().Put(2, 9, 9));
    // The line's blocks and its score are checked only after this time has passed.
    engine.Advance(1.5f, kFrame);
    EXPECT_FALSE(Cell(0, 9)->isPut);
    // The sum is 14: 1 from the first put and 13 for the one that closed the row.
    EXPECT_EQ(session->score, 1u + 2u * 1u + 10u + 1u);
    EXPECT_TRUE(moves().Put(1, 0, 0));
    // The tray was used up: a new one is dealt.
    EXPECT_EQ(session->remainBlock, 3);
}

// Each case breaks one condition and names the refusal expected for it. Together they separate
// reasons that lie close, such as a target cell off the board (NoSuchCell) and a piece that starts
// on the board but leaves it (DoesNotFit).
TEST_F(GameCommandsTest, RefusalsSayWhy) {
    SetTray({"1", "i3", ""});
    Fill(3, 3, 1);
    // With no items of the three kinds, the item moves below are refused with NoItem.
    user->SetRotate(0);
    user->SetRegen(0);
    user->SetSpare(0);
    struct Case {
        const char* name;
        // Holds the move as a function, so it runs inside the loop under its case's trace and not
        // while the table is built.
        std::function<MoveResult()> move;
        MoveRefusal refusal;
    };
    const std::vector<Case> cases = {
        {"slot -1", [&] { return moves().Put(-1, 0, 0); }, MoveRefusal::NoSuchSlot},
        {"slot 4", [&] { return moves().Put(4, 0, 0); }, MoveRefusal::NoSuchSlot},
        {"empty slot", [&] { return moves().Put(2, 0, 0); }, MoveRefusal::EmptySlot},
        {"empty spare slot", [&] { return moves().TakeFromSpare(0, 0); }, MoveRefusal::EmptySlot},
        {"off the board", [&] { return moves().Put(0, 10, 0); }, MoveRefusal::NoSuchCell},
        {"taken cell", [&] { return moves().Put(0, 3, 3); }, MoveRefusal::DoesNotFit},
        {"runs off the board", [&] { return moves().Put(1, 0, 8); }, MoveRefusal::DoesNotFit},
        {"turn outside rotate mode", [&] { return moves().Turn(1); }, MoveRefusal::NotInRotateMode},
        {"rotate mode without item", [&] { return moves().EnterRotateMode(); }, MoveRefusal::NoItem},
        {"rotate mode off already", [&] { return moves().LeaveRotateMode(); }, MoveRefusal::Unchanged},
        {"park without item", [&] { return moves().Park(0); }, MoveRefusal::NoItem},
        {"park the spare slot", [&] { return moves().Park(3); }, MoveRefusal::NoSuchSlot},
        {"regen without item", [&] { return moves().Regen(); }, MoveRefusal::NoItem},
        {"help bomb not offered", [&] { return moves().TakeHelpBomb(0); }, MoveRefusal::NoHelpOffer},
        {"no continue offer", [&] { return moves().AcceptContinue(); }, MoveRefusal::NoContinueOffer},
        {"no reward popup", [&] { return moves().TakeReward(true); }, MoveRefusal::NoRewardOffer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MoveResult r = c.move();
        EXPECT_EQ(r.refusal, c.refusal) << r.text;
        EXPECT_FALSE(r.text.empty());
        EXPECT_NE(ToString(r.refusal), "unknown");
    }
    // The refused moves have changed nothing: the piece is still in its slot and no put was
    // counted.
    EXPECT_EQ(session->generateBlocks[0]->patternId(), "1");
    EXPECT_EQ(session->putCount, 0);

    session->gameInput()->Lock();
    // The single block would fit at (0, 0), so the lock is the only reason for this refusal.
    EXPECT_EQ(moves().Put(0, 0, 0).refusal, MoveRefusal::InputLocked);
    EXPECT_EQ(moves().Regen().refusal, MoveRefusal::InputLocked);
    session->gameInput()->UnLock();
    // The input is unlocked before the game ends, so the next refusal comes from the game being
    // over.
    EndGame(*session, engine);
    EXPECT_EQ(moves().Put(0, 0, 0).refusal, MoveRefusal::GameOver);
}

TEST_F(GameCommandsTest, RotateModeTurnsAndIsSpentByATurnedPut) {
    user->SetRotate(2);
    SetTray({"i3", "1", "1"});
    ASSERT_TRUE(moves().EnterRotateMode());
    EXPECT_TRUE(blockGen.rotateMode);
    EXPECT_EQ(moves().EnterRotateMode().refusal, MoveRefusal::Unchanged);
    ASSERT_TRUE(moves().Turn(0));
    EXPECT_EQ(session->generateBlocks[0]->rotateIdx, 1);
    EXPECT_TRUE(blockGen.rotateOn[0]);
    // Turned a quarter, the i3 lies along the row, leftwards from its pivot.
    EXPECT_EQ(moves().Put(0, 1, 0).refusal, MoveRefusal::DoesNotFit);
    ASSERT_TRUE(moves().Put(0, 2, 0));
    EXPECT_TRUE(Cell(0, 0)->isPut && Cell(1, 0)->isPut && Cell(2, 0)->isPut);
    // Putting the turned piece costs one of the two items.
    EXPECT_EQ(user->rotate(), 1);
    ASSERT_TRUE(moves().LeaveRotateMode());
    // Leaving the mode also takes the pieces still in the tray out of it.
    EXPECT_FALSE(session->generateBlocks[1]->isRotateMode());

    // Sets a forced rotate mode directly in the game state, as no command used here brings it
    // about.
    EditGame(*session, [](GameState& s) {
        s.rotateMode = true;
        s.forcedRotate = true;
        s.forceRotateCount = 1;
    });
    EXPECT_EQ(moves().LeaveRotateMode().refusal, MoveRefusal::RotateModeForced);
    EXPECT_TRUE(blockGen.forced);
}

TEST_F(GameCommandsTest, ParkThenTakeFromTheSpareSlot) {
    user->SetSpare(1);
    SetTray({"1", "i3", "1"});
    // The piece moves from slot 1 to slot 3, the spare slot, and this costs the Spare item.
    ASSERT_TRUE(moves().Park(1));
    EXPECT_EQ(session->generateBlocks[1], nullptr);
    ASSERT_NE(session->generateBlocks[3], nullptr);
    EXPECT_TRUE(session->blockSetSpare->IsAdded(session->generateBlocks[3]));
    EXPECT_EQ(user->spare(), 0);
    EXPECT_EQ(session->remainBlock, 2);
    // No Spare item is left at this point either, so the answer shows that the taken slot is
    // reported ahead of the missing item.
    EXPECT_EQ(moves().Park(0).refusal, MoveRefusal::SpareSlotTaken);
    ASSERT_TRUE(moves().TakeFromSpare(6, 2));
    // The i3 stands upright from its pivot and covers rows 2 to 4 of column 6.
    EXPECT_TRUE(Cell(6, 2)->isPut && Cell(6, 4)->isPut);
    EXPECT_EQ(session->generateBlocks[3], nullptr);
    EXPECT_TRUE(session->blockSetSpare->isEmpty());
    EXPECT_EQ(session->remainBlock, 2);  // a parked piece was counted when it was parked
}

TEST_F(GameCommandsTest, RegenAndHelpBomb) {
    user->SetRegen(1);
    const BlockSet* before = session->generateBlocks[0];
    ASSERT_TRUE(moves().Regen());
    EXPECT_EQ(user->regen(), 0);
    // Compares the pointers: a Regen puts a different piece object in the slot.
    EXPECT_NE(session->generateBlocks[0], before);

    // Only four cells at the top of column 0 stay free. The i3 and the single block fit there and
    // the v5 does not, which is what brings up the offer for slot 1.
    FillAllBut({{0, 0}, {0, 1}, {0, 2}, {0, 3}});
    SetTray({"i3", "v5", "1"});
    session->JudgeTray(false);
    ASSERT_EQ(session->helpOfferSlot(), 1);
    // The offer belongs to one slot, so a bomb for another slot is refused while it stands.
    EXPECT_EQ(moves().TakeHelpBomb(0).refusal, MoveRefusal::NoHelpOffer);
    ASSERT_TRUE(moves().TakeHelpBomb(1));
    EXPECT_TRUE(session->generateBlocks[1]->bombBlock());
}

TEST_F(GameCommandsTest, ContinueIsAnsweredAndItsOfferClosed) {
    // Blocked: the continue offer opens; the command answers it and closes it.
    BlockTheBoard();
    ASSERT_TRUE(views->IsOpen(GameManager::VIEW_CONTINUE));
    ASSERT_TRUE(moves().AcceptContinue());
    EXPECT_FALSE(views->IsOpen(GameManager::VIEW_CONTINUE));
    EXPECT_EQ(session->continueCount, 1);
    // An answered offer is used up, so a second answer is refused.
    EXPECT_EQ(moves().AcceptContinue().refusal, MoveRefusal::NoContinueOffer);
    // Gives the continue's blast time to go off and empty the middle of the board.
    engine.Advance(1.6f, kFrame);
    EXPECT_FALSE(Cell(4, 4)->isPut);
    EXPECT_FALSE(session->gameOver());
}

// A piece let go of by the finger asks the session, which makes the move through its commands.
TEST_F(GameCommandsTest, DealtPiecesSendTheirMovesToTheSession) {
    for (const BlockSet* piece : session->generateBlocks) {
        if (piece) {
            // The cast makes both sides the same interface pointer type for the comparison.
            EXPECT_EQ(piece->moves, static_cast<IPieceMoves*>(session));
        }
    }
    SetTray({"1", "1", "1"});
    BlockSet* piece = session->generateBlocks[2];
    // The caller passes the piece itself and no slot number; the session has to find it among its
    // own pieces.
    EXPECT_TRUE(session->PutPiece(*piece, 7, 7));
    EXPECT_TRUE(Cell(7, 7)->isPut);
    // A piece that is not the session's (any more) is not put.
    EXPECT_FALSE(session->PutPiece(*piece, 8, 8));
    EXPECT_FALSE(Cell(8, 8)->isPut);
}

// Hears what the game tells its move observer, as a line per event.
class Listener : public IMoveObserver {
public:
    // One line per event in the order heard, so a test can compare a whole game with a single
    // list.
    std::vector<std::string> heard;
    void OnGameBegun(GameManager& game) override { heard.push_back(Tag("begun", game)); }
    void OnFirstDeal(GameManager& game) override { heard.push_back(Tag("first deal", game)); }
    void OnMoveTaken(GameManager& game, const ReplayCommand& move) override {
        // A move carries the engine's time at the moment it is told, with no delay between taking
        // and telling.
        EXPECT_EQ(move.time, game.engine().time().time);
        // Cuts off the time and the one separator after it, leaving text such as "put 0 2 0" that
        // does not depend on when the move was made.
        heard.push_back(FormatReplayCommand(move).substr(FormatReplayTime(move.time).size() + 1));
    }
    void OnGameEnded(GameManager&, bool over) override { heard.push_back(over ? "ended over" : "ended left"); }

private:
    // Also notes whether slot 0 held a piece at that moment, which shows that both opening events
    // come before the pieces are in the tray.
    static std::string Tag(const char* what, GameManager& game) {
        return std::string(what) + (game.generateBlocks[0] ? " (dealt)" : " (not dealt)");
    }
};

// Adds the views but leaves the start to each test, because the listener has to be in place before
// the game begins.
class MoveObserverTest : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        AddViews();
    }
    // StartGame, with the listener on the session from the first.
    void StartHeard() {
        eng::GameObject* go = engine.resources().Instantiate(InGameTemplate::PATH);
        ASSERT_NE(go, nullptr);
        session = go->GetComponent<GameManager>();
        session->SetUser(user.get());
        session->uiTopHud = &topHud;
        session->uiBlockGen = &blockGen;
        // Must come before the entrance plays, or the beginning and the first deal would go
        // unheard.
        session->SetMoveObserver(&listener);
        session->AutoPlayEntranceAni();
        // Runs a little past the entrance, after which the session counts as playing.
        engine.Advance(InGameTemplate::ENTRANCE_TIME + 0.1f, kFrame);
        ASSERT_TRUE(session->IsPlaying());
    }
    GameCommands moves() { return GameCommands(*session); }
    Listener listener;
};

// Every move the game takes is told once, as it is taken; refused moves are not; the game's
// beginning, first deal and end are told around them.
TEST_F(MoveObserverTest, EveryMoveTakenIsToldOnceAndNothingElse) {
    StartHeard();
    ASSERT_EQ(listener.heard, (std::vector<std::string>{"begun (not dealt)", "first deal (not dealt)"}));
    // Drops the opening lines, so the list at the end holds only moves and the ending.
    listener.heard.clear();
    user->SetRotate(2);
    user->SetRegen(1);
    user->SetSpare(1);
    SetTray({"i3", "1", "1"});
    // This and the next move are refused, so neither may turn up in the list at the end.
    EXPECT_FALSE(moves().Put(0, 0, 9));  // runs off the board
    EXPECT_FALSE(moves().Turn(0));       // not in rotate mode
    ASSERT_TRUE(moves().EnterRotateMode());
    ASSERT_TRUE(moves().Turn(0));
    ASSERT_TRUE(moves().Put(0, 2, 0));
    ASSERT_TRUE(moves().LeaveRotateMode());
    ASSERT_TRUE(moves().Park(1));
    // Told as "put 3 6 2": taking from the spare slot is an ordinary put from slot 3.
    ASSERT_TRUE(moves().TakeFromSpare(6, 2));
    ASSERT_TRUE(moves().Regen());
    ASSERT_TRUE(moves().TakeAdItems(ItemType::Spare));
    // The items from the ad are counted after this wait. The Park above spent the only Spare item,
    // so the total equals the ad's amount.
    engine.Advance(2.f, kFrame);
    EXPECT_EQ(user->spare(), GameManager::AD_ITEM_COUNT);
    // A put that levels up: its reward popup opens after the banner.
    EXPECT_FALSE(moves().TakeReward(false));  // none offered yet
    // Leaves the experience one point short of the level, so the single block put next fills it.
    user->AddExp(user->GetMaxExp() - user->exp() - 1);
    SetTray({"1", "1", "1"});
    ASSERT_TRUE(moves().Put(0, 9, 9));
    engine.Advance(GameRules::REACTION_TIME + 0.1, kFrame);
    ASSERT_TRUE(views->IsOpen(GameManager::VIEW_REWARD));
    ASSERT_TRUE(moves().TakeReward(false));
    views->Close(GameManager::VIEW_REWARD);
    // The reward was answered by the plain one above, so this is refused and leaves no line.
    EXPECT_FALSE(moves().TakeReward(true));  // answered

    BlockTheBoard();
    ASSERT_TRUE(moves().DeclineContinue());
    engine.Advance(0.1f, kFrame);
    EXPECT_TRUE(session->gameOver());
    EXPECT_FALSE(moves().Put(1, 0, 0));
    // Destroying the session after its end must not tell a second ending; the step lets the
    // destruction take effect.
    engine.scene().Destroy(session->gameObject());
    engine.Step(kFrame);
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"rotate-mode on", "turn 0", "put 0 2 0", "rotate-mode off",
                                                        "spare 1", "put 3 6 2", "regen", "item-ad spare", "put 0 9 9", "reward plain",
                                                        "continue decline", "ended over"}));
}

// Destroying the session in the middle of a game ends it as "left" and not as "over", and says so
// a single time.
TEST_F(MoveObserverTest, ALeftGameIsToldAsLeftOnce) {
    StartHeard();
    SetTray({"1", "1", "1"});
    ASSERT_TRUE(moves().Put(0, 4, 4));
    engine.scene().Destroy(session->gameObject());
    engine.Step(kFrame);
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"begun (not dealt)", "first deal (not dealt)", "put 0 4 4",
                                                        "ended left"}));
}

}  // namespace
}  // namespace tenfold::testing
