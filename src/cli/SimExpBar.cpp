/*
 * Installs the five-box switch on the bound game's item-box provider, if there is one.
 */
#include "cli/SimExpBar.h"

#include "features/GameItemProvide.h"
#include "game/GameManagerImpl.h"

namespace tenfold::cli {

void SimExpBar::Init() {
    if (GameItemProvide* provide = game_ ? game_->itemProvide() : nullptr) {
        // Copied, so the callback holds no pointer to this bar.
        const bool bonus = bonusCol_;
        provide->bonusColBlock = [bonus] { return bonus; };
    }
}

}  // namespace tenfold::cli
