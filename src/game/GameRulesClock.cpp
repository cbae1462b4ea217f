// The rules' game clock: timers run in their order, by event or frame by frame (GameRules).
#include "game/GameRules.h"

namespace tenfold {

namespace {

constexpr int N = Bitboard::SIDE;

}  // namespace

void GameRules::At(double wait, TimerKind kind, int a, int b) {
    // Every timer is one of the session's timed calls (the blasts, a reaction's end and an
    // item's counting among them: the bombs, the banners and the flying icons only show them):
    // one set inside a frame waits from the frame's end.
    const Timer timer{now_ + Ticks(wait), timerSeq_++, kind, a, b};
    if (Ticks(wait) <= FRAME_SLACK) {
        // A wait of nothing runs at once, as the engine's timed calls do.
        RunTimer(timer);
        return;
    }
    if (timerCount_ == MAX_TIMERS) {
        // Never reached in play (a handful wait at any time); run it rather than lose it.
        RunTimer(timer);
        return;
    }
    timers_[static_cast<size_t>(timerCount_++)] = timer;
}

int GameRules::NextTimer(bool asSet, int64_t limit) const {
    int best = -1;
    for (int i = 0; i < timerCount_; ++i) {
        const Timer& t = timers_[static_cast<size_t>(i)];
        if (t.at > limit) continue;
        if (best < 0) {
            best = i;
            continue;
        }
        // In time order, at one moment as they were set; inside a frame, as they were set (the
        // engine runs its timed calls in the order they began, whenever each falls due in it).
        const Timer& b = timers_[static_cast<size_t>(best)];
        const auto key = [asSet](const Timer& x) { return asSet ? std::pair(int64_t{0}, x.seq) : std::pair(x.at, x.seq); };
        if (key(t) < key(b)) best = i;
    }
    return best;
}

double GameRules::nextEventTime() const {
    const int next = NextTimer(false, std::numeric_limits<int64_t>::max());
    return next < 0 ? NEVER : static_cast<double>(timers_[static_cast<size_t>(next)].at) / TICKS_PER_SECOND;
}

void GameRules::AdvanceToTick(int64_t time) {
    framed_ = false;
    for (int next = NextTimer(false, time); next >= 0; next = NextTimer(false, time)) {
        const Timer timer = TakeTimer(next);
        now_ = std::max(now_, timer.at);
        RunTimer(timer);
        TryOfferHelp();
    }
    now_ = std::max(now_, time);
}

void GameRules::AdvanceFrameToTick(int64_t end) {
    framed_ = true;
    // The frame's start: the session's own update makes a help offer the input was waiting for.
    TryOfferHelp();
    now_ = std::max(now_, end);
    for (int next = NextTimer(true, now_ + FRAME_SLACK); next >= 0; next = NextTimer(true, now_ + FRAME_SLACK)) {
        RunTimer(TakeTimer(next));
    }
}

bool GameRules::AdvanceToNextEvent() {
    bool ran = false;
    while (true) {
        const int next = NextTimer(false, std::numeric_limits<int64_t>::max());
        if (next < 0) return ran;
        // A step that only starts the next wait (a feature rising, an icon appearing) is no
        // event of the game: the jump goes on to what it leads to.
        const TimerKind kind = timers_[static_cast<size_t>(next)].kind;
        AdvanceToTick(timers_[static_cast<size_t>(next)].at);
        ran = true;
        if (kind != TimerKind::FeaturesRise && kind != TimerKind::ItemsStart && kind != TimerKind::ItemAppears) return true;
    }
}

void GameRules::RunTimer(const Timer& timer) {
    switch (timer.kind) {
        case TimerKind::FeaturesRise: At(FEATURE_FIRE, TimerKind::FireFeatures); break;
        case TimerKind::FireFeatures:
            for (const uint8_t cell : pending_.featured) {
                const CollectFeatureType type = state_.cells[cell].feature;
                if (type != CollectFeatureType::None) FireFeature(type, cell);
                state_.cells[cell].feature = CollectFeatureType::None;
                featured_.Reset(cell);
            }
            CompletePut();
            break;
        case TimerKind::BombBlast: {
            // The lines first (the bomb's blocks count in them), then the square around its middle.
            events_->OnBombBlast(timer.a);
            ClearStep();
            CellList square;
            FeatureRules::Square3Cells(timer.a % N, timer.a / N, square);
            for (const uint8_t cell : square) EmptyCell(cell);
            break;
        }
        case TimerKind::Release: Release(); break;
        case TimerKind::Blocked:
            if (state_.tryContinueCount >= MAX_CONTINUE) {
                GameOverSequence();
            } else {
                Lock();
                continueOffered_ = true;
                events_->OnContinueOffered(state_.continueCount);
                state_.tryContinueCount += 1;
            }
            break;
        case TimerKind::ContinueBlast: {
            events_->OnContinueBlast();
            for (Bitboard left = FeatureRules::BlastCells(); left.Any();) EmptyCell(left.PopFirst());
            At(CONTINUE_BLAST_GROWTH, TimerKind::ContinueChecked);
            break;
        }
        case TimerKind::ContinueChecked:
            CheckTray(false);
            if (continueHeld_) {
                continueHeld_ = false;
                Release();
            }
            break;
        case TimerKind::Unlock:
            if (static_cast<uint32_t>(timer.a) == lockSerial_) locked_ = false;
            break;
        case TimerKind::Reaction:
            if (static_cast<uint32_t>(timer.a) != reactionSerial_ || gameOver_) break;
            // The banner ends: its reward popup takes the input over.
            rewardOpen_ = true;
            Lock();
            events_->OnRewardOffered();
            break;
        case TimerKind::ItemsStart:
            for (int i = 0; i < timer.b; ++i) At(ICON_INTERVAL * i, TimerKind::ItemAppears, timer.a);
            break;
        case TimerKind::ItemAppears: At(ITEM_FLIGHT, TimerKind::ItemLands, timer.a, 1); break;
        case TimerKind::FeatureLands: {
            // A block emptied meanwhile (a continue's blast) takes nothing.
            if (occupied_.Test(timer.b)) LandFeature(static_cast<CollectFeatureType>(timer.a), timer.b);
            Release();
            break;
        }
        case TimerKind::ItemLands:
            profile_.AddItem(static_cast<ItemType>(timer.a), timer.b);
            events_->OnItemAdded(static_cast<ItemType>(timer.a), timer.b);
            break;
    }
}

void GameRules::Lock() {
    locked_ = true;
    ++lockSerial_;
}

void GameRules::UnLock() {
    locked_ = false;
    ++lockSerial_;
}

void GameRules::UnLockAfter(double wait) { At(wait, TimerKind::Unlock, static_cast<int>(++lockSerial_)); }

}  // namespace tenfold
