#include "cli/SimGame.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "services/Analytics.h"
#include "services/AnalyticsSink.h"
#include "services/GameServices.h"
#include "services/IGameServicesPlatform.h"
#include "cli/Bot.h"
#include "cli/ReplayPlayer.h"
#include "cli/SimHost.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "game/ReplayRecord.h"
#include "pieces/DifficultyConfig.h"

namespace tenfold::cli {

namespace {

// Simulated games are not the player's: their analytics events are dropped.
class DroppedEvents : public AnalyticsSink {
public:
    void Write(const nlohmann::json&) override {}
};

// Simulated scores are not the player's either: each leaderboard keeps only its best score,
// in memory, for as long as the process runs. (A game reports every new best, so a new
// player's game reports after nearly every put.)
class SimGameServices : public IGameServicesPlatform {
public:
    void Activate() override {}
    void Authenticate(Done done) override {
        if (done) done(true);
    }
    bool IsAuthenticated() const override { return true; }
    std::string DisplayName() const override { return "sim"; }
    void ReportScore(const std::string& leaderboardId, int64_t score, Done done) override {
        int64_t& best = best_[leaderboardId];
        best = std::max(best, score);
        if (done) done(true);
    }
    void ReportProgress(const std::string&, double, Done done) override {
        if (done) done(true);
    }
    void ShowLeaderboardUI(const std::string&) override {}
    void ShowAchievementsUI() override {}

private:
    std::map<std::string, int64_t> best_;
};

}  // namespace

uint64_t SimGame::GameSeed(uint64_t runSeed, uint64_t index) {
    // splitmix64 of the run seed stepped `index + 1` times.
    uint64_t z = runSeed + 0x9e3779b97f4a7c15ULL * (index + 1);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

void SimGame::PrepareProcess(const SimSettings& settings) {
    const bool level5 = settings.blockLevel5;
    const int levelType = settings.levelType;
    DifficultyConfig::SetProviders([level5] { return level5; }, [levelType] { return levelType; });
    Analytics::SetSinks(std::make_unique<DroppedEvents>(), std::make_unique<DroppedEvents>(),
                        std::make_unique<DroppedEvents>());
    // Scores go to a leaderboard that lives only as long as the process.
    GameServices::SetInstancePlatform(std::make_unique<SimGameServices>());
}

SimRecord SimGame::Play(const SimSettings& settings, Bot& bot, uint64_t runSeed, uint64_t index) {
    SimRecord record;
    record.index = index;
    record.seed = GameSeed(runSeed, index);
    eng::Random::Seed(record.seed);
    bot.NewGame(record.seed);
    SimHost host(settings, bot, record);
    ReplayWriter recorder;
    if (!settings.record.empty()) {
        std::string error;
        if (recorder.Open(NumberedRecordPath(settings.record, index + 1), host.StartRecord(), &error)) {
            host.SetRecorder(&recorder);
        } else {
            eng::log::Error("sim: " + error);
        }
    }
    if (host.Start()) {
        host.Run();
    } else {
        record.stalled = true;
    }
    if (recorder.isOpen()) recorder.End(host.EndOfGame());
    return record;
}

}  // namespace tenfold::cli
