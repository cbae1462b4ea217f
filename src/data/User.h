// The player profile: item stocks, experience and level, best and cumulative score and the
// number of rewarded ads watched. Every change is written to the preference store at the
// moment it happens (plain entries; the scores as unsigned decimal text, since the store's
// integers are 32-bit), so the stored profile is always the one in memory.
#pragma once

#include <cstdint>
#include <string>

#include "core/GameTypes.h"
#include "engine/Event.h"
#include "engine/PreferenceStore.h"
#include "data/UserCollect.h"

namespace tenfold {

class User {
public:
    static constexpr const char* KEY_ROTATE = "user.rotate";
    static constexpr const char* KEY_REGEN = "user.regen";
    static constexpr const char* KEY_SPARE = "user.spare";
    static constexpr const char* KEY_EXP = "user.exp";
    static constexpr const char* KEY_LEVEL = "user.level";
    static constexpr const char* KEY_BEST_SCORE = "user.bestscore";
    static constexpr const char* KEY_CUMULATIVE_SCORE = "user.cscore";
    static constexpr const char* KEY_VIEW_AD = "user.viewad";

    // Loads the profile from `store`.
    explicit User(eng::PreferenceStore& store);
    User(const User&) = delete;
    User& operator=(const User&) = delete;

    // Raised after a level-up with the new level.
    eng::Event<int32_t> onLevelUp;
    // Raised after every change of viewAd.
    eng::Event<> onUpdateViewAD;
    // The collected special features, built with the profile.
    UserCollect collect;

    int32_t rotate() const { return rotate_; }
    void SetRotate(int32_t value);
    int32_t regen() const { return regen_; }
    void SetRegen(int32_t value);
    int32_t spare() const { return spare_; }
    void SetSpare(int32_t value);

    int32_t viewAd() const { return viewAd_; }
    void SetViewAd(int32_t value);

    uint64_t bestScore() const { return bestScore_; }
    // Stores whatever it is given: the game session writes it only when beaten.
    void SetBestScore(uint64_t value);
    uint64_t cumulativeScore() const { return cumulativeScore_; }
    void SetCumulativeScore(uint64_t value);
    // Adds to the cumulative score; it stays at the largest score instead of wrapping.
    void AddCumulativeScore(uint64_t points);
    // `score + points`, or the largest score where that would wrap.
    static uint64_t SaturatedScore(uint64_t score, uint64_t points);

    int32_t exp() const { return exp_; }
    int32_t level() const { return level_; }

    // True when the stored cumulative score was 0 when the profile was loaded.
    bool firstOpen() const { return firstOpen_; }

    // Adds to the stock of one item kind (stored), held between 0 and the largest 32-bit
    // count; an unknown kind changes nothing.
    void AddGameItem(ItemType type, int32_t count);
    // The stock of one kind; an unknown kind reads as the Spare stock.
    int32_t GetGameItem(ItemType type) const;

    // Adds experience (held between 0 and the largest 32-bit count); at most one level is
    // gained per call (a remainder that already reaches the next need waits for the next call).
    void AddExp(int32_t amount);
    // Experience and level as a game's rules left them (they gain it by the same rule as
    // AddExp): stored, with onLevelUp raised when the level went up.
    void SetProgress(int32_t exp, int32_t level);
    // Experience needed to leave the current level.
    int32_t GetMaxExp() const;

    // The store the profile lives in: writes that belong with the profile's go in its
    // transactions.
    eng::PreferenceStore& store() const { return store_; }

private:
    void LevelUp();
    // A stored count below `minimum` (a damaged or hand-edited store) reads as `minimum`,
    // with a log line.
    int32_t LoadCount(const char* key, int32_t fallback, int32_t minimum) const;
    uint64_t LoadScore(const char* key) const;
    void StoreScore(const char* key, uint64_t value);

    eng::PreferenceStore& store_;

    int32_t rotate_ = 0;
    int32_t regen_ = 0;
    int32_t spare_ = 0;
    int32_t exp_ = 0;
    int32_t level_ = 1;
    uint64_t bestScore_ = 0;
    int32_t viewAd_ = 0;
    uint64_t cumulativeScore_ = 0;
    bool firstOpen_ = true;
};

}  // namespace tenfold
