// What the game session asks of the experience bar: its refresh, the places of its item-box
// markers and the look of a feature box's feature flying onto its block.
#pragma once

#include "core/GameTypes.h"
#include "features/ItemProvideData.h"

namespace eng {
class GameObject;
}

namespace tenfold {

class BoardCell;

class IGameExp {
public:
    virtual ~IGameExp() = default;

    // Takes the item provider of the running game and refreshes.
    virtual void Init() = 0;
    // Refreshes the markers, the fill and the level text.
    virtual void UpdateUI() = 0;
    // The marker object of an item box kind (where a box-reward flight starts), or null.
    virtual eng::GameObject* GetItemObjTransfrom(ItemBoxKind itemType) = 0;
    // Shows feature `featureType` flying from its marker onto `target` (the session lands it
    // there when the flight's time is up: GameManagerImpl::HUD_FEATURE_FLIGHT).
    virtual void ShowFeatureFlight(CollectFeatureType featureType, BoardCell* target) = 0;
};

}  // namespace tenfold
