#include "game/GameStateCapture.h"

#include <algorithm>
#include <random>
#include <sstream>

#include "board/Board.h"
#include "board/BoardCell.h"
#include "data/User.h"
#include "engine/Random.h"
#include "game/GameManager.h"
#include "game/IGameBlockGen.h"
#include "pieces/BlockGenerator.h"
#include "pieces/BlockPattern.h"
#include "pieces/BlockSet.h"
#include "pieces/BlockSetSpareController.h"
#include "pieces/GameInput.h"

namespace tenfold {

namespace {

[[noreturn]] void Refuse(const std::string& what) { throw GameStateError(what); }

size_t Index(int x, int y) { return static_cast<size_t>(y * GameState::BOARD_SIDE + x); }

std::string RandomText() {
    std::ostringstream out;
    out << eng::Random::Generator();
    return out.str();
}

}  // namespace

std::string GameStateCapture::Unsettled(const GameManager& game, bool blocked) {
    if (!game.IsPlaying()) return "the game has not started";
    if (game.gameOver()) return "the game is over";
    if (!game.board || !game.blockGen) return "the session has no board or no generator";
    const GameInput* input = game.gameInput();
    if (input && (blocked ? input->holds() > 0 : input->isInputLock())) {
        return "the input is held (a line clear, an effect or an open view)";
    }
    if (input && input->blockset) return "a piece is held";
    if (game.continueOffered()) return "the continue offer is open";
    for (const auto& row : game.board->GetBoardCells()) {
        for (const BoardCell* c : row) {
            if (c && !c->isPut && c->specialFeature() != CollectFeatureType::None) return "a feature is about to go off";
        }
    }
    return {};
}

GameState GameStateCapture::Capture(const GameManager& game, bool blocked) {
    if (const std::string why = Unsettled(game, blocked); !why.empty()) Refuse("cannot capture the game: " + why);
    GameState s;
    for (const auto& row : game.board->GetBoardCells()) {
        for (const BoardCell* c : row) {
            if (!c || !c->isPut) continue;
            GameState::Cell& cell = s.cells[Index(c->x, c->y)];
            cell.group = c->group >= 1 && c->group <= GameState::MAX_GROUP ? c->group : GameState::BOMB_GROUP;
            cell.feature = c->specialFeature();
        }
    }
    for (size_t i = 0; i < s.slots.size(); ++i) {
        const BlockSet* piece = game.generateBlocks[i];
        if (!piece || !piece->pattern) continue;
        s.slots[i] = GameState::Piece{piece->patternId(), piece->dealtTurns, piece->rotateIdx & 3, piece->bombBlock()};
    }
    s.score = game.score;
    s.bestScoreAtStart = game.tmpBestScore;
    s.bestScoreBreaking = game.bestScoreBreaking;
    s.streak = game.allCombo;
    s.puts = game.putCount;
    s.remainBlock = game.remainBlock;
    s.tryContinueCount = game.tryContinueCount;
    s.continueCount = game.continueCount;
    s.forceRotateCount = game.forceRotateCount;
    s.helpCount = game.helpCount;
    s.rotateMode = game.rotateMode;
    s.forcedRotate = game.forcedRotateMode && game.rotateMode;
    s.helpOffered = game.helpOffered();
    s.helpBombSlot = game.helpOfferSlot();

    const BlockGenerator& gen = *game.blockGen;
    s.generator.level = std::max(1, gen.level);
    s.generator.genIdx = gen.genIdx;
    s.generator.prevPatternId = gen.prevPatternId;
    s.generator.getBlockIds = gen.getBlockIds;
    s.generator.random = RandomText();
    return s;
}

void GameStateCapture::Restore(GameManager& game, const GameState& s) {
    if (const std::string why = Unsettled(game); !why.empty()) Refuse("cannot restore into this game: " + why);

    // Everything is checked first, so that a state this game cannot take changes nothing.
    BlockGenerator& gen = *game.blockGen;
    std::array<PatternPtr, GameState::SLOT_COUNT> patterns{};
    for (size_t i = 0; i < s.slots.size(); ++i) {
        if (!s.slots[i]) continue;
        const GameState::Piece& p = *s.slots[i];
        patterns[i] = p.bomb ? BlockPattern::bombPattern : gen.blockPattern().FindPattern(p.pattern);
        if (!patterns[i]) Refuse("slots[" + std::to_string(i) + "]: unknown pattern '" + p.pattern + "'");
    }
    if (s.slots[GameState::SPARE_SLOT] && !game.blockSetSpare) Refuse("slots[3]: the session has no spare slot");
    for (int i = 0; i < GameState::CELL_COUNT; ++i) {
        if (IsInstantFeature(s.cells[static_cast<size_t>(i)].feature)) {
            Refuse("cell " + std::to_string(i % 10) + "," + std::to_string(i / 10) +
                   ": features 10 to 12 go off when attached, a settled board holds none");
        }
    }
    std::mt19937_64 random = eng::Random::Generator();
    if (!s.generator.random.empty()) {
        std::istringstream in(s.generator.random);
        in >> random;
        if (in.fail()) Refuse("generator.random: not the generator's state");
    }

    // The tray and the spare slot are emptied first: their pieces go back to the pool.
    for (size_t i = 0; i < game.generateBlocks.size(); ++i) {
        BlockSet* piece = game.generateBlocks[i];
        if (!piece) continue;
        game.generateBlocks[i] = nullptr;
        if (game.blockSetSpare) game.blockSetSpare->Remove(piece);
        piece->Dispose();
    }
    game.VisiblePutIndicator(game.indicatorBoardCells, false);
    game.indicatorBoardCells.clear();

    // The board.
    for (const auto& row : game.board->GetBoardCells()) {
        for (BoardCell* c : row) {
            if (!c) continue;
            c->RemoveSpecialFeature();
            c->Reset();
            c->UnPut();
            const GameState::Cell& cell = s.cells[Index(c->x, c->y)];
            if (!cell.filled()) continue;
            c->Put(cell.group);
            if (cell.feature != CollectFeatureType::None) c->AttachSpecialFeature(cell.feature);
        }
    }

    // The counters and marks, before the pieces: a dealt piece takes the rotate mode.
    game.score = s.score;
    game.tmpBestScore = s.bestScoreAtStart;
    game.bestScoreBreaking = s.bestScoreBreaking;
    game.allCombo = s.streak;
    game.putCount = s.puts;
    game.remainBlock = s.remainBlock;
    game.tryContinueCount = s.tryContinueCount;
    game.continueCount = s.continueCount;
    game.forceRotateCount = s.forceRotateCount;
    game.helpCount = s.helpCount;
    User* profile = game.user();
    game.rotateMode = s.rotateMode && profile && profile->rotate() > 0;
    game.forcedRotateMode = game.rotateMode && s.forcedRotate;

    // The pieces, each as a deal hands it out, then parked or turned as it was.
    game.dealing = true;
    for (size_t i = 0; i < s.slots.size(); ++i) {
        if (!s.slots[i]) continue;
        const GameState::Piece& p = *s.slots[i];
        const int place = static_cast<int>(i) < GameManager::TRAY_SIZE ? static_cast<int>(i) : 0;
        BlockSet* piece = gen.DealPattern(patterns[i], p.bomb ? 0 : p.dealtTurns, place);
        if (!piece) continue;
        piece->SetIdx(static_cast<int>(i));
        game.generateBlocks[i] = piece;
        game.BindPiece(piece);
        if (i == GameState::SPARE_SLOT) {
            piece->spare = game.blockSetSpare;
            game.blockSetSpare->Hold(piece);
            piece->SetAddedSpare(true);
            piece->ScaleDefault();
        }
        piece->Init();
        if (p.bomb) {
            piece->ChangeBombBlock();
            continue;
        }
        if (game.rotateMode) {
            piece->RotateMode();
            for (int t = 0; t < p.turn; ++t) piece->Rotate(1);
        } else {
            piece->CancelRotateMode();
        }
    }
    game.dealing = false;

    // Where the generator stands.
    gen.SetPatternLevel(s.generator.level);
    gen.genIdx = s.generator.genIdx;
    gen.prevPatternId = s.generator.prevPatternId;
    gen.getBlockIds = s.generator.getBlockIds;
    eng::Random::Generator() = random;

    game.RestoreHelpOffer(s.helpOffered, s.helpBombSlot);
    if (game.uiBlockGen) {
        for (size_t i = 0; i < GameManager::TRAY_SIZE; ++i) {
            const BlockSet* piece = game.generateBlocks[i];
            game.uiBlockGen->VisibleRotateOn(static_cast<int>(i), piece && piece->isRotateMode() && piece->isRotated());
        }
    }
    game.ShowRotateMode();
    game.UpdateHudUI();
    // Tints the pieces that fit nowhere, as after any move.
    game.CheckPutTheBlockAvailable(false);
}

}  // namespace tenfold
