/*
 * Keeps the profile's counters in memory and mirrors them to the preference store. The constructor
 * loads them, and later changes go through setters that update the field, then the store, then
 * raise an event where there is one. Arithmetic that could overflow is left to ProfileRules, so
 * the plain setters take values as given.
 */
#include "data/User.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "data/GameConfig.h"
#include "data/ProfileRules.h"
#include "engine/Log.h"

namespace tenfold {

namespace {

constexpr int32_t kMaxCount = ProfileRules::MAX_COUNT;

int32_t Saturated(int32_t value, int64_t amount, int32_t minimum) { return ProfileRules::SaturatedCount(value, amount, minimum); }

}  // namespace

// collect is declared before store_ and viewAd_, so it is built first and must be given the
// parameter, not the member. Its callback reads viewAd_ through `this` and must not run until the
// fields are set; UserCollect's constructor only keeps it.
User::User(eng::PreferenceStore& store) : collect(store, [this] { return viewAd_; }), store_(store) {
    rotate_ = LoadCount(KEY_ROTATE, 0, 0);
    regen_ = LoadCount(KEY_REGEN, 0, 0);
    spare_ = LoadCount(KEY_SPARE, 0, 0);
    exp_ = LoadCount(KEY_EXP, 0, 0);
    level_ = LoadCount(KEY_LEVEL, 1, 1);
    bestScore_ = LoadScore(KEY_BEST_SCORE);
    viewAd_ = LoadCount(KEY_VIEW_AD, 0, 0);
    cumulativeScore_ = LoadScore(KEY_CUMULATIVE_SCORE);
    // Must follow the loading of cumulativeScore_. It is not updated later, so it stays true for
    // the whole first run even once points are added.
    firstOpen_ = cumulativeScore_ == 0;
}

void User::SetRotate(int32_t value) {
    rotate_ = value;
    store_.SetInt(KEY_ROTATE, value);
}

void User::SetRegen(int32_t value) {
    regen_ = value;
    store_.SetInt(KEY_REGEN, value);
}

void User::SetSpare(int32_t value) {
    spare_ = value;
    store_.SetInt(KEY_SPARE, value);
}

void User::SetViewAd(int32_t value) {
    viewAd_ = value;
    store_.SetInt(KEY_VIEW_AD, value);
    // Raised last, so listeners find the new number both in memory and in the store.
    onUpdateViewAD.Raise();
}

void User::SetBestScore(uint64_t value) {
    bestScore_ = value;
    StoreScore(KEY_BEST_SCORE, value);
}

void User::SetCumulativeScore(uint64_t value) {
    cumulativeScore_ = value;
    StoreScore(KEY_CUMULATIVE_SCORE, value);
}

void User::AddCumulativeScore(uint64_t points) { SetCumulativeScore(SaturatedScore(cumulativeScore_, points)); }

uint64_t User::SaturatedScore(uint64_t score, uint64_t points) { return ProfileRules::SaturatedScore(score, points); }

// A negative count takes items away and stops at zero: a stock of 2 with a count of -5 becomes 0.
void User::AddGameItem(ItemType type, int32_t count) {
    switch (type) {
        case ItemType::Regen: SetRegen(Saturated(regen_, count, 0)); break;
        case ItemType::Rotate: SetRotate(Saturated(rotate_, count, 0)); break;
        case ItemType::Spare: SetSpare(Saturated(spare_, count, 0)); break;
    }
}

int32_t User::GetGameItem(ItemType type) const {
    switch (type) {
        case ItemType::Rotate: return rotate_;
        case ItemType::Regen: return regen_;
        default: return spare_;
    }
}

int32_t User::GetMaxExp() const { return GameConfig::ExpNeededAt(level_); }

void User::AddExp(int32_t amount) {
    // GainExp changes both fields in place. If the level needs 100, 90 experience plus 30 leaves
    // 20 at the next level.
    const bool levelUp = ProfileRules::GainExp(exp_, level_, amount);
    if (levelUp) LevelUp();
    store_.SetInt(KEY_EXP, exp_);
    // Raised after both entries are written, so a handler reading the profile sees the finished
    // state.
    if (levelUp) onLevelUp.Raise(level_);
}

void User::SetProgress(int32_t exp, int32_t level) {
    // Compared before level_ is overwritten. A rise of several levels raises onLevelUp once, with
    // the final level.
    const bool levelUp = level > level_;
    exp_ = std::max<int32_t>(0, exp);
    level_ = std::max<int32_t>(1, level);
    if (levelUp) LevelUp();
    store_.SetInt(KEY_EXP, exp_);
    if (levelUp) onLevelUp.Raise(level_);
}

// Only writes the entry; both callers have already changed level_.
void User::LevelUp() {
    store_.SetInt(KEY_LEVEL, level_);
}

int32_t User::LoadCount(const char* key, int32_t fallback, int32_t minimum) const {
    const int32_t value = store_.GetInt(key, fallback);
    // `fallback` serves a missing entry, `minimum` one that is too low. The correction is not
    // written back here.
    if (value >= minimum) return value;
    eng::log::Warning(std::string("Profile: stored ") + key + " " + std::to_string(value) + " is below " +
                      std::to_string(minimum) + "; reading it as " + std::to_string(minimum));
    return minimum;
}

uint64_t User::LoadScore(const char* key) const {
    const std::string text = store_.GetString(key, "0");
    uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must parse: "12 ", "-1" and a number beyond 64 bits all read as 0.
    if (text.empty() || ec != std::errc() || ptr != end) {
        eng::log::Warning(std::string("Profile: stored ") + key + " \"" + text +
                          "\" is not an unsigned decimal number; reading it as 0");
        return 0;
    }
    return value;
}

void User::StoreScore(const char* key, uint64_t value) { store_.SetString(key, std::to_string(value)); }

}  // namespace tenfold
