#include "cli/web/PageProbe.h"

#include <emscripten.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "services/AppRemoteConfig.h"
#include "board/Block.h"
#include "board/Board.h"
#include "board/BoardCell.h"
#include "cli/Bot.h"
#include "cli/BotGreedy.h"
#include "cli/DriveState.h"
#include "engine/Camera.h"
#include "engine/Collider2D.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "engine/UISystem.h"
#include "engine/UIWidgets.h"
#include "game/GameManager.h"
#include "pieces/BlockSet.h"
#include "platform/sdl/SdlApp.h"

namespace tenfold::cli {

namespace {

using nlohmann::json;

eng::Engine* probedEngine = nullptr;
eng::SdlApp* probedApp = nullptr;

// The game's screen pixels (origin top-left of the game's rect) to the page's CSS pixels.
json ToPage(eng::Vec2 screen) {
    const eng::ViewLayout& layout = probedApp->layout();
    const eng::Vec2 output = layout.GameToOutput(screen);
    const float ratio = std::max(layout.pixelRatio(), 0.01f);
    return json{{"x", output.x / ratio}, {"y", output.y / ratio}};
}

json WorldToPage(eng::Vec2 world) {
    return ToPage(probedEngine->camera().WorldToScreenPoint(eng::Vec3(world, 0.f)));
}

BlockSet* Piece(int slot) {
    GameManager* game = GameManager::instance();
    if (!game || slot < 0 || slot >= static_cast<int>(game->generateBlocks.size())) return nullptr;
    BlockSet* piece = game->generateBlocks[static_cast<size_t>(slot)];
    return piece && piece->gameObject()->activeInHierarchy() ? piece : nullptr;
}

// Fullness of the board's lines: the sum of the squares of each row's and column's count of
// filled cells (higher when few lines hold many cells, i.e. lines near completion).
int LineFullness(const BotGreedy::Grid& grid) {
    int total = 0;
    for (int i = 0; i < BotGreedy::SIZE; ++i) {
        int row = 0;
        int col = 0;
        for (int j = 0; j < BotGreedy::SIZE; ++j) {
            row += grid[static_cast<size_t>(i)][static_cast<size_t>(j)] ? 1 : 0;
            col += grid[static_cast<size_t>(j)][static_cast<size_t>(i)] ? 1 : 0;
        }
        total += row * row + col * col;
    }
    return total;
}

// A put for the page's test to make (without turns: it does not tap to turn): the one that
// clears the most lines, else the one that brings lines nearest to completion.
json SuggestPut() {
    GameManager* game = GameManager::instance();
    if (!game || !game->board) return nullptr;
    BotGreedy::Grid grid{};
    for (const auto& row : game->board->GetBoardCells()) {
        for (const BoardCell* cell : row) {
            if (cell && cell->isPut) grid[static_cast<size_t>(cell->y)][static_cast<size_t>(cell->x)] = true;
        }
    }
    json best = nullptr;
    long bestScore = 0;
    for (const PutOption& option : Bot::PutOptions(*game)) {
        if (option.turns != 0 || option.slot > 2) continue;
        BotGreedy::Grid after = grid;
        std::vector<std::pair<int, int>> cells;
        for (const BoardCell* cell : option.cells) cells.emplace_back(cell->x, cell->y);
        const int lines = BotGreedy::PlaceAndClear(after, cells);
        const long score = lines * 100000L + LineFullness(after) - 4L * BotGreedy::HolePenalty(after);
        if (best.is_null() || score > bestScore) {
            bestScore = score;
            best = json{{"slot", option.slot}, {"x", option.x}, {"y", option.y}, {"lines", lines}};
        }
    }
    return best;
}

json Answer(const std::string& request) {
    std::istringstream words(request);
    std::string what;
    words >> what;
    if (what == "state") return DriveState::Serialize(*probedEngine);
    if (what == "move") return SuggestPut();
    if (what == "config") {
        // The values the remote configuration set (the built-in ones until a fetch arrived).
        const AppRemoteConfig& config = AppRemoteConfig::instance();
        return json{{AppRemoteConfig::KEY_GAME_LEVEL_TYPE, config.gameLevelType()},
                    {AppRemoteConfig::KEY_BLOCK_LEVEL_5, config.blockLevel5()},
                    {AppRemoteConfig::KEY_BONUS_COL_BLOCK, config.bonusColBlock()}};
    }
    if (what == "piece") {
        // Where to press a piece, and where its pivot block is now.
        int slot = -1;
        words >> slot;
        BlockSet* piece = Piece(slot);
        if (!piece) return nullptr;
        const eng::Vec2 press = piece->col ? piece->col->bounds().center : piece->gameObject()->position().xy();
        const eng::Vec2 pivot =
            piece->pivotBlock ? piece->pivotBlock->gameObject()->position().xy() : piece->gameObject()->position().xy();
        return json{{"press", WorldToPage(press)}, {"pivot", WorldToPage(pivot)}, {"matched", piece->isMatched()}};
    }
    if (what == "cell") {
        int x = -1;
        int y = -1;
        words >> x >> y;
        GameManager* game = GameManager::instance();
        if (!game || !game->board || x < 0 || y < 0 || x >= BOARD_SIZE || y >= BOARD_SIZE) return nullptr;
        const BoardCell* cell = game->board->GetBoardCells()[static_cast<size_t>(y)][static_cast<size_t>(x)];
        return cell ? WorldToPage(cell->gameObject()->position().xy()) : json(nullptr);
    }
    if (what == "button") {
        std::string name;
        words >> name;
        json found = nullptr;
        probedEngine->scene().ForEachObject([&](eng::GameObject* object) {
            if (!found.is_null() || object->name() != name || !object->GetComponent<eng::Button>()) return;
            if (!probedEngine->ui().IsClickable(object)) return;
            found = ToPage(object->GetComponent<eng::RectTransform>()->WorldCenter());
        });
        return found;
    }
    return json{{"error", "unknown request '" + what + "' (state, move, config, piece SLOT, cell X Y, button NAME)"}};
}

}  // namespace

void ExposePageProbe(eng::Engine& engine, eng::SdlApp& app) {
    probedEngine = &engine;
    probedApp = &app;
}

}  // namespace tenfold::cli

// The page calls this through Module.ccall("tenfold_probe", "string", ["string"], [request]).
extern "C" EMSCRIPTEN_KEEPALIVE const char* tenfold_probe(const char* request) {
    static std::string answer;
    if (!tenfold::cli::probedEngine) {
        answer = "null";
    } else {
        answer = tenfold::cli::Answer(request ? request : "").dump();
    }
    return answer.c_str();
}
