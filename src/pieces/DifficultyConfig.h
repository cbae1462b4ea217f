// The two remotely tunable values the pattern table and the difficulty rules read:
// whether the level-5 mode is on ("block_lv5", default on) and the level type that sets the
// level-5 score threshold ("game_level_type", default 10). The remote configuration holder
// plugs its readers in at start-up; until then the defaults apply.
#pragma once

#include <functional>
#include <utility>

namespace tenfold {

class DifficultyConfig {
public:
    static constexpr bool DEFAULT_BLOCK_LEVEL5 = true;
    static constexpr int DEFAULT_GAME_LEVEL_TYPE = 10;

    static bool BlockLevel5() { return blockLevel5_ ? blockLevel5_() : DEFAULT_BLOCK_LEVEL5; }
    static int GameLevelType() { return gameLevelType_ ? gameLevelType_() : DEFAULT_GAME_LEVEL_TYPE; }

    // Empty functions restore the defaults.
    static void SetProviders(std::function<bool()> blockLevel5, std::function<int()> gameLevelType) {
        blockLevel5_ = std::move(blockLevel5);
        gameLevelType_ = std::move(gameLevelType);
    }
    static void Reset() { SetProviders(nullptr, nullptr); }

private:
    static inline std::function<bool()> blockLevel5_;
    static inline std::function<int()> gameLevelType_;
};

}  // namespace tenfold
