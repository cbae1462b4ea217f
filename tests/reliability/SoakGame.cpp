/*
 * Plays whole games with a bot on the real session, without a screen, and collects every broken
 * rule as a fault instead of stopping at the first. Play seeds the game and builds a SoakHost;
 * Start sets up the scene, the views and the session, and Run must follow only if Start succeeded.
 * Run then answers views, waits or makes a move, and nearly all of its waiting goes through Frame,
 * which steps the engine and checks the state. Each put is worked out beforehand, and its lines
 * and points are compared with the game's once input is free again.
 */
#include "reliability/SoakGame.h"

#include <algorithm>

#include <utility>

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
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "game/GameCommands.h"
#include "game/GameManager.h"
#include "game/InGameTemplate.h"
#include "pieces/BlockSet.h"
#include "pieces/BlockSetSpareController.h"
#include "pieces/GameInput.h"
#include "reliability/SoakChecks.h"
#include "core/ScreenUtil.h"
#include "ui/UIViewManager.h"

namespace tenfold::reliability {

nlohmann::json ToJson(const SoakResult& r) {
    return {{"index", r.index},
            {"seed", r.seed},
            {"puts", r.puts},
            {"frames", r.frames},
            {"linesCleared", r.linesCleared},
            {"score", r.score},
            {"expectedScore", r.expectedScore},
            {"endedByGameOver", r.endedByGameOver},
            {"faultCount", r.faultCount},
            {"faults", r.faults}};
}

// Reads back the keys ToJson writes, so a field has to be added to both. A missing key or a value
// of the wrong type throws; nothing falls back to a default.
SoakResult SoakResultFromJson(const nlohmann::json& j) {
    SoakResult r;
    r.index = j.at("index").get<uint64_t>();
    r.seed = j.at("seed").get<uint64_t>();
    r.puts = j.at("puts").get<int>();
    r.frames = j.at("frames").get<int>();
    r.linesCleared = j.at("linesCleared").get<int>();
    r.score = j.at("score").get<uint64_t>();
    r.expectedScore = j.at("expectedScore").get<uint64_t>();
    r.endedByGameOver = j.at("endedByGameOver").get<bool>();
    r.faultCount = j.at("faultCount").get<int>();
    r.faults = j.at("faults").get<std::vector<std::string>>();
    return r;
}

namespace {

// Seconds of game time, counted in steps of the simulated frame and not by the clock.
constexpr float ENTRANCE_LIMIT = 10.f;

class SoakHost {
public:
    // The settings, the bot and the result are held by reference and must outlive the host. user_
    // takes the engine's preferences, so engine_ has to stay declared before it.
    SoakHost(const SoakSettings& settings, cli::Bot& bot, SoakResult& result)
        : settings_(settings), bot_(bot), result_(result), user_(engine_.prefs()) {}

    ~SoakHost() {
        // The session points at the panel and the bar: it goes first.
        engine_.scene().Clear();
        GameResLoader::ClearCaches();
    }

    bool Start();
    void Run();

private:
    // One frame, then every per-frame check. False once the game has run out of frames.
    bool Frame();
    bool Frames(float seconds);
    void CheckState(const char* when);
    void CheckAccounts(const char* when);
    void Fault(const std::string& what);
    bool AnyViewOpen() const;
    bool Execute(const cli::BotMove& move);
    bool Put(const cli::BotMove& move);

    const SoakSettings& settings_;
    cli::Bot& bot_;
    SoakResult& result_;
    cli::SimItemPanel panel_;
    cli::SimExpBar bar_;
    eng::Engine engine_;
    User user_;
    GameManager* game_ = nullptr;
    cli::SimPopup* continueView_ = nullptr;
    cli::SimPopup* rewardView_ = nullptr;
    std::vector<cli::SimPopup*> popups_;
    SoakChecks::ScoreBook book_;
    // Expected lines are added at the put, reported ones as the board announces each clear. The
    // two can differ while a clear is running, so they are compared only in CheckAccounts.
    int linesExpected_ = 0;
    int linesReported_ = 0;
    float lockedFor_ = 0.f;
    bool lockReported_ = false;
    int continuesUsed_ = 0;
    std::string lastPut_ = "none";
    bool rotateOffPending_ = false;
};

void SoakHost::Fault(const std::string& what) {
    // Only the first keptFaults texts are stored, but faultCount goes on counting, so it can be
    // larger than the list.
    if (static_cast<size_t>(result_.faultCount) < settings_.keptFaults) {
        result_.faults.push_back("frame " + std::to_string(result_.frames) + ", put " + std::to_string(result_.puts) +
                                 ": " + what);
    }
    ++result_.faultCount;
}

bool SoakHost::Start() {
    // Written before the template is built, so that the session finds the value in the store from
    // its first read.
    engine_.prefs().SetInt(GameManager::FIRST_PLAY_KEY, 1);
    ScreenUtil::ResetShared();
    InGameTemplate::Register(engine_);

    eng::GameObject* root = engine_.scene().CreateObject("Views");
    auto* views = root->AddComponent<UIViewManager>();
    // Each view starts hidden and is registered under the name given here. It also joins popups_,
    // the list that AnyViewOpen searches and that gets the input lock handlers below.
    auto addView = [&](const char* name) {
        eng::GameObject* go = engine_.scene().CreateObject(name, root);
        auto* view = go->AddComponent<cli::SimPopup>();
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
        Fault("the game-session template did not build");
        return false;
    }
    // An open view holds the game's input, as the view manager does in the app.
    for (cli::SimPopup* view : popups_) {
        view->onOpen.Subscribe([this] {
            if (game_ && game_->input) game_->input->Lock();
        });
        view->onClose.Subscribe([this] {
            if (game_ && game_->input) game_->input->UnLock();
        });
    }
    // The session gets its user, panel and bar before the entrance starts, as the frames stepped
    // from then on may use them.
    game_->SetUser(&user_);
    game_->uiBlockGen = &panel_;
    game_->uiExp = &bar_;
    bar_.Bind(game_, settings_.sim.bonusCol);
    game_->AutoPlayEntranceAni();
    // Entrance frames go through Frame as well, so they are checked and count towards maxFrames.
    for (float t = 0.f; !game_->IsPlaying() && t < ENTRANCE_LIMIT; t += settings_.sim.frame) {
        if (!Frame()) break;
    }
    if (!game_->IsPlaying()) {
        Fault("the game did not start");
        return false;
    }
    if (Board* board = game_->board) {
        // The handler already in place is copied into the new one and still called, so counting
        // lines does not cut off what the game hooked up. Each call counts as one line, whatever
        // lineCount says.
        board->onClearOneLine = [this, inner = board->onClearOneLine](int lineCount) {
            ++linesReported_;
            if (inner) inner(lineCount);
        };
    }
    return true;
}

bool SoakHost::AnyViewOpen() const {
    return std::any_of(popups_.begin(), popups_.end(), [](const cli::SimPopup* v) { return v->IsOpen(); });
}

void SoakHost::CheckState(const char* when) {
    if (!game_->board) return;
    // Faults carry the moment of the check, because the same rule is tested after frames, puts,
    // parking and the Rotate button.
    for (const std::string& f : SoakChecks::Board(*game_->board)) Fault(std::string(when) + ": " + f);
    for (const std::string& f : SoakChecks::Pieces(*game_)) Fault(std::string(when) + ": " + f);
}

// At a moment when no put is still being cleared or scored.
void SoakHost::CheckAccounts(const char* when) {
    // A cell that is empty but still has its feature belongs to a clear that has not finished.
    // Finding one here means that input was freed too early.
    int waiting = 0;
    for (const auto& row : game_->board->GetBoardCells()) {
        for (const BoardCell* c : row) waiting += (!c->isPut && c->specialFeature() != CollectFeatureType::None) ? 1 : 0;
    }
    if (waiting > 0) {
        Fault(std::string(when) + ": input is free while lines are still clearing (" + std::to_string(waiting) +
              " cleared cells wait to fire their feature; last put: " + lastPut_ + ")");
    }
    if (linesReported_ != linesExpected_) {
        Fault(std::string(when) + ": the board cleared " + std::to_string(linesReported_) + " lines, the puts completed " +
              std::to_string(linesExpected_));
        // The count is brought into line after the report, so one difference gives one fault and
        // not another at every later move. The score below is treated the same way.
        linesReported_ = linesExpected_;
    }
    if (game_->score != book_.total) {
        Fault(std::string(when) + ": the score is " + std::to_string(game_->score) + ", the puts earned " +
              std::to_string(book_.total) + " (last put: " + lastPut_ + ")");
        book_.total = game_->score;
    }
}

bool SoakHost::Frame() {
    engine_.Step(settings_.sim.frame);
    ++result_.frames;
    CheckState("frame");
    const GameInput* input = game_ ? game_->gameInput() : nullptr;
    // An open view or the end of the game may hold the input for as long as it likes, so only
    // other locks are timed. The first frame without such a lock resets the timer, and
    // lockReported_ keeps one long lock to a single fault.
    if (input && input->isInputLock() && !AnyViewOpen() && !game_->gameOver()) {
        lockedFor_ += settings_.sim.frame;
        if (lockedFor_ > settings_.lockLimit && !lockReported_) {
            lockReported_ = true;
            Fault("touch input has been locked for " + std::to_string(settings_.lockLimit) +
                  " s with no view open");
        }
    } else {
        lockedFor_ = 0.f;
        lockReported_ = false;
    }
    // The frame that reaches maxFrames is still stepped and checked; false only tells the caller
    // to take no more.
    return result_.frames < settings_.maxFrames;
}

bool SoakHost::Frames(float seconds) {
    // Rounds to the nearest whole frame, with at least one: 0.5 s at 0.03 s a frame is 16.7, so 17
    // frames, and 0.01 s still gives one.
    const int count = std::max(1, static_cast<int>(seconds / settings_.sim.frame + 0.5f));
    for (int i = 0; i < count; ++i) {
        if (!Frame()) return false;
    }
    return true;
}

// Returns false when no put was made, which Run counts as idle time. The piece is turned first,
// since the pattern tested against the board must be the turned one. Lines, blocks and name are
// then read while the piece is still in its slot and the board unchanged.
bool SoakHost::Put(const cli::BotMove& move) {
    GameCommands moves(*game_);
    BlockSet* piece = game_->generateBlocks[static_cast<size_t>(move.slot)];
    BoardCell* cell = game_->board ? game_->board->FindCell(move.y, move.x) : nullptr;
    if (!piece || !cell) return false;
    if (move.turns > 0) {
        // The Rotate button, then a tap on the piece for each quarter turn.
        if (!piece->isRotateMode()) moves.EnterRotateMode();
        for (int t = 0; t < move.turns; ++t) moves.Turn(move.slot);
    }
    // What the put must do, worked out apart from the game, to check it afterwards.
    const auto* walk = cell->ValidatingPattern(piece->patternNavi(), false);
    // The pattern does not fit at this cell, so the bot's move is dropped without a fault. Once
    // the board has accepted the pattern, a refusal by the game below does count as one.
    if (!walk) return false;
    std::vector<std::pair<int, int>> covered;
    for (const BoardCell* c : *walk) covered.emplace_back(c->x, c->y);
    const int lines = SoakChecks::LinesCompleted(*game_->board, covered);
    const int blocks = piece->blockCount();
    const std::string name = piece->gameObject()->name() + (piece->bombBlock() ? " (bomb)" : "");

    if (const MoveResult put = moves.Put(move.slot, move.x, move.y); !put) {
        Fault("a put the board allows was not taken: " + put.text);
        return false;
    }
    result_.puts += 1;
    lastPut_ = name + ", " + std::to_string(lines) + " lines, " + std::to_string(blocks) + " blocks";
    // The books change only after the game has taken the put; a refused one must leave both
    // expectations untouched.
    linesExpected_ += lines;
    book_.AddPut(lines, blocks);
    // Rotate mode is on only for the put that turns: the bot presses the Rotate button again
    // once the button takes taps (it ignores them while the put's lines clear).
    rotateOffPending_ = game_->rotateMode && !game_->forcedRotateMode;
    CheckState("after a put");
    return true;
}

bool SoakHost::Execute(const cli::BotMove& move) {
    switch (move.kind) {
        case cli::BotMove::Kind::Put:
            return Put(move);
        case cli::BotMove::Kind::Spare:
            // A refused parking is not a fault in itself. It returns false, and only a long run of
            // such tries ends the game as a stall.
            if (!GameCommands(*game_).Park(move.slot)) return false;
            CheckState("after parking a piece");
            return true;
        case cli::BotMove::Kind::None:
            break;
    }
    return false;
}

// Each pass deals with one situation, and the order matters: the end of the game first, then an
// open view, then locked input, then a pending Rotate press, and only then a move. A pass that
// neither ends the loop nor presses Rotate steps at least one frame, so maxFrames bounds the loop.
void SoakHost::Run() {
    float idle = 0.f;
    while (true) {
        if (game_->gameOver()) {
            result_.endedByGameOver = true;
            break;
        }
        bool more = true;
        if (continueView_->IsOpen()) {
            // Continues are accepted until the allowance is used up and declined from then on,
            // which lets the game come to its end.
            if (continuesUsed_ < settings_.sim.continues) {
                ++continuesUsed_;
                GameCommands(*game_).AcceptContinue();
            } else {
                GameCommands(*game_).DeclineContinue();
            }
            more = Frame();
        } else if (rewardView_->IsOpen()) {
            rewardView_->Answer(rewardView_->onReward);
            more = Frame();
        } else {
            const GameInput* input = game_->gameInput();
            if (!game_->IsPlaying() || (input && input->isInputLock()) || AnyViewOpen()) {
                more = Frame();
            } else if (rotateOffPending_) {
                // Cleared before the press, so a refused press is not repeated and this pass,
                // which steps no frame, cannot loop forever.
                rotateOffPending_ = false;
                if (GameCommands(*game_).LeaveRotateMode()) CheckState("after the Rotate button");
            } else {
                // Input is free and no view is open here, so the last put should be fully cleared
                // and scored, which is what the comparison relies on.
                CheckAccounts("before a move");
                const cli::BotMove move = bot_.Choose(*game_);
                if (move.kind == cli::BotMove::Kind::None || !Execute(move)) {
                    // Idle time adds up over failed tries and goes back to zero only when a move
                    // is taken; frames spent on views or locked input leave it as it is. With a
                    // stallTime of 1 s and frames of 0.25 s, the fourth failed try ends the game.
                    idle += settings_.sim.frame;
                    if (idle >= settings_.sim.stallTime) {
                        Fault("the game has sat for " + std::to_string(settings_.sim.stallTime) +
                              " s with input free and no move to make");
                        break;
                    }
                    more = Frame();
                } else {
                    idle = 0.f;
                    more = Frames(settings_.sim.moveTime);
                }
            }
        }
        if (!more) {
            Fault("the game did not end within " + std::to_string(settings_.maxFrames) + " frames");
            break;
        }
    }
    // After a stall or when the frames run out, a put may still be clearing, so the totals are
    // compared only for a game that ended properly.
    if (result_.endedByGameOver) CheckAccounts("at game over");
    result_.linesCleared = linesReported_;
    result_.score = game_->score;
    // This total includes the corrections made by CheckAccounts, so an earlier difference in score
    // shows up among the faults and not as a gap between these two fields.
    result_.expectedScore = book_.total;
}

}  // namespace

SoakResult SoakGame::Play(const SoakSettings& settings, cli::Bot& bot, uint64_t runSeed, uint64_t index) {
    SoakResult result;
    result.index = index;
    result.seed = cli::SimGame::GameSeed(runSeed, index);
    // The seed follows from runSeed and index, so one game can be replayed alone. The engine's
    // generator and the bot are both seeded before the host is built, so that draws made during
    // set-up repeat too.
    eng::Random::Seed(result.seed);
    bot.NewGame(result.seed);
    SoakHost host(settings, bot, result);
    // If Start fails, the result still goes back with its fault recorded and no puts.
    if (host.Start()) host.Run();
    return result;
}

}  // namespace tenfold::reliability
