#include "cli/SimHost.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "board/Board.h"
#include "board/BoardCell.h"
#include "cli/Bot.h"
#include "cli/ReplayPlayer.h"
#include "cli/SimExpBar.h"
#include "cli/SimItemPanel.h"
#include "cli/SimPopup.h"
#include "content/GameResLoader.h"
#include "data/User.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "game/GameCommands.h"
#include "game/GameManager.h"
#include "game/GameSave.h"
#include "game/InGameTemplate.h"
#include "pieces/BlockGenerator.h"
#include "pieces/BlockSet.h"
#include "pieces/BlockSetSpareController.h"
#include "pieces/GameInput.h"
#include "pieces/Pattern.h"
#include "core/ScreenUtil.h"
#include "ui/UIViewManager.h"

namespace tenfold::cli {

namespace {
constexpr float ENTRANCE_LIMIT = 10.f;
}  // namespace

namespace {
eng::PreferenceStore& Prepared(eng::Engine& engine, std::unique_ptr<eng::PreferenceStore> store,
                               const std::function<void(eng::PreferenceStore&)>& prepare) {
    if (store) engine.SetPreferenceStore(std::move(store));
    if (prepare) prepare(engine.prefs());
    return engine.prefs();
}
}  // namespace

SimHost::SimHost(const SimSettings& settings, Bot& bot, SimRecord& record,
                 const std::function<void(eng::PreferenceStore&)>& prepareStore,
                 std::unique_ptr<eng::PreferenceStore> store)
    : settings_(settings), bot_(bot), record_(record), user_(Prepared(engine_, std::move(store), prepareStore)) {}

SimHost::~SimHost() {
    // The session points at the panel and the bar: it goes first.
    engine_.scene().Clear();
    GameResLoader::ClearCaches();
}

bool SimHost::Start() {
    // No first-play hint, unless the game replayed had one.
    if (!engine_.prefs().HasKey(GameManager::FIRST_PLAY_KEY)) engine_.prefs().SetInt(GameManager::FIRST_PLAY_KEY, 1);
    ScreenUtil::ResetShared();
    InGameTemplate::Register(engine_);

    eng::GameObject* root = engine_.scene().CreateObject("Views");
    auto* views = root->AddComponent<UIViewManager>();
    auto addView = [&](const char* name) {
        eng::GameObject* go = engine_.scene().CreateObject(name, root);
        auto* view = go->AddComponent<SimPopup>();
        go->SetActive(false);
        views->Register(name, view);
        popups_.push_back(view);
        return view;
    };
    continueView_ = addView(GameManager::VIEW_CONTINUE);
    addView(GameManager::VIEW_GAME_OVER);
    rewardView_ = addView(GameManager::VIEW_REWARD);

    eng::GameObject* go = engine_.resources().Instantiate(InGameTemplate::PATH);
    game_ = go ? go->GetComponent<GameManager>() : nullptr;
    if (!game_) {
        eng::log::Error("sim: the game-session template did not build");
        return false;
    }
    // An open view holds the game's input, as the view manager does for the application
    // root's current game (there is no root here).
    for (SimPopup* view : popups_) {
        view->onOpen.Subscribe([this] {
            if (game_ && game_->input) game_->input->Lock();
        });
        view->onClose.Subscribe([this] {
            if (game_ && game_->input) game_->input->UnLock();
        });
    }
    game_->SetMoveObserver(this);
    game_->SetUser(&user_);
    game_->uiBlockGen = &panel_;
    game_->uiExp = &bar_;
    bar_.Bind(game_, settings_.bonusCol);
    if (settings_.keepGame) game_->KeepGameWaiting();
    game_->AutoPlayEntranceAni();
    for (float t = 0.f; !game_->IsPlaying() && t < ENTRANCE_LIMIT; t += settings_.frame) Step(settings_.frame);
    if (!game_->IsPlaying()) {
        eng::log::Error("sim: the game did not start");
        return false;
    }
    // Count every line the board clears, then let the session hear it as before.
    if (Board* board = game_->board) {
        board->onClearOneLine = [this, inner = board->onClearOneLine](int lineCount) {
            ++linesTotal_;
            if (inner) inner(lineCount);
        };
    }
    Observe();
    return true;
}

void SimHost::Step(float seconds) {
    const uint64_t before = engine_.time().frameCount;
    engine_.Advance(seconds, settings_.frame);
    record_.frames += static_cast<int>(engine_.time().frameCount - before);
    Observe();
}

void SimHost::Observe() {
    // A deal leaves three pieces to put; the bot's next move takes one away.
    if (game_->remainBlock == GameManagerImpl::TRAY_SIZE && lastRemain_ != GameManagerImpl::TRAY_SIZE) NoteTray();
    lastRemain_ = game_->remainBlock;
}

void SimHost::NoteTray() {
    record_.trays += 1;
    const int level = game_->rules() ? game_->rules()->level() : 1;
    record_.difficultyLevel = std::max(record_.difficultyLevel, level);
    if (level < 1 || level > SimRecord::LEVELS) return;
    for (int slot = 0; slot < GameManagerImpl::TRAY_SIZE; ++slot) {
        const BlockSet* piece = game_->generateBlocks[static_cast<size_t>(slot)];
        if (!piece) continue;
        const int size = piece->blockCount();
        if (size >= 1 && size <= SimRecord::MAX_PIECE_SIZE) {
            record_.sizesDealt[static_cast<size_t>(level - 1)][static_cast<size_t>(size - 1)] += 1;
        }
    }
}

void SimHost::EndPut() {
    if (!putOpen_) return;
    putOpen_ = false;
    const int lines = linesTotal_ - linesAtPut_;
    record_.linesPerPut[static_cast<size_t>(std::min(lines, SimRecord::LINE_BUCKETS - 1))] += 1;
    record_.linesCleared += lines;
}

bool SimHost::FitOrRescueLeft() const {
    Board* board = game_->board;
    if (!board) return false;
    bool turnFits = false;
    for (const BlockSet* piece : game_->generateBlocks) {
        if (!piece) continue;
        if (piece->bombBlock() || board->IsPutEnable(*piece)) return true;
        std::vector<int> navi = piece->patternNavi();
        for (int turn = 0; turn < 3 && !turnFits; ++turn) {
            Pattern::RotateNavi(navi, 1);
            turnFits = board->IsPutEnable(navi);
        }
    }
    // Item counts as they were when the last put was decided: a reward flight may land
    // between the session's decision and this check.
    const BlockSetSpareController* spare = game_->blockSetSpare;
    if (spare && spareAtPut_ > 0 && spare->isEmpty() && game_->remainBlock == 1) return true;
    return turnFits && rotateAtPut_ >= 1 && game_->forceRotateCount == 0;
}

void SimHost::CheckBlocked() {
    if (blockedChecked_) return;
    blockedChecked_ = true;
    if (FitOrRescueLeft()) {
        record_.endedWithFit = true;
        eng::log::Warning("sim: game " + std::to_string(record_.index) + " was blocked while a move was left");
    }
}

ReplayCommand SimHost::Command(ReplayCommand::Verb verb, int slot) const {
    ReplayCommand command;
    command.time = engine_.time().time;
    command.verb = verb;
    command.slot = slot;
    return command;
}

bool SimHost::Put(const BotMove& move) {
    using Verb = ReplayCommand::Verb;
    BlockSet* piece = game_->generateBlocks[static_cast<size_t>(move.slot)];
    if (!piece || !game_->board || !game_->board->FindCell(move.y, move.x)) return false;
    if (move.turns > 0) {
        // The Rotate button, then a tap on the piece for each quarter turn.
        if (!piece->isRotateMode()) {
            ReplayCommand on = Command(Verb::RotateMode);
            on.yes = true;
            Apply(on);
        }
        for (int t = 0; t < move.turns; ++t) Apply(Command(Verb::Turn, move.slot));
    }
    ReplayCommand put = Command(Verb::Put, move.slot);
    put.col = move.x;
    put.row = move.y;
    if (!Apply(put).empty()) return false;
    record_.rotatedPuts += move.turns > 0 ? 1 : 0;
    // Rotate mode is switched on only for the put that turns; AwaitTurn leaves it.
    leaveRotateMode_ = game_->rotateMode && !game_->forcedRotateMode;
    return true;
}

bool SimHost::Execute(const BotMove& move) {
    switch (move.kind) {
        case BotMove::Kind::Put:
            return Put(move);
        case BotMove::Kind::Spare:
            if (!Apply(Command(ReplayCommand::Verb::Spare, move.slot)).empty()) return false;
            record_.spareMoves += 1;
            return true;
        case BotMove::Kind::None:
            break;
    }
    return false;
}

std::string SimHost::Apply(const ReplayCommand& command) {
    using Verb = ReplayCommand::Verb;
    // Every move goes through the session's commands, as the finger's do.
    GameCommands moves(*game_);
    MoveResult result;
    switch (command.verb) {
        case Verb::Put: {
            EndPut();
            const int linesBefore = linesTotal_;
            result = moves.Put(command.slot, command.col, command.row);
            if (result) {
                putOpen_ = true;
                linesAtPut_ = linesBefore;
                record_.puts += 1;
                rotateAtPut_ = user_.rotate();
                spareAtPut_ = user_.spare();
            }
            break;
        }
        case Verb::Turn:
            result = moves.Turn(command.slot);
            break;
        case Verb::RotateMode:
            result = moves.SetRotateMode(command.yes);
            break;
        case Verb::Spare:
            result = moves.Park(command.slot);
            break;
        case Verb::Regen:
            result = moves.Regen();
            break;
        case Verb::HelpBomb:
            result = moves.TakeHelpBomb(command.slot);
            break;
        case Verb::Continue:
            result = moves.AnswerContinue(command.yes);
            break;
        case Verb::Reward:
            // As the popup's buttons do: the ad is started and watched to its end (or the plain
            // reward taken), then the popup closes.
            if (command.yes && rewardView_->IsOpen() && rewardView_->onStartAdReward) rewardView_->onStartAdReward();
            result = moves.TakeReward(command.yes);
            if (result) rewardView_->Close();
            break;
        case Verb::ItemAd:
            // Watched to its end from an empty item button.
            result = moves.TakeAdItems(command.item);
            break;
    }
    return result.text;
}

void SimHost::OnMoveTaken(GameManager& /*game*/, const ReplayCommand& move) {
    if (recorder_) recorder_->Add(move);
}

ReplayRecord SimHost::StartRecord() {
    ReplayRecord start;
    start.gameVersion = TENFOLD_VERSION;
    start.seed = record_.seed;
    start.frame = settings_.frame;
    start.remote = ReplayRemoteValues(settings_);
    start.prefs = ReplayProfilePrefs(engine_.prefs());
    // A game kept as the player's goes on from the one waiting in the store, if any.
    if (settings_.keepGame) start.startState = engine_.prefs().GetString(GameSave::KEY, "");
    return start;
}

ReplayEnd SimHost::EndOfGame() {
    ReplayEnd end;
    end.time = engine_.time().time;
    end.gameOver = game_ && game_->gameOver();
    end.score = game_ ? game_->score : 0;
    if (game_) end.digest = ReplayStateDigest(ReplayGameState(*game_, user_));
    return end;
}

void SimHost::StepTo(double time) {
    constexpr double LANDED = 1e-7;
    while (time - engine_.time().time > LANDED) {
        const double left = time - engine_.time().time;
        const float dt = left < settings_.frame ? static_cast<float>(left) : settings_.frame;
        const uint64_t before = engine_.time().frameCount;
        engine_.Step(dt);
        record_.frames += static_cast<int>(engine_.time().frameCount - before);
        Observe();
    }
}

bool SimHost::AwaitTurn() {
    float held = 0.f;
    while (true) {
        if (game_->gameOver()) {
            CheckBlocked();
            return false;
        }
        if (continueView_->IsOpen()) {
            CheckBlocked();
            ReplayCommand answer = Command(ReplayCommand::Verb::Continue);
            answer.yes = record_.continuesUsed < settings_.continues;
            if (answer.yes) {
                record_.continuesUsed += 1;
                blockedChecked_ = false;
            }
            Apply(answer);
        } else if (rewardView_->IsOpen()) {
            // The plain reward: the bot watches no ads for rewards.
            Apply(Command(ReplayCommand::Verb::Reward));
        } else {
            const GameInput* input = game_->gameInput();
            if (game_->IsPlaying() && !(input && input->isInputLock())) {
                if (!leaveRotateMode_) return true;
                // The Rotate button again. Its check of the tray may block the game, so look
                // at the session once more before moving.
                leaveRotateMode_ = false;
                if (game_->rotateMode && !game_->forcedRotateMode) Apply(Command(ReplayCommand::Verb::RotateMode));
                continue;
            }
        }
        Step(settings_.frame);
        // A session that never gives the input back would hold the run forever.
        held += settings_.frame;
        if (held >= settings_.stallTime) {
            record_.stalled = true;
            eng::log::Warning("sim: game " + std::to_string(record_.index) + " held its input too long");
            return false;
        }
    }
}

void SimHost::Run() {
    float idle = 0.f;
    while (AwaitTurn()) {
        const BotMove move = bot_.Choose(*game_);
        if (move.kind == BotMove::Kind::None || !Execute(move)) {
            Step(settings_.frame);
            idle += settings_.frame;
            if (idle >= settings_.stallTime) {
                record_.stalled = true;
                eng::log::Warning("sim: game " + std::to_string(record_.index) + " stalled with no move");
                break;
            }
            continue;
        }
        idle = 0.f;
        // One frame lets the put's objects start and the frame's end run; AwaitTurn then
        // steps on while the session holds the input (a clear, a flight, a popup) and the bot
        // moves again as soon as it takes one.
        Step(std::max(settings_.moveTime, settings_.frame));
    }
    EndPut();
    record_.score = game_->score;
    record_.playerLevel = user_.level();
    record_.forcedRotateTrays = panel_.forcedCount;
    record_.gameSeconds = engine_.time().time;
}


}  // namespace tenfold::cli
