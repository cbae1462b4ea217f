// A put on the rules allocates nothing (only a level-up, which lays out a new set of item
// boxes, does). Counted with this test program's own operator new.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "cli/BotGreedy.h"
#include "sim/rules/RulesFixture.h"

namespace {
// Every allocation of the program passes through the operator new below, including gtest's own, so
// this flag limits the tally to the stretch a test switches on.
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would read as out of memory here; asking for one byte
    // avoids that.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
// The replacement pair: what this operator new took from malloc goes back to free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpragmas"
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace tenfold {
namespace {

class RulesAllocationTest : public testing::RulesFixture {};

// Each counted stretch covers the bot's search, its turns and put, and the events that follow, up
// to the next decision. Level is compared before and after, so a move that levels up goes
// unchecked.
TEST_F(RulesAllocationTest, PutsTurnsAndTheBotsSearchAllocateNothing) {
    cli::BotGreedy bot;
    int puts = 0;
    int quiet = 0;
    for (uint64_t seed = 1; seed <= 5; ++seed) {
        profile = {};
        GameRules& game = Game(seed);
        game.Start();
        while (!game.gameOver()) {
            if (game.continueOffered()) {
                // Accepts while continueCount is 0 and declines after that.
                game.AnswerContinue(game.state().continueCount == 0);
                continue;
            }
            if (game.rewardOffered()) {
                game.AnswerReward(false);
                continue;
            }
            if (!game.movable()) {
                // Not movable and no event left means the game cannot go on; without this exit the
                // loop would spin forever.
                if (!game.AdvanceToNextEvent()) break;
                continue;
            }
            const int level = profile.level;
            allocations = 0;
            counting = true;
            const bool taken = BotMove(game, bot);
            if (taken) {
                game.Advance(0.1);
                while (!game.movable() && !game.continueOffered() && !game.rewardOffered() && game.AdvanceToNextEvent()) {
                }
            }
            // Counting stops before the assertion, so anything gtest allocates stays out of the
            // tally.
            counting = false;
            if (!taken) break;
            ++puts;
            if (profile.level == level) {
                ++quiet;
                EXPECT_EQ(allocations.load(), 0) << "seed " << seed << ", move " << puts;
            }
        }
    }
    // Guards against an empty pass: if the bot hardly moved, or nearly every move levelled up, the
    // check above would seldom run.
    EXPECT_GT(quiet, 300);
}

// The same, on a clock run frame by frame as a live session runs it (60 frames a second).
TEST_F(RulesAllocationTest, FramesOfALiveSessionAllocateNothing) {
    constexpr double FRAME = 1.0 / 60.0;
    cli::BotGreedy bot;
    int puts = 0;
    int quiet = 0;
    for (uint64_t seed = 1; seed <= 5; ++seed) {
        profile = {};
        GameRules& game = Game(seed);
        game.Start();
        // The cap ends a game that never finishes: 100000 frames at 60 a second are about 1667
        // seconds of game time per seed.
        for (int frame = 0; frame < 100000 && !game.gameOver(); ++frame) {
            if (game.continueOffered()) {
                game.AnswerContinue(game.state().continueCount == 0);
            } else if (game.rewardOffered()) {
                game.AnswerReward(false);
            }
            const int level = profile.level;
            allocations = 0;
            counting = true;
            // The bot is asked only when a move is possible, but the clock advances every frame
            // either way.
            const bool taken = game.movable() && BotMove(game, bot);
            game.AdvanceFrame(FRAME);
            counting = false;
            if (!taken) continue;
            ++puts;
            if (profile.level == level) {
                ++quiet;
                EXPECT_EQ(allocations.load(), 0) << "seed " << seed << ", move " << puts;
            }
        }
    }
    EXPECT_GT(quiet, 300);
}

}  // namespace
}  // namespace tenfold
