// The spare slot: one parking place beside the tray. Parking a piece uses up one Spare item.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {
class Graphic;
}  // namespace eng

namespace tenfold {

class BlockSet;
class User;

class BlockSetSpareController : public eng::Component {
public:
    static constexpr eng::Color ADD_ENABLE_COLOR{0.f, 0.f, 1.f, 1.f};
    static constexpr float TINT_DURATION = 0.15f;

    BlockSet* addedBlockSet = nullptr;
    eng::Graphic* img = nullptr;                 // the slot's picture, if it has one
    eng::Color imgColor = eng::Color::White();  // the tint last asked for
    bool prevAddEnable = false;
    User* user = nullptr;
    eng::Vec2 areaSize{1.f, 1.f};  // the detection area on the "Spare" layer, when the slot makes its own

    bool isAdded() const { return addedBlockSet != nullptr; }
    bool isEmpty() const { return addedBlockSet == nullptr; }
    bool IsAdded(const BlockSet* piece) const { return piece && piece == addedBlockSet; }
    bool IsAddEnable() const;

    void Add(BlockSet* piece);
    void Remove(BlockSet* piece);
    // Puts `piece` in the empty slot without spending a Spare item (a restored game's
    // parked piece, whose item was spent when it was parked).
    void Hold(BlockSet* piece);
    void ChangeColor(bool addEnable);
    eng::Vec3 GetBlockPos();

    // How many times the tint has changed (each change starts one tween).
    int tintChanges() const { return tintChanges_; }

protected:
    void Awake() override;

private:
    bool hasAddPos_ = false;
    eng::Vec3 addPos_;
    int tintChanges_ = 0;
};

}  // namespace tenfold
