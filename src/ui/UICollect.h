// The collection screen: a scrolling grid of twelve cards, one per special feature, each with
// its unlock condition and the player's progress. Ad features are taken from their card once
// enough ads were watched. Opened from the lobby, the pause popup and the collection toast.
#pragma once

#include <vector>

#include "engine/Object.h"
#include "ui/ViewController.h"

namespace eng {
class GameObject;
class Scene;
class ScrollRect;
}  // namespace eng

namespace tenfold {

class UICollectCell;

class UICollect : public ViewController {
public:
    static constexpr const char* VIEW_NAME = "collect";
    static constexpr const char* OBJECT_NAME = "Collect";
    static constexpr const char* CLOSE_BUTTON = "collect.close";
    static constexpr const char* DIM_BUTTON = "collect.dim";

    eng::Ref<eng::GameObject> cellContainer;
    eng::Ref<eng::GameObject> uiDim;
    eng::Ref<eng::ScrollRect> scrollRect;
    std::vector<eng::Ref<UICollectCell>> cells;

    static UICollect* Build(eng::Scene& scene, eng::GameObject* parent);
    // Registers the view and the collection buttons' badge rule.
    static void Register();

    // Hides every card's info bubble and the dim layer.
    void HideBubbleMsg();
    UICollectCell* Cell(int featureType) const;

protected:
    void Awake() override;
    void Init() override;
};

}  // namespace tenfold
