// A player for simulated games. A bot looks at the game — its board and its tray — and picks
// the next move: in a live session (every fit from the board's own walk test) or in a game
// played on its rules alone (GameRules, every fit from the masks). The simulation carries the
// move out through the game's commands.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace tenfold {
class BoardCell;
class BlockSet;
class GameManager;
class GameRules;
}  // namespace tenfold

namespace tenfold::cli {

struct BotMove {
    enum class Kind { None, Put, Spare };
    Kind kind = Kind::None;
    int slot = -1;   // tray slot 0 to 2, or 3 for the piece parked in the spare slot
    int turns = 0;   // quarter turns (tap rotations) before the put
    int x = -1;      // board cell of the piece's pivot
    int y = -1;
};

// One place a piece of the tray can go, with the cells it would cover.
struct PutOption {
    int slot = -1;
    int turns = 0;
    int x = -1;
    int y = -1;
    std::vector<BoardCell*> cells;
};

class Bot {
public:
    virtual ~Bot() = default;
    virtual std::string name() const = 0;
    // Called once before each game with that game's seed.
    virtual void NewGame(uint64_t seed) { (void)seed; }
    // The next move, or Kind::None when the bot has none to make.
    virtual BotMove Choose(GameManager& game) = 0;
    // The same choice in a game played on its rules alone (no scene): the same options in the
    // same order, from the board's masks.
    virtual BotMove Choose(const GameRules& game) = 0;

    // Every place each piece of the tray (and the spare slot) fits now, in slot, turn and
    // row-major cell order. Turns beyond 0 are listed only while the player has a Rotate
    // item to turn with (never for the bomb piece).
    static std::vector<PutOption> PutOptions(GameManager& game);
    // The move that parks a tray piece in the spare slot when nothing fits, if the slot
    // takes one (the largest piece goes).
    static BotMove SpareMove(GameManager& game);
    static BotMove SpareMove(const GameRules& game);
    // Calls `each(slot, turns, origin)` for every place PutOptions would list, in its order.
    template <typename Each>
    static void ForEachPutOption(const GameRules& game, Each&& each);

    // "greedy" or "random"; null for any other name.
    static std::unique_ptr<Bot> Create(const std::string& name);
};

}  // namespace tenfold::cli

#include "game/GameRules.h"

namespace tenfold::cli {

template <typename Each>
void Bot::ForEachPutOption(const GameRules& game, Each&& each) {
    const bool canTurn = game.profile().rotate > 0;
    for (int slot = 0; slot < TrayRules::SLOTS; ++slot) {
        if (!game.pattern(slot)) continue;
        const bool bomb = game.state().slots[static_cast<size_t>(slot)]->bomb;
        const int maxTurns = canTurn && !bomb ? 3 : 0;
        for (int turns = 0; turns <= maxTurns; ++turns) {
            const WalkMask& walk = game.walk(slot, turns);
            for (Bitboard fits = walk.FitOrigins(game.occupied()); fits.Any();) each(slot, turns, walk, fits.PopFirst());
        }
    }
}

}  // namespace tenfold::cli
