/*
 * Turns the session's events into sounds, haptics, banners, flying icons and popups. It reads the
 * pieces, board, scores and UI parts from the session, and where one it tests for is missing, that
 * part of the show is skipped. Later steps run on the session's clock or in sequences, and they
 * hold a Ref or a shared counter because their objects may be gone by then. State ties separate
 * events together: putPosition_ goes from a put to the score after it, clearLines_ gathers the
 * lines of one clear, and the icon counters match flying icons with counted items in whichever
 * order they come.
 */
#include "game/GameSessionView.h"

#include <algorithm>
#include <string>
#include <utility>

#include "board/Board.h"
#include "board/BoardCell.h"
#include "content/GameResLoader.h"
#include "content/SoundManager.h"
#include "core/ScreenUtil.h"
#include "data/GameSettings.h"
#include "data/User.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/PreferenceStore.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "engine/UI.h"
#include "features/BlockSpecialFeature.h"
#include "features/FeatureRules.h"
#include "features/ItemBoxRules.h"
#include "game/GameManager.h"
#include "game/GameReactionEffect.h"
#include "game/GetRewardItemEffect.h"
#include "game/IGameBlockGen.h"
#include "game/IGameExp.h"
#include "game/IGameOverView.h"
#include "game/IGameScreens.h"
#include "game/IGameTopHud.h"
#include "pieces/BlockSet.h"
#include "pieces/BlockSetSpareController.h"
#include "services/HapticFeedback.h"
#include "services/LogEvent.h"

namespace tenfold {

namespace {
SoundManager* Sound() { return SoundManager::instance(); }

// Null for a slot outside the range as well as for an empty one, so callers test only the pointer.
BlockSet* PieceIn(const GameManager& session, int slot) {
    if (slot < 0 || slot >= static_cast<int>(session.generateBlocks.size())) return nullptr;
    return session.generateBlocks[static_cast<size_t>(slot)];
}
}  // namespace

GameSessionView::GameSessionView(GameManager& session) : session_(session) {}

// --- the deal and the put ---------------------------------------------------------------------

void GameSessionView::OnTrayDealt(bool /*regen*/) {
    // Stops at TRAY_SIZE: a deal replaces the tray's pieces and leaves the parked one alone, so
    // that one gets no effect.
    for (int slot = 0; slot < GameManager::TRAY_SIZE; ++slot) {
        if (BlockSet* piece = PieceIn(session_, slot)) piece->GenerateEffect();
    }
}

void GameSessionView::OnPiecePut(int slot, int /*blockCount*/) {
    if (SoundManager* sound = Sound()) sound->BlockPlaced();
    // The points of the put rise from where its piece was let go (the board's middle when
    // the scene has no piece there).
    if (const BlockSet* piece = PieceIn(session_, slot)) {
        putPosition_ = piece->gameObject()->position();
    } else if (session_.board && session_.board->GetPanel()) {
        putPosition_ = session_.board->GetPanel()->position();
    }
    clearLines_.reset();
    session_.VisiblePutIndicator(session_.indicatorBoardCells, false);
    ShowTurned(slot, false);
}

// --- the line clear ---------------------------------------------------------------------------

void GameSessionView::OnLineCleared(const LineClearPlan::Line& /*line*/) {
    // Raised for each line, so a double clear gives two haptics, while its sound is gathered into
    // one below.
    if (GameSettings::haptic(session_.engine().prefs())) {
        HapticFeedback::Haptic();
        session_.onHaptic.Raise();
    }
    if (!clearLines_) {
        // The clear's sound waits a moment and then plays for all its lines at once.
        clearLines_ = std::make_shared<int>(0);
        // The lambda shares the counter instead of copying its value, so lines that arrive during
        // the delay still count. With two lines, the first makes the counter and starts the wait,
        // the second raises it to 2, and LineClear plays once with 2.
        session_.ExecuteAfter(GameManager::LINE_CLEAR_SOUND_DELAY, [lines = clearLines_] {
            if (SoundManager* sound = Sound()) sound->LineClear(*lines);
        });
    }
    *clearLines_ += 1;
}

void GameSessionView::OnClearEnded(int lines) {
    // Closes the count. The waiting sound keeps its own share of the counter, and the first line
    // of the next clear makes a new one.
    clearLines_.reset();
    if (lines <= 0) return;
    // A single line gets only its haptic and sound; the shake and the reaction begin at two.
    if (lines >= 2) {
        ShakeCamera();
        if (session_.reactionEffect) session_.reactionEffect->Execute(lines);
    }
    User* profile = session_.user();
    eng::PreferenceStore& prefs = session_.engine().prefs();
    // Logged once: the stored 1 is written as the event goes out, and later clears find it.
    // Without a profile, or when firstOpen() is false, the key stays untouched.
    if (profile && profile->firstOpen() && prefs.GetInt(GameManager::FIRST_BLOCK_CLEAR_KEY, 0) == 0) {
        prefs.SetInt(GameManager::FIRST_BLOCK_CLEAR_KEY, 1);
        LogEvent::CustomEvent(GameManager::FIRST_BLOCK_CLEAR_EVENT);
    }
}

// The tween reads and writes the camera through the two lambdas. Depth goes in as 0 and is dropped
// again by xy(), so the strength on the third axis moves nothing.
void GameSessionView::ShakeCamera() {
    eng::Camera& camera = session_.engine().camera();
    eng::tween::Shake(
        &session_, [&camera] { return eng::Vec3(camera.position(), 0.f); },
        [&camera](eng::Vec3 p) { camera.SetPosition(p.xy()); }, GameManager::CAMERA_SHAKE_TIME,
        {GameManager::CAMERA_SHAKE_STRENGTH, GameManager::CAMERA_SHAKE_STRENGTH, GameManager::CAMERA_SHAKE_STRENGTH});
}

// --- score and HUD ----------------------------------------------------------------------------

void GameSessionView::OnScored(int points, int /*lines*/) {
    RefreshHud();
    // The event carries no place of its own, so the text rises from the position the last put
    // stored.
    ShowScoreText(points, putPosition_);
}

void GameSessionView::OnBestScore(uint64_t /*score*/) {
    if (session_.uiTopHud) session_.uiTopHud->UpdateTopScore(true);
}

// The goal banners only show: the reward popup a level or an animal brings opens on the
// session's clock, whatever the banner on the screen then (a later banner replaces the one
// showing).
void GameSessionView::OnBestScoreBanner() {
    if (session_.reactionEffect) session_.reactionEffect->ShowGoalReaction(GameReactionEffect::ReactionType::BestScore);
}

void GameSessionView::OnLevelUp(int /*level*/) {
    if (session_.reactionEffect) session_.reactionEffect->ShowGoalReaction(GameReactionEffect::ReactionType::LevelUp);
}

void GameSessionView::OnFeatureCollected(CollectFeatureType type) {
    if (session_.reactionEffect) session_.reactionEffect->ShowNewAnimalReaction(type);
}

void GameSessionView::RefreshHud() {
    if (session_.uiTopHud) session_.uiTopHud->UpdateScore(session_.score);
    if (session_.uiExp) session_.uiExp->UpdateUI();
    if (session_.uiBlockGen) session_.uiBlockGen->UpdateUI();
}

void GameSessionView::ShowItemBoxes() {
    if (session_.uiExp) session_.uiExp->UpdateUI();
}

void GameSessionView::ShowScoreText(int points, eng::Vec3 position) {
    // Loaded at the first score and kept in the session. If loading gives nothing, no text is
    // shown and the next score tries again.
    if (!session_.resScoreText) session_.resScoreText = GameResLoader::LoadScoreText();
    if (!session_.resScoreText) return;
    eng::GameObject* text = session_.resScoreText->Instantiate(session_.foregroundCanvas);
    if (!text) return;
    if (auto* label = text->GetComponentInChildren<eng::UIText>(true)) label->text = "+" + std::to_string(points);
    text->SetLocalScale(1.f);
    // Kept inside the playing area, so a put at the board's edge still shows all its points.
    const float half = ScreenUtil::SAFE_X() * 0.5f - GameManager::SCORE_TEXT_MARGIN;
    // An area no wider than twice the margin makes half zero or less, and the clamp is skipped,
    // because std::clamp needs a low bound that is not above the high one. If SAFE_X() were 10 and
    // the margin 1, half would be 4 and an x of 4.6 would become 4.
    if (half > 0.f) position.x = std::clamp(position.x, -half, half);
    text->SetPosition(position);
}

// --- the tray's marks -------------------------------------------------------------------------

void GameSessionView::OnRotateModeShown(bool on, bool forced) {
    if (session_.uiBlockGen) session_.uiBlockGen->ShowRotateMode(on, forced);
}

void GameSessionView::ShowTurned(int slot, bool turned) {
    if (session_.uiBlockGen) session_.uiBlockGen->VisibleRotateOn(slot, turned);
}

void GameSessionView::OnSpareHint() {
    BlockSet* piece = nullptr;
    // The first filled slot in order gives the piece from which the cursor starts.
    for (BlockSet* slot : session_.generateBlocks) {
        if (slot) {
            piece = slot;
            break;
        }
    }
    eng::GameObject* cursor = session_.actionCursor;
    if (!piece || !cursor) return;
    cursor->SetActive(true);
    const eng::Vec3 from = piece->gameObject()->position();
    cursor->SetPosition({from.x, from.y, -10.f});
    // Without a spare holder the target is the start, so the cursor stays in place. Both ends
    // share one z, so it moves only across the plane.
    const eng::Vec3 to = session_.blockSetSpare ? session_.blockSetSpare->gameObject()->position() : from;
    eng::SequencePtr& hint = session_.moveToSpareSeq;
    // The hint repeats until it is killed. An earlier one has to end here, or two sequences would
    // pull at the same cursor.
    if (hint) hint->Kill();
    hint = eng::tween::NewSequence(cursor);
    hint->Append(eng::tween::MoveWorld(cursor, {to.x, to.y, -10.f}, GameManager::SPARE_HINT_MOVE)->SetEase(eng::Ease::InOutExpo))
        ->SetLoops(-1, eng::LoopType::Restart);
}

// May be called with no hint running. The sequence is killed before the pointer is dropped, since
// dropping it alone need not stop the loop.
void GameSessionView::StopSpareHint() {
    if (session_.moveToSpareSeq) {
        session_.moveToSpareSeq->Kill();
        session_.moveToSpareSeq.reset();
    }
    if (session_.actionCursor) session_.actionCursor->SetActive(false);
}

void GameSessionView::OnHelpOffered(int slot) {
    if (session_.uiBlockGen) session_.uiBlockGen->VisibleHelpBomb(slot, true);
}

void GameSessionView::OnHelpWithdrawn() {
    if (!session_.uiBlockGen) return;
    // The event names no slot, so the mark is taken off each tray slot, whether it was shown there
    // or not.
    for (int i = 0; i < GameManager::TRAY_SIZE; ++i) session_.uiBlockGen->VisibleHelpBomb(i, false);
}

// --- items ------------------------------------------------------------------------------------

// The icons only show: the session (or the rules) counts each item as its icon starts to
// fly (OnItemAdded), and the item's button counts it up when the icon reaches it. An item
// counted with no icon of its kind on the way counts up at once.

void GameSessionView::OnBoxHandedOut(ItemBoxKind kind) {
    // A feature box's feature flies onto its block on its own event (OnFeatureFlying).
    if (kind == ItemBoxKind::CollectFeature || kind == ItemBoxKind::CollectFeature1) return;
    // Feature boxes have returned above, so ItemOf is asked only about the remaining kinds.
    const ItemType item = ItemBoxRules::ItemOf(kind);
    GetRewardItemEffect* effect = GetRewardItemEffect::CreateInstance(session_.engine());
    if (!effect) return;
    eng::GameObject* source = session_.uiExp ? session_.uiExp->GetItemObjTransfrom(kind) : nullptr;
    if (source) {
        effect->SetSource(source);
    } else {
        effect->SetSource(eng::Vec3{0.f, 0.f, 0.f});
    }
    effect->SetDest(session_.uiBlockGen ? session_.uiBlockGen->GetItemObjTransform(item) : nullptr)
        ->SetItem(item, GameManager::BOX_ITEM_ICONS)
        ->SetScale(GameManager::BOX_ITEM_SCALE)
        ->SetDelayBeforeMove(GameManager::BOX_ITEM_DELAY);
    // Started through FlyIcons and not by Execute directly, so the icons enter the counters that
    // OnItemAdded checks.
    FlyIcons(*effect);
}

// The icons are made and entered as flying only when the delay is over. An item counted before
// that shows at once, unless other icons of its kind are already on their way.
void GameSessionView::FlyRewardItems(ItemType item, int count, float speed, float delay) {
    eng::Ref<GameManager> self(&session_);
    session_.ExecuteAfter(delay, [this, self, item, count, speed] {
        if (!self) return;
        GetRewardItemEffect* effect = GetRewardItemEffect::CreateInstance(self->engine());
        if (!effect) return;
        effect->SetSource(eng::Vec3{0.f, 0.f, 0.f})
            ->SetDest(self->uiBlockGen ? self->uiBlockGen->GetItemObjTransform(item) : nullptr)
            ->SetItem(item, count)
            ->SetSpeed(speed)
            ->SetScale(GameManager::REWARD_ITEM_SCALE);
        FlyIcons(*effect);
    });
}

void GameSessionView::OnFeatureFlying(CollectFeatureType type, int cell) {
    BoardCell* target = session_.board ? session_.board->FindCell(cell / BOARD_SIZE, cell % BOARD_SIZE) : nullptr;
    if (session_.uiExp && target) session_.uiExp->ShowFeatureFlight(type, target);
}

void GameSessionView::FlyIcons(GetRewardItemEffect& effect) {
    // Copied out of the effect, as the callback below needs it after this call has returned.
    const ItemType item = effect.itemType;
    // Entered before Execute, so an icon that arrives at once already has its place in the count.
    // A negative count adds nothing.
    Icons(item).flying += std::max(effect.count, 0);
    eng::Ref<GameManager> self(&session_);
    // The view lives as long as its session: a call after the session is gone does nothing.
    effect.onMovedTarget = [this, self, item] {
        if (self) IconArrived(item);
    };
    effect.onFinish = [self] {
        if (self && self->uiBlockGen) self->uiBlockGen->UpdateUI();
    };
    effect.Execute();
}

// Indexed by the enum's own value, so icons_ must have an entry for each ItemType passed in.
GameSessionView::ItemIcons& GameSessionView::Icons(ItemType item) { return icons_[static_cast<size_t>(item)]; }

// Pairs each item with an icon of its kind. In the counters, flying is the icons on their way,
// counted the items that wait for one of them, and early the icons that landed before their item.
// With three icons flying, three items raise counted to 3 and are held back; a fourth finds flying
// equal to counted and shows at once.
void GameSessionView::OnItemAdded(ItemType item, int count) {
    ItemIcons& icons = Icons(item);
    IGameBlockGen* buttons = session_.uiBlockGen;
    for (int i = 0; i < count; ++i) {
        if (icons.early > 0) {
            // Its icon is there already.
            --icons.early;
            if (buttons) buttons->IncreaseItemCount(item);
        } else if (icons.flying > icons.counted) {
            // Its icon is on the way: the button shows it when the icon gets there.
            ++icons.counted;
            // Held back by one here and given back by the IncreaseItemCount in IconArrived, so the
            // two calls must stay paired.
            if (buttons) buttons->HoldBackItemCount(item, 1);
        } else if (buttons) {
            buttons->IncreaseItemCount(item);
        }
    }
}

// The other half of the pairing. If two icons land before their items are counted, flying goes
// from 2 to 0 and early to 2; OnItemAdded with a count of 2 then uses up both and shows them at
// once.
void GameSessionView::IconArrived(ItemType item) {
    ItemIcons& icons = Icons(item);
    // Stays at zero if more arrivals are reported than were entered.
    icons.flying = std::max(icons.flying - 1, 0);
    if (icons.counted > 0) {
        --icons.counted;
        if (session_.uiBlockGen) session_.uiBlockGen->IncreaseItemCount(item);
    } else {
        ++icons.early;  // its item is still to be counted
    }
}

// --- the continue and the end -----------------------------------------------------------------

void GameSessionView::ShowBomb(int cell) {
    Board* board = session_.board;
    const BoardCell* middle = nullptr;
    // A cell outside the board, such as the -1 given for a put without cells, leaves middle null,
    // and the bomb goes to the panel's position.
    if (board && cell >= 0 && cell < BOARD_SIZE * BOARD_SIZE) middle = board->FindCell(cell / BOARD_SIZE, cell % BOARD_SIZE);
    if (middle) {
        SpawnBomb(middle->gameObject()->position());
    } else if (board && board->GetPanel()) {
        SpawnBomb(board->GetPanel()->position());
    }
}

void GameSessionView::ShowContinueBomb() {
    if (session_.board && session_.board->GetPanel()) SpawnBomb(session_.board->GetPanel()->position());
}

void GameSessionView::SpawnBomb(eng::Vec3 position) {
    if (session_.blastBombTemplate.empty()) return;
    eng::GameObject* bomb = session_.engine().resources().Instantiate(session_.blastBombTemplate, session_.gameObject());
    if (!bomb) return;
    bomb->SetPosition(position);
    // The bomb may be gone before its time is up; the Ref is then empty and there is nothing to
    // destroy.
    eng::Ref<eng::GameObject> ref(bomb);
    session_.ExecuteAfter(BOMB_EFFECT_LIFE, [ref] {
        if (ref) ref->scene().Destroy(ref.get());
    });
}

void GameSessionView::OnBombBlast(int cell) {
    if (SoundManager* sound = Sound()) sound->Blast();
    // The square's blocks are still there: their clears show their colours.
    if (cell < 0 || !session_.board) return;
    // Takes the column first and then the row, the other way round from FindCell.
    if (BlockSpecialFeature* feature = session_.board->GetSpecialFeature()) feature->ShowBombBlast(cell % BOARD_SIZE, cell / BOARD_SIZE);
}

void GameSessionView::OnContinueBlast() {
    if (SoundManager* sound = Sound()) sound->Blast();
    if (!session_.board) return;
    if (BlockSpecialFeature* feature = session_.board->GetSpecialFeature()) feature->Blast(FeatureRules::BlastCells());
}

void GameSessionView::OnGameOver() {
    if (SoundManager* sound = Sound()) sound->Fail();
    // Only gathers steps; they begin with Start at the end. The cells are added row by row, so
    // they go off in that order.
    eng::Sequence sweep(&session_);
    if (Board* board = session_.board) {
        const BoardGrid& grid = board->GetBoardCells();
        for (int y = 0; y < BOARD_SIZE; ++y) {
            for (int x = 0; x < BOARD_SIZE; ++x) {
                BoardCell* cell = grid[static_cast<size_t>(y)][static_cast<size_t>(x)];
                // Empty cells add no step, so the length follows the filling: 30 occupied cells
                // take 30 frames before the popup's wait begins. Which cells take part is settled
                // now, not as the sweep runs.
                if (!cell || !cell->isPut) continue;
                eng::Ref<BoardCell> ref(cell);
                // A very short wait per occupied cell: one frame each.
                sweep.WaitFrames(1).Then([ref] {
                    if (ref) ref->GameOver();
                });
            }
        }
    }
    eng::Ref<GameManager> self(&session_);
    sweep.Wait(GameManager::GAME_OVER_VIEW_WAIT).Then([self] {
        if (!self) return;
        IGameScreens* views = IGameScreens::current();
        // Looked up when the sweep is over, since the screens may have changed meanwhile. Without
        // this view the game ends with the sweep alone.
        if (!views || !views->HasView(GameManager::VIEW_GAME_OVER)) return;
        if (IGameOverView* over = views->GameOverView(GameManager::VIEW_GAME_OVER)) {
            User* profile = self->user();
            // Set before Open, so the popup has its figures when it appears. Without a profile,
            // the session's own score stands in for the best score.
            over->SetData(self->score, self->tmpBestScore, profile ? profile->bestScore() : self->score);
        }
        views->Open(GameManager::VIEW_GAME_OVER);
    });
    sweep.Start(session_.engine());
}

}  // namespace tenfold
