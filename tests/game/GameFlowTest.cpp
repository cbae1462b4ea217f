// The flow around the turn loop: the single live session, best score and its banner, the
// level-up and new-animal rewards and their input lock, the continue, the help bomb, Regen.
#include "SessionFixture.h"
#include "GameStateEdit.h"

#include <optional>
#include <string>
#include <vector>

#include "content/StringTable.h"
#include "data/GameConfig.h"
#include "game/GameCommands.h"
#include "game/GameStateCapture.h"
#include "game/GameSessionView.h"
#include "game/IGameExp.h"
#include "game/GameReactionEffect.h"
#include "game/GameRules.h"
#include "game/GameSessionView.h"
#include "game/IRulesEvents.h"
#include "features/FeatureRules.h"
#include "game/GoalReactionEffect.h"

namespace tenfold::testing {
namespace {

class GameFlowTest : public SessionFixture {
protected:
    GoalReactionEffect* goal() const { return session->reactionEffect->goalReaction; }
    bool goalShown() const { return goal()->gameObject()->activeSelf(); }
    // Puts a single block with the first piece left in the tray.
    void PutSingle(int x, int y) {
        for (int slot = 0; slot < 3; ++slot) {
            if (!session->generateBlocks[static_cast<size_t>(slot)]) continue;
            SetTray(slot, "1");
            PutAt(slot, x, y);
            return;
        }
        FAIL() << "empty tray";
    }
};

// An experience bar that notes the feature flights it is asked to show, and shows none.
class FlightBar : public IGameExp {
public:
    void Init() override {}
    void UpdateUI() override {}
    eng::GameObject* GetItemObjTransfrom(ItemBoxKind) override { return nullptr; }
    void ShowFeatureFlight(CollectFeatureType type, BoardCell* target) override {
        flying = type;
        cell = target;
    }
    CollectFeatureType flying = CollectFeatureType::None;
    BoardCell* cell = nullptr;
};

// What the session raises of its features (and of the clear they wait on), passed on to `next`.
class FeatureTrail : public IRulesEvents {
public:
    explicit FeatureTrail(IRulesEvents* next) : next_(next) {}
    std::vector<std::string> log;

    void OnFeatureFlying(CollectFeatureType type, int cell) override {
        Note("flying", type, cell);
        next_->OnFeatureFlying(type, cell);
    }
    void OnFeatureLanded(CollectFeatureType type, int cell) override {
        Note("landed", type, cell);
        next_->OnFeatureLanded(type, cell);
    }
    void OnFeatureFired(CollectFeatureType type, int cell) override {
        Note("fired", type, cell);
        next_->OnFeatureFired(type, cell);
    }
    void OnClearEnded(int lines) override {
        log.push_back("clear-ended " + std::to_string(lines));
        next_->OnClearEnded(lines);
    }

private:
    void Note(const char* what, CollectFeatureType type, int cell) {
        log.push_back(std::string(what) + " " + std::string(ToString(type)) + " " + std::to_string(cell));
    }
    IRulesEvents* next_;
};

class GameFeatureTest : public GameFlowTest {
protected:
    void StartWithTrail() {
        StartGame();
        trail.emplace(session->view());
        session->SetRulesEvents(&*trail);
    }
    void TearDown() override {
        if (session) {
            session->SetRulesEvents(nullptr);
            session->uiExp = nullptr;
        }
        GameFlowTest::TearDown();
    }
    std::optional<FeatureTrail> trail;
};

TEST_F(GameFeatureTest, AFeatureFliesFromTheBarHoldingTheInputAndLandsOnTheSessionsTimer) {
    StartWithTrail();
    FlightBar bar;
    session->uiExp = &bar;
    session->featureFlight = GameManager::HUD_FEATURE_FLIGHT;
    Fill(4, 4, 2);  // the only block to carry it
    session->GiveFeature(CollectFeatureType::Feature1);
    EXPECT_EQ(trail->log, std::vector<std::string>{"flying Feature1 44"});
    EXPECT_EQ(bar.cell, Cell(4, 4)) << "the bar shows the flight";
    EXPECT_EQ(bar.flying, CollectFeatureType::Feature1);
    EXPECT_TRUE(session->input->isInputLock()) << "nothing is put while the feature flies";
    EXPECT_FALSE(Cell(4, 4)->isFeatured());
    // The bar's flight ends nothing: the session's own timer lands it.
    engine.Advance(GameManager::HUD_FEATURE_FLIGHT - 0.05, kFrame);
    EXPECT_FALSE(Cell(4, 4)->isFeatured());
    EXPECT_TRUE(session->input->isInputLock());
    engine.Advance(0.1, kFrame);
    EXPECT_EQ(trail->log, (std::vector<std::string>{"flying Feature1 44", "landed Feature1 44"}));
    EXPECT_TRUE(Cell(4, 4)->isFeatured());
    EXPECT_EQ(Cell(4, 4)->specialFeature(), CollectFeatureType::Feature1);
    EXPECT_FALSE(session->input->isInputLock());

    // With no flight (no bar on screen) it lands at once, on a block free of features.
    session->featureFlight = 0.f;
    trail->log.clear();
    Fill(2, 7, 3);
    session->GiveFeature(CollectFeatureType::Feature2);
    EXPECT_EQ(trail->log, std::vector<std::string>{"landed Feature2 72"});
    EXPECT_TRUE(Cell(2, 7)->isFeatured());
    EXPECT_FALSE(session->input->isInputLock());
}

TEST_F(GameFeatureTest, AFeatureFlightLandingUnderTheContinueOfferLeavesTheInputToTheOffer) {
    StartWithTrail();
    session->featureFlight = GameManager::HUD_FEATURE_FLIGHT;
    Fill(4, 4, 2);
    session->GiveFeature(CollectFeatureType::Feature1);
    EXPECT_TRUE(session->input->isInputLock()) << "nothing is put while the feature flies";

    session->input->Lock();  // the continue offer opens on a board judged blocked
    engine.Advance(GameManager::HUD_FEATURE_FLIGHT + 0.05, kFrame);
    EXPECT_TRUE(Cell(4, 4)->isFeatured());
    EXPECT_TRUE(session->input->isInputLock()) << "the landing freed the input under the offer";
    EXPECT_EQ(session->input->holds(), 0);
    session->input->UnLock();  // the offer closes
    EXPECT_FALSE(session->input->isInputLock());
}

TEST_F(GameFeatureTest, ABlockEmptiedDuringTheFlightTakesNothing) {
    StartWithTrail();
    session->featureFlight = GameManager::HUD_FEATURE_FLIGHT;
    Fill(4, 4, 2);
    session->GiveFeature(CollectFeatureType::Feature1);
    session->SetCell(4, 4, 0);  // a continue's blast takes the block meanwhile
    engine.Advance(GameManager::HUD_FEATURE_FLIGHT + 0.05, kFrame);
    EXPECT_EQ(trail->log, std::vector<std::string>{"flying Feature1 44"});
    EXPECT_FALSE(Cell(4, 4)->isFeatured());
    EXPECT_FALSE(session->input->isInputLock());
}

TEST_F(GameFeatureTest, TheLinesFeaturesGoOffOnTheSessionsTimersThenThePutScores) {
    StartWithTrail();
    // Row 2 and column 5 wait for the single block at (0, 2); their crossing carries a feature.
    for (int x = 1; x < BOARD_SIZE; ++x) Fill(x, 2, 1);
    for (int y = 0; y < BOARD_SIZE; ++y) Fill(5, y, 1);
    Feature(5, 2, CollectFeatureType::Feature3);
    const uint64_t before = session->score;
    PutSingle(0, 2);
    EXPECT_TRUE(trail->log.empty());
    EXPECT_TRUE(session->input->isInputLock());
    EXPECT_FALSE(Cell(5, 2)->isPut);
    EXPECT_EQ(Cell(5, 2)->specialFeature(), CollectFeatureType::Feature3) << "it waits to go off";
    const float wait = GameManager::FEATURE_TRIGGER_WAIT + GameManager::FEATURE_FIRE_WAIT;
    engine.Advance(wait - 0.05, kFrame);
    EXPECT_TRUE(trail->log.empty());
    EXPECT_EQ(session->score, before);
    engine.Advance(0.1, kFrame);
    // Once, though it lies on both lines; then the clear ends and the put scores.
    EXPECT_EQ(trail->log, (std::vector<std::string>{"fired Feature3 25", "clear-ended 2"}));
    EXPECT_EQ(Cell(5, 2)->specialFeature(), CollectFeatureType::None);
    EXPECT_GT(session->score, before);
    EXPECT_FALSE(session->input->isInputLock());
}

TEST_F(GameFeatureTest, AFeatureCaughtInAnEarlierOnesShapeIsLostWithoutGoingOff) {
    StartWithTrail();
    // Row 2 waits for the block at (0, 2); one hole in each other column keeps it open.
    FillAllBut({{0, 2}, {0, 5}, {1, 0}, {2, 1}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 9}});
    Feature(3, 2, CollectFeatureType::Feature5);  // columns 3 and 4
    Feature(4, 2, CollectFeatureType::Feature1);  // inside them
    PutSingle(0, 2);
    engine.Advance(GameManager::FEATURE_TRIGGER_WAIT + GameManager::FEATURE_FIRE_WAIT + 0.05, kFrame);
    EXPECT_EQ(trail->log, (std::vector<std::string>{"fired Feature5 23", "clear-ended 1"}));
    for (int y = 0; y < BOARD_SIZE; ++y) {
        EXPECT_FALSE(Cell(3, y)->isPut) << y;
        EXPECT_FALSE(Cell(4, y)->isPut) << y;
    }
    EXPECT_EQ(Cell(4, 2)->specialFeature(), CollectFeatureType::None);
    EXPECT_TRUE(Cell(5, 7)->isPut);
}

TEST_F(GameFeatureTest, FeaturesThatGoOffAsTheyLandLandThenGoOff) {
    struct Case {
        CollectFeatureType type;
        int x, y;
        size_t cleared;
    };
    const Case cases[] = {
        {CollectFeatureType::Feature10, 4, 4, 9},
        {CollectFeatureType::Feature11, 6, 2, 30},
        {CollectFeatureType::Feature12, 2, 2, 25},
    };
    StartWithTrail();
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.type));
        FillAllBut({});
        trail->log.clear();
        const int cell = Bitboard::Index(c.x, c.y);
        session->LandFeature(c.type, cell);
        const std::string at = std::string(ToString(c.type)) + " " + std::to_string(cell);
        EXPECT_EQ(trail->log, (std::vector<std::string>{"landed " + at, "fired " + at}));
        EXPECT_EQ(static_cast<size_t>(BOARD_SIZE * BOARD_SIZE - board()->occupancy().Count()), c.cleared);
        EXPECT_FALSE(Cell(c.x, c.y)->isFeatured());
        EXPECT_EQ(Cell(c.x, c.y)->specialFeature(), CollectFeatureType::None);
        engine.Advance(1.5, kFrame);
    }
}

TEST_F(GameFeatureTest, TheFeaturesTimersDieWithTheSession) {
    StartWithTrail();
    for (int x = 1; x < BOARD_SIZE; ++x) Fill(x, 0, 1);
    Feature(1, 0, CollectFeatureType::Feature1);
    PutSingle(0, 0);
    session->SetRulesEvents(nullptr);
    engine.scene().Destroy(session->gameObject());
    session = nullptr;
    engine.Advance(2.0, kFrame);
    EXPECT_TRUE(trail->log.empty());
}

TEST_F(GameFlowTest, SessionIsTheLiveInstanceUntilDestroyed) {
    EXPECT_EQ(GameManager::instance(), nullptr);
    StartGame();
    EXPECT_EQ(GameManager::instance(), session);
    engine.scene().Destroy(session->gameObject());
    engine.Step(kFrame);
    EXPECT_EQ(GameManager::instance(), nullptr);
}

TEST_F(GameFlowTest, SessionStaysHiddenUntilTheEntrancePlays) {
    eng::GameObject* go = engine.resources().Instantiate(InGameTemplate::PATH);
    session = go->GetComponent<GameManager>();
    session->SetUser(user.get());
    engine.Advance(0.5f, kFrame);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_FALSE(session->IsPlaying());
    session->PlayEntranceAni();
    EXPECT_TRUE(go->activeSelf());
    engine.Advance(InGameTemplate::ENTRANCE_TIME + 0.05f, kFrame);
    EXPECT_TRUE(session->IsPlaying());
    for (int i = 0; i < 3; ++i) EXPECT_NE(session->generateBlocks[static_cast<size_t>(i)], nullptr);
}

TEST_F(GameFlowTest, FirstGameShowsNoBestScoreBanner) {
    ASSERT_EQ(user->bestScore(), 0u);
    StartGame();
    PutSingle(0, 0);
    engine.Step(kFrame);
    EXPECT_EQ(user->bestScore(), 1u);
    EXPECT_FALSE(goalShown());
}

TEST_F(GameFlowTest, BestScoreBannerShowsOncePerGame) {
    user->SetBestScore(1);
    StartGame();
    EXPECT_EQ(session->tmpBestScore, 1u);
    PutSingle(0, 0);  // 1: not above the best
    EXPECT_FALSE(goalShown());
    PutSingle(2, 2);  // 2 + 1 = 3 > 1
    EXPECT_TRUE(goalShown());
    EXPECT_EQ(goal()->reactionType(), GoalReactionEffect::ReactionType::BestScore);
    EXPECT_EQ(user->bestScore(), session->score);
    engine.Advance(GoalReactionEffect::CLIP_DURATION + GoalReactionEffect::HIDE_DELAY + 0.1f, kFrame);
    EXPECT_FALSE(goalShown());
    PutSingle(4, 4);
    EXPECT_EQ(user->bestScore(), session->score);
    engine.Step(kFrame);
    EXPECT_FALSE(goalShown());
    EXPECT_EQ(topHud.topScoreCounts, 2);
}

TEST_F(GameFlowTest, NewAnimalReplacesTheLevelUpReactionAndItsPopup) {
    AddViews();
    StartGame();
    user->AddExp(user->GetMaxExp() - 1);
    user->SetCumulativeScore(static_cast<uint64_t>(GameConfig::COLLECT_SCORE[0]) - 1);
    const int level = user->level();
    PutSingle(0, 0);
    EXPECT_EQ(user->level(), level + 1);
    EXPECT_TRUE(user->collect.Has(CollectFeatureType::Feature1));
    EXPECT_EQ(goal()->reactionType(), GoalReactionEffect::ReactionType::NewAnimal);
    EXPECT_TRUE(session->input->isInputLock());
    engine.Advance(GoalReactionEffect::CLIP_DURATION + 0.1f, kFrame);
    // Only the new-collection popup opened, once.
    ASSERT_EQ(rewardView->titles.size(), 1u);
    EXPECT_EQ(rewardView->titles[0], StringTable::Get(GameManager::NEW_COLLECT_TITLE));
    EXPECT_TRUE(views->IsOpen(GameManager::VIEW_REWARD));
    EXPECT_FALSE(session->reactionLockHeld());
}

TEST_F(GameFlowTest, BestScoreBannerReplacingTheLevelUpOpensTheLevelRewardAtItsEnd) {
    AddViews();
    user->SetBestScore(1);
    StartGame();
    user->AddExp(user->GetMaxExp() - 2);
    SetTray({"i2", "1", "1"});
    PutAt(0, 0, 0);  // 2 points: a level and the best score
    EXPECT_EQ(goal()->reactionType(), GoalReactionEffect::ReactionType::BestScore);
    EXPECT_TRUE(session->input->isInputLock());
    EXPECT_TRUE(session->reactionLockHeld());
    engine.Advance(GoalReactionEffect::CLIP_DURATION - 0.2f, kFrame);
    EXPECT_TRUE(rewardView->titles.empty()) << "the popup waits for the banner";
    engine.Advance(0.3f, kFrame);
    // The level's reward popup opened once and holds the input until it closes.
    ASSERT_EQ(rewardView->titles.size(), 1u);
    EXPECT_EQ(rewardView->titles[0], StringTable::Get(GameManager::LEVEL_UP_TITLE));
    EXPECT_TRUE(views->IsOpen(GameManager::VIEW_REWARD));
    EXPECT_FALSE(session->reactionLockHeld());
    const int rotate = user->rotate();
    rewardView->onReward();
    engine.Advance(3.f, kFrame);
    EXPECT_EQ(user->rotate(), rotate + 1);
}

TEST_F(GameFlowTest, BestScoreBannerWithoutAReplacedReactionLocksNothing) {
    AddViews();
    user->SetBestScore(1);
    StartGame();
    SetTray({"i2", "1", "1"});
    PutAt(0, 0, 0);
    EXPECT_EQ(goal()->reactionType(), GoalReactionEffect::ReactionType::BestScore);
    EXPECT_FALSE(session->reactionLockHeld());
    engine.Advance(GoalReactionEffect::CLIP_DURATION + 0.1f, kFrame);
    EXPECT_TRUE(rewardView->titles.empty());
    EXPECT_FALSE(session->input->isInputLock());
}

TEST_F(GameFlowTest, LevelUpOpensItsRewardPopup) {
    AddViews();
    StartGame();
    user->AddExp(user->GetMaxExp() - 1);
    PutSingle(0, 0);
    EXPECT_EQ(goal()->reactionType(), GoalReactionEffect::ReactionType::LevelUp);
    engine.Advance(GoalReactionEffect::CLIP_DURATION + 0.1f, kFrame);
    ASSERT_EQ(rewardView->titles.size(), 1u);
    EXPECT_EQ(rewardView->titles[0], StringTable::Get(GameManager::LEVEL_UP_TITLE));

    // The plain reward flies one Rotate item in.
    const int rotate = user->rotate();
    rewardView->onReward();
    engine.Advance(3.f, kFrame);
    EXPECT_EQ(user->rotate(), rotate + 1);
}

TEST_F(GameFlowTest, LevelUpWithoutAPopupDoesNotKeepTheInputLocked) {
    StartGame();  // no view manager
    user->AddExp(user->GetMaxExp() - 1);
    PutSingle(0, 0);
    EXPECT_TRUE(session->input->isInputLock());
    engine.Advance(GoalReactionEffect::CLIP_DURATION + 0.1f, kFrame);
    EXPECT_FALSE(session->input->isInputLock());
}

TEST_F(GameFlowTest, ContinueAnswers) {
    for (bool accept : {true, false}) {
        SCOPED_TRACE(accept);
        SetUp();
        AddViews();
        StartGame();
        BlockTheBoard();
        ASSERT_TRUE(views->IsOpen(GameManager::VIEW_CONTINUE));
        if (accept) {
            continueView->onContinue();
            EXPECT_EQ(session->continueCount, 1);
            engine.Advance(1.1f, kFrame);
            // The blast cleared the middle of the board and the game goes on.
            EXPECT_FALSE(Cell(4, 4)->isPut);
            EXPECT_FALSE(session->gameOver());
            EXPECT_FALSE(session->input->isInputLock());
        } else {
            continueView->onCancel();
            EXPECT_TRUE(session->gameOver());
            engine.Advance(100 * kFrame + 1.1f, kFrame);
            EXPECT_TRUE(views->IsOpen(GameManager::VIEW_GAME_OVER));
        }
        TearDown();
    }
}

// After an accepted continue the board stays blocked until the bomb goes off; the input
// stays held until the blast's check of the tray has run, even once the offer has closed.
TEST_F(GameFlowTest, AcceptedContinueHoldsTheInputUntilTheBlastHasCleared) {
    AddViews();
    StartGame();
    BlockTheBoard();
    ASSERT_TRUE(views->IsOpen(GameManager::VIEW_CONTINUE));
    continueView->onContinue();
    continueView->Close();
    session->input->UnLock();  // what closing a view does
    engine.Advance(0.5f, kFrame);
    EXPECT_TRUE(Cell(4, 4)->isPut);  // not blasted yet
    EXPECT_TRUE(session->input->isInputLock());
    engine.Advance(1.0f, kFrame);
    EXPECT_FALSE(Cell(4, 4)->isPut);
    EXPECT_FALSE(session->input->isInputLock());
    EXPECT_FALSE(session->gameOver());
}

// Hears the two blasts (when, and around which cell) and passes them on to the view.
class BlastLog : public IRulesEvents {
public:
    explicit BlastLog(GameManager& session) : session_(&session) { session.SetRulesEvents(this); }
    ~BlastLog() override {
        if (session_) session_->SetRulesEvents(nullptr);
    }
    void OnBombBlast(int cell) override {
        bombCells.push_back(cell);
        bombBlastAt = session_->engine().time().time;
        if (session_->view()) session_->view()->OnBombBlast(cell);
    }
    void OnContinueBlast() override {
        ++continueBlasts;
        if (session_->view()) session_->view()->OnContinueBlast();
    }
    void OnBlocked() override { blockedAt.push_back(session_->engine().time().time); }
    void OnSpareHint() override { spareHintAt.push_back(session_->engine().time().time); }

    std::vector<int> bombCells;
    double bombBlastAt = -1;
    int continueBlasts = 0;
    std::vector<double> blockedAt;
    std::vector<double> spareHintAt;

private:
    eng::Ref<GameManager> session_;  // the session may go first (a test's teardown)
};

enum class BombShown { Shown, NoResource, GoneEarly };

std::string ToString(BombShown bomb) {
    switch (bomb) {
        case BombShown::Shown: return "bomb shown";
        case BombShown::NoResource: return "no bomb resource";
        case BombShown::GoneEarly: return "bomb gone before its blast";
    }
    return "?";
}

// The continue's blast comes on the session's clock whatever shows it: CONTINUE_BLAST_AT after
// the accept it empties exactly FeatureRules::BlastCells() at once; the input's lock goes
// with the answer and its hold once the tray has been judged again,
// CONTINUE_BLAST_GROWTH after the blast; the bomb shown over the board goes with its life.
TEST_F(GameFlowTest, TheContinueBlastsMomentCellsAndUnlockAreTheSessionsWhateverShowsIt) {
    const Bitboard blast = FeatureRules::BlastCells();
    for (const BombShown bomb : {BombShown::Shown, BombShown::NoResource, BombShown::GoneEarly}) {
        for (const float frame : {1.f / 60.f, 0.1f}) {
            SCOPED_TRACE(ToString(bomb) + ", frame " + std::to_string(frame));
            SetUp();
            AddViews();
            StartGame();
            if (bomb == BombShown::NoResource) session->blastBombTemplate.clear();
            BlastLog log(*session);
            BlockTheBoard();
            ASSERT_TRUE(views->IsOpen(GameManager::VIEW_CONTINUE));
            // The offer's answer unlocks the input (as its view closing does); the hold keeps
            // the game until the tray has been judged again.
            continueView->onContinue();
            continueView->Close();
            eng::GameObject* shown = session->gameObject()->Find("BlastBomb");
            EXPECT_EQ(shown != nullptr, bomb != BombShown::NoResource);
            if (bomb == BombShown::GoneEarly && shown) engine.scene().Destroy(shown);

            double t = 0;
            double emptiedAt = -1;
            double unlockedAt = -1;
            double releasedAt = -1;
            while (t < 2.0) {
                engine.Step(frame);
                t += frame;
                if (emptiedAt < 0 && !Cell(4, 4)->isPut) {
                    emptiedAt = t;
                    EXPECT_EQ(log.continueBlasts, 1);
                    for (int i = 1; i < BOARD_SIZE * BOARD_SIZE; ++i) {
                        EXPECT_EQ(Cell(i % BOARD_SIZE, i / BOARD_SIZE)->isPut, !blast.Test(i)) << i;
                    }
                    EXPECT_GT(session->input->holds(), 0);
                }
                if (unlockedAt < 0 && !session->input->inputLock) unlockedAt = t;
                if (releasedAt < 0 && session->input->holds() == 0) releasedAt = t;
            }
            const double slack = 1e-4;
            EXPECT_GE(emptiedAt, GameRules::CONTINUE_BLAST_AT - slack);
            EXPECT_LT(emptiedAt, GameRules::CONTINUE_BLAST_AT + frame - slack);
            EXPECT_LT(unlockedAt, frame + slack);
            EXPECT_FALSE(session->rules()->locked());
            // The check's wait starts with the frame after the blast's.
            EXPECT_GE(releasedAt, emptiedAt + GameRules::CONTINUE_BLAST_GROWTH - slack);
            EXPECT_LT(releasedAt, emptiedAt + GameRules::CONTINUE_BLAST_GROWTH + frame + slack);
            EXPECT_EQ(log.continueBlasts, 1);
            EXPECT_EQ(log.blockedAt.size(), 1u);  // the one before the offer
            EXPECT_FALSE(session->input->isInputLock());
            EXPECT_FALSE(session->gameOver());
            EXPECT_EQ(session->gameObject()->Find("BlastBomb"), nullptr);
            TearDown();
        }
    }
}

// The tray is judged on the board as it stands when the blast has grown, not before.
TEST_F(GameFlowTest, TheContinueBlastJudgesTheTrayOnceItHasGrown) {
    AddViews();
    StartGame();
    BlastLog log(*session);
    ASSERT_EQ(user->spare(), 0);
    BlockTheBoard({"o9", "", ""});
    ASSERT_TRUE(views->IsOpen(GameManager::VIEW_CONTINUE));
    continueView->onContinue();
    continueView->Close();
    session->input->UnLock();
    const double accepted = engine.time().time;
    engine.Advance(GameRules::CONTINUE_BLAST_AT + 0.05, kFrame);
    ASSERT_FALSE(Cell(4, 4)->isPut);
    // Filled again while the circle grows, with a Spare item now: the judgement finds the
    // last piece fitting nowhere and shows the way to the spare slot.
    user->SetSpare(1);
    FillAllBut({{0, 0}});
    EXPECT_TRUE(log.spareHintAt.empty());
    engine.Advance(0.5, kFrame);
    ASSERT_EQ(log.spareHintAt.size(), 1u);
    const double judged = log.spareHintAt[0] - accepted;
    EXPECT_GE(judged, GameRules::CONTINUE_BLAST_AT + GameRules::CONTINUE_BLAST_GROWTH - 1e-4);
    EXPECT_LT(judged, GameRules::CONTINUE_BLAST_AT + GameRules::CONTINUE_BLAST_GROWTH + 2 * kFrame);
    EXPECT_EQ(session->input->holds(), 0);
    EXPECT_FALSE(session->gameOver());
}

// The bomb piece goes off BOMB_BLAST_WAIT after its put around its middle cell, whatever
// shows it: its lines first, then the 3 x 3 square (FeatureRules::Square3Cells); the input
// is given back BOMB_UNLOCK_WAIT after the put.
TEST_F(GameFlowTest, TheBombPiecesLinesAndSquareGoAtItsMomentWhateverShowsIt) {
    for (const BombShown bomb : {BombShown::Shown, BombShown::NoResource, BombShown::GoneEarly}) {
        for (const float frame : {1.f / 60.f, 0.1f}) {
            SCOPED_TRACE(ToString(bomb) + ", frame " + std::to_string(frame));
            SetUp();
            StartGame();
            if (bomb == BombShown::NoResource) session->blastBombTemplate.clear();
            BlastLog log(*session);
            // The bomb at (3..5, 3..5) fills row 4; column 1 stays.
            FillPicture({"", "", "", ".##...####", "###...####", ".##...####", ".#"});
            OfferHelpBomb(*session, 0);
            GameCommands(*session).TakeHelpBomb(0);
            PutAt(0, 3, 3);
            const double put = engine.time().time;
            eng::GameObject* shown = session->gameObject()->Find("BlastBomb");
            EXPECT_EQ(shown != nullptr, bomb != BombShown::NoResource);
            if (bomb == BombShown::GoneEarly && shown) engine.scene().Destroy(shown);

            const std::vector<std::string> after = {"", "", "", ".##...####", "", ".##...####", ".#"};
            double t = 0;
            double emptiedAt = -1;
            double releasedAt = -1;
            while (t < 2.0) {
                engine.Step(frame);
                t += frame;
                if (emptiedAt < 0 && !Cell(4, 4)->isPut) {
                    emptiedAt = t;
                    for (int y = 0; y < BOARD_SIZE; ++y) {
                        const std::string row = y < static_cast<int>(after.size()) ? after[static_cast<size_t>(y)] : "";
                        for (int x = 0; x < BOARD_SIZE; ++x) {
                            const bool filled = x < static_cast<int>(row.size()) && row[static_cast<size_t>(x)] == '#';
                            EXPECT_EQ(Cell(x, y)->isPut, filled) << x << "," << y;
                        }
                    }
                    EXPECT_TRUE(session->input->isInputLock());
                }
                if (releasedAt < 0 && !session->input->isInputLock()) releasedAt = t;
            }
            EXPECT_EQ(log.bombCells, std::vector<int>{Bitboard::Index(4, 4)});
            EXPECT_NEAR(log.bombBlastAt - put, emptiedAt, 1e-4);
            const double slack = 1e-4;
            EXPECT_GE(emptiedAt, GameRules::BOMB_BLAST_WAIT - slack);
            EXPECT_LT(emptiedAt, GameRules::BOMB_BLAST_WAIT + frame - slack);
            EXPECT_GE(releasedAt, GameRules::BOMB_UNLOCK_WAIT - slack);
            EXPECT_LT(releasedAt, GameRules::BOMB_UNLOCK_WAIT + frame - slack);
            EXPECT_EQ(session->score, 10u + 9u);  // one line and the bomb's nine blocks
            EXPECT_EQ(session->gameObject()->Find("BlastBomb"), nullptr);
            TearDown();
        }
    }
}

TEST_F(GameFlowTest, GameOverViewGetsThePreviousBest) {
    AddViews();
    user->SetBestScore(1);
    StartGame();
    PutSingle(0, 0);
    PutSingle(2, 2);
    EditGame(*session, [](GameState& s) { s.tryContinueCount = 2; });
    FillAllBut({{9, 9}});
    SetTray({"o9", "o9", "o9"});
    session->JudgeTray(true);
    engine.Advance(0.55f + 100 * kFrame + 1.1f, kFrame);
    ASSERT_TRUE(views->IsOpen(GameManager::VIEW_GAME_OVER));
    EXPECT_EQ(overView->score, session->score);
    EXPECT_EQ(overView->prevBest, 1u);
    EXPECT_EQ(overView->bestScore, session->score);
}

TEST_F(GameFlowTest, OfferHelpPicksTheBiggestCandidate) {
    StartGame();
    // The slot the game's rule picks for the tray on the board as it stands.
    const auto helpSlot = [&](int puts) {
        std::array<TrayRules::Slot, TrayRules::SLOTS> slots{};
        for (size_t i = 0; i < GameManager::TRAY_SIZE; ++i) {
            const BlockSet* piece = session->generateBlocks[i];
            if (!piece) continue;
            for (int turns = 0; turns < 4; ++turns) slots[i].turned[turns] = &piece->walkMask(turns);
            slots[i].blockCount = piece->blockCount();
        }
        return TrayRules::HelpSlot(session->rules()->occupied(), slots, puts);
    };
    // Every piece fits on the empty board: above 75 puts all are candidates.
    SetTray({"i4", "i5", "v5"});
    EXPECT_EQ(helpSlot(80), 1);

    // At 70 puts only pieces that do not fit count: a free vertical run of four, nothing else.
    FillAllBut({{0, 0}, {0, 1}, {0, 2}, {0, 3}});
    SetTray({"i3", "i5", "v5"});
    EXPECT_EQ(helpSlot(70), 1);
    SetTray({"i5", "i4", "i3"});
    EXPECT_EQ(helpSlot(70), 0);
    // The offer shows over its slot, and goes with its withdrawal.
    EditGame(*session, [](GameState& s) {
        s.helpOffered = true;
        s.helpBombSlot = 1;
    });
    EXPECT_EQ(blockGen.helpBomb, (std::array<bool, 3>{false, true, false}));
    ASSERT_TRUE(GameCommands(*session).TakeHelpBomb(1));
    EXPECT_EQ(blockGen.helpBomb, (std::array<bool, 3>{}));
}

// Four free cells in column 0 (rows 0 to 3): "i3" and "i4" fit there, nothing of five blocks does.
TEST_F(GameFlowTest, HelpBombIsOfferedOnceWhenOnePieceFitsNowhereWhileAnotherDoes) {
    StartGame();
    EXPECT_EQ(session->helpOfferSlot(), -1);  // the first tray on an empty board fits
    FillAllBut({{0, 0}, {0, 1}, {0, 2}, {0, 3}});
    SetTray({"i3", "i5", "v5"});
    session->JudgeTray(false);
    EXPECT_EQ(session->helpOfferSlot(), 1);  // the bigger of the two that fit nowhere, lower slot first
    EXPECT_EQ(blockGen.helpBomb, (std::array<bool, 3>{false, true, false}));

    // The offer stands while its piece waits in the tray; it goes when nothing fits any more
    // (the continue offer takes over), and a game makes it only once.
    session->JudgeTray(false);
    EXPECT_EQ(session->helpOfferSlot(), 1);
    SetTray({"i5", "i5", "v5"});
    session->JudgeTray(false);
    EXPECT_EQ(session->helpOfferSlot(), -1);
    EXPECT_EQ(blockGen.helpBomb, (std::array<bool, 3>{}));
    SetTray({"i3", "i5", "v5"});
    session->JudgeTray(false);
    engine.Step(kFrame);
    EXPECT_EQ(session->helpOfferSlot(), -1);
    EXPECT_TRUE(session->helpOffered());
}

TEST_F(GameFlowTest, HelpBombOfferWaitsWhileSomethingHoldsTheInputAndLeavesWithItsPiece) {
    StartGame();
    FillAllBut({{0, 0}, {0, 1}, {0, 2}, {0, 3}});
    SetTray({"v5", "i3", "1"});
    session->input->Lock();  // a popup or a reaction is open
    session->JudgeTray(false);
    engine.Step(kFrame);
    EXPECT_EQ(session->helpOfferSlot(), -1);
    session->input->UnLock();
    engine.Step(kFrame);
    EXPECT_EQ(session->helpOfferSlot(), 0);

    // The piece it is for leaves the tray (here a Regen deals a new one): the mark goes.
    user->SetRegen(1);
    GameCommands(*session).Regen();
    EXPECT_EQ(session->helpOfferSlot(), -1);
    EXPECT_EQ(blockGen.helpBomb, (std::array<bool, 3>{}));
}

TEST_F(GameFlowTest, TakingTheOfferedHelpBombEndsTheOffer) {
    StartGame();
    FillAllBut({{0, 0}, {0, 1}, {0, 2}, {0, 3}});
    SetTray({"i3", "v5", "1"});
    session->JudgeTray(false);
    ASSERT_EQ(session->helpOfferSlot(), 1);
    blockGen.onSelectHelpBomb(1);  // what the button raises once its ad has paid
    EXPECT_TRUE(session->generateBlocks[1]->bombBlock());
    EXPECT_EQ(session->helpOfferSlot(), -1);
    EXPECT_EQ(blockGen.helpBomb, (std::array<bool, 3>{}));
    EXPECT_EQ(session->helpCount, 1);
}

// The offer stands for its piece in the tray: parked in the spare slot, the piece takes it
// along, and no bomb is taken over the slot it left. A piece turned in rotate mode becomes the
// bomb as the bomb is: no rotate mode, no turn (the saved game says so too).
TEST_F(GameFlowTest, TheHelpOfferGoesWithItsPieceAndTheBombIsNeverTurned) {
    StartGame();
    user->SetSpare(1);
    user->SetRotate(2);
    FillAllBut({{0, 0}, {0, 1}, {0, 2}, {0, 3}});
    SetTray({"i3", "v5", "1"});
    session->JudgeTray(false);
    ASSERT_EQ(session->helpOfferSlot(), 1);
    GameCommands moves(*session);
    ASSERT_TRUE(moves.Park(1).taken());
    EXPECT_EQ(session->helpOfferSlot(), -1);
    EXPECT_EQ(blockGen.helpBomb, (std::array<bool, 3>{}));
    EXPECT_EQ(moves.TakeHelpBomb(1).refusal, MoveRefusal::NoHelpOffer);
    EXPECT_EQ(session->helpCount, 0);
    TearDown();
    SetUp();

    StartGame();
    user->SetRotate(2);
    FillAllBut({{0, 0}, {0, 1}, {0, 2}, {0, 3}});
    SetTray({"i3", "v5", "1"});
    session->JudgeTray(false);
    ASSERT_EQ(session->helpOfferSlot(), 1);
    GameCommands turned(*session);
    ASSERT_TRUE(turned.SetRotateMode(true).taken());
    ASSERT_TRUE(turned.Turn(1).taken());
    ASSERT_TRUE(turned.TakeHelpBomb(1).taken());
    const BlockSet* bomb = session->generateBlocks[1];
    ASSERT_TRUE(bomb->bombBlock());
    EXPECT_FALSE(bomb->isRotateMode());
    EXPECT_EQ(turned.Turn(1).refusal, MoveRefusal::NotInRotateMode);
    const GameState kept = GameStateCapture::Capture(*session);
    ASSERT_TRUE(kept.slots[1].has_value());
    EXPECT_TRUE(kept.slots[1]->bomb);
    EXPECT_EQ(kept.slots[1]->turn, 0);
}

TEST_F(GameFlowTest, SelectingTheHelpBombTurnsThePieceIntoTheBomb) {
    StartGame();
    OfferHelpBomb(*session, 2);
    GameCommands(*session).TakeHelpBomb(2);
    EXPECT_TRUE(session->generateBlocks[2]->bombBlock());
    EXPECT_EQ(session->helpCount, 1);
}

TEST_F(GameFlowTest, BombPieceBlastsItsSquareAfterTheLineClear) {
    StartGame();
    FillPicture({"", "", "", ".##...####", ".##...####", ".##...####"});
    OfferHelpBomb(*session, 0);
    GameCommands(*session).TakeHelpBomb(0);
    PutAt(0, 3, 3);
    EXPECT_TRUE(session->input->isInputLock());
    engine.Advance(0.7f, kFrame);
    EXPECT_TRUE(Cell(4, 4)->isPut);
    engine.Advance(0.2f, kFrame);
    // The 3 x 3 square around the bomb's middle is gone; the rest of the rows stays.
    EXPECT_FALSE(Cell(4, 4)->isPut);
    EXPECT_FALSE(Cell(3, 3)->isPut);
    EXPECT_TRUE(Cell(8, 4)->isPut);
    EXPECT_TRUE(Cell(1, 3)->isPut);
    engine.Advance(0.5f, kFrame);
    EXPECT_FALSE(session->input->isInputLock());
}

TEST_F(GameFlowTest, RegenSpendsAnItemOnAFreshTray) {
    StartGame();
    for (int regen : {1, 0}) {
        user->SetRegen(regen);
        BlockSet* before = session->generateBlocks[0];
        GameCommands(*session).Regen();
        EXPECT_EQ(user->regen(), 0);
        EXPECT_EQ(session->generateBlocks[0] != before, regen == 1);
    }
}

TEST_F(GameFlowTest, FirstPlayHintLocksForASecondAndStopsOnPickUp) {
    engine.prefs().SetInt(GameManager::FIRST_PLAY_KEY, 0);
    StartGame();
    EXPECT_TRUE(session->isFirstPlay);
    EXPECT_TRUE(session->input->isInputLock());
    engine.Advance(1.05f, kFrame);
    EXPECT_FALSE(session->input->isInputLock());
    EXPECT_TRUE(session->actionCursor->activeSelf());
    session->generateBlocks[0]->Select();
    EXPECT_FALSE(session->actionCursor->activeSelf());
    EXPECT_EQ(engine.prefs().GetInt(GameManager::FIRST_PLAY_KEY, 0), 1);
}

}  // namespace
}  // namespace tenfold::testing
