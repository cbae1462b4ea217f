/*
 * Finds the moves open to a bot and makes bots by name. In a live session the places come from
 * trying each tray piece's walk, at each turn allowed, on each free cell of the board. When that
 * gives nothing, a bot falls back on SpareMove, which has one form for a session and one for a
 * game on its rules alone, both with the same way of choosing.
 */
#include "cli/Bot.h"

#include "board/Board.h"
#include "board/BoardCell.h"
#include "cli/BotGreedy.h"
#include "cli/BotRandom.h"
#include "data/User.h"
#include "game/GameManager.h"
#include "pieces/BlockSet.h"
#include "pieces/BlockSetSpareController.h"
#include "pieces/Pattern.h"

namespace tenfold::cli {

std::vector<PutOption> Bot::PutOptions(GameManager& game) {
    std::vector<PutOption> options;
    Board* board = game.board;
    if (!board) return options;
    const User* profile = game.user();
    const bool canTurn = profile && profile->rotate() > 0;
    for (int slot = 0; slot < static_cast<int>(game.generateBlocks.size()); ++slot) {
        BlockSet* piece = game.generateBlocks[static_cast<size_t>(slot)];
        if (!piece) continue;
        const int maxTurns = canTurn && !piece->bombBlock() ? 3 : 0;
        std::vector<int> navi = piece->patternNavi();
        for (int turns = 0; turns <= maxTurns; ++turns) {
            // This copy of the walk turns one quarter further on each pass, so at turns 3 it has
            // been turned three times; the piece's own walk is not touched.
            if (turns > 0) Pattern::RotateNavi(navi, 1);
            for (int y = 0; y < BOARD_SIZE; ++y) {
                for (int x = 0; x < BOARD_SIZE; ++x) {
                    BoardCell* cell = board->FindCell(y, x);
                    if (!cell || cell->isPut) continue;
                    if (const auto* walk = cell->ValidatingPattern(navi, false)) {
                        options.push_back({slot, turns, x, y, *walk});
                    }
                }
            }
        }
    }
    return options;
}

BotMove Bot::SpareMove(GameManager& game) {
    BlockSetSpareController* spare = game.blockSetSpare;
    // A default BotMove has Kind::None, which tells the caller there is nothing to play.
    if (!spare || !spare->isEmpty() || !spare->IsAddEnable()) return {};
    BotMove move;
    // Only a strictly larger piece replaces the choice, so ties stay with the lowest slot: block
    // counts 3, 5, 5 give slot 1.
    int most = -1;
    for (int slot = 0; slot < GameManagerImpl::TRAY_SIZE; ++slot) {
        BlockSet* piece = game.generateBlocks[static_cast<size_t>(slot)];
        if (!piece || piece->bombBlock()) continue;
        if (piece->blockCount() > most) {
            most = piece->blockCount();
            move.kind = BotMove::Kind::Spare;
            move.slot = slot;
        }
    }
    return move;
}

BotMove Bot::SpareMove(const GameRules& game) {
    if (!game.spareSlotFree()) return {};
    BotMove move;
    int most = -1;
    for (int slot = 0; slot < GameRules::TRAY_SIZE; ++slot) {
        const Pattern* pattern = game.pattern(slot);
        // The pattern test comes first because the slot's state is dereferenced right after it.
        if (!pattern || game.state().slots[static_cast<size_t>(slot)]->bomb) continue;
        if (pattern->blockCount > most) {
            most = pattern->blockCount;
            move.kind = BotMove::Kind::Spare;
            move.slot = slot;
        }
    }
    return move;
}

std::unique_ptr<Bot> Bot::Create(const std::string& name) {
    if (name == "greedy") return std::make_unique<BotGreedy>();
    if (name == "random") return std::make_unique<BotRandom>();
    return nullptr;
}

}  // namespace tenfold::cli
