/*
 * Draws one fit with equal chance: a session's fits are listed and indexed, while a rules-only
 * game's are counted in one pass and picked out by number in a second, so no list is stored.
 */
#include "cli/BotRandom.h"

namespace tenfold::cli {

BotMove BotRandom::Choose(GameManager& game) {
    const std::vector<PutOption> options = PutOptions(game);
    if (options.empty()) return SpareMove(game);
    std::uniform_int_distribution<size_t> pick(0, options.size() - 1);
    const PutOption& o = options[pick(rng_)];
    return {BotMove::Kind::Put, o.slot, o.turns, o.x, o.y};
}

BotMove BotRandom::Choose(const GameRules& game) {
    size_t count = 0;
    ForEachPutOption(game, [&count](int, int, const WalkMask&, int) { ++count; });
    // Zero must leave here, since count - 1 would wrap to the largest size_t.
    if (count == 0) return SpareMove(game);
    std::uniform_int_distribution<size_t> pick(0, count - 1);
    const size_t chosen = pick(rng_);
    BotMove move;
    size_t k = 0;
    ForEachPutOption(game, [&](int slot, int turns, const WalkMask&, int origin) {
        if (k++ == chosen) move = {BotMove::Kind::Put, slot, turns, origin % Bitboard::SIDE, origin / Bitboard::SIDE};
    });
    return move;
}

}  // namespace tenfold::cli
