// The game on its rules alone: the moves and their refusals, a put's clear and score, the
// features' wait, the rescues, the continue flow, the items, the clock, and that a game is
// its seed's and survives being captured and restored.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "cli/BotGreedy.h"
#include "features/FeatureRules.h"
#include "game/ScoreRules.h"
#include "sim/rules/RulesFixture.h"

namespace tenfold {
namespace {

using testing::RulesFixture;
using R = MoveRefusal;

const std::vector<std::string> kRowZeroGap = {
    "..########", "#.........", "..........", "..........", "..........",
    "..........", "..........", "..........", "..........", ".........."};

class GameRulesTest : public RulesFixture {};

// Records what the rules raise, in order.
class Recorder : public IRulesEvents {
public:
    void OnTrayDealt(bool regen) override { log.push_back(regen ? "regen tray" : "tray"); }
    void OnPiecePut(int slot, int) override { log.push_back("put " + std::to_string(slot)); }
    void OnLineCleared(const LineClearPlan::Line& l) override { log.push_back((l.row ? "row " : "column ") + std::to_string(l.index)); }
    void OnFeatureFired(CollectFeatureType t, int cell) override {
        log.push_back("fired " + std::to_string(static_cast<int>(t)) + " at " + std::to_string(cell));
    }
    void OnScored(int points, int lines) override { log.push_back("scored " + std::to_string(points) + "/" + std::to_string(lines)); }
    void OnBlocked() override { log.push_back("blocked"); }
    void OnContinueOffered(int made) override { log.push_back("continue offered " + std::to_string(made)); }
    void OnContinueBlast() override { log.push_back("blast"); }
    void OnGameOver() override { log.push_back("game over"); }
    void OnSpareHint() override { log.push_back("spare hint"); }
    void OnForcedRotate() override { log.push_back("forced rotate"); }
    std::vector<std::string> log;
};

TEST_F(GameRulesTest, MovesAreRefusedWithTheSessionsReasons) {
    GameRules& game = Game();
    EXPECT_EQ(game.CanMove().refusal, R::NotPlaying);
    EXPECT_EQ(game.Put(0, 0, 0).refusal, R::NotPlaying);
    game.Restore(State(kRowZeroGap, {{"i2", 1}, {"1", 0}, {"o4", 0}}));
    struct Case {
        const char* name;
        MoveResult result;
        R refusal;
    };
    const Case cases[] = {
        {"no such slot", game.Put(4, 0, 0), R::NoSuchSlot},
        {"empty spare slot", game.Put(3, 0, 0), R::EmptySlot},
        {"off the board", game.Put(0, 10, 0), R::NoSuchCell},
        {"on a filled cell", game.Put(1, 5, 0), R::DoesNotFit},
        {"leaving the board", game.Put(0, 0, 5), R::DoesNotFit},
        {"turn outside rotate mode", game.Turn(1), R::NotInRotateMode},
        {"rotate mode without an item", game.SetRotateMode(true), R::NoItem},
        {"rotate mode off already", game.SetRotateMode(false), R::Unchanged},
        {"park without a Spare item", game.Park(0), R::NoItem},
        {"park the spare slot", game.Park(3), R::NoSuchSlot},
        {"regen without an item", game.Regen(), R::NoItem},
        {"no help offer", game.TakeHelpBomb(0), R::NoHelpOffer},
        {"no continue offer", game.AnswerContinue(true), R::NoContinueOffer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.result.refusal, c.refusal);
        EXPECT_FALSE(c.result.text.empty());
    }
    // Nothing changed.
    EXPECT_EQ(game.state().puts, 0);
    EXPECT_EQ(game.state().remainBlock, 3);
}

TEST_F(GameRulesTest, APutClearsItsLinesAndScoresWithTheStreak) {
    Recorder events;
    GameRules& game = Game(1, &events);
    game.Restore(State(kRowZeroGap, {{"i2", 1}, {"1", 0}, {"o4", 0}}));
    // The pair turned once runs left from its pivot: (1, 0) and (0, 0) complete row 0.
    ASSERT_TRUE(game.Put(0, 1, 0));
    EXPECT_EQ(game.state().score, static_cast<uint64_t>(ScoreRules::PutScore(0, 1, 2)));
    EXPECT_EQ(game.state().streak, 1);
    for (int x = 0; x < 10; ++x) EXPECT_FALSE(game.state().cell(x, 0).filled()) << x;
    EXPECT_TRUE(game.state().cell(0, 1).filled());
    EXPECT_EQ(game.state().remainBlock, 2);
    EXPECT_EQ(game.state().puts, 1);
    EXPECT_TRUE(game.CanMove());
    // A put that clears nothing scores its blocks and starts the streak again.
    ASSERT_TRUE(game.Put(1, 9, 9));
    EXPECT_EQ(game.state().score, static_cast<uint64_t>(12 + 1));
    EXPECT_EQ(game.state().streak, 1);
    const std::vector<std::string> expected = {"put 0", "row 0", "scored 12/1", "put 1", "scored 1/0"};
    EXPECT_EQ(events.log, expected);
}

TEST_F(GameRulesTest, ALineFeatureWaitsHoldingTheInputThenGoesOffBeforeThePoints) {
    Recorder events;
    GameRules& game = Game(1, &events);
    GameState s = State({"..########", "##########", "#########.", "..........", "..........", "..........", "..........",
                         "..........", "..........", ".........."},
                        {{"i2", 1}, {"1", 0}, {"o4", 0}});
    s.cell(5, 0).feature = CollectFeatureType::Feature8;  // the square around (5, 0)
    game.Restore(s);
    ASSERT_TRUE(game.Put(0, 1, 0));
    // Rows 0 and 1 are cleared at once; the square waits, and so do the points.
    EXPECT_TRUE(game.inputLocked());
    EXPECT_EQ(game.CanMove().refusal, R::InputLocked);
    EXPECT_EQ(game.state().score, 0u);
    EXPECT_TRUE(game.state().cell(4, 2).filled());
    game.Advance(GameRules::FEATURE_WAIT - 0.01);
    EXPECT_TRUE(game.state().cell(4, 2).filled());
    ASSERT_TRUE(game.AdvanceToNextEvent());
    EXPECT_NEAR(game.now(), GameRules::FEATURE_WAIT, 1e-6);
    // The square around (5, 0) stays within rows 0 and 1, cleared already: row 2 keeps its blocks.
    EXPECT_TRUE(game.state().cell(4, 2).filled());
    EXPECT_EQ(game.state().cell(5, 0).feature, CollectFeatureType::None);
    EXPECT_FALSE(game.inputLocked());
    EXPECT_EQ(game.state().score, static_cast<uint64_t>(ScoreRules::PutScore(0, 2, 2)));
    const std::vector<std::string> expected = {"put 0", "row 0", "row 1", "fired 8 at 5", "scored 32/2"};
    EXPECT_EQ(events.log, expected);
}

TEST_F(GameRulesTest, AFeatureCaughtInAnotherShapeIsLostWithoutGoingOff) {
    Recorder events;
    GameRules& game = Game(1, &events);
    GameState s = State({"..########", "##########", "##########", "#########.", "..........", "..........", "..........",
                         "..........", "..........", ".........."},
                        {{"i2", 1}, {"1", 0}, {"o4", 0}});
    s.cell(5, 0).feature = CollectFeatureType::Feature2;  // a cross of two: reaches (5, 2)
    s.cell(5, 2).feature = CollectFeatureType::Feature4;  // two rows from row 2 (rows 2 and 3)
    game.Restore(s);
    ASSERT_TRUE(game.Put(0, 1, 0));  // rows 0 to 2 go; both features wait, row 0's first
    game.AdvanceToNextEvent();
    EXPECT_EQ(std::count(events.log.begin(), events.log.end(), "fired 2 at 5"), 1);
    EXPECT_EQ(std::count(events.log.begin(), events.log.end(), "fired 4 at 25"), 0);
    EXPECT_EQ(game.state().cell(5, 2).feature, CollectFeatureType::None);
    EXPECT_TRUE(game.state().cell(0, 3).filled());  // the rows of the lost feature stay
}

TEST_F(GameRulesTest, ABlockedGameOffersTheContinueAndTheBlastClearsTheMiddle) {
    Recorder events;
    GameRules& game = Game(1, &events);
    std::vector<std::string> full(10, "##########");
    full[0][0] = '.';
    game.Restore(State(full, {{"i2", 0}}));  // one pair left, one free cell
    EXPECT_TRUE(game.inputLocked());
    EXPECT_EQ(events.log.back(), "blocked");
    game.Advance(GameRules::BLOCKED_WAIT);
    ASSERT_TRUE(game.continueOffered());
    EXPECT_EQ(game.state().tryContinueCount, 1);
    ASSERT_TRUE(game.AnswerContinue(true));
    EXPECT_EQ(game.state().continueCount, 1);
    EXPECT_TRUE(game.inputLocked());  // held until the blast's judgement
    game.Advance(GameRules::CONTINUE_BLAST_AT);
    const Bitboard blast = FeatureRules::BlastCells();
    for (int i = 0; i < 100; ++i) EXPECT_EQ(game.state().cells[static_cast<size_t>(i)].filled(), i != 0 && !blast.Test(i)) << i;
    EXPECT_TRUE(game.inputLocked());
    game.Advance(GameRules::CONTINUE_BLAST_GROWTH);
    EXPECT_TRUE(game.CanMove());
    EXPECT_FALSE(game.gameOver());
}

TEST_F(GameRulesTest, DecliningOrASecondOfferSpentEndTheGame) {
    std::vector<std::string> full(10, "##########");
    full[0][0] = '.';
    {
        GameRules& game = Game();
        game.Restore(State(full, {{"i2", 0}}));
        game.Advance(GameRules::BLOCKED_WAIT);
        ASSERT_TRUE(game.AnswerContinue(false));
        EXPECT_TRUE(game.gameOver());
        EXPECT_EQ(game.CanMove().refusal, R::GameOver);
    }
    {
        GameRules& game = Game();
        GameState s = State(full, {{"i2", 0}});
        s.tryContinueCount = GameRules::MAX_CONTINUE;
        game.Restore(s);
        game.Advance(GameRules::BLOCKED_WAIT);
        EXPECT_FALSE(game.continueOffered());
        EXPECT_TRUE(game.gameOver());
    }
}

TEST_F(GameRulesTest, TheRescuesComeBeforeTheBlock) {
    std::vector<std::string> full(10, "##########");
    full[0][0] = '.';
    full[1][0] = '.';  // a vertical pair is free
    {
        // A horizontal pair left alone with a Spare item: the spare hint, not the block.
        Recorder events;
        profile = {};
        profile.spare = 1;
        GameRules& game = Game(1, &events);
        game.Restore(State(full, {{"i2", 1}}));
        EXPECT_EQ(events.log.back(), "spare hint");
        EXPECT_TRUE(game.CanMove());
    }
    {
        // Two pieces left and a Rotate item: the game turns the rotate mode on by itself, once.
        Recorder events;
        profile = {};
        profile.rotate = 1;
        GameRules& game = Game(1, &events);
        game.Restore(State(full, {{"i2", 1}, {"o4", 0}}));
        EXPECT_EQ(events.log.back(), "forced rotate");
        EXPECT_TRUE(game.forcedRotateMode());
        EXPECT_EQ(game.SetRotateMode(false).refusal, R::RotateModeForced);
        {
            // Kept in the forced rotate mode and laid into a fresh game (a continued game):
            // the rescue is under way, so the game goes on in it rather than ending.
            RulesProfile keptProfile = profile;
            Recorder keptEvents;
            GameRules kept(testing::ShippedTable(), keptProfile, 1, RulesConfig{}, &keptEvents);
            kept.Restore(game.Capture());
            EXPECT_TRUE(kept.forcedRotateMode());
            EXPECT_FALSE(kept.inputLocked());
            EXPECT_TRUE(kept.CanMove());
            ASSERT_TRUE(kept.Turn(0));
            EXPECT_TRUE(kept.Put(0, 0, 1));
        }
        ASSERT_TRUE(game.Turn(0));
        ASSERT_TRUE(game.Put(0, 0, 1));  // turned twice from as designed: up from its pivot
        EXPECT_FALSE(game.forcedRotateMode());
        EXPECT_EQ(profile.rotate, 0);  // the turn showed: the item is spent
        EXPECT_EQ(game.forcedRotates(), 1);
    }
}

TEST_F(GameRulesTest, TurnsSpendARotateItemOnlyWhenTheyShow) {
    profile.rotate = 2;
    GameRules& game = Game();
    game.Restore(State(kRowZeroGap, {{"i2", 0}, {"1", 0}, {"o4", 0}}));
    ASSERT_TRUE(game.SetRotateMode(true));
    EXPECT_TRUE(game.pieceInRotateMode(0));
    ASSERT_TRUE(game.Turn(0));
    ASSERT_TRUE(game.Turn(0));  // half a turn: a pair looks as dealt
    ASSERT_TRUE(game.Put(0, 5, 5));
    EXPECT_EQ(profile.rotate, 2);
    ASSERT_TRUE(game.Turn(2));  // a quarter turn of the square shows nothing either
    ASSERT_TRUE(game.Turn(1));
    ASSERT_TRUE(game.Put(2, 5, 7));
    EXPECT_EQ(profile.rotate, 2);
    ASSERT_TRUE(game.SetRotateMode(false));
    EXPECT_FALSE(game.pieceInRotateMode(1));
}

TEST_F(GameRulesTest, TheSpareSlotTakesAPieceForAnItemAndGivesItBack) {
    profile.spare = 1;
    profile.regen = 1;
    GameRules& game = Game();
    game.Restore(State(kRowZeroGap, {{"i2", 0}, {"1", 0}, {"o4", 0}}));
    ASSERT_TRUE(game.Park(2));
    EXPECT_EQ(profile.spare, 0);
    EXPECT_EQ(game.pattern(3)->id, "o4");
    EXPECT_EQ(game.pattern(2), nullptr);
    EXPECT_EQ(game.state().remainBlock, 2);
    EXPECT_EQ(game.Park(0).refusal, R::SpareSlotTaken);
    ASSERT_TRUE(game.TakeFromSpare(5, 5));
    EXPECT_EQ(game.state().remainBlock, 2);  // a parked piece was counted when it was parked
    EXPECT_EQ(game.pattern(3), nullptr);
    // Regen: a fresh tray for the item.
    ASSERT_TRUE(game.Regen());
    EXPECT_EQ(profile.regen, 0);
    EXPECT_EQ(game.state().remainBlock, 3);
    for (int slot = 0; slot < 3; ++slot) EXPECT_NE(game.pattern(slot), nullptr);
}

TEST_F(GameRulesTest, TheHelpBombIsOfferedOverThePieceThatFitsNowhereAndBlastsItsSquare) {
    GameRules& game = Game();
    // One-cell-wide gaps over an empty bottom row: the square fits nowhere, the others do.
    std::vector<std::string> gaps(9, "#.#.#.#.#.");
    gaps.push_back("..........");
    game.Restore(State(gaps, {{"1", 0}, {"o4", 0}, {"i3", 1}}));
    ASSERT_EQ(game.helpOfferSlot(), 1);  // the biggest piece that fits nowhere
    EXPECT_TRUE(game.state().helpOffered);
    EXPECT_EQ(game.TakeHelpBomb(2).refusal, R::NoHelpOffer);
    ASSERT_TRUE(game.TakeHelpBomb(1));
    EXPECT_EQ(game.helpOfferSlot(), -1);
    EXPECT_EQ(game.state().helpCount, 1);
    ASSERT_TRUE(game.state().slots[1]->bomb);
    // The bomb goes anywhere on the board, over blocks too, and blasts the square around its
    // middle a moment later, holding the input until its effect is over.
    EXPECT_EQ(game.Put(1, 8, 3).refusal, R::DoesNotFit);  // would leave the board
    ASSERT_TRUE(game.Put(1, 3, 3));
    EXPECT_TRUE(game.inputLocked());
    EXPECT_EQ(game.state().cell(4, 4).group, GameState::BOMB_GROUP);
    game.Advance(GameRules::BOMB_BLAST_WAIT);
    for (int y = 3; y <= 5; ++y) {
        for (int x = 3; x <= 5; ++x) EXPECT_FALSE(game.state().cell(x, y).filled()) << x << "," << y;
    }
    EXPECT_TRUE(game.state().cell(2, 4).filled());
    EXPECT_EQ(game.state().score, static_cast<uint64_t>(ScoreRules::PutScore(0, 0, 9)));
    EXPECT_TRUE(game.inputLocked());
    game.Advance(GameRules::BOMB_UNLOCK_WAIT - GameRules::BOMB_BLAST_WAIT);
    EXPECT_TRUE(game.movable());
    // One offer a game.
    EXPECT_TRUE(game.state().helpOffered);
}

TEST_F(GameRulesTest, TheHelpOfferGoesWithItsPieceIntoTheSpareSlot) {
    profile.spare = 1;
    GameRules& game = Game();
    std::vector<std::string> gaps(9, "#.#.#.#.#.");
    gaps.push_back("..........");
    game.Restore(State(gaps, {{"1", 0}, {"o4", 0}, {"i3", 1}}));
    ASSERT_EQ(game.helpOfferSlot(), 1);
    ASSERT_TRUE(game.Park(1));
    // No mark over the empty slot, and no bomb to take there.
    EXPECT_EQ(game.helpOfferSlot(), -1);
    EXPECT_EQ(game.TakeHelpBomb(1).refusal, R::NoHelpOffer);
    EXPECT_FALSE(game.state().slots[1].has_value());
    EXPECT_EQ(game.state().helpCount, 0);
    // The offer was this game's one.
    EXPECT_TRUE(game.state().helpOffered);
}

TEST_F(GameRulesTest, AFeatureBoxsFeatureFliesToItsBlockHoldingTheInputWithTheHud) {
    struct Landed : IRulesEvents {
        std::vector<int> cells;
        std::vector<int> flying;
        void OnFeatureFlying(CollectFeatureType, int cell) override { flying.push_back(cell); }
        void OnFeatureLanded(CollectFeatureType, int cell) override { cells.push_back(cell); }
    };
    for (const double flight : {0.0, GameRules::HUD_FEATURE_FLIGHT}) {
        SCOPED_TRACE(flight);
        Landed landed;
        profile = {};
        profile.boxLevel = 1;  // the level's boxes: one feature box, passed by the first points
        profile.boxes.items = {Item{ItemBoxKind::CollectFeature, 0.f, CollectFeatureType::Feature2}};
        RulesConfig config;
        config.featureFlight = flight;
        GameRules& game = Game(1, &landed, config);
        game.Restore(State({"", "", "", "", "#####"}, {{"1", 0}, {"1", 0}, {"1", 0}}));
        ASSERT_TRUE(game.Put(0, 9, 9));
        const auto carriers = [&] {
            int n = 0;
            for (const GameState::Cell& c : game.state().cells) n += c.feature == CollectFeatureType::Feature2 ? 1 : 0;
            return n;
        };
        if (flight > 0) {
            // On its way to the block chosen as it left: nothing on the board yet, the input
            // held until it lands.
            ASSERT_EQ(landed.flying.size(), 1u);
            EXPECT_TRUE(landed.cells.empty());
            EXPECT_EQ(carriers(), 0);
            EXPECT_FALSE(game.movable());
            game.Advance(flight - 0.01);
            EXPECT_FALSE(game.movable());
            game.Advance(0.01);
        }
        ASSERT_EQ(landed.cells.size(), 1u);
        EXPECT_EQ(landed.flying, flight > 0 ? landed.cells : std::vector<int>{});
        EXPECT_EQ(landed.cells[0] / 10, 4);  // on a block of the filled row
        EXPECT_EQ(game.state().cells[static_cast<size_t>(landed.cells[0])].feature, CollectFeatureType::Feature2);
        EXPECT_EQ(carriers(), 1);
        EXPECT_TRUE(game.movable());
    }
}

TEST_F(GameRulesTest, AFeatureThatGoesOffOnLandingLandsThenGoesOffWithOrWithoutAFlight) {
    struct Trail : IRulesEvents {
        std::vector<std::string> log;
        void OnFeatureFlying(CollectFeatureType, int cell) override { log.push_back("flying " + std::to_string(cell)); }
        void OnFeatureLanded(CollectFeatureType, int cell) override { log.push_back("landed " + std::to_string(cell)); }
        void OnFeatureFired(CollectFeatureType, int cell) override { log.push_back("fired " + std::to_string(cell)); }
    };
    for (const double flight : {0.0, GameRules::HUD_FEATURE_FLIGHT}) {
        SCOPED_TRACE(flight);
        Trail trail;
        profile = {};
        profile.boxLevel = 1;
        profile.boxes.items = {Item{ItemBoxKind::CollectFeature, 0.f, CollectFeatureType::Feature10}};
        RulesConfig config;
        config.featureFlight = flight;
        GameRules& game = Game(1, &trail, config);
        game.Restore(State({"", "", "", "#########.", "#########.", "#########."}, {{"1", 0}, {"1", 0}, {"1", 0}}));
        ASSERT_TRUE(game.Put(0, 9, 9));
        game.Advance(flight + 0.01);
        ASSERT_EQ(trail.log.size(), flight > 0 ? 3u : 2u);
        const std::string cell = trail.log.back().substr(6);
        const std::vector<std::string> expected = flight > 0
            ? std::vector<std::string>{"flying " + cell, "landed " + cell, "fired " + cell}
            : std::vector<std::string>{"landed " + cell, "fired " + cell};
        EXPECT_EQ(trail.log, expected);
        // Its square went, and it left no feature behind.
        const int at = std::stoi(cell);
        EXPECT_FALSE(game.occupied().Test(at));
        EXPECT_EQ(game.state().cells[static_cast<size_t>(at)].feature, CollectFeatureType::None);
        EXPECT_TRUE(game.movable());
    }
}

TEST_F(GameRulesTest, AGameIsItsSeedsAndGoesOnTheSameAfterCaptureAndRestore) {
    RulesProfile first;
    RulesProfile second;
    GameRules a(testing::ShippedTable(), first, 42);
    GameRules b(testing::ShippedTable(), second, 42);
    a.Start();
    b.Start();
    PlayOut(a);
    PlayOut(b);
    EXPECT_TRUE(a.gameOver());
    EXPECT_EQ(a.Capture(), b.Capture());
    EXPECT_GT(a.state().puts, 5);

    // Half-way: captured, restored into a fresh game, played on: the same end.
    RulesProfile third;
    RulesProfile fourth;
    GameRules c(testing::ShippedTable(), third, 9);
    c.Start();
    const auto settle = [&c] {
        // Every wait over and every popup answered: a settled game.
        for (int i = 0; i < 10; ++i) {
            if (c.rewardOffered()) c.AnswerReward(false);
            c.Advance(3.0);
        }
    };
    for (int i = 0; i < 12 && !c.gameOver() && !c.continueOffered(); ++i) {
        settle();
        if (!PutFirstFit(c)) break;
    }
    settle();
    // A settled game: nothing waits, no offer or popup is open, a move can be made.
    ASSERT_TRUE(c.movable());
    ASSERT_FALSE(c.continueOffered());
    ASSERT_EQ(c.nextEventTime(), GameRules::NEVER);
    const GameState settled = c.Capture();
    fourth = third;
    GameRules d(testing::ShippedTable(), fourth, 12345);
    d.Restore(settled);
    EXPECT_EQ(d.Capture(), settled);
    PlayOut(c);
    PlayOut(d);
    EXPECT_EQ(c.state().score, d.state().score);
    EXPECT_EQ(c.state().puts, d.state().puts);
    // Another seed deals another game.
    RulesProfile other;
    GameRules e(testing::ShippedTable(), other, 43);
    e.Start();
    PlayOut(e);
    EXPECT_NE(a.Capture(), e.Capture());
}

TEST_F(GameRulesTest, ExperienceHandsOutTheBarsBoxesAndLevelsUpWithARewardPopup) {
    class Items : public IRulesEvents {
    public:
        void OnItemAdded(ItemType item, int count) override { added[static_cast<size_t>(item)] += count; }
        void OnBoxHandedOut(ItemBoxKind kind) override {
            ++boxes;
            itemBoxes += kind == ItemBoxKind::CollectFeature || kind == ItemBoxKind::CollectFeature1 ? 0 : 1;
        }
        void OnLevelUp(int) override { ++levelUps; }
        std::array<int, 3> added{};
        int boxes = 0;
        int itemBoxes = 0;
        int levelUps = 0;
    } items;
    GameRules& game = Game(5, &items);
    game.Start();
    ASSERT_EQ(profile.boxLevel, 1);
    ASSERT_EQ(profile.boxes.items.size(), 5u);  // the bonus box is on
    cli::BotGreedy bot;
    bool answered = false;
    for (int moves = 0; moves < 5000 && !game.gameOver() && !answered;) {
        if (game.continueOffered()) {
            game.AnswerContinue(true);
        } else if (game.rewardOffered()) {
            EXPECT_EQ(profile.level, 2);
            ASSERT_TRUE(game.AnswerReward(false));
            answered = true;
        } else if (game.movable() && BotMove(game, bot)) {
            ++moves;
            game.Advance(0.1);
        } else if (!game.AdvanceToNextEvent()) {
            break;
        }
    }
    ASSERT_TRUE(answered) << "score " << game.state().score;
    game.Advance(5.0);
    // Level 1's boxes were passed on the way (a box the level-up's put jumps over is lost, as
    // on the bar), each item box three items; the reward gave one Rotate item; the 1000 points
    // collected the first feature.
    EXPECT_EQ(items.levelUps, 1);
    EXPECT_GE(items.boxes, 4);
    const int fromBoxes = items.added[0] + items.added[1] + items.added[2] - 1;
    EXPECT_EQ(fromBoxes, 3 * items.itemBoxes);
    EXPECT_GE(items.added[static_cast<size_t>(ItemType::Rotate)], 1);
    EXPECT_EQ(profile.boxLevel, 2);
    EXPECT_EQ(profile.owned & 1u, 1u);
}

}  // namespace
}  // namespace tenfold
