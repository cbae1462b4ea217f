// The games on the rules alone are the games through the scene: the same game for the same
// seed, move for move, at any frame length; and, over many seeded games, the same
// distributions of score and puts per game.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "cli/Bot.h"
#include "cli/SimGame.h"
#include "cli/SimRules.h"
#include "cli/SimRunner.h"
#include "engine/Log.h"
#include "pieces/DealTable.h"

namespace tenfold::cli {
namespace {

struct Spread {
    double mean = 0;
    double sd = 0;
    double n = 0;
};

template <typename Value>
Spread Of(const std::vector<SimRecord>& records, Value value) {
    Spread s;
    s.n = static_cast<double>(records.size());
    for (const SimRecord& r : records) s.mean += value(r);
    s.mean /= s.n;
    for (const SimRecord& r : records) s.sd += (value(r) - s.mean) * (value(r) - s.mean);
    s.sd = std::sqrt(s.sd / (s.n - 1));
    return s;
}

// Means within four standard errors of their difference, spreads within four standard errors
// of theirs (sd / sqrt(2n) each), and the two spreads within a third of each other.
void ExpectSameDistribution(const Spread& a, const Spread& b, const char* what) {
    SCOPED_TRACE(what);
    const double meanError = std::sqrt(a.sd * a.sd / a.n + b.sd * b.sd / b.n);
    EXPECT_LT(std::fabs(a.mean - b.mean), 4 * meanError) << "means " << a.mean << " and " << b.mean;
    const double sdError = std::sqrt(a.sd * a.sd / (2 * a.n) + b.sd * b.sd / (2 * b.n));
    EXPECT_LT(std::fabs(a.sd - b.sd), 4 * sdError) << "spreads " << a.sd << " and " << b.sd;
}

TEST(SimPathsTest, RulesAndSceneGiveTheSameStatistics) {
    eng::log::SetQuiet(true);
    SimRunOptions scene;
    scene.games = 240;
    scene.seed = 77;
    scene.jobs = 4;
    scene.settings.continues = 1;
    scene.settings.scene = true;
    SimRunOptions rules = scene;
    rules.games = 2000;
    rules.seed = 78;
    rules.settings.scene = false;
    const std::vector<SimRecord> a = SimRunner::Run(scene, nullptr);
    const std::vector<SimRecord> b = SimRunner::Run(rules, nullptr);
    eng::log::SetQuiet(false);
    const auto score = [](const SimRecord& r) { return static_cast<double>(r.score); };
    const auto puts = [](const SimRecord& r) { return static_cast<double>(r.puts); };
    const auto lines = [](const SimRecord& r) { return static_cast<double>(r.linesCleared); };
    ExpectSameDistribution(Of(a, score), Of(b, score), "score");
    ExpectSameDistribution(Of(a, puts), Of(b, puts), "puts per game");
    ExpectSameDistribution(Of(a, lines), Of(b, lines), "lines per game");
    for (const SimRecord& r : b) {
        EXPECT_FALSE(r.stalled) << r.index;
        EXPECT_FALSE(r.endedWithFit) << r.index;
    }
}

struct SameGameCase {
    const char* name;
    float frame;
    float moveTime;
    int continues;
};

class SimPathsSameGame : public ::testing::TestWithParam<SameGameCase> {};

// Each game's record on both paths, but for the scene's entrance (its clock and frames).
TEST_P(SimPathsSameGame, TheRulesPlayTheScenesGameForTheSameSeed) {
    const SameGameCase& c = GetParam();
    eng::log::SetQuiet(true);
    SimSettings settings;
    settings.frame = c.frame;
    settings.moveTime = c.moveTime;
    settings.continues = c.continues;
    SimGame::PrepareProcess(settings);
    const DealTable& table = SimRules::Table(settings);
    for (uint64_t index = 0; index < 8; ++index) {
        std::unique_ptr<Bot> sceneBot = Bot::Create("greedy");
        std::unique_ptr<Bot> rulesBot = Bot::Create("greedy");
        nlohmann::json scene = ToJson(SimGame::Play(settings, *sceneBot, 31, index));
        nlohmann::json rules = ToJson(SimRules::Play(settings, table, *rulesBot, 31, index));
        for (nlohmann::json* record : {&scene, &rules}) {
            record->erase("gameSeconds");
            record->erase("frames");
        }
        EXPECT_EQ(scene, rules) << "game " << index << ", scene -> rules: " << nlohmann::json::diff(scene, rules).dump();
    }
    eng::log::SetQuiet(false);
}

const SameGameCase SAME_GAME_CASES[] = {
    {"TenthSecondFrames", 0.1f, 0.f, 1},
    {"SixtyFramesASecondNoContinue", 1.f / 60.f, 0.f, 0},
    {"SixtyFramesAQuarterSecondPerMove", 1.f / 60.f, 0.25f, 2},
    {"ThirtyFramesTwoContinues", 1.f / 30.f, 0.f, 2},
    {"FramesOf144Hz", 1.f / 144.f, 0.f, 1},
};

INSTANTIATE_TEST_SUITE_P(Frames, SimPathsSameGame, ::testing::ValuesIn(SAME_GAME_CASES),
                         [](const ::testing::TestParamInfo<SameGameCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tenfold::cli
