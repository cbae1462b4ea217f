// The whole observable state of the running game as one JSON object, the answer of the
// driver's "state" command: the screen and its open views, the session (board, features,
// tray, scores, streak) and the player profile. Fields without a value are null.
#pragma once

#include <nlohmann/json.hpp>

namespace eng {
class Engine;
}

namespace tenfold {
class GameManager;
class BlockSet;
}  // namespace tenfold

namespace tenfold::cli {

class DriveState {
public:
    // A board row: '.' empty, '1' to '9' the colour group, 'B' a bomb-skinned cell.
    static constexpr char EMPTY_CELL = '.';
    static constexpr char BOMB_CELL = 'B';
    static constexpr char OTHER_CELL = '?';

    static nlohmann::json Serialize(eng::Engine& engine);

    // Parts, for tests and the driver's own answers.
    static nlohmann::json Board(const GameManager* game);
    static nlohmann::json Piece(const GameManager& game, BlockSet* piece);
    // The rewarded ad on the screen, {"secondsLeft"}, or null when none shows.
    static nlohmann::json RewardedAd();
    // The piece held by keys: {"slot", "col", "row", "fits"}, or null.
    static nlohmann::json KeyPiece(const GameManager* game);
};

}  // namespace tenfold::cli
