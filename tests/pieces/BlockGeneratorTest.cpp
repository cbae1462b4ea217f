/*
 * Deals pieces from a BlockGenerator on a test scene and checks which patterns come out, where
 * they stand and how they return to the pool. The fixture builds the generator with a test table,
 * a board and a fixed random seed; DealTray then deals three pieces and disposes of them, so
 * hundreds of trays can come from a pool of five. Level, level-5 mode and the filled cells of the
 * board steer what may be dealt. Rules about chance are checked by counts over many draws. The
 * last test reads the resource tables instead, with an engine of its own.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "pieces/BlockGenerator.h"
#include "pieces/DifficultyConfig.h"
#include "pieces/GameLevel.h"
#include "pieces/PieceFixture.h"

namespace tenfold {
namespace {

using testing::LogCapture;
using testing::PieceFixture;

class BlockGeneratorTest : public PieceFixture {
protected:
    void SetUp() override {
        PieceFixture::SetUp();
        DifficultyConfig::SetProviders([] { return false; }, nullptr);
        // The statistical checks below count random draws; a fixed seed gives them the same draws
        // in every run.
        eng::Random::Seed(1234);
        eng::GameObject* go = engine.scene().CreateObject("Generator");
        // The object stays inactive until the table and the slot positions are set, so whatever
        // activation starts finds both in place.
        go->SetActive(false);
        generator = go->AddComponent<BlockGenerator>();
        generator->SetBlockPattern(std::make_unique<BlockPattern>(testing::kPieceTable, testing::kPieceTable));
        generator->blockPlaceholder = {eng::Vec3{-1.5f, -4.f, 0.f}, eng::Vec3{0.f, -4.f, 0.f}, eng::Vec3{1.5f, -4.f, 0.f}};
        go->SetActive(true);
        generator->SetBoardAPI(board);
        generator->SetPatternLevel(1);
    }
    // The providers are static and would carry this test's mode into the next one.
    void TearDown() override { DifficultyConfig::Reset(); }

    // Deals a tray of three and gives them back, as putting them would.
    std::vector<std::string> DealTray(bool helper = false) {
        std::vector<std::string> ids;
        std::vector<BlockSet*> pieces;
        for (int i = 0; i < 3; ++i) {
            // The helper flag goes to all three deals, though only the first piece is expected to
            // be the helper. A null deal ends the loop, so the caller gets fewer than three ids.
            BlockSet* p = generator->RandomBlock(helper);
            EXPECT_NE(p, nullptr);
            if (!p) break;
            ids.push_back(p->patternId());
            pieces.push_back(p);
        }
        // Disposing waits until the tray is complete, so three different pool pieces are out
        // together. Without it the pool would hold 5 - 3 = 2 pieces, too few for the next tray.
        for (BlockSet* p : pieces) p->Dispose();
        return ids;
    }

    BlockGenerator* generator = nullptr;
};

TEST_F(BlockGeneratorTest, DealsReadyPiecesOnTheirSlotsFromAPoolOfFive) {
    LogCapture log;
    EXPECT_EQ(generator->pool().size(), 5u);
    std::vector<BlockSet*> tray;
    for (int i = 0; i < 3; ++i) tray.push_back(generator->RandomBlock(false));
    EXPECT_EQ(generator->pool().size(), 2u);
    EXPECT_EQ(generator->genIdx, 3);
    for (int i = 0; i < 3; ++i) {
        BlockSet* p = tray[i];
        EXPECT_TRUE(p->gameObject()->activeSelf());
        // The slots are 1.5 apart: i = 0, 1, 2 gives x = -1.5, 0, 1.5. The piece stands at z -1,
        // while its placeholder has z 0.
        EXPECT_EQ(p->gameObject()->position(), eng::Vec3(-1.5f + 1.5f * i, -4.f, -1.f));
        EXPECT_EQ(generator->getBlockIds[i], p->patternId());
        EXPECT_EQ(p->rotateIdx, 0);
        EXPECT_EQ(p->orgPatternNavi, p->patternNavi());
        const std::string& name = p->gameObject()->name();
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test; what follows "_r" is left open.
        EXPECT_EQ(name.rfind(p->patternId() + "_r", 0), 0u) << name;
        EXPECT_TRUE(log.Contains("[GEN BLOCK] " + name));
    }
    EXPECT_EQ(generator->prevPatternId, tray[2]->patternId());
    // A disposed piece goes to the back of the pool.
    tray[0]->Dispose();
    EXPECT_EQ(generator->pool().back(), tray[0]);
    EXPECT_FALSE(tray[0]->gameObject()->activeSelf());
    // The next deal starts a new tray.
    BlockSet* next = generator->RandomBlock(false);
    // The index goes from 3 back to 1, not on to 4, and the ids of the old tray are cleared.
    EXPECT_EQ(generator->genIdx, 1);
    EXPECT_EQ(generator->getBlockIds[1], "");
    EXPECT_EQ(next->gameObject()->position(), eng::Vec3(-1.5f, -4.f, -1.f));
}

TEST_F(BlockGeneratorTest, RepeatRulesHoldOverManyTrays) {
    // Kept outside the loop, so the last piece of one tray is also compared with the first of the
    // next.
    std::string prev;
    int smallRepeatsInTray = 0;
    for (int tray = 0; tray < 300; ++tray) {
        const auto ids = DealTray();
        ASSERT_EQ(ids.size(), 3u);
        std::map<std::string, int> seen;
        for (const auto& id : ids) {
            EXPECT_NE(id, prev) << "two deals in a row with " << id;
            prev = id;
            ++seen[id];
        }
        for (const auto& [id, n] : seen) {
            const auto pattern = table->FindPattern(id);
            ASSERT_NE(pattern, nullptr);
            EXPECT_LE(pattern->level, generator->level);
            // Patterns of four or more blocks come once a tray. Smaller ones may come twice, but
            // only as a, b, a, since two deals in a row must differ.
            if (pattern->blockCount >= 4) {
                EXPECT_EQ(n, 1) << id << " twice in one tray";
            } else if (n > 1) {
                ++smallRepeatsInTray;
            }
        }
    }
    EXPECT_GT(smallRepeatsInTray, 0) << "small pieces may repeat within a tray";
}

TEST_F(BlockGeneratorTest, LevelChangesTheTableAndTheWeights) {
    // Comparing addresses shows which weight table is in use, even if two tables held equal
    // numbers.
    EXPECT_EQ(generator->BLOCK_COUNT_PER.data(), GameLevel::BLOCK_COUNT_PER_LEVEL_1.data());
    std::set<std::string> ids;
    for (int tray = 0; tray < 100; ++tray) {
        for (const auto& id : DealTray()) ids.insert(id);
    }
    EXPECT_FALSE(ids.count("i5")) << "a level-2 pattern at level 1";
    generator->SetPatternLevel(4);
    EXPECT_EQ(generator->BLOCK_COUNT_PER.data(), GameLevel::BLOCK_COUNT_PER_LEVEL_4.data());
    generator->SetPatternLevel(9);  // outside the tables: weights stay
    EXPECT_EQ(generator->BLOCK_COUNT_PER.data(), GameLevel::BLOCK_COUNT_PER_LEVEL_4.data());
    // The level goes down from 9 to 2, and 600 deals there must bring the patterns level 1 held
    // back. The set still has the ids from level 1.
    generator->SetPatternLevel(2);
    for (int tray = 0; tray < 200; ++tray) {
        for (const auto& id : DealTray()) ids.insert(id);
    }
    EXPECT_TRUE(ids.count("i5"));
    EXPECT_TRUE(ids.count("o9"));
    // The index counts from 1 and may equal maxPattern().
    EXPECT_GE(generator->PickUpRandomIdx(), 1);
    EXPECT_LE(generator->PickUpRandomIdx(), generator->blockPattern().maxPattern());
}

TEST_F(BlockGeneratorTest, HelperPieceIsASmallPatternThatFitsOnTheBoard) {
    // Only a vertical pair of cells is left free.
    for (int y = 0; y < BOARD_SIZE; ++y) FillRow(y);
    Cell(6, 3)->Reset();
    Cell(6, 4)->Reset();
    // Three tries per cell, each drawing size 2 or 3: the pair is found about 7 times in 8.
    int found = 0;
    // A miss needs three wrong sizes in a row, 1/2 * 1/2 * 1/2 = 1/8, so about 350 of 400 calls
    // find the pair. The upper bound shows that a miss does happen and gives null.
    for (int i = 0; i < 400; ++i) {
        if (const auto helper = generator->HelperBlock()) {
            EXPECT_EQ(helper->id, "i2");
            ++found;
        }
    }
    EXPECT_GT(found, 300);
    EXPECT_LT(found, 400);
    // The helper leads a Regen tray, even when it repeats the last piece dealt.
    int helperFirst = 0;
    for (int tray = 0; tray < 100; ++tray) {
        // With i2 as the last piece, the no-repeat rule bars it from an ordinary first deal, so an
        // i2 in front comes from the helper. About 87 of 100 are expected.
        generator->prevPatternId = "i2";
        helperFirst += DealTray(true)[0] == "i2" ? 1 : 0;
    }
    EXPECT_GT(helperFirst, 75);
}

TEST_F(BlockGeneratorTest, WithoutRoomForAHelperTheRegenTrayDealsNormally) {
    for (int y = 0; y < BOARD_SIZE; ++y) FillRow(y);
    // Every second cell of row 0 is free and all its neighbours are filled, so no pattern of two
    // or three blocks has room.
    for (int x = 0; x < BOARD_SIZE; x += 2) Cell(x, 0)->Reset();  // lone cells only
    EXPECT_EQ(generator->HelperBlock(), nullptr);
    const auto ids = DealTray(true);
    EXPECT_EQ(ids.size(), 3u);
}

TEST_F(BlockGeneratorTest, RandomTurnBecomesTheDefaultOrientation) {
    std::set<int> turnsSeen;
    for (int i = 0; i < 40; ++i) {
        BlockSet* piece = MakePiece("l4");
        const int turns = generator->RandomRotate(piece);
        ASSERT_GE(turns, 0);
        ASSERT_LE(turns, 3);
        turnsSeen.insert(turns);
        // Turning the table's own walk by the returned number of quarter turns must give the
        // piece's walk. The turn counts as the new starting position, so rotateIdx stays 0.
        auto expected = P("l4")->navi;
        for (int t = 0; t < turns; ++t) Pattern::RotateNavi(expected, 1);
        EXPECT_EQ(piece->patternNavi(), expected);
        EXPECT_EQ(piece->orgPatternNavi, expected);
        EXPECT_EQ(piece->rotateIdx, 0);
        piece->Dispose();
    }
    // With equal chances, 40 draws miss a given turn with probability 0.75^40, about 1 in 100,000.
    EXPECT_EQ(turnsSeen.size(), 4u);
}

TEST_F(BlockGeneratorTest, ATableThatCannotSatisfyTheRulesDoesNotHangTheDeal) {
    LogCapture log;
    // One single-block pattern only: the no-repeat rule can never pass twice in a row.
    generator->SetBlockPattern(std::make_unique<BlockPattern>(
        R"({"patterns":[{"id":"1","level":1,"shape":[[2]],"navi":[-1],"rotate":[0,0,0,0],"group":1}]})", ""));
    generator->SetPatternLevel(1);
    const auto ids = DealTray();
    // The second and third deals can only repeat "1"; the generator gives up on the rule, logs it
    // and still deals.
    EXPECT_EQ(ids, (std::vector<std::string>{"1", "1", "1"}));
    EXPECT_TRUE(log.Contains("block generator: no pattern passes the deal rules"));
}

TEST_F(BlockGeneratorTest, Level5ModeUsesTheLevel5Weights) {
    DifficultyConfig::SetProviders([] { return true; }, nullptr);
    generator->SetPatternLevel(5);
    EXPECT_EQ(generator->BLOCK_COUNT_PER.data(), GameLevel::BLOCK_COUNT_PER_LEVEL_5_LV5.data());
    generator->SetPatternLevel(3);
    EXPECT_EQ(generator->BLOCK_COUNT_PER.data(), GameLevel::BLOCK_COUNT_PER_LEVEL_3_LV5.data());
    std::set<int> sizes;
    for (int i = 0; i < 2000; ++i) sizes.insert(generator->PickUpBlockCount());
    // Set equality works both ways: each of these sizes is drawn at least once in 2000, and 7 and
    // 8 never are.
    EXPECT_EQ(sizes, (std::set<int>{1, 2, 3, 4, 5, 6, 9}));
}

}  // namespace
}  // namespace tenfold

namespace tenfold {
namespace {

TEST(BlockGeneratorAssetsTest, LoadsTheShippedTablesThroughTheResources) {
    testing::LogCapture log;
    for (bool lv5 : {false, true}) {
        // The provider is set before the generator is created, so the table is loaded in this
        // mode. The flag is captured by value because the stored function outlives this pass of
        // the loop.
        DifficultyConfig::SetProviders([lv5] { return lv5; }, nullptr);
        eng::Engine engine;
        auto* generator = engine.scene().CreateObject("Generator")->AddComponent<BlockGenerator>();
        BlockPattern& table = generator->blockPattern();
        EXPECT_NE(table.FindPattern("o9"), nullptr);
        EXPECT_NE(table.FindPattern("i5"), nullptr);
        EXPECT_EQ(table.FindPattern("t5"), nullptr);
        // The pattern u7 is only in the level-5 table, so it tells which of the two was loaded.
        EXPECT_EQ(table.FindPattern("u7") != nullptr, lv5);
        EXPECT_GE(table.maxPattern(), 9);
        // With no board there is nowhere to look for a helper, yet asking for one must still deal
        // a piece. Six deals make two trays.
        generator->SetBoardAPI(nullptr);
        generator->SetPatternLevel(1);
        for (int i = 0; i < 6; ++i) {
            BlockSet* piece = generator->RandomBlock(true);
            ASSERT_NE(piece, nullptr);
            piece->Dispose();
        }
    }
    DifficultyConfig::Reset();
    EXPECT_FALSE(log.Contains("cannot be read"));
}

}  // namespace
}  // namespace tenfold
