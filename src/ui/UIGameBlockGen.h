// The item buttons under the tray: Rotate, Regen (refresh) and Spare with the player's
// counts, the store button, a help-bomb button over each tray slot, and the marks the game
// switches (rotated pieces, forced rotate mode). A button with no items offers a rewarded
// ad for two of them instead.
#pragma once

#include <array>
#include <cstdint>

#include "core/GameTypes.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "game/IGameBlockGen.h"

namespace eng {
class Animator;
class Button;
class GameObject;
class UIText;
}  // namespace eng

namespace tenfold {

class BlockSetSpareController;
class GameManager;
class User;
class ViewController;

class UIGameBlockGen : public eng::Component, public IGameBlockGen {
public:
    static constexpr const char* ANI_IDLE = "Idle";
    static constexpr const char* ANI_EMPTY = "Empty";
    static constexpr const char* ROTATE_BUTTON = "game.rotate";
    static constexpr const char* REGEN_BUTTON = "game.regen";
    static constexpr const char* SPARE_BUTTON = "game.spare";
    static constexpr const char* STORE_BUTTON = "game.store";
    static constexpr std::array<const char*, 3> HELP_BOMB_BUTTONS{"game.helpbomb0", "game.helpbomb1",
                                                                  "game.helpbomb2"};

    eng::Ref<eng::UIText> txtRegenCount, txtRotateCount, txtSpareCount;
    eng::Ref<eng::GameObject> goSpareLock;
    BlockSetSpareController* spareCtr = nullptr;
    // World points where flying items land, in the order Regen, Rotate, Spare.
    std::array<eng::Ref<eng::GameObject>, 3> trItemObj;
    std::array<eng::Ref<eng::GameObject>, 3> goLockContainer;
    std::array<eng::Ref<eng::GameObject>, 3> goItemContainer;
    eng::Ref<eng::Animator> acRotate;
    std::array<eng::Ref<eng::GameObject>, 3> goRotateOn;
    std::array<eng::Ref<eng::Button>, 3> btnHelpBomb;
    User* user = nullptr;
    bool forceRotateMode = false;
    int rotateIdx = 0;

    // Builds the buttons on `canvas` and their world anchors beside the session's tray.
    static UIGameBlockGen* Build(eng::GameObject* canvas, GameManager& session);

    // --- buttons ---
    void OnClickRotate();
    void OnClickRegen();
    void OnClickSpare();
    void OnClickStore();
    void OnClickHelpBomb(int idx);

    // --- for the session ---
    // What the Rotate switch shows (the session holds the mode itself).
    bool isRotateMode() const { return isRotateMode_; }
    void UpdateUI() override;
    void IncreaseItemCount(ItemType itemType) override;
    void HoldBackItemCount(ItemType itemType, int count) override;
    // An item's count as the button shows it.
    int32_t ShownCount(ItemType itemType);
    eng::GameObject* GetItemObjTransform(ItemType itemType) override;
    void VisibleHelpBomb(int idx, bool visible) override;
    void VisibleRotateOn(int idx, bool value) override;
    void ShowRotateMode(bool on, bool forced) override;

    // Lays the buttons over their world anchors (every frame).
    void Layout();

protected:
    void Awake() override;
    void Update() override;

private:
    // The guard every item button begins with; plays the click when it lets the tap through.
    bool BeginItemClick();
    void OfferAd(ItemType itemType, const char* event);
    void HideRotateMarks();
    User* profile();
    static void AddRotateClips(eng::Animator& animator, eng::GameObject* icon);

    bool isRotateMode_ = false;
    bool started_ = false;
    // Items held back from the counts shown, by ItemType (their icons are on their way).
    std::array<int32_t, 3> heldBack_{};
    eng::Ref<ViewController> storeView_;
    eng::SubscriptionId storeCloseSub_ = 0;
    // UI object and the world point it is laid over.
    struct Anchor {
        eng::Ref<eng::GameObject> ui;
        eng::Ref<eng::GameObject> world;
        eng::Vec3 offset;
    };
    std::array<Anchor, 12> anchors_;
    int anchorCount_ = 0;
    void AddAnchor(eng::GameObject* ui, eng::GameObject* world, eng::Vec3 offset = {});
};

}  // namespace tenfold
