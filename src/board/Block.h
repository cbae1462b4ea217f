// One square of a piece. Its cell sensor reports entering and leaving board cells.
#pragma once

#include <functional>

#include "board/SpriteLook.h"
#include "engine/Component.h"

namespace eng {
class Collider2D;
}

namespace tenfold {

class BoardCell;

class Block : public eng::Component {
public:
    std::function<void(Block*, BoardCell*, bool)> onUpdateMatching;
    int idx = 0;
    SpriteLook blockSp;

    SpriteLook& sprite() { return blockSp; }
    bool colliderEnable() const { return _colliderEnable; }

    void SetAlpha(float alpha) { blockSp.color.a = alpha; }
    void SetSkin(int group);
    void SetColliderEnable(bool value);

    // Contact of the sensor with a cell: the board cell the sensor is in, or null.
    void ReportContact(BoardCell* cell, bool entered);

protected:
    void Awake() override;
    void Start() override;
    void OnTriggerEnter2D(eng::Collider2D* other) override;
    void OnTriggerExit2D(eng::Collider2D* other) override;

private:
    bool _colliderEnable = false;
};

}  // namespace tenfold
