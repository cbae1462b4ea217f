#include "cli/GameRecorder.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <random>
#include <system_error>

#include "app/AppMain.h"
#include "services/AppRemoteConfig.h"
#include "cli/ReplayPlayer.h"
#include "cli/SimGame.h"
#include "data/User.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "engine/Scheduler.h"
#include "game/GameManager.h"
#include "game/GameSave.h"
#include "pieces/DifficultyConfig.h"

namespace tenfold::cli {

namespace fs = std::filesystem;

GameRecorder::GameRecorder(fs::path file, std::optional<uint64_t> seed, float frame)
    : file_(std::move(file)), seed_(seed), frame_(frame) {
    AppMain::SetMoveObserver(this);
}

GameRecorder::~GameRecorder() {
    if (AppMain::moveObserver() == this) AppMain::SetMoveObserver(nullptr);
    writer_.Close();
}

bool GameRecorder::Refuses(const fs::path& file, std::ostream& err) {
    const std::string problem = WriteProblem(file);
    if (!problem.empty()) err << "tenfold: --record: " << problem << "\n";
    return !problem.empty();
}

std::string GameRecorder::WriteProblem(const fs::path& file) {
    std::error_code ec;
    if (fs::is_directory(file, ec)) return file.string() + " is a folder, not a file to write the record to";
    const bool existed = fs::exists(file, ec);
    std::ofstream out(file, std::ios::binary | std::ios::app);
    if (!out) {
        const int error = errno;
        return "cannot write the record to " + file.string() + (error ? std::string(": ") + std::strerror(error) : std::string());
    }
    out.close();
    if (!existed) fs::remove(file, ec);
    return {};
}

void GameRecorder::OnGameBegun(GameManager& game) {
    // A game that never told its end (it cannot happen with one session at a time) stays as it is.
    writer_.Close();
    const uint64_t seed =
        seed_ ? *seed_ + games_ : (static_cast<uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}();
    ++games_;
    // The deal follows from this seed (and the game's moves) alone.
    eng::Random::Seed(seed);

    eng::PreferenceStore& store = game.engine().prefs();
    ReplayRecord start;
    start.gameVersion = TENFOLD_VERSION;
    start.seed = seed;
    start.frame = frame_;
    start.dealt = 0.0;
    SimSettings rules;
    rules.levelType = DifficultyConfig::GameLevelType();
    rules.blockLevel5 = DifficultyConfig::BlockLevel5();
    rules.bonusCol = AppRemoteConfig::instance().bonusColBlock();
    start.remote = ReplayRemoteValues(rules);
    start.prefs = ReplayProfilePrefs(store);
    // A replay plays without the first-play hint unless the record says the game had it.
    if (!store.HasKey(GameManager::FIRST_PLAY_KEY)) start.prefs.push_back({GameManager::FIRST_PLAY_KEY, false, 0, ""});
    if (game.keepsGame()) start.startState = store.GetString(GameSave::KEY, "");
    game_ = &game;
    start_ = std::move(start);
}

void GameRecorder::OnFirstDeal(GameManager& game) {
    if (&game != game_) return;
    // The record's clock starts with the first deal: a replay lays the moves on its own
    // clock from its own first deal, however long the player looked at the lobby.
    origin_ = game.engine().time().time;
    const fs::path file = NumberedRecordPath(file_, games_);
    std::string error;
    if (!writer_.Open(file, start_, &error)) {
        eng::log::Error("record: " + error);
        return;
    }
    eng::log::Info("record: game " + std::to_string(games_) + " (seed " + std::to_string(start_.seed) + ") to " +
                   file.string());
}

void GameRecorder::OnMoveTaken(GameManager& game, const ReplayCommand& move) {
    if (&game != game_ || !writer_.isOpen()) return;
    ReplayCommand recorded = move;
    recorded.time = move.time - origin_;
    writer_.Add(recorded);
}

void GameRecorder::OnGameEnded(GameManager& game, bool gameOver) {
    if (&game != game_ || !writer_.isOpen()) return;
    if (!gameOver) {
        // Left with the game going on: as it stands now.
        writer_.End(EndOf(game, false));
        game_ = nullptr;
        return;
    }
    // The game over begins in this frame: the end is the state the whole frame leaves, as a
    // replay, stepping to the end's time, finds it.
    eng::Ref<GameManager> ended(&game);
    game.engine().scheduler().AtEndOfFrame(&life_, [this, ended] {
        if (!ended || ended.get() != game_ || !writer_.isOpen()) return;
        writer_.End(EndOf(*ended, true));
        game_ = nullptr;
    });
}

ReplayEnd GameRecorder::EndOf(GameManager& game, bool gameOver) const {
    ReplayEnd end;
    end.time = game.engine().time().time - origin_;
    end.gameOver = gameOver;
    end.score = game.score;
    if (const User* user = game.user()) end.digest = ReplayStateDigest(ReplayGameState(game, *user));
    return end;
}

}  // namespace tenfold::cli
