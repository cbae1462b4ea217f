#include "pieces/BlockGenerator.h"

#include "board/BoardAPI.h"
#include "board/BoardCell.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "pieces/BlockPattern.h"
#include "pieces/DifficultyConfig.h"
#include "pieces/GameLevel.h"

namespace tenfold {

BlockGenerator::BlockGenerator() : BLOCK_COUNT_PER(GameLevel::BLOCK_COUNT_PER_LEVEL_1) {}
BlockGenerator::~BlockGenerator() = default;

void BlockGenerator::Awake() {
    if (!blockPattern_) blockPattern_ = std::make_unique<BlockPattern>(engine().resources());
    eng::Scene& scene = gameObject()->scene();
    for (int i = 0; i < POOL_SIZE; ++i) {
        eng::GameObject* go = pieceTemplate ? pieceTemplate(gameObject()) : scene.CreateObject("BlockSet", gameObject());
        BlockSet* piece = go->GetComponent<BlockSet>();
        if (!piece) piece = go->AddComponent<BlockSet>();
        go->SetActive(false);
        pool_.push_back(piece);
    }
}

void BlockGenerator::SetBlockPattern(std::unique_ptr<BlockPattern> table) {
    if (table) blockPattern_ = std::move(table);
}

void BlockGenerator::SetPatternLevel(int newLevel) {
    level = newLevel;
    blockPattern_->ChangeLevel(newLevel);
    const auto weights = GameLevel::WeightsFor(newLevel, DifficultyConfig::BlockLevel5());
    if (!weights.empty()) BLOCK_COUNT_PER = weights;
}

int BlockGenerator::PickUpBlockCount() {
    const int r = eng::Random::Range(1, 101);
    return GameLevel::PickBlockCount(BLOCK_COUNT_PER, r, level, DifficultyConfig::BlockLevel5());
}

int BlockGenerator::PickUpRandomIdx() { return eng::Random::Range(1, blockPattern_->maxPattern() + 1); }

PatternPtr BlockGenerator::HelperBlock() {
    if (!board) return nullptr;
    for (BoardCell* cell : board->GetEmptyBoardCells(true)) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            const auto* list = blockPattern_->GetPatternsAtBlockCount(eng::Random::Range(2, 4));
            if (!list) continue;
            const PatternPtr& p = (*list)[eng::Random::Range(0, static_cast<int>(list->size()))];
            if (cell->ValidatingPattern(p->navi, false)) return p;
        }
    }
    return nullptr;
}

PatternPtr BlockGenerator::DrawPattern(bool useHelperBlock) {
    if (useHelperBlock && genIdx == 0) {
        if (PatternPtr helper = HelperBlock()) return helper;
    }
    for (int draw = 0; draw < MAX_DRAWS; ++draw) {
        const auto* list = blockPattern_->GetPatternsAtBlockCount(PickUpBlockCount());
        if (!list) continue;
        const PatternPtr& p = (*list)[eng::Random::Range(0, static_cast<int>(list->size()))];
        if (p->level > level) continue;
        if (p->id == prevPatternId) continue;
        if (p->blockCount >= 4 && std::find(getBlockIds.begin(), getBlockIds.end(), p->id) != getBlockIds.end()) {
            eng::log::Info("eq block id - " + p->id);
            continue;
        }
        return p;
    }
    // The table cannot satisfy the repeat rules at this level: take any available pattern.
    eng::log::Error("block generator: no pattern passes the deal rules after " + std::to_string(MAX_DRAWS) +
                    " draws at level " + std::to_string(level) + "; the pattern table is broken");
    return blockPattern_->GetPattern(PickUpRandomIdx() - 1);
}

BlockSet* BlockGenerator::RandomBlock(bool useHelperBlock) {
    if (genIdx >= TRAY_SIZE) {
        genIdx = 0;
        getBlockIds.fill({});
    }
    const bool fixed = !nextPatterns.empty();
    PatternPtr pattern;
    if (fixed) {
        pattern = nextPatterns.front();
        nextPatterns.pop_front();
    } else {
        pattern = DrawPattern(useHelperBlock);
    }
    if (!pattern || pool_.empty()) return nullptr;
    prevPatternId = pattern->id;
    getBlockIds[genIdx] = pattern->id;

    BlockSet* piece = TakeFromPool(pattern, genIdx);
    int turns = 0;
    if (fixed) {
        piece->ConfirmCurrentRotateToDefault();
    } else {
        turns = RandomRotate(piece);
    }
    Name(piece, turns);
    ++genIdx;
    return piece;
}

BlockSet* BlockGenerator::DealPattern(PatternPtr pattern, int turns, int place) {
    if (!pattern || pool_.empty() || place < 0 || place >= TRAY_SIZE) return nullptr;
    BlockSet* piece = TakeFromPool(std::move(pattern), place);
    turns &= 3;
    for (int i = 0; i < turns; ++i) piece->Rotate(1);
    piece->ConfirmCurrentRotateToDefault();
    Name(piece, turns);
    return piece;
}

BlockSet* BlockGenerator::TakeFromPool(PatternPtr pattern, int place) {
    BlockSet* piece = pool_.front();
    pool_.pop_front();
    piece->gameObject()->SetActive(true);
    piece->SetBlock(blockTemplate);
    piece->SetPattern(std::move(pattern));
    eng::Vec3 pos = blockPlaceholder[static_cast<size_t>(place)];
    pos.z = BlockSet::TRAY_DEPTH;
    piece->gameObject()->SetPosition(pos);
    piece->onDispose = [this](BlockSet* p) {
        p->gameObject()->SetActive(false);
        pool_.push_back(p);
    };
    return piece;
}

void BlockGenerator::Name(BlockSet* piece, int turns) {
    piece->dealtTurns = turns;
    piece->gameObject()->SetName(piece->patternId() + "_r" + std::to_string(turns));
    eng::log::Info("[GEN BLOCK] " + piece->gameObject()->name());
}

int BlockGenerator::RandomRotate(BlockSet* piece) {
    const int turns = eng::Random::Range(0, 4);
    for (int i = 0; i < turns; ++i) piece->Rotate(1);
    piece->ConfirmCurrentRotateToDefault();
    return turns;
}

}  // namespace tenfold
