// The experience bar under the top bar: the level, the fill and the item-box markers laid
// along the bar where the item provider put them (hidden once handed out), and the look of a
// feature's flight from its marker onto a board cell. It shows the boxes; the session
// lays them out and hands them out.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "features/ItemProvideData.h"
#include "game/IGameExp.h"

namespace eng {
class GameObject;
class UIImage;
class UIText;
}  // namespace eng

namespace tenfold {

class GameItemProvide;
class User;

class UIGameExp : public eng::Component, public IGameExp {
public:
    static constexpr int MARKER_COUNT = 5;
    static constexpr float BAR_WIDTH_SHARE = 0.98f;
    // Height of the whole row (level, bar and markers), in HUD canvas units.
    static constexpr float EXP_HEIGHT = 130.f;
    static constexpr const char* ANI_TRIGGING = "Collect_Trigging";
    static constexpr const char* ANI_PUTTING = "Collect_Putting";
    static constexpr float TRIGGING_TIME = 1.f;
    static constexpr float PUTTING_TIME = 0.4f;
    static constexpr float SEARCH_RADIUS = 1.f;
    static constexpr float SEARCH_TIME = 0.3f;

    eng::Ref<eng::UIText> txtLevel;
    std::array<eng::Ref<eng::UIImage>, MARKER_COUNT> imgItems;
    eng::Ref<eng::UIImage> imgProgressBar;
    eng::Ref<eng::UIImage> imgProgressFill;
    std::array<std::string, 3> spBox;
    // The hidden template of the flying feature icon.
    eng::Ref<eng::GameObject> collectBox;
    User* user = nullptr;
    GameItemProvide* itemProvide = nullptr;
    std::vector<Item> itemProvideData;
    float progressBarWidth = 0.f;
    eng::Ref<eng::UIImage> collectItemImg;
    CollectFeatureType feature1 = CollectFeatureType::None;
    eng::Ref<eng::UIImage> collectItemImg1;
    CollectFeatureType feature2 = CollectFeatureType::None;

    // Builds the bar below the top bar of `canvas`.
    static UIGameExp* Build(eng::GameObject* canvas);

    void Init() override;
    void UpdateUI() override;
    eng::GameObject* GetItemObjTransfrom(ItemBoxKind itemType) override;
    void ShowFeatureFlight(CollectFeatureType featureType, BoardCell* target) override;

    // The marker of box kind `index` (0..4), or null.
    eng::UIImage* Marker(int index) const;

protected:
    void Awake() override;
    void Start() override;

private:
    void UpdateMarkers();
    void TakeUser();
    static void AddFlightClips(eng::GameObject& box);

    // A world point under a marker, where box-reward flights start.
    eng::Ref<eng::GameObject> worldMarker_;
};

}  // namespace tenfold
