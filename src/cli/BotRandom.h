// Puts a piece at a place drawn uniformly from every place any piece fits (turns only with
// Rotate items, like the greedy bot); parks a piece in the spare slot when nothing fits.
// Draws from its own generator, seeded from the game's seed, so that the game's deals stay
// those of the seed whichever bot plays.
#pragma once

#include <random>

#include "cli/Bot.h"

namespace tenfold::cli {

class BotRandom : public Bot {
public:
    std::string name() const override { return "random"; }
    void NewGame(uint64_t seed) override { rng_.seed(seed ^ 0x9e3779b97f4a7c15ULL); }
    BotMove Choose(GameManager& game) override;
    BotMove Choose(const GameRules& game) override;

private:
    std::mt19937_64 rng_;
};

}  // namespace tenfold::cli
