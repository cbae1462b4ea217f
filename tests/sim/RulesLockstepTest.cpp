// The rules on the plain state (GameRules) follow the live session move for move: a game is
// played through the session (its scene's components, cli/SimHost) by a chooser over the
// session's commands, and beside it on GameRules, given each move the session took at the
// moment it took it and advanced frame by frame as the session is. At every frame the two
// must agree on the input, the open offers, the profile's items and experience and the filled
// cells of the board (a blast empties its cells at its moment on both sides); at every
// settled turn on the whole game state, the random generator's state included.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/Bot.h"
#include "cli/SimGame.h"
#include "cli/SimHost.h"
#include "cli/SimRecord.h"
#include "cli/SimRules.h"
#include "board/Bitboard.h"
#include "board/Board.h"
#include "data/User.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "features/GameItemProvide.h"
#include "game/GameCommands.h"
#include "game/GameManager.h"
#include "game/GameRules.h"
#include "game/GameSave.h"
#include "game/GameSessionView.h"
#include "game/GameStateCapture.h"
#include "game/IGameScreens.h"
#include "game/IMoveObserver.h"
#include "pieces/BlockSet.h"
#include "pieces/BlockSetSpareController.h"
#include "pieces/GameInput.h"

namespace tenfold::cli {
namespace {

using Verb = ReplayCommand::Verb;

std::string VerbText(const ReplayCommand& m) {
    std::ostringstream out;
    switch (m.verb) {
        case Verb::Put: out << "put " << m.slot << " " << m.col << " " << m.row; break;
        case Verb::Turn: out << "turn " << m.slot; break;
        case Verb::RotateMode: out << "rotate-mode " << (m.yes ? "on" : "off"); break;
        case Verb::Spare: out << "spare " << m.slot; break;
        case Verb::Regen: out << "regen"; break;
        case Verb::HelpBomb: out << "help-bomb " << m.slot; break;
        case Verb::Continue: out << "continue " << (m.yes ? "accept" : "decline"); break;
        case Verb::Reward: out << "reward " << (m.yes ? "ad" : "plain"); break;
        case Verb::ItemAd: out << "item-ad " << static_cast<int>(m.item); break;
    }
    return out.str();
}

// Hears every move the session takes and makes it on the rules at the same moment.
class Follower : public IMoveObserver {
public:
    GameRules* rules = nullptr;
    double t0 = 0;
    std::string firstRefusal;
    std::vector<std::string> recent;
    std::array<int, 9> taken{};  // moves taken, by verb
    int bombsPut = 0;
    std::optional<Verb> first;  // the first move taken

    void OnMoveTaken(GameManager&, const ReplayCommand& m) override {
        if (!rules) return;
        recent.push_back(Describe(m));
        ++taken[static_cast<size_t>(m.verb)];
        if (!first) first = m.verb;
        if (recent.size() > 12) recent.erase(recent.begin());
        MoveResult r;
        switch (m.verb) {
            case Verb::Put:
                if (m.slot >= 0 && m.slot < 4 && rules->state().slots[static_cast<size_t>(m.slot)] &&
                    rules->state().slots[static_cast<size_t>(m.slot)]->bomb) {
                    ++bombsPut;
                }
                r = rules->Put(m.slot, m.col, m.row);
                break;
            case Verb::Turn: r = rules->Turn(m.slot); break;
            case Verb::RotateMode: r = rules->SetRotateMode(m.yes); break;
            case Verb::Spare: r = rules->Park(m.slot); break;
            case Verb::Regen: r = rules->Regen(); break;
            case Verb::HelpBomb: r = rules->TakeHelpBomb(m.slot); break;
            case Verb::Continue: r = rules->AnswerContinue(m.yes); break;
            case Verb::Reward:
                if (!rules->AnswerReward(m.yes)) r = MoveResult::Refused(MoveRefusal::NoRewardOffer, "no reward popup is open");
                break;
            case Verb::ItemAd: r = rules->TakeAdItems(m.item); break;
        }
        if (!r.taken() && firstRefusal.empty()) {
            firstRefusal = Describe(m) + ": the rules refused it (" + std::string(ToString(r.refusal)) + ": " + r.text + ")";
        }
    }

    std::string Describe(const ReplayCommand& m) const {
        std::ostringstream out;
        out << "t=" << (m.time - t0) << " " << VerbText(m);
        return out.str();
    }
};

// What the rules raised, to show what a case went through.
struct Happened : IRulesEvents {
    int lines = 0, flying = 0, fired = 0, landed = 0, boxes = 0, items = 0, levels = 0, collected = 0, rewards = 0, hints = 0,
        forced = 0, helps = 0, blocked = 0, blasts = 0, banners = 0;
    uint64_t best = 0;
    void OnLineCleared(const LineClearPlan::Line&) override { ++lines; }
    void OnFeatureFlying(CollectFeatureType, int) override { ++flying; }
    void OnFeatureFired(CollectFeatureType, int) override { ++fired; }
    void OnFeatureLanded(CollectFeatureType, int) override { ++landed; }
    void OnBoxHandedOut(ItemBoxKind) override { ++boxes; }
    void OnItemAdded(ItemType, int) override { ++items; }
    void OnLevelUp(int) override { ++levels; }
    void OnFeatureCollected(CollectFeatureType) override { ++collected; }
    void OnRewardOffered() override { ++rewards; }
    void OnSpareHint() override { ++hints; }
    void OnForcedRotate() override { ++forced; }
    void OnHelpOffered(int) override { ++helps; }
    void OnBlocked() override { ++blocked; }
    void OnContinueBlast() override { ++blasts; }
    void OnBestScore(uint64_t score) override { best = score; }
    void OnBestScoreBanner() override { ++banners; }
};

// The events a game raises, as the session and the rules both raise them, written down in the
// order raised and passed on (the session's to its view, which flies the items and shows the
// rest).
class Trail : public IRulesEvents {
public:
    explicit Trail(IRulesEvents* next = nullptr) : next_(next) {}
    std::vector<std::string> log;

    void OnTrayDealt(bool regen) override {
        Note("dealt", regen);
        if (next_) next_->OnTrayDealt(regen);
    }
    void OnPiecePut(int slot, int blocks) override {
        Note("put", slot, blocks);
        if (next_) next_->OnPiecePut(slot, blocks);
    }
    void OnLineCleared(const LineClearPlan::Line& line) override {
        Note(line.row ? "row" : "column", line.index, line.origin);
        if (next_) next_->OnLineCleared(line);
    }
    void OnClearEnded(int lines) override {
        Note("clear-ended", lines);
        if (next_) next_->OnClearEnded(lines);
    }
    void OnFeatureFlying(CollectFeatureType type, int cell) override {
        Note("feature-flying", static_cast<int>(type), cell);
        if (next_) next_->OnFeatureFlying(type, cell);
    }
    void OnFeatureFired(CollectFeatureType type, int cell) override {
        Note("feature-fired", static_cast<int>(type), cell);
        if (next_) next_->OnFeatureFired(type, cell);
    }
    void OnFeatureLanded(CollectFeatureType type, int cell) override {
        Note("feature-landed", static_cast<int>(type), cell);
        if (next_) next_->OnFeatureLanded(type, cell);
    }
    void OnBombBlast(int cell) override {
        Note("bomb-blast", cell);
        if (next_) next_->OnBombBlast(cell);
    }
    void OnBestScore(uint64_t score) override {
        Note("best-score", score);
        if (next_) next_->OnBestScore(score);
    }
    void OnBestScoreBanner() override {
        Note("best-score-banner");
        if (next_) next_->OnBestScoreBanner();
    }
    void OnBoxHandedOut(ItemBoxKind kind) override {
        Note("box", static_cast<int>(kind));
        if (next_) next_->OnBoxHandedOut(kind);
    }
    void OnItemAdded(ItemType item, int count) override {
        Note("item", static_cast<int>(item), count);
        if (next_) next_->OnItemAdded(item, count);
    }
    void OnScored(int points, int lines) override {
        Note("scored", points, lines);
        if (next_) next_->OnScored(points, lines);
    }
    void OnLevelUp(int level) override {
        Note("level", level);
        if (next_) next_->OnLevelUp(level);
    }
    void OnFeatureCollected(CollectFeatureType type) override {
        Note("collected", static_cast<int>(type));
        if (next_) next_->OnFeatureCollected(type);
    }
    void OnRewardOffered() override {
        Note("reward-offered");
        if (next_) next_->OnRewardOffered();
    }
    void OnSpareHint() override {
        Note("spare-hint");
        if (next_) next_->OnSpareHint();
    }
    void OnForcedRotate() override {
        Note("forced-rotate");
        if (next_) next_->OnForcedRotate();
    }
    void OnHelpOffered(int slot) override {
        Note("help", slot);
        if (next_) next_->OnHelpOffered(slot);
    }
    void OnHelpWithdrawn() override {
        Note("help-withdrawn");
        if (next_) next_->OnHelpWithdrawn();
    }
    void OnRotateModeShown(bool on, bool forced) override {
        Note("rotate-mode", on, forced);
        if (next_) next_->OnRotateModeShown(on, forced);
    }
    void OnBlocked() override {
        Note("blocked");
        if (next_) next_->OnBlocked();
    }
    void OnContinueOffered(int offers) override {
        Note("continue-offered", offers);
        if (next_) next_->OnContinueOffered(offers);
    }
    void OnContinueBlast() override {
        Note("continue-blast");
        if (next_) next_->OnContinueBlast();
    }
    void OnGameOver() override {
        Note("game-over");
        if (next_) next_->OnGameOver();
    }

private:
    template <typename... Values>
    void Note(const char* name, Values... values) {
        std::ostringstream line;
        line << name;
        ((line << ' ' << values), ...);
        log.push_back(line.str());
    }

    IRulesEvents* next_;
};

enum class RewardAnswer { Plain, Ad, Alternate };

// How the game begins: new; going on from a state saved from another game; from a board on
// which, once the single block is put, only a turned piece fits (the game turns the rotate mode
// on by itself); going on from that board after the put (the rotate mode is turned on as the
// game goes on), or saved with the rotate mode already forced on.
enum class Start { New, Saved, TurnOnly, TurnOnlySaved, ForcedSaved };

// A board whose free cells are the odd columns' top eight rows and the even columns' bottom
// two: the single block and a vertical pair fit, a horizontal pair (the tray's second piece as
// dealt) and a square do not, and no single block completes a line. The single block goes
// first.
GameState TurnOnlyState(uint64_t seed) {
    GameState s;
    for (int y = 0; y < 10; ++y) {
        for (int x = y >= 8 ? 1 : 0; x < 10; x += 2) s.cell(x, y).group = 1 + (x + y) % 7;
    }
    s.slots[0] = GameState::Piece{"1", 0, 0, false};
    s.slots[1] = GameState::Piece{"i2", 1, 0, false};
    s.slots[2] = GameState::Piece{"o4", 0, 0, false};
    s.remainBlock = 3;
    s.bestScoreBreaking = true;  // a new player's game: no best score to beat
    s.generator.genIdx = 3;
    std::mt19937_64 random(seed);
    std::ostringstream text;
    text << random;
    s.generator.random = text.str();
    return s;
}

struct LockstepCase {
    const char* name;
    uint64_t seed;
    int hz;
    int continues;         // continue offers accepted (the later ones declined)
    RewardAnswer reward;
    bool mixed;            // besides the bot's puts: Regen, rotate mode, turns, parks, the help bomb
    int items;             // Rotate, Regen and Spare items the player holds at the start
    Start start;
    uint64_t bestScore = 0;  // the player's best score before the game
    // Besides what the settings above bring about: "bomb" (the help bomb taken and put),
    // "feature" (a feature went off), "flight" (a feature flew from the bar to its block).
    const char* shows = "";
    // A box's feature flies from the experience bar to its block, as with the game's HUD.
    bool flight = false;
};

std::ostream& operator<<(std::ostream& out, const LockstepCase& c) { return out << c.name; }

// The session's side of what the rules keep apart from the game state.
struct Watched {
    bool movable = false;
    bool continueOffered = false;
    bool rewardOpen = false;
    bool gameOver = false;
    int rotate = 0, regen = 0, spare = 0, exp = 0, level = 0;
    uint64_t score = 0;
    int helpSlot = -1;
    bool rotateMode = false;
    bool forced = false;
    // The filled cells, also between settled turns (the blasts empty theirs at their moments).
    Bitboard filled;
    bool operator==(const Watched&) const = default;
};

std::string Text(const Watched& w) {
    std::ostringstream out;
    out << "movable " << w.movable << ", continue offered " << w.continueOffered << ", reward open " << w.rewardOpen
        << ", over " << w.gameOver << ", items " << w.rotate << "/" << w.regen << "/" << w.spare << ", exp " << w.exp
        << ", level " << w.level << ", score " << w.score << ", help slot " << w.helpSlot << ", rotate mode "
        << w.rotateMode << (w.forced ? " (forced)" : "") << ", board";
    for (int y = 0; y < 10; ++y) {
        out << ' ';
        for (int x = 0; x < 10; ++x) out << (w.filled.Test(Bitboard::Index(x, y)) ? '#' : '.');
    }
    return out.str();
}

std::string Joined(const std::vector<std::string>& events) {
    std::string out;
    for (const std::string& e : events) out += (out.empty() ? "" : ", ") + e;
    return out.empty() ? "(nothing)" : out;
}

class Lockstep {
public:
    explicit Lockstep(const LockstepCase& c) : case_(c), choose_(c.seed * 7919 + 17) {
        settings_.frame = 1.f / static_cast<float>(c.hz);
        settings_.keepGame = c.start != Start::New;
        SimGame::PrepareProcess(settings_);
    }

    // Plays up to `puts` puts (or to the game's end); an empty answer when the two agreed all along.
    std::string Play(int puts) {
        bot_ = Bot::Create("greedy");
        std::optional<GameState> saved;
        if (case_.start == Start::Saved) {
            saved = PlayedState();
            if (!saved) return "no settled state to save from the first game";
        } else if (case_.start != Start::New) {
            saved = TurnOnlyState(case_.seed);
            if (case_.start != Start::TurnOnly) {
                // The single block put: what is left fits only turned.
                saved->slots[0].reset();
                saved->cell(1, 0).group = 2;
                saved->remainBlock = 2;
                saved->puts = 1;
            }
            if (case_.start == Start::ForcedSaved) {
                saved->rotateMode = true;
                saved->forcedRotate = true;
                saved->forceRotateCount = 1;
            }
        }
        eng::Random::Seed(case_.seed);
        bot_->NewGame(case_.seed);
        const std::string savedText = saved ? saved->ToText() : std::string();
        host_ = std::make_unique<SimHost>(settings_, *bot_, record_, [&](eng::PreferenceStore& store) {
            if (!savedText.empty()) GameSave::Write(store, savedText);
        });
        GiveItems();
        if (!host_->Start()) return "the session did not start";
        GameManager& game = host_->game();
        if (case_.flight) game.featureFlight = GameManager::HUD_FEATURE_FLIGHT;
        for (int i = 0; i < 10 * case_.hz && !GameStateCapture::Unsettled(game).empty(); ++i) host_->Step(settings_.frame);
        if (!GameStateCapture::Unsettled(game).empty()) return "the session never settled: " + GameStateCapture::Unsettled(game) + " " + Text(SessionSide()) + " holds " + std::to_string(game.gameInput()->holds()) + " lock " + std::to_string(game.gameInput()->inputLock) + " board row0 " + std::to_string(game.score);

        // The player as the session's rules hold it, the level's item boxes included.
        profile_ = game.rules()->profile();
        RulesConfig config;
        config.levelType = settings_.levelType;
        config.blockLevel5 = settings_.blockLevel5;
        config.bonusCol = settings_.bonusCol;
        if (case_.flight) config.featureFlight = GameRules::HUD_FEATURE_FLIGHT;
        rules_ = std::make_unique<GameRules>(SimRules::Table(settings_), profile_, 1, config, &rulesTrail_);
        rules_->Restore(saved ? *saved : GameStateCapture::Capture(game));
        follower_.rules = rules_.get();
        follower_.t0 = host_->engine().time().time;
        game.SetMoveObserver(&follower_);
        sessionTrail_.emplace(game.view());
        game.SetRulesEvents(&*sessionTrail_);
        rulesTrail_.log.clear();  // what its restore raised the session raised before it was heard

        std::string why;
        const int maxFrames = 1200 * case_.hz;
        for (int frame = 0; frame < maxFrames && why.empty(); ++frame) {
            why = Compare(frame);
            if (!why.empty() || game.gameOver() || record_.puts >= puts) break;
            Move();
            why = Compare(frame);
            if (!why.empty()) break;
            host_->Step(settings_.frame);
            rules_->AdvanceFrameTo(host_->engine().time().time - follower_.t0);
        }
        game.SetMoveObserver(nullptr);
        game.SetRulesEvents(nullptr);
        puts_ = record_.puts;
        return why;
    }

    int puts() const { return puts_; }
    int taken(Verb verb) const { return follower_.taken[static_cast<size_t>(verb)]; }
    int bombsPut() const { return follower_.bombsPut; }
    std::optional<Verb> firstMove() const { return follower_.first; }
    int adsWatched() const { return adsWatched_; }
    const Happened& happened() const { return happened_; }
    int settledTurns() const { return settled_; }

private:
    void GiveItems() {
        if (case_.bestScore > 0) host_->user().SetBestScore(case_.bestScore);
        if (case_.items <= 0) return;
        host_->user().SetRotate(case_.items);
        host_->user().SetRegen(case_.items);
        host_->user().SetSpare(case_.items);
    }

    // A first game, played by the bot alone on the session, saved at a settled turn.
    std::optional<GameState> PlayedState() {
        SimRecord record;
        eng::Random::Seed(case_.seed + 1000);
        bot_->NewGame(case_.seed + 1000);
        SimSettings settings = settings_;
        settings.keepGame = false;
        SimHost first(settings, *bot_, record);
        if (!first.Start()) return std::nullopt;
        std::optional<GameState> state;
        while (first.AwaitTurn() && record.puts < 40) {
            if (GameStateCapture::Unsettled(first.game()).empty()) state = GameStateCapture::Capture(first.game());
            if (!first.Execute(bot_->Choose(first.game()))) break;
            first.Step(settings.frame);
        }
        return state;
    }

    Watched SessionSide() {
        GameManager& game = host_->game();
        const User& user = host_->user();
        Watched w;
        w.movable = GameCommands(game).CanMove().taken();
        w.continueOffered = game.continueOffered();
        const IGameScreens* views = IGameScreens::current();
        w.rewardOpen = views && views->IsOpen(GameManager::VIEW_REWARD);
        w.gameOver = game.gameOver();
        w.rotate = user.rotate();
        w.regen = user.regen();
        w.spare = user.spare();
        w.exp = user.exp();
        w.level = user.level();
        w.score = game.score;
        w.helpSlot = game.helpOfferSlot();
        w.rotateMode = game.rotateMode;
        w.forced = game.forcedRotateMode && game.rotateMode;
        if (game.board) w.filled = game.board->occupancy();
        return w;
    }

    Watched RulesSide() const {
        const GameRules& r = *rules_;
        Watched w;
        w.movable = r.movable();
        w.continueOffered = r.continueOffered();
        w.rewardOpen = r.rewardOffered();
        w.gameOver = r.gameOver();
        w.rotate = r.profile().rotate;
        w.regen = r.profile().regen;
        w.spare = r.profile().spare;
        w.exp = r.profile().exp;
        w.level = r.profile().level;
        w.score = r.state().score;
        w.helpSlot = r.helpOfferSlot();
        w.rotateMode = r.rotateMode();
        w.forced = r.forcedRotateMode() && r.rotateMode();
        w.filled = r.occupied();
        return w;
    }

    std::string Where(int frame) const {
        std::ostringstream out;
        out << case_.name << ", frame " << frame << " (t=" << rules_->now() << " s, " << record_.puts << " puts)";
        if (!follower_.firstRefusal.empty()) out << "\n  first refused move: " << follower_.firstRefusal;
        out << "\n  last moves:";
        for (const std::string& m : follower_.recent) out << "\n    " << m;
        return out.str();
    }

    std::string Compare(int frame) {
        const Watched scene = SessionSide();
        const Watched rules = RulesSide();
        if (!(scene == rules)) {
            return Where(frame) + "\n  session: " + Text(scene) + "\n  rules:   " + Text(rules);
        }
        // What was raised since the last look, in the order raised.
        if (sessionTrail_->log != rulesTrail_.log) {
            return Where(frame) + "\n  session raised: " + Joined(sessionTrail_->log) + "\n  rules raised:   " + Joined(rulesTrail_.log);
        }
        sessionTrail_->log.clear();
        rulesTrail_.log.clear();
        GameManager& game = host_->game();
        if (!GameStateCapture::Unsettled(game).empty()) return {};
        const GameState a = GameStateCapture::Capture(game);
        const GameState b = rules_->Capture();
        if (a == b) {
            ++settled_;
            return {};
        }
        return Where(frame) + "\n  game state, session -> rules: " + nlohmann::json::diff(a.ToJson(), b.ToJson()).dump();
    }

    // One frame's moves, between frames (as a finger's land between two frames' updates).
    void Move() {
        GameManager& game = host_->game();
        using V = Verb;
        if (game.continueOffered()) {
            ReplayCommand answer;
            answer.verb = V::Continue;
            answer.yes = continuesUsed_ < case_.continues;
            continuesUsed_ += answer.yes ? 1 : 0;
            host_->Apply(answer);
            return;
        }
        if (const IGameScreens* views = IGameScreens::current(); views && views->IsOpen(GameManager::VIEW_REWARD)) {
            ReplayCommand answer;
            answer.verb = V::Reward;
            answer.yes = case_.reward == RewardAnswer::Ad || (case_.reward == RewardAnswer::Alternate && rewards_ % 2 == 0);
            ++rewards_;
            adsWatched_ += answer.yes ? 1 : 0;
            host_->Apply(answer);
            return;
        }
        if (!GameCommands(game).CanMove()) return;
        if (case_.start == Start::TurnOnly && record_.puts == 0) {
            // The single block first: what is left fits only turned.
            ReplayCommand put;
            put.verb = V::Put;
            put.col = 1;
            host_->Apply(put);
            return;
        }
        if (case_.mixed && MixedMove()) return;
        const BotMove move = bot_->Choose(game);
        if (move.kind != BotMove::Kind::None) {
            host_->Execute(move);
            return;
        }
        // The bot has nothing (it leaves the bomb piece alone): a piece at the first cell it
        // takes, from a random one on.
        const int from = std::uniform_int_distribution<int>(0, 99)(choose_);
        for (int slot = 0; slot < 4; ++slot) {
            for (int k = 0; k < 100; ++k) {
                ReplayCommand put;
                put.verb = V::Put;
                put.slot = slot;
                put.col = (from + k) % 10;
                put.row = (from + k) / 10 % 10;
                if (host_->Apply(put).empty()) return;
            }
        }
    }

    // Now and then one of the other moves, chosen among those the game has.
    bool MixedMove() {
        GameManager& game = host_->game();
        const User& user = host_->user();
        std::uniform_int_distribution<int> percent(0, 99);
        ReplayCommand m;
        if (game.helpOfferSlot() >= 0 && percent(choose_) < 60) {
            m.verb = Verb::HelpBomb;
            m.slot = game.helpOfferSlot();
            return host_->Apply(m).empty();
        }
        const int roll = percent(choose_);
        if (roll < 3 && user.regen() > 0) {
            m.verb = Verb::Regen;
            return host_->Apply(m).empty();
        }
        if (roll < 5) {
            // An ad watched for the items of a button (the session takes it whenever it plays).
            m.verb = Verb::ItemAd;
            m.item = static_cast<ItemType>(std::uniform_int_distribution<int>(0, 2)(choose_));
            host_->Apply(m);
            return false;
        }
        if (roll < 8 && !game.forcedRotateMode) {
            m.verb = Verb::RotateMode;
            m.yes = !game.rotateMode;
            return host_->Apply(m).empty();
        }
        if (roll < 16 && game.rotateMode) {
            m.verb = Verb::Turn;
            m.slot = std::uniform_int_distribution<int>(0, 3)(choose_);
            return host_->Apply(m).empty();
        }
        if (roll < 20 && game.blockSetSpare && game.blockSetSpare->isEmpty()) {
            m.verb = Verb::Spare;
            m.slot = std::uniform_int_distribution<int>(0, 2)(choose_);
            return host_->Apply(m).empty();
        }
        return false;
    }

    LockstepCase case_;
    std::mt19937 choose_;
    SimSettings settings_;
    SimRecord record_;
    std::unique_ptr<Bot> bot_;
    std::unique_ptr<SimHost> host_;
    RulesProfile profile_;
    std::unique_ptr<GameRules> rules_;
    Follower follower_;
    Happened happened_;
    Trail rulesTrail_{&happened_};
    std::optional<Trail> sessionTrail_;
    int continuesUsed_ = 0;
    int rewards_ = 0;
    int adsWatched_ = 0;
    int puts_ = 0;
    int settled_ = 0;
};

class RulesLockstep : public ::testing::TestWithParam<LockstepCase> {
protected:
    void SetUp() override { eng::log::SetQuiet(true); }
    void TearDown() override { eng::log::SetQuiet(false); }
};

TEST_P(RulesLockstep, TheRulesPlayTheSessionsGameMoveForMove) {
    const LockstepCase& c = GetParam();
    Lockstep game(c);
    const std::string difference = game.Play(400);
    EXPECT_EQ(difference, "");
    EXPECT_GT(game.puts(), 20);
    EXPECT_GT(game.settledTurns(), game.puts() / 2);

    // The case went where it was meant to.
    const Happened& h = game.happened();
    EXPECT_GE(h.boxes, c.start == Start::Saved ? 0 : 1);
    EXPECT_EQ(h.blasts > 0, c.continues > 0);
    if (c.start == Start::TurnOnly) {
        EXPECT_EQ(h.forced, 1);
    }
    // The record's banner once, when a best score to beat was beaten.
    EXPECT_EQ(h.banners, c.bestScore > 0 && h.best > c.bestScore ? 1 : 0);
    if (c.bestScore > 0) {
        EXPECT_GT(h.best, c.bestScore);
    }
    if (c.start == Start::TurnOnlySaved || c.start == Start::ForcedSaved) {
        // Not found blocked as it goes on: the turn's rescue holds, and the first move is a turn.
        EXPECT_EQ(h.forced, c.start == Start::TurnOnlySaved ? 1 : 0);
        EXPECT_TRUE(game.firstMove() == Verb::Turn);
    }
    if (c.reward != RewardAnswer::Plain && h.rewards > 0) {
        EXPECT_GT(game.adsWatched(), 0);
    }
    if (c.mixed) {
        for (const Verb verb : {Verb::Turn, Verb::RotateMode, Verb::Spare, Verb::Regen, Verb::ItemAd}) {
            EXPECT_GT(game.taken(verb), 0) << VerbText(ReplayCommand{0.0, verb});
        }
    }
    const std::string shows = c.shows;
    if (shows.find("bomb") != std::string::npos) {
        EXPECT_GT(game.taken(Verb::HelpBomb), 0);
        EXPECT_GT(game.bombsPut(), 0);
    }
    if (shows.find("feature") != std::string::npos) {
        EXPECT_GT(h.fired, 0);
    }
    if (shows.find("flight") != std::string::npos) {
        EXPECT_GT(h.flying, 0);
    }
    EXPECT_EQ(h.flying > 0, c.flight && h.landed > 0);
}

const LockstepCase CASES[] = {
    // name, seed, Hz, continues accepted, reward answer, mixed moves, items, start, best score, shows
    {"Seed5At60Hz", 5, 60, 0, RewardAnswer::Plain, false, 0, Start::New},
    {"Seed6At60Hz", 6, 60, 0, RewardAnswer::Plain, false, 0, Start::New, 0, "feature"},
    {"Seed7At60Hz", 7, 60, 0, RewardAnswer::Plain, false, 0, Start::New},
    {"Seed5At30Hz", 5, 30, 0, RewardAnswer::Plain, false, 0, Start::New},
    {"Seed6At144Hz", 6, 144, 0, RewardAnswer::Plain, false, 0, Start::New},
    {"Seed7At10Hz", 7, 10, 0, RewardAnswer::Plain, false, 0, Start::New},
    {"TwoContinuesTakenAt60Hz", 8, 60, 2, RewardAnswer::Ad, false, 0, Start::New},
    {"OneContinueTakenOneDeclinedAt30Hz", 9, 30, 1, RewardAnswer::Alternate, false, 0, Start::New},
    {"ContinuesAndAdsAt144Hz", 10, 144, 2, RewardAnswer::Ad, false, 0, Start::New},
    {"MixedMovesAt60Hz", 11, 60, 1, RewardAnswer::Alternate, true, 4, Start::New, 0, "bomb feature"},
    {"MixedMovesAt30Hz", 12, 30, 2, RewardAnswer::Plain, true, 2, Start::New},
    {"MixedMovesAt144Hz", 13, 144, 1, RewardAnswer::Ad, true, 6, Start::New},
    {"MixedMovesAt10Hz", 16, 10, 2, RewardAnswer::Alternate, true, 3, Start::New, 0, "bomb feature"},
    {"BestScoreToBeatAt60Hz", 6, 60, 1, RewardAnswer::Plain, false, 0, Start::New, 300},
    {"BestScoreBeatenByTheLevelUpPutAt144Hz", 10, 144, 2, RewardAnswer::Ad, false, 0, Start::New, 999},
    {"BestScoreToBeatMixedAt30Hz", 12, 30, 2, RewardAnswer::Plain, true, 2, Start::New, 1000},
    {"RestoredGameAt60Hz", 14, 60, 1, RewardAnswer::Plain, false, 0, Start::Saved},
    {"RestoredMixedAt144Hz", 15, 144, 2, RewardAnswer::Alternate, true, 3, Start::Saved, 0, "bomb feature"},
    {"ForcedRotateAt60Hz", 19, 60, 1, RewardAnswer::Plain, false, 2, Start::TurnOnly},
    {"ForcedRotateOnGoingOnAt60Hz", 21, 60, 1, RewardAnswer::Plain, false, 2, Start::TurnOnlySaved},
    {"SavedInTheForcedRotateModeAt144Hz", 22, 144, 1, RewardAnswer::Plain, false, 2, Start::ForcedSaved},
    {"ForcedRotateMixedAt30Hz", 20, 30, 2, RewardAnswer::Ad, true, 2, Start::TurnOnly},
    {"FeatureFlightsAt60Hz", 6, 60, 1, RewardAnswer::Plain, false, 0, Start::New, 0, "feature flight", true},
    {"FeatureFlightsMixedAt10Hz", 16, 10, 2, RewardAnswer::Alternate, true, 3, Start::New, 0, "bomb feature flight", true},
    {"FeatureFlightsMixedAt144Hz", 11, 144, 1, RewardAnswer::Ad, true, 4, Start::New, 0, "flight", true},
};

INSTANTIATE_TEST_SUITE_P(Cases, RulesLockstep, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<LockstepCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tenfold::cli
