// The deal's rules with a generator handed in give the generator component's deal: the same
// patterns and turns from the same generator state.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "pieces/BlockGenerator.h"
#include "pieces/DealRules.h"
#include "pieces/DifficultyConfig.h"
#include "pieces/PieceFixture.h"

namespace tenfold {
namespace {

// Runs the scene's generator and the plain rules side by side from equal random states. They agree
// only if both use up random numbers in the same order and see the same deal history.
class DealRulesTest : public testing::PieceFixture {
protected:
    void SetUp() override {
        PieceFixture::SetUp();
        // These providers are shared static state, so TearDown has to reset them or they would
        // leak into later tests.
        DifficultyConfig::SetProviders([] { return false; }, nullptr);
        eng::GameObject* go = engine.scene().CreateObject("Generator");
        // The object stays inactive until the pattern table is set, so the generator already has
        // its table when it becomes active.
        go->SetActive(false);
        generator = go->AddComponent<BlockGenerator>();
        generator->SetBlockPattern(std::make_unique<BlockPattern>(testing::kPieceTable, testing::kPieceTable));
        go->SetActive(true);
        generator->SetBoardAPI(board);
        generator->SetPatternLevel(1);
    }
    void TearDown() override { DifficultyConfig::Reset(); }

    BlockGenerator* generator = nullptr;
};

TEST_F(DealRulesTest, TheSameTraysAndTurnsAsTheGeneratorFromTheSameState) {
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(seed);
        eng::Random::Seed(seed);
        // The last pattern, the tray's ids and the slot index carry over between deals. Without
        // clearing them, each seed would start from the previous seed's history while the rules
        // start empty.
        generator->prevPatternId.clear();
        generator->getBlockIds.fill({});
        generator->genIdx = 0;
        std::vector<std::pair<std::string, int>> scene;
        for (int i = 0; i < 3; ++i) {
            BlockSet* piece = generator->RandomBlock(false);
            ASSERT_NE(piece, nullptr);
            scene.emplace_back(piece->patternId(), piece->dealtTurns);
            piece->Dispose();
        }
        RuleRandom random(seed);
        std::string prev;
        std::array<std::string, 3> ids{};
        const BlockPattern& table = generator->blockPattern();
        for (int i = 0; i < 3; ++i) {
            // The generator keeps its own history, but the rules get it as arguments, so the loop
            // must update prev and ids after each draw.
            const PatternPtr* drawn = DealRules::Draw(table, generator->BLOCK_COUNT_PER, 1, false, prev, ids, random);
            ASSERT_NE(drawn, nullptr);
            const PatternPtr& p = *drawn;
            // The turns must be drawn right after the pattern. Another order would shift every
            // later random number and break the match.
            const int turns = DealRules::RandomTurns(random);
            EXPECT_EQ(p->id, scene[static_cast<size_t>(i)].first);
            EXPECT_EQ(turns, scene[static_cast<size_t>(i)].second);
            prev = p->id;
            ids[static_cast<size_t>(i)] = p->id;
        }
    }
}

TEST_F(DealRulesTest, TheHelperIsTheGeneratorOneFromTheSameState) {
    FillRow(0);
    FillRow(1, 4);
    for (int y = 2; y < 10; ++y) FillRow(y, y % 3);
    Bitboard occupied;
    // Cells are numbered row by row: index 37 is column 7, row 3.
    for (int i = 0; i < Bitboard::CELLS; ++i) occupied.Assign(i, Cell(i % 10, i / 10)->isPut);
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(seed);
        eng::Random::Seed(seed);
        const PatternPtr scene = generator->HelperBlock();
        RuleRandom random(seed);
        const PatternPtr* rule = DealRules::Helper(generator->blockPattern(), occupied, random);
        // No helper is a valid outcome, but both sides must then agree on null.
        EXPECT_EQ(scene, rule ? *rule : nullptr);
    }
}

}  // namespace
}  // namespace tenfold
