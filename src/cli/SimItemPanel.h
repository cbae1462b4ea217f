// The item buttons of a game with no screen: the Rotate switch the bot presses, the forced
// rotate mode the session switches on, and a count of how often it did.
#pragma once

#include "game/IGameBlockGen.h"

namespace tenfold::cli {

class SimItemPanel : public IGameBlockGen {
public:
    bool isRotateMode() const override { return rotateMode; }
    void UpdateUI() override {}
    void IncreaseItemCount(ItemType) override {}
    eng::GameObject* GetItemObjTransform(ItemType) override { return nullptr; }
    void VisibleHelpBomb(int, bool) override {}
    void VisibleRotateOn(int, bool) override {}
    void ForceRotateMode() override {
        rotateMode = true;
        forced = true;
        ++forcedCount;
    }
    void ReleaseForceRotateMode() override { forced = false; }

    bool rotateMode = false;
    bool forced = false;
    int forcedCount = 0;
};

}  // namespace tenfold::cli
