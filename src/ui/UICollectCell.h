// One card of the collection: a special feature (an animal) with its unlock condition and the
// player's progress toward it. Score features are added by the game itself; ad features are
// taken with the card's receive button once enough ads were watched. A card shows a "new"
// mark once, the first time it is built after its feature became receivable or was collected
// ("collect.uicell.checked{0}" remembers that).
#pragma once

#include <array>
#include <string>

#include "core/GameTypes.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace eng {
class Button;
class GameObject;
class UIImage;
class UIText;
}  // namespace eng

namespace tenfold {

class User;

class UICollectCell : public eng::Component {
public:
    static constexpr const char* CHECKED_KEY_PREFIX = "collect.uicell.checked";
    static constexpr float BUBBLE_TIME = 0.25f;
    static constexpr eng::Vec2 SIZE{480.f, 540.f};

    // "collect.uicell.checked{0}" with the feature number.
    static std::string CheckedKey(int featureType);
    // Object names of a card's buttons, as automation taps them.
    static std::string InfoButtonName(int featureType);
    static std::string ReceiveButtonName(int featureType);

    eng::Ref<eng::UIText> txtName;
    eng::Ref<eng::UIText> txtAcquisitionValue;
    eng::Ref<eng::UIText> txtBubbleMsg;  // its parent is the info bubble
    eng::Ref<eng::UIImage> imgBG;
    std::array<std::string, 2> spBG;  // 0 collected, 1 not collected
    eng::Ref<eng::UIImage> imgAnimal;
    eng::Ref<eng::GameObject> imgViewAd;
    eng::Ref<eng::UIImage> imgProgressFill;  // its parent is the whole progress bar
    eng::Ref<eng::UIText> txtProgressValue;
    eng::Ref<eng::GameObject> btnReceive;
    eng::Ref<eng::GameObject> receiveEffect;
    eng::Ref<eng::GameObject> cardEffect;
    eng::Ref<eng::GameObject> newMark;
    User* user = nullptr;
    int featureType = 0;
    eng::Ref<eng::GameObject> dim;

    // Builds a card named `name` under `parent` (the list's content) at `position`.
    static UICollectCell* Build(eng::GameObject* parent, const std::string& name, eng::Vec2 position);

    void Init(int feature);
    void OnClickInfo();
    void OnClickReceiveBtn();
    void HideBubbleMsg();

    // The progress bar object (the fill's parent), or null.
    eng::GameObject* progressBar() const;
    eng::GameObject* bubble() const;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void CheckNewMark();
};

}  // namespace tenfold
