// The small banner that slides in from the top when watching ads has made an animal ready to
// be taken, and opens the collection when tapped. It rests in place from 0.5 s to 3 s after
// opening and the view closes itself 4.5 s after opening, tapped or not. It is the one view
// that does not hold the game's input.
#pragma once

#include "core/GameTypes.h"
#include "engine/Object.h"
#include "engine/Tween.h"
#include "ui/ViewController.h"

namespace eng {
class GameObject;
class Scene;
class UIImage;
class UIText;
}  // namespace eng

namespace tenfold {

class UICollectToastMessage : public ViewController {
public:
    static constexpr const char* VIEW_NAME = "collectToastMessage";
    static constexpr const char* OBJECT_NAME = "CollectToastMessage";  // the view manager leaves its input alone
    static constexpr const char* BUTTON = "toast.collect";
    static constexpr float ENTER_TIME = 0.5f;
    static constexpr float STAY_UNTIL = 3.f;
    static constexpr float EXIT_TIME = 1.5f;
    static constexpr float REST_Y = -190.f;    // canvas units below the top edge
    static constexpr float HIDDEN_Y = 260.f;   // above the top edge

    eng::Ref<eng::UIText> txtMsg;
    eng::Ref<eng::UIImage> imgAnimal;
    eng::Ref<eng::GameObject> panel;
    float orgPos = REST_Y;  // the banner's resting height

    static UICollectToastMessage* Build(eng::Scene& scene, eng::GameObject* parent);
    static void Register();

    // The animal the banner announces (set before it opens).
    void SetAnimal(CollectFeatureType feature);
    // A tap on the banner.
    void OnClick();
    // The banner's present height (anchored y).
    float PanelY() const;

protected:
    void Awake() override;
    void Init() override;
    void OnDestroy() override;

private:
    void SetPanelY(float y);
    eng::TweenPtr MovePanel(float to, float duration);

    eng::TweenPtr enter_;
    eng::TweenPtr exit_;
};

}  // namespace tenfold
