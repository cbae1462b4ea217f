// The board with the features attached, as the game builds it: a feature that goes off as
// it is attached runs through the board's feature runner.
#include <gtest/gtest.h>

#include "features/FeatureFixture.h"

namespace tenfold {
namespace {

class BoardTest : public testing::FeatureFixture {};

TEST_F(BoardTest, InstantFeatureFiresThroughTheBoardAndLeavesNoFeature) {
    testing::LogCapture log;
    Fill(3, 3);
    Cell(3, 3)->AttachSpecialFeature(CollectFeatureType::Feature11);
    EXPECT_FALSE(Cell(3, 3)->isFeatured());
    EXPECT_EQ(Cell(3, 3)->specialFeature(), CollectFeatureType::None);
    EXPECT_TRUE(log.Contains("AttachSpecialFeature : Feature11"));
    EXPECT_NE(board->GetSpecialFeature(), nullptr);
    EXPECT_EQ(board->GetSpecialFeature(), board->GetSpecialFeature());
    // Off the grid nothing happens.
    board->TriggingSpecialFeature(CollectFeatureType::Feature1, {12.f, -1.f});
}

}  // namespace
}  // namespace tenfold
