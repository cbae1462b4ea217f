#include "cli/SimRules.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>

#include "cli/Bot.h"
#include "engine/Engine.h"
#include "game/GameRules.h"
#include "pieces/BlockPattern.h"
#include "pieces/DealTable.h"

namespace tenfold::cli {

namespace {

// What the statistics count, as the rules raise it.
class RecordEvents : public IRulesEvents {
public:
    RecordEvents(SimRecord& record, const GameRules*& game) : record_(record), game_(game) {}

    void OnTrayDealt(bool) override {
        record_.trays += 1;
        const int level = game_->level();
        record_.difficultyLevel = std::max(record_.difficultyLevel, level);
        if (level < 1 || level > SimRecord::LEVELS) return;
        for (int slot = 0; slot < GameRules::TRAY_SIZE; ++slot) {
            const Pattern* pattern = game_->pattern(slot);
            if (!pattern) continue;
            const int size = pattern->blockCount;
            if (size >= 1 && size <= SimRecord::MAX_PIECE_SIZE) {
                record_.sizesDealt[static_cast<size_t>(level - 1)][static_cast<size_t>(size - 1)] += 1;
            }
        }
    }
    void OnScored(int, int lines) override {
        record_.linesPerPut[static_cast<size_t>(std::min(lines, SimRecord::LINE_BUCKETS - 1))] += 1;
        record_.linesCleared += lines;
    }

private:
    SimRecord& record_;
    const GameRules*& game_;
};

class RulesGame {
public:
    RulesGame(const SimSettings& settings, const DealTable& table, Bot& bot, SimRecord& record)
        : settings_(settings),
          bot_(bot),
          record_(record),
          events_(record, view_),
          rules_(table, profile_, record.seed, Config(settings), &events_) {
        view_ = &rules_;
    }

    void Run() {
        rules_.Start();
        float idle = 0.f;
        while (AwaitTurn()) {
            const BotMove move = bot_.Choose(rules_);
            if (move.kind == BotMove::Kind::None || !Execute(move)) {
                // Asked again next frame, as the scene's simulation does, until its stall time.
                StepFrame(settings_.frame);
                idle += settings_.frame;
                if (idle >= settings_.stallTime) {
                    record_.stalled = true;
                    break;
                }
                continue;
            }
            idle = 0.f;
            Step(std::max(settings_.moveTime, settings_.frame));
        }
        record_.score = rules_.state().score;
        record_.playerLevel = profile_.level;
        record_.forcedRotateTrays = rules_.forcedRotates();
        record_.gameSeconds = rules_.now();
        record_.frames = frames_;
    }

private:
    static RulesConfig Config(const SimSettings& settings) {
        RulesConfig config;
        config.levelType = settings.levelType;
        config.blockLevel5 = settings.blockLevel5;
        config.bonusCol = settings.bonusCol;
        return config;
    }

    // As SimHost::AwaitTurn: answers the popups (a frame passes after each answer) and waits
    // while the game holds the input.
    bool AwaitTurn() {
        float held = 0.f;
        while (true) {
            if (rules_.gameOver()) {
                CheckBlocked();
                return false;
            }
            if (rules_.continueOffered()) {
                CheckBlocked();
                const bool yes = record_.continuesUsed < settings_.continues;
                if (yes) {
                    record_.continuesUsed += 1;
                    blockedChecked_ = false;
                }
                rules_.AnswerContinue(yes);
                StepFrame(settings_.frame);
                held += settings_.frame;
            } else if (rules_.rewardOffered()) {
                rules_.AnswerReward(false);
                StepFrame(settings_.frame);
                held += settings_.frame;
            } else if (rules_.movable()) {
                if (!leaveRotateMode_) return true;
                leaveRotateMode_ = false;
                if (rules_.rotateMode() && !rules_.forcedRotateMode()) rules_.SetRotateMode(false);
                continue;
            } else {
                Wait(held);
            }
            // A game that never gives the input back would hold the run forever.
            if (held >= settings_.stallTime) {
                record_.stalled = true;
                return false;
            }
        }
    }

    // One frame, `seconds` long, as a frame of the live session runs (GameRules::AdvanceFrameTo);
    // the clock adds the frames up as the engine does.
    void StepFrame(float seconds) {
        clock_ += seconds;
        rules_.AdvanceFrameTo(clock_);
        ++frames_;
    }

    // Frames of `seconds` in the settings' frames, a last, shorter one landing on it (as the
    // scene's Step).
    void Step(float seconds) {
        double left = seconds;
        while (left > 1e-9) {
            const float dt = left < settings_.frame ? static_cast<float>(left) : settings_.frame;
            StepFrame(dt);
            left -= dt;
        }
    }

    // The frames the held input waits through, up to the next one in which a timer of the
    // rules falls due (or to the stall time), counted into `held`. The frames before it change
    // nothing (the input stays held: no help offer is made at their start), so the clock
    // jumps over them: the run still leaps from one event to the next.
    void Wait(float& held) {
        constexpr double NOT_DUE = 2e-5;  // beyond the rules' slack at a frame's end
        const double next = rules_.nextEventTime();
        int skipped = 0;
        while (held + settings_.frame < settings_.stallTime && clock_ + settings_.frame + NOT_DUE < next) {
            clock_ += settings_.frame;
            held += settings_.frame;
            ++skipped;
        }
        if (skipped > 0) rules_.AdvanceFrameTo(clock_);
        frames_ += skipped;
        StepFrame(settings_.frame);
        held += settings_.frame;
    }

    bool Execute(const BotMove& move) {
        if (move.kind == BotMove::Kind::Spare) {
            if (!rules_.Park(move.slot)) return false;
            record_.spareMoves += 1;
            return true;
        }
        if (move.kind != BotMove::Kind::Put) return false;
        if (move.turns > 0) {
            if (!rules_.pieceInRotateMode(move.slot)) rules_.SetRotateMode(true);
            for (int t = 0; t < move.turns; ++t) rules_.Turn(move.slot);
        }
        if (!rules_.Put(move.slot, move.x, move.y)) return false;
        record_.puts += 1;
        rotateAtPut_ = profile_.rotate;
        spareAtPut_ = profile_.spare;
        record_.rotatedPuts += move.turns > 0 ? 1 : 0;
        leaveRotateMode_ = rules_.rotateMode() && !rules_.forcedRotateMode();
        return true;
    }

    // As SimHost::FitOrRescueLeft: a game must not end while a piece fits or a rescue applies.
    void CheckBlocked() {
        if (blockedChecked_) return;
        blockedChecked_ = true;
        bool turnFits = false;
        bool fits = false;
        for (int slot = 0; slot < TrayRules::SLOTS; ++slot) {
            if (!rules_.pattern(slot)) continue;
            if (rules_.state().slots[static_cast<size_t>(slot)]->bomb || rules_.walk(slot).FitsAnywhere(rules_.occupied())) {
                fits = true;
            }
            for (int turn = 1; turn < 4 && !turnFits; ++turn) turnFits = rules_.walk(slot, turn).FitsAnywhere(rules_.occupied());
        }
        const bool spare = spareAtPut_ > 0 && !rules_.pattern(GameRules::SPARE_SLOT) && rules_.state().remainBlock == 1;
        if (fits || spare || (turnFits && rotateAtPut_ >= 1 && rules_.state().forceRotateCount == 0)) record_.endedWithFit = true;
    }

    const SimSettings& settings_;
    Bot& bot_;
    SimRecord& record_;
    const GameRules* view_ = nullptr;
    RecordEvents events_;
    RulesProfile profile_;
    GameRules rules_;
    bool leaveRotateMode_ = false;
    bool blockedChecked_ = false;
    int rotateAtPut_ = 0;
    int spareAtPut_ = 0;
    int frames_ = 0;
    double clock_ = 0;  // game time as the engine adds its frames up (float lengths in a double)
};

}  // namespace

const DealTable& SimRules::Table(const SimSettings& settings) {
    static std::mutex guard;
    static std::map<bool, std::unique_ptr<const DealTable>> tables;
    const std::lock_guard<std::mutex> lock(guard);
    std::unique_ptr<const DealTable>& table = tables[settings.blockLevel5];
    if (!table) {
        // The table files are read through an engine's resources and parsed once.
        eng::Engine engine;
        table = std::make_unique<const DealTable>(BlockPattern::LoadRecords(engine.resources(), settings.blockLevel5));
    }
    return *table;
}

SimRecord SimRules::Play(const SimSettings& settings, const DealTable& table, Bot& bot, uint64_t runSeed, uint64_t index) {
    SimRecord record;
    record.index = index;
    record.seed = SimGame::GameSeed(runSeed, index);
    bot.NewGame(record.seed);
    RulesGame game(settings, table, bot, record);
    game.Run();
    return record;
}

}  // namespace tenfold::cli
