/*
 * Guards the two crossings between a running game and its plain state, and leaves the copying
 * itself to the session and its rules. Both go through Unsettled, whose reason text becomes the
 * GameStateError, except that Restore asks a game whose rules have not started only to be playing
 * with a board and a generator. Restore tests the state before handing it to RestoreGame.
 */
#include "game/GameStateCapture.h"

#include "game/GameManager.h"
#include "pieces/BlockGenerator.h"
#include "pieces/BlockPattern.h"

namespace tenfold {

namespace {

[[noreturn]] void Refuse(const std::string& what) { throw GameStateError(what); }

}  // namespace

std::string GameStateCapture::Unsettled(const GameManager& game, bool blocked) {
    if (!game.IsPlaying()) return "the game has not started";
    if (game.gameOver()) return "the game is over";
    return game.Unsettled(blocked);
}

GameState GameStateCapture::Capture(const GameManager& game, bool blocked) {
    if (const std::string why = Unsettled(game, blocked); !why.empty()) Refuse("cannot capture the game: " + why);
    return game.rules()->Capture();
}

void GameStateCapture::Restore(GameManager& game, const GameState& s) {
    if (game.rules() && game.rules()->started()) {
        if (const std::string why = Unsettled(game); !why.empty()) Refuse("cannot restore into this game: " + why);
    } else if (!game.IsPlaying() || !game.board || !game.blockGen) {
        Refuse("cannot restore into this game: the game has not started");
    }
    // What the scene must be able to show is checked first; the rules check the rest, and
    // on GameStateError nothing has changed.
    for (size_t i = 0; i < s.slots.size(); ++i) {
        if (!s.slots[i]) continue;
        const GameState::Piece& p = *s.slots[i];
        // A bomb piece takes the shared bomb pattern, so its pattern text is not looked up.
        const PatternPtr pattern = p.bomb ? BlockPattern::bombPattern : game.blockGen->blockPattern().FindPattern(p.pattern);
        if (!pattern) Refuse("slots[" + std::to_string(i) + "]: unknown pattern '" + p.pattern + "'");
    }
    if (s.slots[GameState::SPARE_SLOT] && !game.blockSetSpare) Refuse("slots[3]: the session has no spare slot");
    for (int i = 0; i < GameState::CELL_COUNT; ++i) {
        if (IsInstantFeature(s.cells[static_cast<size_t>(i)].feature)) {
            // Undoes the index y * 10 + x: cell 37 is reported as 7,3.
            Refuse("cell " + std::to_string(i % 10) + "," + std::to_string(i / 10) +
                   ": features 10 to 12 go off when attached, a settled board holds none");
        }
    }
    game.RestoreGame(s);
}

}  // namespace tenfold
