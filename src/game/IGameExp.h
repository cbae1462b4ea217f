// What the game session asks of the experience bar: its refresh, the places of its item-box
// markers and the flight that carries a collected feature onto a board cell.
#pragma once

#include <functional>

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

    // Raised when a feature flight has attached its feature; set before every flight.
    std::function<void()> onFinishTriggingCollectFeature;

    // Takes the item provider of the running game and refreshes.
    virtual void Init() = 0;
    // Refreshes the markers, the fill and the level text.
    virtual void UpdateUI() = 0;
    // The marker object of an item box kind (where a box-reward flight starts), or null.
    virtual eng::GameObject* GetItemObjTransfrom(ItemBoxKind itemType) = 0;
    // Flies feature `featureType` onto `target`, attaches it, then raises
    // onFinishTriggingCollectFeature.
    virtual void TriggingCollectFeature(CollectFeatureType featureType, BoardCell* target) = 0;
};

}  // namespace tenfold
