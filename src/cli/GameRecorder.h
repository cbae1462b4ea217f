// Records the player's games, in the window or under `tenfold drive`, as replay records
// (docs/replay.md): each game from its first deal to a file of its own (FILE for the first,
// then FILE-2, FILE-3...), every move the moment the game takes it (each line flushed at
// once, so a game killed meanwhile leaves its record up to its last move), and how the game
// ended: over, or left (to the lobby, or the program closed) with the game going on.
//
// While it lives, every game session the application root creates tells it its moves.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

#include "engine/Object.h"
#include "game/IMoveObserver.h"
#include "game/ReplayRecord.h"

namespace tenfold::cli {

class GameRecorder : public IMoveObserver {
public:
    // `seed`: the first game's random seed, the next games' counting up from it; none: every
    // game gets a seed of its own from the system's entropy. `frame`: the frame length the
    // replay is to step in.
    GameRecorder(std::filesystem::path file, std::optional<uint64_t> seed, float frame);
    ~GameRecorder() override;
    GameRecorder(const GameRecorder&) = delete;
    GameRecorder& operator=(const GameRecorder&) = delete;

    // Why `file` cannot take a record (for a person, naming the file), or empty when it can.
    // Leaves no file behind that was not there before.
    static std::string WriteProblem(const std::filesystem::path& file);
    // The commands' one check of --record before any game: true (the reason written to `err`
    // as the command line's error) when `file` cannot take a record.
    static bool Refuses(const std::filesystem::path& file, std::ostream& err);

    void OnGameBegun(GameManager& game) override;
    void OnFirstDeal(GameManager& game) override;
    void OnMoveTaken(GameManager& game, const ReplayCommand& move) override;
    void OnGameEnded(GameManager& game, bool gameOver) override;

    // Games begun so far (the number of files written).
    uint64_t games() const { return games_; }

private:
    // Owner of the end-of-frame call that writes a game over.
    struct Life : eng::Object {};

    ReplayEnd EndOf(GameManager& game, bool gameOver) const;

    std::filesystem::path file_;
    std::optional<uint64_t> seed_;
    float frame_;
    uint64_t games_ = 0;
    ReplayWriter writer_;
    const GameManager* game_ = nullptr;  // the game being written
    ReplayRecord start_;                 // how it began, written at its first deal
    double origin_ = 0.0;                // its engine time at the first deal
    Life life_;
};

}  // namespace tenfold::cli
