// One simulated game step by step: the bot moves only when the session takes input, a session
// that never gives its input back ends the game as stalled instead of hanging, and the bot
// chooses as it does on the rules alone.
#include <gtest/gtest.h>

#include <memory>

#include "cli/Bot.h"
#include "cli/SimGame.h"
#include "cli/SimHost.h"
#include "cli/SimRecord.h"
#include "cli/SimRules.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "game/GameManager.h"
#include "game/GameRules.h"
#include "game/GameStateCapture.h"
#include "pieces/GameInput.h"

namespace tenfold::cli {
namespace {

class SimHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::log::SetQuiet(true);
        SimGame::PrepareProcess(settings);
        eng::Random::Seed(5);
        bot = Bot::Create("greedy");
        bot->NewGame(5);
        host = std::make_unique<SimHost>(settings, *bot, record);
        ASSERT_TRUE(host->Start());
    }
    void TearDown() override {
        host.reset();
        eng::log::SetQuiet(false);
    }

    SimSettings settings;
    SimRecord record;
    std::unique_ptr<Bot> bot;
    std::unique_ptr<SimHost> host;
};

TEST_F(SimHostTest, TurnComesOnlyWhenTheSessionTakesInput) {
    ASSERT_TRUE(host->AwaitTurn());
    const GameInput* input = host->game().gameInput();
    ASSERT_NE(input, nullptr);
    EXPECT_FALSE(input->isInputLock());
    EXPECT_TRUE(host->game().IsPlaying());

    // Puts until one clears a line: the session holds the input for the clear, and the next
    // turn comes once it has given it back.
    bool sawHeld = false;
    for (int put = 0; put < 200 && !sawHeld; ++put) {
        ASSERT_TRUE(host->AwaitTurn());
        ASSERT_TRUE(host->Execute(bot->Choose(host->game())));
        host->Step(settings.frame);
        sawHeld = host->game().gameInput()->isInputLock();
    }
    ASSERT_TRUE(sawHeld);
    const double before = host->engine().time().time;
    ASSERT_TRUE(host->AwaitTurn());
    EXPECT_GT(host->engine().time().time, before);
    EXPECT_FALSE(host->game().gameInput()->isInputLock());
    EXPECT_FALSE(record.stalled);
}

TEST_F(SimHostTest, InputHeldForeverEndsTheGameAsStalled) {
    host->game().gameInput()->Lock();
    const double before = host->engine().time().time;
    host->Run();
    EXPECT_TRUE(record.stalled);
    EXPECT_GE(host->engine().time().time - before, settings.stallTime - 0.01);
    EXPECT_LE(host->engine().time().time - before, settings.stallTime + 1.0);
}

// The bot decides alike on the session and on the rules: at every turn of a whole game through
// the scene, the session's state laid into a game on its rules gets the same move.
TEST_F(SimHostTest, TheBotChoosesTheSameMoveOnTheRulesAsOnTheSession) {
    const DealTable& table = SimRules::Table(settings);
    int compared = 0;
    while (host->AwaitTurn() && compared < 400) {
        const BotMove scene = bot->Choose(host->game());
        if (GameStateCapture::Unsettled(host->game()).empty()) {
            RulesProfile profile;
            profile.rotate = host->user().rotate();
            profile.spare = host->user().spare();
            profile.regen = host->user().regen();
            GameRules rules(table, profile, 1);
            rules.Restore(GameStateCapture::Capture(host->game()));
            const BotMove onRules = bot->Choose(rules);
            SCOPED_TRACE("turn " + std::to_string(compared));
            EXPECT_EQ(onRules.kind, scene.kind);
            EXPECT_EQ(onRules.slot, scene.slot);
            EXPECT_EQ(onRules.turns, scene.turns);
            EXPECT_EQ(onRules.x, scene.x);
            EXPECT_EQ(onRules.y, scene.y);
            ++compared;
        }
        if (!host->Execute(scene)) break;
        host->Step(settings.frame);
    }
    EXPECT_GT(compared, 50);
}

}  // namespace
}  // namespace tenfold::cli
