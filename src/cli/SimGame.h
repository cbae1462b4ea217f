// One complete bot game, headless, through the real game session: a fresh engine with an
// in-memory store and a new player's profile, the session built from its template, the
// game's popups and item buttons in their screenless form, and a bot whose moves go through
// the pieces' and the session's own operations. Time advances only by stepping the engine.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "cli/SimRecord.h"

namespace tenfold::cli {

class Bot;

struct SimSettings {
    std::string bot = "greedy";
    int continues = 0;         // continue offers the bot accepts per game (the game allows two)
    int levelType = 10;        // "game_level_type"
    bool blockLevel5 = true;   // "block_lv5"
    bool bonusCol = true;      // "bonus_col_block"
    // Least game time between two moves of the bot (at least one frame), and the frame the
    // engine is stepped in. The bot moves as soon as the session takes input again; the
    // game's effects do not depend on the frame length.
    float moveTime = 0.f;
    float frame = 0.1f;
    // Game time without a possible move after which a game is given up as stalled.
    float stallTime = 30.f;
    // The game is kept in the store after every settled move and a waiting one is continued,
    // as the player's own game is.
    bool keepGame = false;
    // Where each game's replay record goes (see NumberedRecordPath); empty: none is written.
    // Records are made of the session's moves: a run that writes them plays through the scene.
    std::filesystem::path record;
    // Play every game through the whole scene (the session built from its template, stepped
    // frame by frame) instead of on the rules alone.
    bool scene = false;

    // Whether the games go through the scene (asked for, or needed for the records).
    bool PlaysScene() const { return scene || !record.empty(); }
};

class SimGame {
public:
    // The seed of game `index` of a run seeded with `runSeed`: the same whichever worker
    // plays it.
    static uint64_t GameSeed(uint64_t runSeed, uint64_t index);

    // Applies the process-wide parts of the settings (difficulty switches) and sends the
    // games' analytics and leaderboard reports nowhere the player keeps. Once per process,
    // before the first game.
    static void PrepareProcess(const SimSettings& settings);

    // Plays game `index` of a run to its end.
    static SimRecord Play(const SimSettings& settings, Bot& bot, uint64_t runSeed, uint64_t index);
};

}  // namespace tenfold::cli
