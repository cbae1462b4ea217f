/*
 * Turns patterns into playable pieces for the three tray places. Awake fills a pool, RandomBlock
 * settles on a pattern, takes the piece at the front of the pool, turns and names it, and the
 * piece comes back through its onDispose hook. RandomBlock writes the repeat memory
 * (prevPatternId, getBlockIds, genIdx) that the next draw reads. A table must be in place before
 * SetPatternLevel or a draw, so Awake or SetBlockPattern has to run first.
 */
#include "pieces/BlockGenerator.h"

#include "board/BoardAPI.h"
#include "board/BoardCell.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "pieces/BlockPattern.h"
#include "pieces/DealRules.h"
#include "pieces/DifficultyConfig.h"
#include "pieces/GameLevel.h"

namespace tenfold {

BlockGenerator::BlockGenerator() : BLOCK_COUNT_PER(GameLevel::BLOCK_COUNT_PER_LEVEL_1) {}
// Defined here, where BlockPattern is a complete type: the header only declares it, and unique_ptr
// needs the full type to delete it.
BlockGenerator::~BlockGenerator() = default;

void BlockGenerator::Awake() {
    // A table handed over through SetBlockPattern before Awake is kept.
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
    // An empty weight list leaves the former weights in force.
    const auto weights = GameLevel::WeightsFor(newLevel, DifficultyConfig::BlockLevel5());
    if (!weights.empty()) BLOCK_COUNT_PER = weights;
}

int BlockGenerator::PickUpBlockCount() {
    return DealRules::PickBlockCount(BLOCK_COUNT_PER, level, DifficultyConfig::BlockLevel5(), eng::Random::Generator());
}

int BlockGenerator::PickUpRandomIdx() { return eng::Random::Range(1, blockPattern_->maxPattern() + 1); }

PatternPtr BlockGenerator::HelperBlock() {
    if (!board) return nullptr;
    // Starts full and opens the cells that exist and are not put, so a missing cell counts as
    // occupied.
    Bitboard occupied = Bitboard::All();
    for (const auto& row : board->GetBoardCells()) {
        for (const BoardCell* cell : row) {
            if (cell && !cell->isPut) occupied.Reset(Bitboard::Index(cell->x, cell->y));
        }
    }
    const PatternPtr* helper = DealRules::Helper(*blockPattern_, occupied, eng::Random::Generator());
    return helper ? *helper : nullptr;
}

PatternPtr BlockGenerator::DrawPattern(bool useHelperBlock) {
    // Just the first piece of a tray may be a helper; when none is found the ordinary draw below
    // takes over.
    if (useHelperBlock && genIdx == 0) {
        if (PatternPtr helper = HelperBlock()) return helper;
    }
    bool fellBack = false;
    const PatternPtr* p = DealRules::Draw(*blockPattern_, BLOCK_COUNT_PER, level, DifficultyConfig::BlockLevel5(), prevPatternId,
                                   getBlockIds, eng::Random::Generator(), &fellBack);
    if (fellBack) {
        // The table cannot satisfy the repeat rules at this level: any available pattern went.
        eng::log::Error("block generator: no pattern passes the deal rules after " + std::to_string(MAX_DRAWS) +
                        " draws at level " + std::to_string(level) + "; the pattern table is broken");
    }
    return p ? *p : nullptr;
}

BlockSet* BlockGenerator::RandomBlock(bool useHelperBlock) {
    // The third deal leaves genIdx at 3, so the fourth call opens a new tray and forgets its ids.
    // prevPatternId carries over from the old tray.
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
    // Leaving before the memory is written keeps a failed deal from using up a tray place.
    if (!pattern || pool_.empty()) return nullptr;
    prevPatternId = pattern->id;
    getBlockIds[genIdx] = pattern->id;

    BlockSet* piece = TakeFromPool(pattern, genIdx);
    int turns = 0;
    if (fixed) {
        // Needed even without a turn: it sets the long-piece flags anew, which a pooled piece
        // still carries from its last use.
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
    // Keeps the count within 0 to 3: 5 becomes 1 and -1 becomes 3.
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
    // Must come before SetPattern, which would otherwise build the blocks without the template.
    piece->SetBlock(blockTemplate);
    piece->SetPattern(std::move(pattern));
    eng::Vec3 pos = blockPlaceholder[static_cast<size_t>(place)];
    pos.z = BlockSet::TRAY_DEPTH;
    // SetPattern has already recorded the old position as home, so the piece needs Init (or its
    // first Start) to make this place the one Cancel returns to.
    piece->gameObject()->SetPosition(pos);
    // Set at every take, because Dispose clears the hook.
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
    const int turns = DealRules::RandomTurns(eng::Random::Generator());
    for (int i = 0; i < turns; ++i) piece->Rotate(1);
    piece->ConfirmCurrentRotateToDefault();
    return turns;
}

}  // namespace tenfold
