// A game on its rules alone, on the shipped pattern table, with helpers to lay out a board
// and a tray as a plain state and to play simple moves. No scene: the engine is built once,
// only to read the table's file.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/BotGreedy.h"
#include "engine/Engine.h"
#include "game/GameRules.h"
#include "pieces/BlockPattern.h"
#include "pieces/DealTable.h"

namespace tenfold::testing {

inline const DealTable& ShippedTable() {
    static const std::unique_ptr<const DealTable> table = [] {
        eng::Engine engine;
        return std::make_unique<const DealTable>(BlockPattern::LoadRecords(engine.resources(), true));
    }();
    return *table;
}

class RulesFixture : public ::testing::Test {
protected:
    GameRules& Game(uint64_t seed = 1, IRulesEvents* events = nullptr, RulesConfig config = {}) {
        rules = std::make_unique<GameRules>(ShippedTable(), profile, seed, config, events);
        return *rules;
    }

    // A state with `rows` ('#' filled with colour 1, '.' empty; row 0 first) and the tray
    // `pieces` (pattern id and its dealt turns, slot by slot; "" leaves a slot empty).
    static GameState State(const std::vector<std::string>& rows, const std::vector<std::pair<std::string, int>>& pieces) {
        GameState s;
        for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
            for (int x = 0; x < static_cast<int>(rows[static_cast<size_t>(y)].size()); ++x) {
                if (rows[static_cast<size_t>(y)][static_cast<size_t>(x)] == '#') s.cell(x, y).group = 1;
            }
        }
        int remain = 0;
        for (size_t i = 0; i < pieces.size(); ++i) {
            if (pieces[i].first.empty()) continue;
            s.slots[i] = GameState::Piece{pieces[i].first, pieces[i].second, 0, false};
            remain += i < 3 ? 1 : 0;
        }
        s.remainBlock = remain;
        s.generator.genIdx = 3;
        return s;
    }

    // Puts the first piece that fits at its first place; false when none does.
    static bool PutFirstFit(GameRules& game) {
        for (int slot = 0; slot < 4; ++slot) {
            if (!game.pattern(slot)) continue;
            const Bitboard fits = game.walk(slot).FitOrigins(game.occupied());
            if (fits.None()) continue;
            const int origin = fits.First();
            return game.Put(slot, origin % 10, origin / 10).taken();
        }
        return false;
    }

    // Makes the greedy bot's move as the simulation does (turns, put, rotate mode off again;
    // or a park); false when it has none or the game refused it.
    static bool BotMove(GameRules& game, cli::Bot& bot) {
        const cli::BotMove move = bot.Choose(game);
        if (move.kind == cli::BotMove::Kind::Spare) return game.Park(move.slot).taken();
        if (move.kind != cli::BotMove::Kind::Put) return false;
        if (move.turns > 0 && !game.pieceInRotateMode(move.slot)) game.SetRotateMode(true);
        for (int t = 0; t < move.turns; ++t) game.Turn(move.slot);
        if (!game.Put(move.slot, move.x, move.y)) return false;
        if (game.rotateMode() && !game.forcedRotateMode() && game.movable()) game.SetRotateMode(false);
        return true;
    }

    // Plays to the end with the greedy bot, a frame per move, taking the first continue offer
    // and the plain reward of every popup.
    static void PlayOut(GameRules& game, int maxMoves = 100000) {
        cli::BotGreedy bot;
        for (int moves = 0; moves < maxMoves && !game.gameOver();) {
            if (game.continueOffered()) {
                game.AnswerContinue(game.state().continueCount == 0);
            } else if (game.rewardOffered()) {
                game.AnswerReward(false);
            } else if (game.movable() && BotMove(game, bot)) {
                ++moves;
                game.Advance(0.1);
            } else if (!game.AdvanceToNextEvent()) {
                break;
            }
        }
    }

    RulesProfile profile;
    std::unique_ptr<GameRules> rules;
};

}  // namespace tenfold::testing
