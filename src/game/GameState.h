// Everything a running game is, as a plain value: the board's cells, the tray and the spare
// slot, the session's counters and marks, and where the piece generator stands (with the
// shared random generator's state). A settled game (no line clearing, no effect or view
// holding the input) is captured into it and restored from it into a fresh session
// (game/GameStateCapture.h); it has a versioned JSON form for storing and replaying games.
//
// Nothing here knows the scene: the value can be built, compared and stored without an engine.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "core/GameTypes.h"

namespace tenfold {

// A stored game that cannot be read: unknown version, damaged text, a value out of range.
// The message names the field ("cells[12].group: ...").
class GameStateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct GameState {
    static constexpr int VERSION = 1;
    static constexpr int BOARD_SIDE = 10;
    static constexpr int CELL_COUNT = BOARD_SIDE * BOARD_SIDE;
    static constexpr int SLOT_COUNT = 4;  // tray slots 0 to 2, the spare slot 3
    static constexpr int SPARE_SLOT = 3;
    static constexpr int BOMB_GROUP = 100;
    static constexpr int MAX_GROUP = 9;
    // Deepest nesting the JSON form is read with (the form itself is three levels deep).
    static constexpr int MAX_JSON_DEPTH = 8;
    // Longest stored text that is read at all.
    static constexpr size_t MAX_JSON_BYTES = 64 * 1024;

    // One board cell: its colour group (0 empty, 1 to 9, 100 the bomb's) and the feature
    // attached to its block.
    struct Cell {
        int group = 0;
        CollectFeatureType feature = CollectFeatureType::None;
        bool filled() const { return group != 0; }
        bool operator==(const Cell&) const = default;
    };

    // One dealt piece: its pattern, the quarter turns the deal gave it (its resting
    // orientation), the quarter turns the player has added in rotate mode, and the bomb mark.
    struct Piece {
        std::string pattern;
        int dealtTurns = 0;
        int turn = 0;
        bool bomb = false;
        bool operator==(const Piece&) const = default;
    };

    // Where the generator stands: the difficulty level, the place in the tray being dealt,
    // the repeat rules' memory, and the random generator's state (its text form).
    struct Generator {
        int level = 1;
        int genIdx = 0;
        std::string prevPatternId;
        std::array<std::string, 3> getBlockIds{};
        std::string random;
        bool operator==(const Generator&) const = default;
    };

    // Row-major: index y * 10 + x.
    std::array<Cell, CELL_COUNT> cells{};
    std::array<std::optional<Piece>, SLOT_COUNT> slots{};

    uint64_t score = 0;
    uint64_t bestScoreAtStart = 0;
    bool bestScoreBreaking = false;
    int streak = 0;          // allCombo
    int puts = 0;            // puts made in this game
    int remainBlock = 0;     // tray pieces not yet put or parked
    int tryContinueCount = 0;
    int continueCount = 0;
    int forceRotateCount = 0;
    int helpCount = 0;
    bool rotateMode = false;    // the Rotate switch is on
    bool forcedRotate = false;  // ... switched on by the game, not the player
    bool helpOffered = false;   // this game has made its one help-bomb offer
    int helpBombSlot = -1;      // tray slot whose help-bomb offer stands, or -1

    Generator generator;

    Cell& cell(int x, int y) { return cells[static_cast<size_t>(y * BOARD_SIDE + x)]; }
    const Cell& cell(int x, int y) const { return cells[static_cast<size_t>(y * BOARD_SIDE + x)]; }

    // --- JSON form ---
    nlohmann::json ToJson() const;
    std::string ToText() const;
    // Throw GameStateError naming what is wrong; nothing is half-read.
    static GameState FromJson(const nlohmann::json& json);
    static GameState FromText(std::string_view text);

    bool operator==(const GameState&) const = default;
};

}  // namespace tenfold
