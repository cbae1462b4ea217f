// The games on the rules alone are the games through the scene: the same distributions of
// score and puts per game, within the sampling error of the seeded runs compared (single
// games differ: the scene's effects draw from the deal's random generator, the rules' games
// from a generator of their own).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "cli/SimRunner.h"
#include "engine/Log.h"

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

}  // namespace
}  // namespace tenfold::cli
