// The waits and counts of the rules without a scene are the session's and its effects' own.
#include <gtest/gtest.h>

#include "features/BlockSpecialFeature.h"
#include "game/EffectTemplates.h"
#include "game/GameManager.h"
#include "game/GameRules.h"
#include "game/GetRewardItemEffect.h"
#include "game/GoalReactionEffect.h"

namespace tenfold {
namespace {

// Compares the constants of GameRules one by one with those declared by the session classes, the
// effects and the block feature, so that a value changed on one side alone fails here. It builds
// no session and runs no clock, so it shows that the numbers agree, not that either side uses them
// alike. The checks are EXPECTs, so one run reports each mismatch instead of stopping at the
// first.
TEST(GameRulesTimingTest, TheRulesWaitAsTheSessionAndItsEffectsDo) {
    EXPECT_FLOAT_EQ(GameRules::BLOCKED_WAIT, GameManagerImpl::BLOCKED_WAIT);
    EXPECT_FLOAT_EQ(GameRules::BOMB_BLAST_WAIT, GameManagerImpl::BOMB_BLAST_WAIT);
    EXPECT_FLOAT_EQ(GameRules::BOMB_UNLOCK_WAIT, GameManagerImpl::BOMB_UNLOCK_WAIT);
    EXPECT_EQ(GameRules::BOMB_CENTRE_INDEX, GameManagerImpl::BOMB_CENTRE_INDEX);
    // The rules also hold the two waits as one sum. The parts are checked on their own below,
    // since moving 0.1 from one to the other would leave the sum unchanged.
    EXPECT_FLOAT_EQ(GameRules::FEATURE_WAIT, GameManagerImpl::FEATURE_TRIGGER_WAIT + GameManagerImpl::FEATURE_FIRE_WAIT);
    EXPECT_FLOAT_EQ(GameRules::FEATURE_RISE, GameManagerImpl::FEATURE_TRIGGER_WAIT);
    EXPECT_FLOAT_EQ(GameRules::FEATURE_FIRE, GameManagerImpl::FEATURE_FIRE_WAIT);
    EXPECT_FLOAT_EQ(GameRules::HUD_FEATURE_FLIGHT, GameManagerImpl::HUD_FEATURE_FLIGHT);
    EXPECT_EQ(GameRules::MAX_CONTINUE, GameManagerImpl::MAX_CONTINUE);
    // The blast's moment comes from the effect templates and its growth from the block feature, so
    // retiming either one means changing the rules too.
    EXPECT_FLOAT_EQ(GameRules::CONTINUE_BLAST_AT, EffectTemplates::BLAST_MOMENT);
    EXPECT_FLOAT_EQ(GameRules::CONTINUE_BLAST_GROWTH, BlockSpecialFeature::BLAST_DURATION);
    EXPECT_FLOAT_EQ(GameRules::CONTINUE_UNLOCK, GameManager::CONTINUE_UNLOCK);
    EXPECT_FLOAT_EQ(GameRules::REACTION_TIME, GameManager::REACTION_TIME);
    // The banner plays as long as its reaction holds the input.
    EXPECT_FLOAT_EQ(GameRules::REACTION_TIME, GoalReactionEffect::CLIP_DURATION);
    EXPECT_EQ(GameRules::BOX_ICONS, GameManagerImpl::BOX_ITEM_ICONS);
    EXPECT_FLOAT_EQ(GameRules::BOX_DELAY, GameManagerImpl::BOX_ITEM_DELAY);
    EXPECT_FLOAT_EQ(GameRules::REWARD_DELAY, GameManager::REWARD_ITEM_DELAY);
    // Checked against the session here and the reward effect below, which ties those two to each
    // other as well.
    EXPECT_FLOAT_EQ(GameRules::ICON_INTERVAL, GameManagerImpl::ITEM_ICON_INTERVAL);
    EXPECT_FLOAT_EQ(GameRules::ITEM_FLIGHT, GameManagerImpl::ITEM_FLIGHT);
    // The icons appear and start to fly as their items are counted.
    EXPECT_FLOAT_EQ(GameRules::ICON_INTERVAL, GetRewardItemEffect::ICON_INTERVAL);
    EXPECT_FLOAT_EQ(GameRules::ITEM_FLIGHT, GetRewardItemEffect::FLY_START);
    EXPECT_EQ(GameRules::AD_REWARD_ROTATE, GameManager::AD_REWARD_ROTATE);
    EXPECT_EQ(GameRules::PLAIN_REWARD_ROTATE, GameManager::PLAIN_REWARD_ROTATE);
    EXPECT_EQ(GameRules::AD_ITEM_COUNT, GameManager::AD_ITEM_COUNT);
    EXPECT_FLOAT_EQ(GameRules::AD_ITEM_DELAY, GameManager::AD_ITEM_DELAY);
}

}  // namespace
}  // namespace tenfold
