/*
 * Takes a read-only snapshot of the running game as JSON. Serialize looks up the view manager, the
 * game manager and the application root once each, then passes the results to small builders that
 * each accept a missing source. A missing source gives null or an empty list instead of an error,
 * so a script can ask for the state at any moment. The "ok" field is not set here; DriveSession
 * adds it, and it also uses the board and piece builders for its own answers.
 */
#include "cli/DriveState.h"

#include <string>
#include <vector>

#include "app/AppMain.h"
#include "services/ads/AdsManager.h"
#include "app/ads/HouseAdNetwork.h"
#include "board/BlockColor.h"
#include "board/Board.h"
#include "board/BoardCell.h"
#include "content/GameResLoader.h"
#include "data/User.h"
#include "engine/Engine.h"
#include "engine/UISystem.h"
#include "engine/Render.h"
#include "game/GameManager.h"
#include "pieces/BlockSet.h"
#include "pieces/GameInput.h"
#include "ui/UIGameKeyPlay.h"
#include "ui/UIViewManager.h"

namespace tenfold::cli {

using nlohmann::json;

namespace {

// The order of the tests decides the letter: the bomb skin is checked before the group, so a
// bomb-skinned cell of group 3 prints 'B', not '3'. Otherwise group 4 gives '0' + 4 = '4', and a
// group outside 1 to 9 gives '?', which keeps each cell one character wide.
char CellChar(const BoardCell& cell) {
    if (!cell.isPut) return DriveState::EMPTY_CELL;
    // Looked up at the first filled cell and kept for the rest of the process.
    static const std::string bombSkin = GameResLoader::BlockSkinPath(BlockColor::BOMB_GROUP);
    if (cell.spCell && cell.spCell->sprite == bombSkin) return DriveState::BOMB_CELL;
    if (cell.group >= 1 && cell.group <= 9) return static_cast<char>('0' + cell.group);
    return DriveState::OTHER_CELL;
}

// Without a game or board the list is empty, not null. "type" is the enum's number, the same
// number the attach command casts back.
json Features(const GameManager* game) {
    json list = json::array();
    if (!game || !game->board) return list;
    for (const auto& row : game->board->GetBoardCells()) {
        for (const BoardCell* cell : row) {
            if (!cell || !cell->isFeatured() || cell->specialFeature() == CollectFeatureType::None) continue;
            list.push_back({{"x", cell->x}, {"y", cell->y}, {"type", static_cast<int>(cell->specialFeature())}});
        }
    }
    return list;
}

json Views() {
    json list = json::array();
    if (const UIViewManager* views = UIViewManager::instance()) {
        for (const std::string& name : views->OpenViews()) list.push_back(name);
    }
    return list;
}

// Type numbers start at 1 and the last one is included. An empty list can mean either no profile
// or nothing collected.
json Collected(const User* user) {
    json list = json::array();
    if (!user) return list;
    for (int i = 1; i <= COLLECT_FEATURE_COUNT; ++i) {
        if (user->collect.Has(static_cast<CollectFeatureType>(i))) list.push_back(i);
    }
    return list;
}

}  // namespace

json DriveState::Board(const GameManager* game) {
    if (!game || !game->board) return nullptr;
    // The cells are built when the session starts.
    if (!game->board->GetBoardCells()[0][0]) return nullptr;
    json rows = json::array();
    for (const auto& row : game->board->GetBoardCells()) {
        std::string line;
        // A missing cell still adds a character, so a character's position in the string stays its
        // column.
        for (const BoardCell* cell : row) line += cell ? CellChar(*cell) : OTHER_CELL;
        rows.push_back(line);
    }
    return rows;
}

json DriveState::Piece(const GameManager& game, BlockSet* piece) {
    if (!piece || !piece->pattern) return nullptr;
    // The braces become a JSON object only because each entry is a pair that starts with a string;
    // any other entry would turn the whole answer into an array.
    return {{"id", piece->patternId()},
            {"blocks", piece->blockCount()},
            {"group", piece->group()},
            {"rotateIdx", piece->rotateIdx},
            {"rotated", piece->isRotated()},
            {"rotateMode", piece->isRotateMode()},
            {"bomb", piece->bombBlock()},
            {"fits", game.board ? game.board->IsPutEnable(*piece) : false}};
}

json DriveState::RewardedAd() {
    if (!AdsManager::HasNetwork()) return nullptr;
    // The countdown is read from the house network alone, so with another network installed the
    // answer is null whatever it shows.
    const auto* house = dynamic_cast<const HouseAdNetwork*>(&AdsManager::network());
    if (!house || !house->rewardedView()) return nullptr;
    return json{{"secondsLeft", house->secondsLeft()}};
}

json DriveState::KeyPiece(const GameManager* game) {
    if (!game) return nullptr;
    std::vector<UIGameKeyPlay*> found;
    game->gameObject()->GetComponentsInChildren(found, false);
    const UIGameKeyPlay* keys = found.empty() ? nullptr : found.front();
    // A negative slot means the keys hold nothing.
    if (!keys || keys->heldSlot() < 0) return nullptr;
    return json{{"slot", keys->heldSlot()}, {"col", keys->col()}, {"row", keys->row()}, {"fits", keys->fits()}};
}

json DriveState::Serialize(eng::Engine& engine) {
    const UIViewManager* views = UIViewManager::instance();
    GameManager* game = GameManager::instance();
    const AppMain* app = AppMain::instance();
    const User* user = app ? &app->user() : nullptr;
    // The reader runs only when its source exists, so the lambdas below may dereference freely.
    const auto gameValue = [game](auto read) -> json { return game ? json(read(*game)) : json(nullptr); };
    const auto userValue = [user](auto read) -> json { return user ? json(read(*user)) : json(nullptr); };

    json state;
    // Never null: anything but an open lobby counts as "game", even with no view manager.
    state["scene"] = views && views->IsOpen("lobby") ? "lobby" : "game";
    state["views"] = Views();
    state["inputLocked"] = game && game->gameInput() ? json(game->gameInput()->isInputLock()) : json(nullptr);
    state["playing"] = gameValue([](const GameManager& g) { return g.IsPlaying(); });
    state["gameOver"] = gameValue([](const GameManager& g) { return g.gameOver(); });
    state["time"] = engine.time().time;
    state["board"] = Board(game);
    state["features"] = Features(game);
    json tray = json::array();
    // With no game, a default array of four null pointers stands in, so the tray has four entries
    // either way and an entry's index is its slot.
    for (BlockSet* piece : game ? game->generateBlocks : std::array<BlockSet*, 4>{}) {
        tray.push_back(game ? Piece(*game, piece) : json(nullptr));
    }
    state["tray"] = tray;
    state["score"] = gameValue([](const GameManager& g) { return g.score; });
    state["bestScore"] = userValue([](const User& u) { return u.bestScore(); });
    state["cumulativeScore"] = userValue([](const User& u) { return u.cumulativeScore(); });
    state["level"] = userValue([](const User& u) { return u.level(); });
    state["exp"] = userValue([](const User& u) { return u.exp(); });
    state["maxExp"] = userValue([](const User& u) { return u.GetMaxExp(); });
    state["items"] = user ? json{{"rotate", user->rotate()}, {"regen", user->regen()}, {"spare", user->spare()}}
                          : json(nullptr);
    state["viewAd"] = userValue([](const User& u) { return u.viewAd(); });
    state["continueCount"] = gameValue([](const GameManager& g) { return g.continueCount; });
    state["tryContinueCount"] = gameValue([](const GameManager& g) { return g.tryContinueCount; });
    state["allCombo"] = gameValue([](const GameManager& g) { return g.allCombo; });
    state["remainBlock"] = gameValue([](const GameManager& g) { return g.remainBlock; });
    state["collected"] = Collected(user);
    state["rewardedAd"] = RewardedAd();
    const eng::UIFocus& focus = engine.ui().focus();
    // Focus counts only while its ring is visible, the same rule as the answers to key and pad.
    const eng::GameObject* focused = focus.ringVisible() ? focus.focused() : nullptr;
    state["focus"] = focused ? json(focused->name()) : json(nullptr);
    state["keyPiece"] = KeyPiece(game);
    return state;
}

}  // namespace tenfold::cli
