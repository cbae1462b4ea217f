// One square of a piece. Its sensor reports entering and leaving board cells.
#pragma once

#include <functional>

#include "engine/Component.h"

namespace eng {
class BoxCollider2D;
class Collider2D;
class SpriteRenderer;
}  // namespace eng

namespace tenfold {

class BoardCell;

class Block : public eng::Component {
public:
    static constexpr const char* LAYER = "Block";
    // Side of the sensor in the block's own units: small enough to sit inside one cell
    // area at a time, the cells' areas being apart by a gap wider than the sensor.
    static constexpr float SENSOR_SIZE = 0.02f;

    std::function<void(Block*, BoardCell*, bool)> onUpdateMatching;
    int idx = 0;
    eng::SpriteRenderer* blockSp = nullptr;
    eng::BoxCollider2D* collider = nullptr;

    eng::SpriteRenderer* sprite() const { return blockSp; }
    bool colliderEnable() const { return _colliderEnable; }

    void SetAlpha(float alpha);
    void SetSkin(int group);
    void SetColliderEnable(bool value);

    // The sensor entered or left this cell.
    void ReportContact(BoardCell* cell, bool entered);

    // Builds a block object with its sprite and sensor under `parent`.
    static eng::GameObject* CreateBlockObject(eng::GameObject* parent);

protected:
    void Awake() override;
    void Start() override;
    void OnTriggerEnter2D(eng::Collider2D* other) override;
    void OnTriggerExit2D(eng::Collider2D* other) override;

private:
    bool _colliderEnable = false;
};

}  // namespace tenfold
