// The board with the features attached, as the game builds it: a feature going off runs its
// shape through the board's feature runner.
#include <gtest/gtest.h>

#include "features/FeatureFixture.h"

namespace tenfold {
namespace {

class BoardTest : public testing::FeatureFixture {};

TEST_F(BoardTest, AFeatureGoingOffRunsItsShapeThroughTheBoardsFeatures) {
    testing::LogCapture log;
    FillAll();
    // Attached, a feature that goes off as it lands is carried until its lander fires it.
    Cell(3, 3)->AttachSpecialFeature(CollectFeatureType::Feature10);
    EXPECT_TRUE(Cell(3, 3)->isFeatured());
    EXPECT_TRUE(log.Contains("AttachSpecialFeature : Feature10"));
    EXPECT_TRUE(EmptyCells().empty());
    EXPECT_NE(board->GetSpecialFeature(), nullptr);
    EXPECT_EQ(board->GetSpecialFeature(), board->GetSpecialFeature());
    board->ShowFeatureFired(CollectFeatureType::Feature10, Bitboard::Index(3, 3));
    EXPECT_TRUE(log.Contains("Feature Execute Feature10"));
    EXPECT_EQ(ShownCleared().size(), 9u);
    EXPECT_TRUE(EmptyCells().empty()) << "the session empties the cells";
    // Off the grid nothing happens.
    board->ShowFeatureFired(CollectFeatureType::Feature1, -1);
}

}  // namespace
}  // namespace tenfold
