#include "data/User.h"

#include <charconv>
#include <exception>

#include "app/GameServices.h"
#include "data/GameConfig.h"
#include "data/GameConst.h"
#include "engine/Log.h"

namespace tenfold {

User::User(eng::PreferenceStore& store, GameServices* services)
    : collect(store, [this] { return viewAd_; }, services), store_(store), services_(services) {
    rotate_ = store_.GetInt(KEY_ROTATE, 0);
    regen_ = store_.GetInt(KEY_REGEN, 0);
    spare_ = store_.GetInt(KEY_SPARE, 0);
    exp_ = store_.GetInt(KEY_EXP, 0);
    level_ = store_.GetInt(KEY_LEVEL, 1);
    bestScore_ = LoadScore(KEY_BEST_SCORE);
    viewAd_ = store_.GetInt(KEY_VIEW_AD, 0);
    cumulativeScore_ = LoadScore(KEY_CUMULATIVE_SCORE);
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

void User::AddGameItem(ItemType type, int32_t count) {
    switch (type) {
        case ItemType::Regen: SetRegen(regen_ + count); break;
        case ItemType::Rotate: SetRotate(rotate_ + count); break;
        case ItemType::Spare: SetSpare(spare_ + count); break;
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
    exp_ += amount;
    const int32_t need = GetMaxExp();
    const bool levelUp = exp_ >= need;
    if (levelUp) {
        exp_ -= need;
        LevelUp();
    }
    store_.SetInt(KEY_EXP, exp_);
    if (levelUp) onLevelUp.Raise(level_);
}

void User::LevelUp() {
    ++level_;
    store_.SetInt(KEY_LEVEL, level_);
    ReportLevelAchievement();
}

void User::ReportLevelAchievement() {
    // A level-up never fails on account of the game services.
    try {
        const std::string* id = GameConst::GameServices::LevelAchievement(level_);
        if (!id) return;
        GameServices& services = services_ ? *services_ : GameServices::instance();
        services.ReportProgress(*id, 100.0);
    } catch (const std::exception& e) {
        eng::log::Info(std::string("Level achievement report failed: ") + e.what());
    } catch (...) {
        eng::log::Info("Level achievement report failed");
    }
}

uint64_t User::LoadScore(const char* key) const {
    const std::string text = store_.GetString(key, "0");
    uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) {
        eng::log::Warning(std::string("Profile: stored ") + key + " \"" + text +
                          "\" is not an unsigned decimal number; reading it as 0");
        return 0;
    }
    return value;
}

void User::StoreScore(const char* key, uint64_t value) { store_.SetString(key, std::to_string(value)); }

}  // namespace tenfold
