// The session's view shows what happens as the rules raise it: a game played on its rules alone
// (GameRules, no scene of its own) raising into the view of a session's scene shows its puts,
// clears and points there; and the live session raises the same events as the rules do for the
// same moves.
#include "SessionFixture.h"

#include <sstream>

#include "content/SoundManager.h"
#include "engine/Audio.h"
#include "engine/UI.h"
#include "features/GameItemProvide.h"
#include "game/GameCommands.h"
#include "game/GameReactionEffect.h"
#include "game/GoalReactionEffect.h"
#include "game/GameRules.h"
#include "game/GameSessionView.h"
#include "game/GameStateCapture.h"
#include "game/IGameExp.h"
#include "pieces/DealTable.h"
#include "services/HapticFeedback.h"

namespace tenfold::testing {
namespace {

// Writes down the events both the session and the rules raise today, in order, and passes
// every event on to `next` (the view), so the game is shown as usual.
class EventLog : public IRulesEvents {
public:
    explicit EventLog(IRulesEvents* next = nullptr) : next_(next) {}

    void OnTrayDealt(bool regen) override {
        Write("dealt", regen);
        if (next_) next_->OnTrayDealt(regen);
    }
    void OnPiecePut(int slot, int blockCount) override {
        Write("put", slot, blockCount);
        if (next_) next_->OnPiecePut(slot, blockCount);
    }
    void OnLineCleared(const LineClearPlan::Line& line) override {
        Write(line.row ? "row" : "column", line.index, line.origin);
        if (next_) next_->OnLineCleared(line);
    }
    void OnScored(int points, int lines) override {
        Write("scored", points, lines);
        if (next_) next_->OnScored(points, lines);
    }
    void OnLevelUp(int level) override {
        Write("level", level);
        if (next_) next_->OnLevelUp(level);
    }
    void OnSpareHint() override {
        Write("spare-hint");
        if (next_) next_->OnSpareHint();
    }
    void OnForcedRotate() override {
        Write("forced-rotate");
        if (next_) next_->OnForcedRotate();
    }
    void OnHelpOffered(int slot) override {
        Write("help", slot);
        if (next_) next_->OnHelpOffered(slot);
    }
    void OnBlocked() override {
        Write("blocked");
        if (next_) next_->OnBlocked();
    }
    void OnContinueOffered(int offersMade) override {
        Write("continue-offered", offersMade);
        if (next_) next_->OnContinueOffered(offersMade);
    }
    void OnContinueBlast() override {
        Write("continue-blast");
        if (next_) next_->OnContinueBlast();
    }
    void OnGameOver() override {
        Write("game-over");
        if (next_) next_->OnGameOver();
    }
    void OnRewardOffered() override {
        Write("reward-offered");
        if (next_) next_->OnRewardOffered();
    }
    void OnFeatureFlying(CollectFeatureType type, int cell) override {
        Write("feature-flying", static_cast<int>(type), cell);
        if (next_) next_->OnFeatureFlying(type, cell);
    }
    void OnFeatureFired(CollectFeatureType type, int cell) override {
        Write("feature-fired", static_cast<int>(type), cell);
        if (next_) next_->OnFeatureFired(type, cell);
    }
    void OnFeatureLanded(CollectFeatureType type, int cell) override {
        Write("feature-landed", static_cast<int>(type), cell);
        if (next_) next_->OnFeatureLanded(type, cell);
    }
    void OnClearEnded(int lines) override {
        Write("clear-ended", lines);
        if (next_) next_->OnClearEnded(lines);
    }
    void OnRotateModeShown(bool on, bool forced) override {
        Write("rotate-mode", on, forced);
        if (next_) next_->OnRotateModeShown(on, forced);
    }
    void OnHelpWithdrawn() override {
        Write("help-withdrawn");
        if (next_) next_->OnHelpWithdrawn();
    }
    void OnBestScore(uint64_t score) override {
        Write("best", score);
        if (next_) next_->OnBestScore(score);
    }
    void OnFeatureCollected(CollectFeatureType type) override {
        Write("feature-collected", static_cast<int>(type));
        if (next_) next_->OnFeatureCollected(type);
    }
    void OnBombBlast(int cell) override {
        Write("bomb", cell);
        if (next_) next_->OnBombBlast(cell);
    }
    void OnBestScoreBanner() override {
        Write("best-banner");
        if (next_) next_->OnBestScoreBanner();
    }
    void OnBoxHandedOut(ItemBoxKind kind) override {
        Write("box", static_cast<int>(kind));
        if (next_) next_->OnBoxHandedOut(kind);
    }
    // Passed on, not written down (the session adds an item when its icon lands, the rules
    // as it starts to fly).
    void OnItemAdded(ItemType item, int count) override {
        if (next_) next_->OnItemAdded(item, count);
    }

    std::vector<std::string> log;

private:
    template <typename... Args>
    void Write(const char* name, Args... args) {
        std::ostringstream line;
        line << name;
        ((line << ' ' << args), ...);
        log.push_back(line.str());
    }
    IRulesEvents* next_;
};

class GameSessionViewTest : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        sound = engine.scene().CreateObject("SoundManager")->AddComponent<SoundManager>();
        HapticFeedback::SetDevice(nullptr);
        table = std::make_unique<DealTable>(BlockPattern::LoadRecords(engine.resources(), true));
    }

    // The rules' profile as the session's player stands (no item boxes laid out: the session
    // has no experience bar to hand them out either).
    RulesProfile ProfileOfPlayer() const {
        RulesProfile p = session->rules()->profile();
        p.boxes = {};
        p.provided = {};
        p.boxLevel = p.level;
        return p;
    }

    std::vector<std::string> Played() {
        std::vector<std::string> clips;
        for (const auto& clip : engine.audio().recording()->played()) clips.push_back(clip.path);
        return clips;
    }
    int Played(const std::string& clip) {
        const std::vector<std::string> clips = Played();
        return static_cast<int>(std::count(clips.begin(), clips.end(), clip));
    }
    // The score texts floating on the foreground canvas.
    std::vector<std::string> ScoreTexts() const {
        std::vector<std::string> texts;
        for (const auto& child : session->foregroundCanvas->children()) {
            if (const auto* label = child->GetComponentInChildren<eng::UIText>(true)) texts.push_back(label->text);
        }
        return texts;
    }

    SoundManager* sound = nullptr;
    std::unique_ptr<DealTable> table;
};

// A game on the rules alone, shown by the view of a session's scene: the put's sound, a
// haptic pulse per line, the clear's sound for its lines after its delay, the combo's
// shake and banner, the HUD refresh and the floating points.
TEST_F(GameSessionViewTest, AGameOnTheRulesIsShownOnTheSessionsScene) {
    StartGame();
    engine.prefs().SetInt("setting.haptic", 1);
    SetTray({"1", "1", "1"});
    int haptics = 0;
    session->Listen(session->onHaptic, [&] { ++haptics; });

    RulesProfile profile = ProfileOfPlayer();
    GameRules rules(*table, profile, 5, RulesConfig{}, session->view());
    GameState state;
    // Row 0 and column 9 full but for their shared corner.
    for (int x = 0; x < 9; ++x) state.cell(x, 0).group = 1;
    for (int y = 1; y < 10; ++y) state.cell(9, y).group = 2;
    state.slots[0] = GameState::Piece{"1", 0, 0, false};
    state.slots[1] = GameState::Piece{"1", 0, 0, false};
    state.remainBlock = 2;
    state.generator.genIdx = 3;
    rules.Restore(state);
    const size_t textsBefore = ScoreTexts().size();
    const int hudBefore = static_cast<int>(topHud.scores.size());

    ASSERT_TRUE(rules.Put(0, 9, 0).taken());
    EXPECT_EQ(Played("Sound/BlockPlaced"), 1);
    EXPECT_EQ(haptics, 2);
    EXPECT_EQ(HapticFeedback::callCount(), 2);
    // The clear's sound waits its delay (on the scene's clock), then plays once for both lines.
    EXPECT_EQ(Played(sound->lineClear), 0);
    engine.Advance(GameManager::LINE_CLEAR_SOUND_DELAY + 2 * kFrame, kFrame);
    EXPECT_EQ(Played(sound->lineClear), 1);
    EXPECT_EQ(Played(sound->multipleLineClear[0]), 1);
    // Two lines: the banner of two lines, the HUD refreshed and the put's points float up.
    EXPECT_EQ(session->reactionEffect->lineClearSprite->sprite, session->reactionEffect->img[0]);
    EXPECT_GT(static_cast<int>(topHud.scores.size()), hudBefore);
    const std::vector<std::string> texts = ScoreTexts();
    ASSERT_EQ(texts.size(), textsBefore + 1);
    EXPECT_GT(rules.state().score, 20u);
    EXPECT_EQ(texts.back(), "+" + std::to_string(rules.state().score));
}

// The rules' tray marks on the session's item buttons (the help-bomb mark over the offered
// slot, the forced Rotate switch, the icon of an item handed to the player), the goal
// banners, the blasts' sound and the game over's.
TEST_F(GameSessionViewTest, TheRulesMarksShowOnTheItemButtons) {
    StartGame();
    GameSessionView& view = *session->view();
    view.OnHelpOffered(1);
    EXPECT_TRUE(blockGen.helpBomb[1]);
    view.OnHelpWithdrawn();
    EXPECT_FALSE(blockGen.helpBomb[1]);
    view.OnRotateModeShown(true, true);
    EXPECT_TRUE(blockGen.rotateMode);
    EXPECT_TRUE(blockGen.forced);
    const int increases = blockGen.increases;
    view.OnItemAdded(ItemType::Rotate, 3);
    EXPECT_EQ(blockGen.increases, increases + 3);
    view.OnBestScore(120);
    EXPECT_EQ(topHud.topScoreCounts, 1);
    // The goal banners: shown, with nothing of the session's flow behind them.
    GoalReactionEffect* goal = session->reactionEffect->goalReaction;
    ASSERT_NE(goal, nullptr);
    view.OnLevelUp(2);
    EXPECT_EQ(goal->reactionType(), GoalReactionEffect::ReactionType::LevelUp);
    view.OnFeatureCollected(CollectFeatureType::Feature2);
    EXPECT_EQ(goal->reactionType(), GoalReactionEffect::ReactionType::NewAnimal);
    view.OnBestScore(150);
    view.OnBestScoreBanner();
    EXPECT_EQ(goal->reactionType(), GoalReactionEffect::ReactionType::BestScore);
    EXPECT_EQ(topHud.topScoreCounts, 2);
    EXPECT_FALSE(session->reactionLockHeld());
    // The bomb piece's blast and the continue's blast sound alike.
    view.OnBombBlast(44);
    view.OnContinueBlast();
    EXPECT_EQ(Played(sound->blast), 2);
    // The game over: the fail sound and the sweep (the session's own flow is not touched).
    view.OnGameOver();
    EXPECT_EQ(Played(sound->fail), 1);
    EXPECT_FALSE(session->gameOver());
}

// A feature box's feature is raised as landed where it lands: at once with no flight, and when
// the flight's time is up with one; the view shows the flight on the experience bar.
TEST_F(GameSessionViewTest, AFeatureIsRaisedAsLandedOnItsBlockAndItsFlightIsShown) {
    StartGame();
    EventLog log(session->view());
    session->SetRulesEvents(&log);
    Fill(4, 4, 2);
    session->GiveFeature(CollectFeatureType::Feature1);
    EXPECT_EQ(log.log, std::vector<std::string>{"feature-landed 1 44"});
    EXPECT_TRUE(Cell(4, 4)->isFeatured());

    struct FlyingBar : IGameExp {
        void Init() override {}
        void UpdateUI() override {}
        eng::GameObject* GetItemObjTransfrom(ItemBoxKind) override { return nullptr; }
        void ShowFeatureFlight(CollectFeatureType type, BoardCell* target) override {
            flying = type;
            cell = target;
        }
        CollectFeatureType flying = CollectFeatureType::None;
        BoardCell* cell = nullptr;
    } bar;
    session->uiExp = &bar;
    session->featureFlight = GameManager::HUD_FEATURE_FLIGHT;
    log.log.clear();
    Fill(2, 7, 3);
    session->GiveFeature(CollectFeatureType::Feature1);
    EXPECT_EQ(bar.cell, Cell(2, 7));
    EXPECT_EQ(bar.flying, CollectFeatureType::Feature1);
    EXPECT_EQ(log.log, std::vector<std::string>{"feature-flying 1 72"});
    engine.Advance(GameManager::HUD_FEATURE_FLIGHT + 0.05, kFrame);
    EXPECT_EQ(log.log, (std::vector<std::string>{"feature-flying 1 72", "feature-landed 1 72"}));
    EXPECT_TRUE(Cell(2, 7)->isFeatured());
    session->uiExp = nullptr;
    session->SetRulesEvents(nullptr);
}

// The live session and a game on the rules, laid out alike and given the same moves, raise
// the same events in the same order.
TEST_F(GameSessionViewTest, TheSessionRaisesTheRulesEventsForTheSameMoves) {
    struct Move {
        int slot, col, row;
        bool helpBomb = false;  // the offered help bomb taken over the slot first
    };
    struct Case {
        const char* name;
        std::vector<std::string> board;  // '#' filled
        std::vector<std::string> tray;
        int spare = 0;
        int rotate = 0;
        std::vector<Move> moves;
        const char* marks;  // an event the moves must raise
        bool nearLevelUp = false;  // the player's experience a point short of the next level
    };
    const std::vector<std::string> rowAndColumn = {
        "#########.", ".........#", ".........#", ".........#", ".........#",
        ".........#", ".........#", ".........#", ".........#", ".........#"};
    // Holes on the diagonal and one in the bottom-left corner: a single block fits, the
    // 3 x 3 square nowhere, and no put completes a line.
    const std::vector<std::string> almostFull = {
        ".#########", "#.########", "##.#######", "###.######", "####.#####",
        "#####.####", "######.###", "#######.##", "########.#", ".########."};
    // A run of three free in the top row, a small square of free cells and single holes that
    // keep every line open: after the single block goes into the square, only the vertical
    // bar is left and it fits only turned.
    const std::vector<std::string> onlyTurned = {
        "...#######", "####.#####", "#######.##", "#########.", "###.######",
        "#####..###", "#####..###", "########.#", "###.######", "#######.##"};
    const std::vector<Case> cases = {
        {"a put that clears nothing", {}, {"1", "o4", "1"}, 0, 0, {{1, 4, 4}}, "scored 4 0"},
        {"one row", {"#########."}, {"1", "1", "1"}, 0, 0, {{0, 9, 0}}, "row 0 9"},
        {"a row and a column at once", rowAndColumn, {"1", "1", "1"}, 0, 0, {{2, 9, 0}}, "column 9 0"},
        {"the tray used up deals the next", {}, {"1", "1", "1"}, 0, 0, {{0, 0, 0}, {1, 5, 5}, {2, 9, 9}}, "dealt 0"},
        {"nothing fits: blocked, then the continue offer", almostFull, {"1", "o9", ""}, 0, 0, {{0, 0, 9}}, "continue-offered 0"},
        {"only the spare slot helps", almostFull, {"1", "o9", ""}, 1, 0, {{0, 0, 9}}, "spare-hint"},
        {"the help bomb over the piece that fits nowhere, put and blasted", almostFull, {"1", "o9", ""}, 0, 0,
         {{1, 4, 4, true}}, "bomb 55"},
        {"only a turn helps: the forced rotate mode", onlyTurned, {"1", "i3", ""}, 0, 2, {{0, 5, 5}}, "forced-rotate"},
        {"a level up: its banner, then its reward popup", {"#########."}, {"1", "1", "1"}, 0, 0, {{0, 9, 0}},
         "reward-offered", true},
    };
    // The cases share the engine's store, so the player's best score carries on: the later
    // games beat a best they began with and show the record's banner.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        AddViews();
        StartGame();
        user->SetSpare(c.spare);
        user->SetRotate(c.rotate);
        if (c.nearLevelUp) user->AddExp(user->GetMaxExp() - user->exp() - 1);
        FillPicture(c.board);
        SetTray(c.tray);
        ASSERT_TRUE(session->JudgeTray(true));
        engine.Advance(0.1f, kFrame);

        EventLog live(session->view());
        session->SetRulesEvents(&live);
        RulesProfile profile = ProfileOfPlayer();
        // The level's item boxes as the session laid them out and has handed them out.
        profile.boxes = session->itemProvide()->createdData;
        profile.provided = session->itemProvide()->provided;
        EventLog ruled;
        GameRules rules(*table, profile, 1, RulesConfig{}, &ruled);
        rules.Restore(GameStateCapture::Capture(*session));
        live.log.clear();
        ruled.log.clear();

        for (const Move& m : c.moves) {
            if (m.helpBomb) {
                ASSERT_TRUE(GameCommands(*session).TakeHelpBomb(m.slot).taken());
                ASSERT_TRUE(rules.TakeHelpBomb(m.slot).taken());
            }
            ASSERT_TRUE(GameCommands(*session).Put(m.slot, m.col, m.row).taken());
            ASSERT_TRUE(rules.Put(m.slot, m.col, m.row).taken());
            // Long enough for a reward banner to end.
            engine.Advance(2.5f, kFrame);
            rules.Advance(2.5);
        }
        EXPECT_EQ(live.log, ruled.log);
        EXPECT_NE(std::find(live.log.begin(), live.log.end(), c.marks), live.log.end()) << c.marks;
        session->SetRulesEvents(nullptr);
        TearDown();
    }
}

}  // namespace
}  // namespace tenfold::testing
