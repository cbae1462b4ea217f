// A put's clear and its score, the item boxes, the features and the game's end (GameRules).
#include "game/GameRules.h"

#include "data/ProfileRules.h"
#include "features/ItemBoxRules.h"
#include "game/ScoreRules.h"

namespace tenfold {

namespace {

constexpr int N = Bitboard::SIDE;

// The draws of a new set of item boxes, from the game's own generator.
struct BoxDraws {
    RuleRandom& random;
    uint32_t owned;
    float Range(float min, float max) { return RandomRange(random, min, max); }
    int RangeInt(int min, int max) { return RandomRange(random, min, max); }
    CollectFeatureType DrawFeature(int level) {
        if (level >= ItemBoxRules::OWNED_FEATURE_LEVEL) return FeatureRules::RandomOwned(owned, random);
        return ItemBoxRules::EarlyFeature(*this);
    }
};

}  // namespace

void GameRules::ClearStep() {
    const LineClearPlan plan = LineClearPlan::Of(occupied_, pending_.cells);
    for (int i = 0; i < plan.count; ++i) {
        const LineClearPlan::Line& line = plan.lines[static_cast<size_t>(i)];
        for (int k = 0; k < N; ++k) {
            const int cell = line.Cell(k);
            if (featured_.Test(cell)) pending_.featured.Add(cell);
        }
        events_->OnLineCleared(line);
    }
    pending_.lines = plan.count;
    if (plan.count > 0) {
        Hold();
        pending_.held = true;
    }
    // The lines' cells are empty at once; a feature on one waits to go off.
    for (Bitboard left = plan.cells; left.Any();) {
        const int cell = left.PopFirst();
        state_.cells[static_cast<size_t>(cell)].group = 0;
        occupied_.Reset(cell);
    }
    if (pending_.featured.count > 0) {
        At(FEATURE_RISE, TimerKind::FeaturesRise);
    } else {
        CompletePut();
    }
}

void GameRules::CompletePut() {
    const int lines = pending_.lines;
    if (pending_.held) {
        pending_.held = false;
        Release();
    }
    events_->OnClearEnded(lines);
    state_.streak = ScoreRules::StreakScored(state_.streak, lines);
    ScorePut(lines, pending_.blockCount);
}

void GameRules::ScorePut(int lines, int blockCount) {
    const int points = ScoreRules::PutScore(state_.streak, lines, blockCount);
    if (state_.remainBlock <= 0) {
        // The new tray is dealt first; its judgement runs inside the deal.
        Deal(false);
        AddScore(points, lines);
        state_.streak += 1;
        return;
    }
    // Every valid put scores, even one after which no piece fits.
    AddScore(points, lines);
    state_.streak += 1;
    CheckTray(true);
}

void GameRules::AddScore(int points, int lines) {
    const uint64_t gained = points > 0 ? static_cast<uint64_t>(points) : 0;
    state_.score = ProfileRules::SaturatedScore(state_.score, gained);
    profile_.cumulativeScore = ProfileRules::SaturatedScore(profile_.cumulativeScore, gained);
    if (ProfileRules::GainExp(profile_.exp, profile_.level, points)) {
        events_->OnLevelUp(profile_.level);
        StartReaction();
    }
    // Without Rotate items there is no rotate mode.
    DropRotateModeWithoutItems();
    // The points are shown, then the boxes the experience passes are handed out (as the
    // session's experience bar does on the refresh the points bring).
    events_->OnScored(points, lines);
    UpdateBoxes();

    if (state_.score > profile_.bestScore) {
        profile_.bestScore = state_.score;
        events_->OnBestScore(state_.score);
        // The record's banner, the first time a game begun with a best score to beat breaks it
        // (it may take a level-up banner's place; the popup's moment stays the same).
        if (!state_.bestScoreBreaking) events_->OnBestScoreBanner();
        state_.bestScoreBreaking = true;
    }
    const CollectFeatureType feature = FeatureRules::UnlockedByScore(profile_.owned, profile_.cumulativeScore);
    if (feature == CollectFeatureType::None) return;
    profile_.owned |= 1u << (static_cast<int>(feature) - 1);
    events_->OnFeatureCollected(feature);
    StartReaction();
}

void GameRules::StartReaction() {
    Lock();
    At(REACTION_TIME, TimerKind::Reaction, static_cast<int>(++reactionSerial_));
}

void GameRules::GiveFlyingItems(ItemType item, int icons, double delay) {
    // The icons are counted out once the delay has passed.
    At(delay, TimerKind::ItemsStart, static_cast<int>(item), icons);
}

void GameRules::GiveBoxItems(ItemType item) {
    for (int i = 0; i < BOX_ICONS; ++i) At(BOX_DELAY + ICON_INTERVAL * i, TimerKind::ItemAppears, static_cast<int>(item));
}

void GameRules::UpdateBoxes() {
    if (profile_.level != profile_.boxLevel) {
        // A new level lays out a new set of boxes.
        BoxDraws draws{random_, profile_.owned};
        profile_.boxes = ItemBoxRules::LayOut(profile_.level, config_.bonusCol, std::popcount(profile_.owned), draws);
        profile_.provided = {};
        profile_.boxLevel = profile_.level;
    }
    const int32_t need = GameConfig::ExpNeededAt(profile_.level);
    if (need <= 0) return;
    const float progress = static_cast<float>(profile_.exp) / static_cast<float>(need);
    ItemBoxRules::HandOut(profile_.boxes, profile_.provided, progress, [this](const Item& box) {
        events_->OnBoxHandedOut(box.type);
        if (box.type == ItemBoxKind::CollectFeature || box.type == ItemBoxKind::CollectFeature1) {
            HandOutFeature(box.collectFeatureType);
        } else {
            GiveBoxItems(ItemBoxRules::ItemOf(box.type));
        }
    });
}

void GameRules::HandOutFeature(CollectFeatureType type) {
    if (type == CollectFeatureType::None) return;
    const int cell = FeatureRules::SelectCarrier(occupied_, featured_, type, false, random_);
    if (cell < 0) return;
    if (config_.featureFlight > 0) {
        // Its block is chosen now; it flies there, holding the input, and lands at the end.
        Hold();
        events_->OnFeatureFlying(type, cell);
        At(config_.featureFlight, TimerKind::FeatureLands, static_cast<int>(type), cell);
        return;
    }
    LandFeature(type, cell);
}

void GameRules::LandFeature(CollectFeatureType type, int cell) {
    events_->OnFeatureLanded(type, cell);
    state_.cells[static_cast<size_t>(cell)].feature = type;
    if (FeatureRules::GoesOffOnLanding(type)) {
        FireFeature(type, cell);
        state_.cells[static_cast<size_t>(cell)].feature = CollectFeatureType::None;
    } else {
        featured_.Set(cell);
    }
}

void GameRules::FireFeature(CollectFeatureType type, int cell) {
    events_->OnFeatureFired(type, cell);
    CellList cells;
    FeatureRules::CellsOf(type, cell % N, cell / N, cells);
    // A feature caught in the shape is lost without going off.
    for (const uint8_t c : cells) EmptyCell(c);
}

void GameRules::GameOverSequence() {
    if (gameOver_) return;
    gameOver_ = true;
    // The offer went with the check that found no move; nothing is shown for it again.
    state_.helpBombSlot = -1;
    helpSerial_ = 0;
    Lock();
    events_->OnGameOver();
}

}  // namespace tenfold
