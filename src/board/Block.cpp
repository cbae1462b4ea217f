#include "board/Block.h"

#include "board/BoardCell.h"
#include "content/GameResLoader.h"
#include "engine/GameObject.h"

namespace tenfold {

void Block::Awake() { blockSp.object = gameObject(); }

void Block::Start() { SetColliderEnable(_colliderEnable); }

void Block::SetSkin(int group) { blockSp.sprite = GameResLoader::BlockSkinPath(group); }

void Block::SetColliderEnable(bool value) { _colliderEnable = value; }

void Block::ReportContact(BoardCell* cell, bool entered) {
    if (!cell || !onUpdateMatching) return;
    onUpdateMatching(this, cell, entered);
}

void Block::OnTriggerEnter2D(eng::Collider2D* /*other*/) {}

void Block::OnTriggerExit2D(eng::Collider2D* /*other*/) {}

}  // namespace tenfold
