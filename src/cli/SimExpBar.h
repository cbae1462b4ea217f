// The experience bar of a game with no screen: nothing to show (the session hands the item
// boxes out itself); it gives the session's item-box provider the simulator's five-box switch
// and shows no feature flight (a session with no screen lands a feature at once).
#pragma once

#include "game/IGameExp.h"

namespace tenfold {
class GameManagerImpl;
}  // namespace tenfold

namespace tenfold::cli {

class SimExpBar : public IGameExp {
public:
    // The session must outlive the bar. `bonusCol` is the five-box switch the session's
    // item-box provider is given when the bar takes it over.
    void Bind(GameManagerImpl* game, bool bonusCol) {
        game_ = game;
        bonusCol_ = bonusCol;
    }

    // Gives the item-box provider of the running game the five-box switch.
    void Init() override;
    void UpdateUI() override {}
    eng::GameObject* GetItemObjTransfrom(ItemBoxKind) override { return nullptr; }
    void ShowFeatureFlight(CollectFeatureType, BoardCell*) override {}

private:
    GameManagerImpl* game_ = nullptr;
    bool bonusCol_ = true;
};

}  // namespace tenfold::cli
