#include "cli/SimHost.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "board/Board.h"
#include "board/BoardCell.h"
#include "cli/Bot.h"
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
#include "game/GameManager.h"
#include "game/InGameTemplate.h"
#include "pieces/BlockGenerator.h"
#include "pieces/BlockSet.h"
#include "pieces/BlockSetSpareController.h"
#include "pieces/GameInput.h"
#include "pieces/Pattern.h"
#include "ui/ScreenUtil.h"
#include "ui/UIViewManager.h"

namespace tenfold::cli {

namespace {
constexpr float ENTRANCE_LIMIT = 10.f;
}  // namespace

SimHost::SimHost(const SimSettings& settings, Bot& bot, SimRecord& record)
    : settings_(settings), bot_(bot), record_(record), user_(engine_.prefs()) {}

SimHost::~SimHost() {
    // The session points at the panel and the bar: it goes first.
    engine_.scene().Clear();
    GameResLoader::ClearCaches();
}

bool SimHost::Start() {
    engine_.prefs().SetInt(GameManager::FIRST_PLAY_KEY, 1);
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
    game_->SetUser(&user_);
    game_->uiBlockGen = &panel_;
    game_->uiExp = &bar_;
    bar_.Bind(game_, &user_, settings_.bonusCol);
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
    const int level = game_->blockGen ? game_->blockGen->level : 1;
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

bool SimHost::Put(const BotMove& move) {
    BlockSet* piece = game_->generateBlocks[static_cast<size_t>(move.slot)];
    BoardCell* cell = game_->board ? game_->board->FindCell(move.y, move.x) : nullptr;
    if (!piece || !cell) return false;
    if (move.turns > 0) {
        if (!piece->isRotateMode()) {
            // The Rotate button.
            panel_.rotateMode = true;
            game_->BlockRotateMode(true);
        }
        // A tap on a piece in rotate mode turns it a quarter.
        for (int t = 0; t < move.turns; ++t) piece->Rotate(1);
    }
    const auto* walk = cell->ValidatingPattern(piece->patternNavi(), false);
    if (!walk) return false;
    // Picked up, then released over the place: the session hears both, as from a finger.
    game_->OnSelected(piece);
    piece->matchingCells = *walk;
    if (piece->spare && piece->spare->IsAdded(piece)) piece->spare->Remove(piece);
    EndPut();
    putOpen_ = true;
    linesAtPut_ = linesTotal_;
    record_.puts += 1;
    record_.rotatedPuts += move.turns > 0 ? 1 : 0;
    piece->PutBlocks();
    rotateAtPut_ = user_.rotate();
    spareAtPut_ = user_.spare();
    // Rotate mode is switched on only for the put that turns; AwaitTurn leaves it.
    leaveRotateMode_ = panel_.rotateMode && !panel_.forced;
    return true;
}

bool SimHost::Execute(const BotMove& move) {
    switch (move.kind) {
        case BotMove::Kind::Put:
            return Put(move);
        case BotMove::Kind::Spare: {
            BlockSet* piece = game_->generateBlocks[static_cast<size_t>(move.slot)];
            if (!piece || !game_->blockSetSpare) return false;
            // Released over the free spare slot.
            if (!piece->spare) piece->spare = game_->blockSetSpare;
            piece->MoveToSpare();
            if (piece->onMovedSpare) piece->onMovedSpare(piece);
            record_.spareMoves += 1;
            return true;
        }
        case BotMove::Kind::None:
            break;
    }
    return false;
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
            if (record_.continuesUsed < settings_.continues) {
                record_.continuesUsed += 1;
                blockedChecked_ = false;
                continueView_->Answer(continueView_->onContinue);
            } else {
                continueView_->Answer(continueView_->onCancel);
            }
        } else if (rewardView_->IsOpen()) {
            // The plain reward: the bot watches no ads for rewards.
            rewardView_->Answer(rewardView_->onReward);
        } else {
            const GameInput* input = game_->gameInput();
            if (game_->IsPlaying() && !(input && input->isInputLock())) {
                if (!leaveRotateMode_) return true;
                // The Rotate button again. Its check of the tray may block the game, so look
                // at the session once more before moving.
                leaveRotateMode_ = false;
                if (panel_.rotateMode && !panel_.forced) {
                    panel_.rotateMode = false;
                    game_->CancelBlockRotateMode();
                }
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
