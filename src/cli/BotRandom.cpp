#include "cli/BotRandom.h"

namespace tenfold::cli {

BotMove BotRandom::Choose(GameManager& game) {
    const std::vector<PutOption> options = PutOptions(game);
    if (options.empty()) return SpareMove(game);
    std::uniform_int_distribution<size_t> pick(0, options.size() - 1);
    const PutOption& o = options[pick(rng_)];
    return {BotMove::Kind::Put, o.slot, o.turns, o.x, o.y};
}

}  // namespace tenfold::cli
