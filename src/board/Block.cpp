/*
 * Builds a block and turns its sensor's trigger events into calls of one callback, giving the
 * block, the cell and whether it entered. Contacts with anything that has no BoardCell are
 * dropped.
 */
#include "board/Block.h"

#include "board/BoardCell.h"
#include "content/GameResLoader.h"
#include "engine/Collider2D.h"
#include "engine/GameObject.h"
#include "engine/Render.h"
#include "engine/Scene.h"

namespace tenfold {

eng::GameObject* Block::CreateBlockObject(eng::GameObject* parent) {
    eng::GameObject* go = parent->scene().CreateObject("block", parent);
    go->AddComponent<eng::SpriteRenderer>();
    auto* sensor = go->AddComponent<eng::BoxCollider2D>();
    sensor->size = {SENSOR_SIZE, SENSOR_SIZE};
    sensor->isTrigger = true;
    sensor->SetLayer(LAYER);
    // Off until SetColliderEnable(true), so a new block reports no contacts.
    sensor->SetEnabled(false);
    // Added last, because Awake looks up the sprite and the sensor on the same object.
    go->AddComponent<Block>();
    return go;
}

void Block::Awake() {
    blockSp = gameObject()->GetComponent<eng::SpriteRenderer>();
    if (!blockSp) blockSp = gameObject()->AddComponent<eng::SpriteRenderer>();
    collider = gameObject()->GetComponent<eng::BoxCollider2D>();
}

// Applies the stored flag to the sensor, which covers a value set while `collider` was still null.
void Block::Start() { SetColliderEnable(_colliderEnable); }

void Block::SetAlpha(float alpha) { blockSp->SetAlpha(alpha); }

void Block::SetSkin(int group) { blockSp->sprite = GameResLoader::BlockSkinPath(group); }

void Block::SetColliderEnable(bool value) {
    _colliderEnable = value;
    if (collider) collider->SetEnabled(value);
}

void Block::ReportContact(BoardCell* cell, bool entered) {
    if (!cell || !onUpdateMatching) return;
    onUpdateMatching(this, cell, entered);
}

void Block::OnTriggerEnter2D(eng::Collider2D* other) {
    if (other) ReportContact(other->gameObject()->GetComponent<BoardCell>(), true);
}

void Block::OnTriggerExit2D(eng::Collider2D* other) {
    if (other) ReportContact(other->gameObject()->GetComponent<BoardCell>(), false);
}

}  // namespace tenfold
