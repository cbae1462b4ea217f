// The experience bar of a game with no screen. It does what the bar's logic does for the
// game — moves the item-box provider along with the profile's experience, so that boxes hand
// out items and features — and lands a collected feature on its block at once instead of
// flying it there.
#pragma once

#include "game/IGameExp.h"

namespace tenfold {
class GameManagerImpl;
class User;
}  // namespace tenfold

namespace tenfold::cli {

class SimExpBar : public IGameExp {
public:
    // The session and the profile must outlive the bar. `bonusCol` is the five-box switch
    // the session's item-box provider is given when the bar takes it over.
    void Bind(GameManagerImpl* game, User* user, bool bonusCol) {
        game_ = game;
        user_ = user;
        bonusCol_ = bonusCol;
    }

    // Takes the item-box provider of the running game and refreshes.
    void Init() override;
    void UpdateUI() override;
    eng::GameObject* GetItemObjTransfrom(ItemBoxKind) override { return nullptr; }
    void TriggingCollectFeature(CollectFeatureType featureType, BoardCell* target) override;

    int featuresLanded = 0;

private:
    GameManagerImpl* game_ = nullptr;
    User* user_ = nullptr;
    bool bonusCol_ = true;
    int level_ = 0;
};

}  // namespace tenfold::cli
