// The item buttons of a game with no screen: what the Rotate switch shows, and how often the
// session forced it on.
#pragma once

#include "game/IGameBlockGen.h"

namespace tenfold::cli {

class SimItemPanel : public IGameBlockGen {
public:
    void UpdateUI() override {}
    void IncreaseItemCount(ItemType) override {}
    eng::GameObject* GetItemObjTransform(ItemType) override { return nullptr; }
    void VisibleHelpBomb(int, bool) override {}
    void VisibleRotateOn(int, bool) override {}
    void ShowRotateMode(bool on, bool isForced) override {
        if (isForced && !forced) ++forcedCount;
        rotateMode = on;
        forced = isForced;
    }

    bool rotateMode = false;
    bool forced = false;
    int forcedCount = 0;
};

}  // namespace tenfold::cli
