#include "cli/SimStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "pieces/GameLevel.h"

namespace tenfold::cli {

namespace {

double Share(uint64_t part, uint64_t whole) { return whole ? static_cast<double>(part) / static_cast<double>(whole) : 0.0; }

std::string Fixed(double value, int digits) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", digits, value);
    return text;
}

std::string Percent(double share) { return Fixed(100.0 * share, 1) + "%"; }

// The weights in force at `level`, laid out by piece size.
std::array<int, SimRecord::MAX_PIECE_SIZE> WeightsBySize(int level, bool blockLevel5) {
    std::array<int, SimRecord::MAX_PIECE_SIZE> bySize{};
    const std::span<const int> weights = GameLevel::WeightsFor(level, blockLevel5);
    for (size_t i = 0; i < weights.size(); ++i) {
        const int size = GameLevel::IndexToBlockCount(static_cast<int>(i), level, blockLevel5);
        if (size >= 1 && size <= SimRecord::MAX_PIECE_SIZE) bySize[static_cast<size_t>(size - 1)] += weights[i];
    }
    return bySize;
}

}  // namespace

uint64_t SimStats::Percentile(const std::vector<uint64_t>& sorted, double p) {
    if (sorted.empty()) return 0;
    const double rank = std::ceil(p / 100.0 * static_cast<double>(sorted.size()));
    const size_t at = rank < 1.0 ? 0 : std::min(sorted.size() - 1, static_cast<size_t>(rank) - 1);
    return sorted[at];
}

SimStats SimStats::From(const std::vector<SimRecord>& records, uint64_t seed, int jobs, const SimSettings& settings,
                        double wallSeconds) {
    SimStats s;
    s.games = records.size();
    s.seed = seed;
    s.jobs = std::max(1, jobs);
    s.settings = settings;
    s.wallSeconds = wallSeconds;

    std::vector<uint64_t> scores;
    scores.reserve(records.size());
    std::array<SizeRow, SimRecord::LEVELS> rows{};
    double scoreSum = 0.0;
    double levelSum = 0.0;
    for (const SimRecord& r : records) {
        scores.push_back(r.score);
        scoreSum += static_cast<double>(r.score);
        s.puts += static_cast<uint64_t>(r.puts);
        for (size_t b = 0; b < r.linesPerPut.size(); ++b) s.linesPerPut[b] += static_cast<uint64_t>(r.linesPerPut[b]);
        s.linesCleared += static_cast<uint64_t>(r.linesCleared);
        if (r.difficultyLevel >= 1 && r.difficultyLevel <= SimRecord::LEVELS) {
            s.difficultyReached[static_cast<size_t>(r.difficultyLevel - 1)] += 1;
        }
        levelSum += r.playerLevel;
        s.trays += static_cast<uint64_t>(r.trays);
        s.forcedRotateTrays += static_cast<uint64_t>(r.forcedRotateTrays);
        s.rotatedPuts += static_cast<uint64_t>(r.rotatedPuts);
        s.spareMoves += static_cast<uint64_t>(r.spareMoves);
        s.continuesUsed += static_cast<uint64_t>(r.continuesUsed);
        s.endedWithFit += r.endedWithFit ? 1 : 0;
        s.stalled += r.stalled ? 1 : 0;
        s.frames += static_cast<uint64_t>(r.frames);
        s.gameSeconds += r.gameSeconds;
        for (size_t l = 0; l < rows.size(); ++l) {
            for (size_t z = 0; z < rows[l].count.size(); ++z) {
                rows[l].count[z] += r.sizesDealt[l][z];
                rows[l].dealt += r.sizesDealt[l][z];
            }
        }
    }
    std::sort(scores.begin(), scores.end());
    if (!scores.empty()) {
        const size_t n = scores.size();
        s.scoreMean = scoreSum / static_cast<double>(n);
        s.scoreMedian = n % 2 ? static_cast<double>(scores[n / 2])
                              : (static_cast<double>(scores[n / 2 - 1]) + static_cast<double>(scores[n / 2])) / 2.0;
        s.scoreP10 = Percentile(scores, 10);
        s.scoreP90 = Percentile(scores, 90);
        s.scoreMax = scores.back();
        s.putsPerGame = static_cast<double>(s.puts) / static_cast<double>(n);
        s.playerLevelMean = levelSum / static_cast<double>(n);
    }
    s.forcedRotateShare = Share(s.forcedRotateTrays, s.trays);
    for (size_t l = 0; l < rows.size(); ++l) {
        if (rows[l].dealt == 0) continue;
        rows[l].level = static_cast<int>(l) + 1;
        rows[l].weight = WeightsBySize(rows[l].level, settings.blockLevel5);
        s.sizes.push_back(rows[l]);
    }
    if (wallSeconds > 0.0) {
        s.gamesPerSecond = static_cast<double>(s.games) / wallSeconds;
        s.gamesPerSecondPerCore = s.gamesPerSecond / s.jobs;
    }
    return s;
}

nlohmann::json SimStats::ToJson() const {
    nlohmann::json sizeRows = nlohmann::json::array();
    for (const SizeRow& row : sizes) {
        nlohmann::json share = nlohmann::json::object();
        nlohmann::json weight = nlohmann::json::object();
        for (size_t z = 0; z < row.count.size(); ++z) {
            if (row.count[z] == 0 && row.weight[z] == 0) continue;
            const std::string size = std::to_string(z + 1);
            share[size] = Share(static_cast<uint64_t>(row.count[z]), static_cast<uint64_t>(row.dealt));
            weight[size] = row.weight[z] / 100.0;
        }
        sizeRows.push_back({{"level", row.level}, {"dealt", row.dealt}, {"share", share}, {"weight", weight}});
    }
    return {{"games", games},
            {"seed", seed},
            {"jobs", jobs},
            {"bot", settings.bot},
            {"continues", settings.continues},
            {"levelType", settings.levelType},
            {"lv5", settings.blockLevel5},
            {"bonusCol", settings.bonusCol},
            {"score", {{"mean", scoreMean}, {"median", scoreMedian}, {"p10", scoreP10}, {"p90", scoreP90}, {"max", scoreMax}}},
            {"puts", puts},
            {"putsPerGame", putsPerGame},
            {"linesPerPut", {{"0", linesPerPut[0]}, {"1", linesPerPut[1]}, {"2", linesPerPut[2]}, {"3", linesPerPut[3]},
                             {"4+", linesPerPut[4]}}},
            {"linesCleared", linesCleared},
            {"difficultyLevelReached", difficultyReached},
            {"playerLevelMean", playerLevelMean},
            {"trays", trays},
            {"forcedRotateTrays", forcedRotateTrays},
            {"forcedRotateShare", forcedRotateShare},
            {"rotatedPuts", rotatedPuts},
            {"spareMoves", spareMoves},
            {"continuesUsed", continuesUsed},
            {"endedWithFit", endedWithFit},
            {"stalled", stalled},
            {"pieceSizes", sizeRows},
            {"frames", frames},
            {"gameSeconds", gameSeconds},
            {"wallSeconds", wallSeconds},
            {"gamesPerSecond", gamesPerSecond},
            {"gamesPerSecondPerCore", gamesPerSecondPerCore}};
}

std::string SimStats::ToText() const {
    std::ostringstream t;
    t << "games            " << games << " (bot " << settings.bot << ", seed " << seed << ", continues "
      << settings.continues << ", level type " << settings.levelType << ", lv5 " << (settings.blockLevel5 ? "on" : "off")
      << ", bonus col " << (settings.bonusCol ? "on" : "off") << ")\n";
    t << "score            mean " << Fixed(scoreMean, 1) << "  median " << Fixed(scoreMedian, 1) << "  p10 " << scoreP10
      << "  p90 " << scoreP90 << "  max " << scoreMax << "\n";
    t << "puts per game    " << Fixed(putsPerGame, 1) << " (" << puts << " puts)\n";
    t << "lines per put   ";
    const char* labels[] = {"0", "1", "2", "3", "4+"};
    for (size_t b = 0; b < linesPerPut.size(); ++b) {
        t << " " << labels[b] << ": " << linesPerPut[b] << " (" << Percent(Share(linesPerPut[b], puts)) << ")";
    }
    t << "\n";
    t << "level reached   ";
    for (size_t l = 0; l < difficultyReached.size(); ++l) t << " " << (l + 1) << ": " << difficultyReached[l];
    t << "  (difficulty; player level mean " << Fixed(playerLevelMean, 2) << ")\n";
    t << "forced rotate    " << Percent(forcedRotateShare) << " of " << trays << " trays\n";
    t << "items            " << rotatedPuts << " turned puts, " << spareMoves << " spare moves, " << continuesUsed
      << " continues\n";
    t << "piece sizes      share dealt / weight, by size\n";
    for (const SizeRow& row : sizes) {
        t << "  level " << row.level << " (" << row.dealt << ")";
        for (size_t z = 0; z < row.count.size(); ++z) {
            if (row.count[z] == 0 && row.weight[z] == 0) continue;
            t << "  " << (z + 1) << ": " << Percent(Share(static_cast<uint64_t>(row.count[z]), static_cast<uint64_t>(row.dealt)))
              << "/" << row.weight[z] << "%";
        }
        t << "\n";
    }
    if (endedWithFit || stalled) t << "faults           " << endedWithFit << " blocked with a move left, " << stalled << " stalled\n";
    t << "speed            " << Fixed(gamesPerSecond, 1) << " games/s on " << jobs << " job" << (jobs == 1 ? "" : "s") << " ("
      << Fixed(gamesPerSecondPerCore, 1) << " per core), " << Fixed(wallSeconds, 2) << " s\n";
    return t.str();
}

}  // namespace tenfold::cli
