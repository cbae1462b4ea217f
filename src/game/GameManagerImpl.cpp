/*
 * Carries a session's calls into the rules and brings the scene, the player profile and the input
 * back in step afterwards. Board and tray moves first pass CanMove, then go through WithRules:
 * Pull copies the profile into profile_, the rules work on that copy, and CatchUp lays the outcome
 * on the scene, writes changed values back with Push and refreshes the public counters with
 * Follow. BeginRules has to make the rules before a call can reach them; from then on LateUpdate
 * runs their clock. The depth counter calls_ leaves this work to the outermost call when calls
 * nest.
 */
#include "game/GameManagerImpl.h"

#include <bit>
#include <optional>

#include "board/BlockAni.h"
#include "board/Board.h"
#include "board/BoardCell.h"
#include "data/User.h"
#include "data/UserCollect.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "features/BlockSearch.h"
#include "features/BlockSpecialFeature.h"
#include "features/FeatureRules.h"
#include "features/GameItemProvide.h"
#include "game/GameSessionView.h"
#include "game/IGameExp.h"
#include "game/ScoreRules.h"
#include "pieces/BlockGenerator.h"
#include "pieces/BlockPattern.h"
#include "pieces/BlockSet.h"
#include "pieces/BlockSetSpareController.h"
#include "pieces/DealTable.h"
#include "pieces/DifficultyConfig.h"
#include "pieces/GameInput.h"

namespace tenfold {

// Needs rules_ to be set, so callers check it or call BeginRules first. The result of `call` is
// stored before the catch-up and returned after it, which is why lambdas with nothing to report
// return 0: a void result could not be stored.
template <typename F>
auto GameManagerImpl::WithRules(F&& call) {
    // What a call changes in the profile (scores, experience and level, items, the item
    // boxes) reaches the store together, or not at all.
    std::optional<eng::PreferenceTransaction> together;
    // Only the outermost call pulls. A nested one, made from an event the rules raise, would
    // otherwise overwrite profile_ with stored values and lose what the rules have changed but
    // Push has not yet written.
    if (calls_ == 0) {
        if (User* profile = user()) together.emplace(profile->store());
        Pull();
    }
    ++calls_;
    auto result = call(*rules_);
    --calls_;
    // CatchUp comes before the commit because its Push makes the profile writes that belong to
    // this transaction.
    if (calls_ == 0) {
        CatchUp();
        if (together) together->Commit();
        // What the events left for after the call (an offer no screen can answer).
        while (!afterCall_.empty()) {
            // The entry leaves the list before it runs: with calls_ back at 0 it may make a full
            // call of its own, which drains this same list and would otherwise run the entry
            // twice.
            std::function<void()> next = std::move(afterCall_.front());
            afterCall_.erase(afterCall_.begin());
            next();
        }
    }
    return result;
}

// Defined here rather than in the header because destroying the unique_ptr members needs the full
// types, which the header only forward-declares.
GameManagerImpl::GameManagerImpl() = default;
GameManagerImpl::~GameManagerImpl() = default;

IRulesEvents* GameManagerImpl::ViewEvents() const { return view_.get(); }

User* GameManagerImpl::user() const { return user_; }

BoardAPI* GameManagerImpl::boardAPI() const { return board; }

int GameManagerImpl::PutScore(int streak, int lines, int blockCount) { return ScoreRules::PutScore(streak, lines, blockCount); }

eng::TimerHandle GameManagerImpl::ExecuteAfter(float wait, std::function<void()> callback) {
    return engine().scheduler().ExecuteAfter(this, wait, std::move(callback));
}

// --- start and teardown ------------------------------------------------------------------------

void GameManagerImpl::Start() {
    generateBlocks = {};
    if (User* profile = user()) {
        // Without a profile there is no item box provider; Config, Pull, Push and OpenItemBoxes
        // each cope with the null pointer.
        _itemProvide = std::make_unique<GameItemProvide>(profile->collect, engine().prefs());
        if (blockSetSpare && !blockSetSpare->user) blockSetSpare->user = profile;
    } else {
        eng::log::Warning("Game session without a player profile");
    }
    if (board) board->Init();
    if (blockGen) blockGen->SetBoardAPI(board);
    engine().scheduler().AtEndOfFrame(this, [this] {
        // Set before the hook runs, so that OnStart already finds isStarted() true.
        started_ = true;
        UpdateHudUI();
        OnStart();
    });
}

void GameManagerImpl::Destroy() { OnDestroy(); }

void GameManagerImpl::OnDestroy() {
    // Left with item icons still on their way: their items are the player's.
    if (rules_) {
        // Going through WithRules rather than straight to the rules is what gets these items
        // saved: the catch-up pushes the new counts to the profile and commits them.
        WithRules([](GameRules& r) {
            r.GiveFlyingItemsNow();
            return 0;
        });
    }
}

// Read once, as BeginRules makes the rules. A later change of featureFlight still reaches them,
// since Pull hands it over at each outermost call; the other settings stay as they were at that
// moment.
RulesConfig GameManagerImpl::Config() const {
    RulesConfig config;
    config.levelType = DifficultyConfig::GameLevelType();
    config.blockLevel5 = DifficultyConfig::BlockLevel5();
    config.bonusCol = _itemProvide ? _itemProvide->BonusColBlock() : true;
    config.spareSlot = blockSetSpare != nullptr;
    // With the HUD's experience bar a box's feature flies from it to its block.
    config.featureFlight = featureFlight;
    return config;
}

void GameManagerImpl::OpenItemBoxes() {
    // Until this is set, Pull leaves the boxes out of the rules' profile even if the provider
    // exists. The next outermost call then takes the set in.
    boxesOpen_ = true;
    User* profile = user();
    if (!profile || !_itemProvide) return;
    // The level's set is taken up (or laid out) as the entrance opens, and shown on the bar
    // before any of its boxes flies.
    _itemProvide->Get(profile->level());
    if (view_) view_->ShowItemBoxes();
}

void GameManagerImpl::BeginRules() {
    if (rules_) return;
    // Both the pattern table and the profile copy must be ready before the rules, which are
    // constructed on them. With no generator the records are loaded from the resources instead.
    table_ = std::make_unique<DealTable>(blockGen ? blockGen->blockPattern().Records()
                                                  : BlockPattern::LoadRecords(engine().resources(), DifficultyConfig::BlockLevel5()));
    profile_ = RulesProfile{};
    // Runs while rules_ is still null, so it only fills profile_; the rules thus begin with the
    // player's own values and not the defaults.
    Pull();
    rules_ = std::make_unique<GameRules>(*table_, profile_, eng::Random::Generator(), Config(), static_cast<IRulesEvents*>(this));
    // Zero of the rules' clock. Made at engine time 12.5, the rules are advanced to 1.5 in the
    // frame at 14.0.
    clockStart_ = engine().time().time;
}

void GameManagerImpl::StartRules() {
    if (!rules_) BeginRules();
    WithRules([](GameRules& r) {
        r.Start();
        return 0;
    });
}

void GameManagerImpl::Later(std::function<void()> next) {
    // Outside a call nothing would come along to drain afterCall_, so the callback runs at once.
    if (calls_ == 0) {
        next();
        return;
    }
    afterCall_.push_back(std::move(next));
}

void GameManagerImpl::DismissRewardOffer() {
    if (!rules_) return;
    WithRules([](GameRules& r) { return r.DismissReward(); });
}

void GameManagerImpl::AdvanceRules() {
    if (!rules_) return;
    const double now = engine().time().time - clockStart_;
    // Pull sets this too, but the quiet path below does not go through Pull.
    rules_->SetCovered(input && input->isInputLock());
    // Spares a quiet frame the store transaction and the full catch-up. The small tolerance keeps
    // rounding from delaying an event by a frame: at now = 2.0, one due at 2.000005 is handled in
    // this frame.
    if (rules_->nextEventTime() > now + 1e-5) {
        // Nothing of the rules falls due in this frame: the clock moves on alone.
        rules_->AdvanceFrameTo(now);
        FollowLock();
        return;
    }
    WithRules([now](GameRules& r) {
        r.AdvanceFrameTo(now);
        return 0;
    });
}

void GameManagerImpl::LateUpdate() { AdvanceRules(); }

// --- calls into the rules ----------------------------------------------------------------------

void GameManagerImpl::Pull() {
    // The rules are still null when BeginRules makes its first pull.
    if (rules_) {
        rules_->SetFeatureFlight(featureFlight);
        rules_->SetCovered(input && input->isInputLock());
    }
    const User* profile = user();
    if (!profile) return;
    profile_.rotate = profile->rotate();
    profile_.regen = profile->regen();
    profile_.spare = profile->spare();
    profile_.exp = profile->exp();
    profile_.level = profile->level();
    profile_.bestScore = profile->bestScore();
    profile_.cumulativeScore = profile->cumulativeScore();
    profile_.owned = profile->collect.OwnedMask();
    // The level's item boxes as the bar keeps them (laid out as the entrance opened).
    if (const GameItemProvide* boxes = _itemProvide.get(); boxes && boxesOpen_) {
        // The set is copied only when the provider's version has moved on. Push records the
        // version after its own Keep, so a set the rules laid out is not read back as a new one.
        if (boxes->setVersion() != boxVersion_) {
            boxVersion_ = boxes->setVersion();
            profile_.boxLevel = boxes->setLevel();
            profile_.boxes = boxes->createdData;
            storedBoxLevel_ = profile_.boxLevel;
        }
        profile_.provided = boxes->provided;
    }
}

void GameManagerImpl::Push() {
    User* profile = user();
    if (!profile) return;
    // Each setter is called only for a value that differs, so a call that changed nothing writes
    // nothing to the profile.
    if (profile->rotate() != profile_.rotate) profile->SetRotate(profile_.rotate);
    if (profile->regen() != profile_.regen) profile->SetRegen(profile_.regen);
    if (profile->spare() != profile_.spare) profile->SetSpare(profile_.spare);
    if (profile->cumulativeScore() != profile_.cumulativeScore) profile->SetCumulativeScore(profile_.cumulativeScore);
    if (profile->bestScore() != profile_.bestScore) profile->SetBestScore(profile_.bestScore);
    if (profile->exp() != profile_.exp || profile->level() != profile_.level) profile->SetProgress(profile_.exp, profile_.level);
    // Walks the newly owned features from the lowest bit up; bit n stands for type n + 1. With
    // owned 1011 and stored 0001, added is 1010: type 2 is added, the lowest bit is cleared, then
    // type 4 is added. A feature missing from the copy is never removed from the profile.
    for (uint32_t added = profile_.owned & ~profile->collect.OwnedMask(); added != 0; added &= added - 1) {
        profile->collect.Add(static_cast<CollectFeatureType>(std::countr_zero(added) + 1));
    }
    GameItemProvide* boxes = _itemProvide.get();
    // Level 0 means no box set has been taken in yet, so there is nothing to write back.
    if (!boxes || profile_.boxLevel == 0) return;
    bool shown = false;
    if (profile_.boxLevel != storedBoxLevel_) {
        // The rules laid out the new level's set.
        boxes->Keep(profile_.boxLevel, profile_.boxes);
        // Both marks are brought up to date after Keep: the level stops the next Push from storing
        // the set again, the version stops the next Pull from copying it back.
        storedBoxLevel_ = profile_.boxLevel;
        boxVersion_ = boxes->setVersion();
        shown = true;
    }
    for (int k = 0; k < ITEM_BOX_KIND_COUNT; ++k) {
        const size_t i = static_cast<size_t>(k);
        // Marks travel one way, from not provided to provided. The flag `shown` gathers them, so
        // the bar is redrawn at most once per push however many boxes changed.
        if (profile_.provided[i] != 0 && boxes->provided[i] == 0) {
            boxes->MarkProvided(static_cast<ItemBoxKind>(k));
            shown = true;
        }
    }
    if (shown && view_) view_->ShowItemBoxes();
}

void GameManagerImpl::Follow() {
    if (!rules_) return;
    const GameState& s = rules_->state();
    score = s.score;
    allCombo = s.streak;
    putCount = s.puts;
    remainBlock = s.remainBlock;
    tryContinueCount = s.tryContinueCount;
    continueCount = s.continueCount;
    forceRotateCount = s.forceRotateCount;
    helpCount = s.helpCount;
    tmpBestScore = s.bestScoreAtStart;
    bestScoreBreaking = s.bestScoreBreaking;
    rotateMode = s.rotateMode;
    // Reads as forced only while the mode is also on, so a forced flag left in the state with the
    // switch off does not show.
    forcedRotateMode = s.forcedRotate && s.rotateMode;
    dealtTrays = rules_->trays();
}

void GameManagerImpl::FollowLock() {
    if (!input || !rules_) return;
    // Locked again when a screen closing gave the input back while the rules still lock it.
    const bool lock = rules_->locked();
    // Compares with the input's real lock, not with inputLocked_, because another screen may have
    // changed it since the last call.
    if (lock && !input->inputLock) {
        input->Lock();
    } else if (!lock && inputLocked_) {
        // Reached only if the rules held the lock last time. A lock taken by a popup while the
        // rules are unlocked is therefore left to the popup.
        input->UnLock();
    }
    inputLocked_ = lock;
}

void GameManagerImpl::CatchUp() {
    // The move comes first, while the scene still holds the piece it concerns; the clear and the
    // tray follow.
    ApplyPendingMove();
    FlushClear();
    FollowTray();
    Push();
    Follow();
    // The input is locked and held as the rules lock and hold it (a lock also lets go of a
    // piece the finger holds).
    if (!input || !rules_) return;
    FollowLock();
    // Hold and Release are called only when the rules' state flips, so they stay paired even
    // though this runs after each outermost call.
    if (rules_->held() != inputHeld_) {
        inputHeld_ = rules_->held();
        if (inputHeld_) {
            input->Hold();
        } else {
            input->Release();
        }
    }
}

// --- the moves ----------------------------------------------------------------------------------

MoveResult GameManagerImpl::CanMove() const {
    // The checks run from the most final reason to the most passing one, and the first that
    // applies is the one reported. Nothing is changed here, so it can be asked at any time.
    if (rules_ && rules_->gameOver()) return MoveResult::Refused(MoveRefusal::GameOver, "the game is over");
    if (!rules_ || !rules_->started() || !board) {
        return MoveResult::Refused(MoveRefusal::NotPlaying, "the game has not dealt its first tray");
    }
    if (MoveResult r = rules_->CanMove(); !r) return r;
    // A view in front (a popup, the pause) or the first-play hint holds the input too.
    if (!input || input->isInputLock()) {
        return MoveResult::Refused(MoveRefusal::InputLocked,
                                   "the game's input is held (a line clear, an effect or an open view)");
    }
    return MoveResult::Taken();
}

MoveResult GameManagerImpl::Put(int slot, int col, int row) {
    if (MoveResult r = CanMove(); !r) return r;
    // The walk a finger's preview makes from the cell under the pivot block: the put's cells
    // as the scene lays them, in the walk's order.
    pendingPut_ = {};
    // The range is checked here only to index generateBlocks. A bad slot, an empty slot or a cell
    // off the board leaves pendingPut_ empty and still goes to the rules, whose answer is
    // returned.
    if (slot >= 0 && slot <= SPARE_SLOT) {
        BlockSet* piece = generateBlocks[static_cast<size_t>(slot)];
        // The argument order flips: moves take column then row, FindCell takes row then column.
        BoardCell* cell = board->FindCell(row, col);
        if (piece && cell) {
            const bool bomb = piece->bombBlock();
            if (const std::vector<BoardCell*>* walk = bomb || !cell->isPut ? cell->ValidatingPattern(piece->patternNavi(), bomb) : nullptr) {
                pendingPut_.slot = slot;
                pendingPut_.cells = *walk;
                piece->matchingCell = cell;
            }
        }
    }
    // Raised before the rules judge the put, so the hook also runs for one they go on to refuse.
    OnMoveBegins();
    MoveResult r = WithRules([&](GameRules& rules) { return rules.Put(slot, col, row); });
    // Cleared so that the cells of this put cannot be taken for those of a later call.
    pendingPut_ = {};
    return r;
}

MoveResult GameManagerImpl::Turn(int slot) {
    if (MoveResult r = CanMove(); !r) return r;
    // Set before the call because WithRules applies the pending move in its catch-up, before it
    // returns here.
    pendingTurn_ = slot;
    MoveResult r = WithRules([&](GameRules& rules) { return rules.Turn(slot); });
    pendingTurn_ = -1;
    return r;
}

MoveResult GameManagerImpl::SetRotateMode(bool on) {
    if (MoveResult r = CanMove(); !r) return r;
    return WithRules([&](GameRules& rules) { return rules.SetRotateMode(on); });
}

MoveResult GameManagerImpl::Park(int slot) {
    if (MoveResult r = CanMove(); !r) return r;
    OnMoveBegins();
    pendingPark_ = slot;
    MoveResult r = WithRules([&](GameRules& rules) {
        MoveResult taken = rules.Park(slot);
        // A refused park drops the mark inside the call, ahead of the catch-up; otherwise the
        // scene would move a piece the rules kept in place.
        if (!taken) pendingPark_ = -1;
        return taken;
    });
    pendingPark_ = -1;
    return r;
}

MoveResult GameManagerImpl::Regen() {
    if (MoveResult r = CanMove(); !r) return r;
    OnMoveBegins();
    return WithRules([](GameRules& rules) { return rules.Regen(); });
}

MoveResult GameManagerImpl::TakeHelpBomb(int slot) {
    if (MoveResult r = CanMove(); !r) return r;
    MoveResult r = WithRules([&](GameRules& rules) { return rules.TakeHelpBomb(slot); });
    if (r && view_) {
        view_->StopSpareHint();
        view_->ShowTurned(slot, false);
    }
    return r;
}

MoveResult GameManagerImpl::AnswerContinue(bool accept) {
    if (!rules_) return MoveResult::Refused(MoveRefusal::NoContinueOffer, "no continue offer is open");
    // CanMove is not asked, as it would refuse while a view holds the input. The answer is stored
    // before the call, so that events raised during it can already read it.
    declined_ = !accept;
    MoveResult r = WithRules([&](GameRules& rules) { return rules.AnswerContinue(accept); });
    // The bomb over the board, timed to go off at the rules' blast.
    if (r && accept && view_) view_->ShowContinueBomb();
    return r;
}

MoveResult GameManagerImpl::TakeReward(bool ad) {
    // The offer is checked here and the result of AnswerReward is not used, so from this point the
    // answer counts as taken and the icons fly.
    if (!rules_ || !rules_->rewardOffered()) return MoveResult::Refused(MoveRefusal::NoRewardOffer, "no reward popup is open");
    WithRules([&](GameRules& rules) { return rules.AnswerReward(ad); });
    // The reward's icons fly in (their items are the rules' to count).
    if (view_) view_->FlyRewardItems(ItemType::Rotate, ad ? AD_REWARD_ROTATE : PLAIN_REWARD_ROTATE, REWARD_ITEM_SPEED, REWARD_ITEM_DELAY);
    return MoveResult::Taken();
}

MoveResult GameManagerImpl::TakeAdItems(ItemType item) {
    if (!rules_) return MoveResult::Refused(MoveRefusal::NotPlaying, "the game has not dealt its first tray");
    MoveResult r = WithRules([&](GameRules& rules) { return rules.TakeAdItems(item); });
    if (r && view_) view_->FlyRewardItems(item, AD_ITEM_COUNT, AD_ITEM_SPEED, AD_ITEM_DELAY);
    return r;
}

bool GameManagerImpl::DealTray(const std::array<std::string, TRAY_SIZE>& ids, std::string* error) {
    if (!rules_ || !table_) {
        if (error) *error = "the game has not dealt its first tray";
        return false;
    }
    // The ids are resolved in full before the rules are touched, so an unknown third id leaves the
    // current tray as it was. The raw pointers outlive `found` and rely on table_ keeping its
    // patterns alive.
    std::array<const Pattern*, TRAY_SIZE> patterns{};
    for (size_t i = 0; i < patterns.size(); ++i) {
        const PatternPtr found = table_->Find(ids[i]);
        if (!found) {
            if (error) *error = "unknown pattern id '" + ids[i] + "'";
            return false;
        }
        patterns[i] = found.get();
    }
    WithRules([&](GameRules& rules) {
        rules.DealTray(patterns);
        return 0;
    });
    return true;
}

bool GameManagerImpl::SetPiece(int slot, const std::string& id) {
    // Only tray slots are accepted here; the spare slot is refused.
    if (!rules_ || !table_ || slot < 0 || slot >= TRAY_SIZE) return false;
    const PatternPtr pattern = id.empty() ? nullptr : table_->Find(id);
    // Tells an unknown id, which fails, from an empty one, whose null pattern empties the slot.
    if (!id.empty() && !pattern) return false;
    WithRules([&](GameRules& rules) {
        rules.SetPiece(slot, pattern.get());
        return 0;
    });
    // Lays the tray's pieces anew without touching the spare, since the catch-up only brings
    // existing pieces up to date.
    LayTray(false);
    return true;
}

void GameManagerImpl::SetFeature(int col, int row, CollectFeatureType type) {
    // Checked before Index, which turns the column and row into a single board index.
    if (!rules_ || col < 0 || row < 0 || col >= Bitboard::SIDE || row >= Bitboard::SIDE) return;
    WithRules([&](GameRules& rules) {
        rules.SetFeature(Bitboard::Index(col, row), type);
        return 0;
    });
    if (board) LayCell(board->FindCell(row, col));
}

void GameManagerImpl::SetCell(int col, int row, int group) {
    if (!rules_ || col < 0 || row < 0 || col >= Bitboard::SIDE || row >= Bitboard::SIDE) return;
    WithRules([&](GameRules& rules) {
        rules.SetCell(Bitboard::Index(col, row), group);
        return 0;
    });
    if (board) LayCell(board->FindCell(row, col));
}

void GameManagerImpl::LandFeature(CollectFeatureType type, int cell) {
    if (!rules_) return;
    // No range check is made here: the index goes to the rules as given.
    WithRules([&](GameRules& rules) {
        rules.AttachFeature(type, cell);
        return 0;
    });
}

void GameManagerImpl::GiveFeature(CollectFeatureType type) {
    if (!rules_) return;
    WithRules([&](GameRules& rules) {
        rules.GiveFeature(type);
        return 0;
    });
}

bool GameManagerImpl::JudgeTray(bool mayEnd) {
    // Without rules the answer is false, the same as for a blocked tray, so a caller that needs to
    // tell them apart must check rules() first.
    if (!rules_) return false;
    return WithRules([&](GameRules& rules) { return rules.JudgeTray(mayEnd); });
}

std::string GameManagerImpl::Unsettled(bool blocked) const {
    if (!rules_) return "the game has not started";
    if (!board || !blockGen) return "the session has no board or no generator";
    if (std::string why = rules_->Unsettled(blocked); !why.empty()) return why;
    // An open view (a popup, the pause) or the first-play hint holds the game too.
    if (!blocked && input && input->isInputLock()) return "the input is held (a line clear, an effect or an open view)";
    // Applies even when `blocked` is set: that flag excuses a locked input, not a piece still
    // under the finger.
    if (input && input->blockset) return "a piece is held";
    return {};
}

void GameManagerImpl::RestoreGame(const GameState& settled) {
    if (!rules_) BeginRules();
    WithRules([&](GameRules& rules) {
        rules.Restore(settled);
        return 0;
    });
    // The whole scene is rebuilt only after Restore has returned, so a state it throws on leaves
    // the old blocks and pieces in place. The spare slot is included this time.
    LayBoard();
    LayTray(true);
    Follow();
    // A restored offer shows as it was (it is no new offer).
    if (view_ && rules_->helpOfferSlot() >= 0) view_->OnHelpOffered(rules_->helpOfferSlot());
    // Sends out rotateMode and forcedRotateMode as Follow has just copied them from the restored
    // state.
    ShowRotateMode();
    UpdateHudUI();
}

// --- HUD --------------------------------------------------------------------------------------

void GameManagerImpl::UpdateHudUI() {
    // When an event asks for a refresh in the middle of a call, the rules are not entered again;
    // the view alone is redrawn.
    if (rules_ && calls_ == 0) {
        WithRules([](GameRules& r) {
            r.Refresh();
            return 0;
        });
    }
    if (view_) view_->RefreshHud();
}

void GameManagerImpl::ShowRotateMode() { if (view_) view_->OnRotateModeShown(rotateMode, forcedRotateMode); }

}  // namespace tenfold
