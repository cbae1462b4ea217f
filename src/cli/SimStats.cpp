/*
 * Turns game records into run statistics, merges the statistics of slices, and writes and reads
 * them as JSON or prints them as text. From, Add and FromJson each gather plain totals and then
 * call Finish, which derives the means, percentiles, shares and speeds from them. Scores are kept
 * as a histogram, not as means, so a merge gives the exact median and percentiles of the combined
 * games. Code that changes a total must call Finish again before the figures are read.
 */
#include "cli/SimStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <stdexcept>

#include "pieces/GameLevel.h"

namespace tenfold::cli {

namespace {

// An empty whole gives 0 rather than a division by zero, so the output holds no NaN for a run
// without puts or trays.
double Share(uint64_t part, uint64_t whole) { return whole ? static_cast<double>(part) / static_cast<double>(whole) : 0.0; }

std::string Fixed(double value, int digits) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", digits, value);
    return text;
}

// Takes a fraction, not a percentage: 0.1234 becomes "12.3%".
std::string Percent(double share) { return Fixed(100.0 * share, 1) + "%"; }

// The weights in force at `level`, laid out by piece size.
std::array<int, SimRecord::MAX_PIECE_SIZE> WeightsBySize(int level, bool blockLevel5) {
    std::array<int, SimRecord::MAX_PIECE_SIZE> bySize{};
    const std::span<const int> weights = GameLevel::WeightsFor(level, blockLevel5);
    for (size_t i = 0; i < weights.size(); ++i) {
        const int size = GameLevel::IndexToBlockCount(static_cast<int>(i), level, blockLevel5);
        // Weights are added up, so table entries that map to the same size share one total; an
        // entry whose size falls outside the array is skipped.
        if (size >= 1 && size <= SimRecord::MAX_PIECE_SIZE) bySize[static_cast<size_t>(size - 1)] += weights[i];
    }
    return bySize;
}

}  // namespace

// The values must be in ascending order already. For p = 10 and 25 values the rank is ceil(2.5) =
// 3, which is index 2; p = 0 gives rank 0 and takes the first value, and a rank past the end takes
// the last.
uint64_t SimStats::Percentile(const std::vector<uint64_t>& sorted, double p) {
    if (sorted.empty()) return 0;
    const double rank = std::ceil(p / 100.0 * static_cast<double>(sorted.size()));
    const size_t at = rank < 1.0 ? 0 : std::min(sorted.size() - 1, static_cast<size_t>(rank) - 1);
    return sorted[at];
}

SimStats SimStats::From(const std::vector<SimRecord>& records, uint64_t seed, int jobs, const SimSettings& settings,
                        double wallSeconds, uint64_t first, uint64_t runGames) {
    SimStats s;
    s.games = records.size();
    s.seed = seed;
    s.jobs = std::max(1, jobs);
    s.settings = settings;
    s.first = first;
    // Without a run size the records are taken to reach the end of the run, so first = 0 and 400
    // records give a run of 400.
    s.runGames = runGames ? runGames : first + s.games;
    s.wallSeconds = wallSeconds;
    // Uses the job count already raised to at least 1, so it must come after that assignment.
    s.coreSeconds = wallSeconds * s.jobs;

    // One row per level, indexed by level minus 1, so dealt pieces can be added without a search;
    // rows that stay empty are dropped after the loop.
    std::array<SizeRow, SimRecord::LEVELS> rows{};
    for (const SimRecord& r : records) {
        s.scoreCounts[r.score] += 1;
        s.scoreSum += r.score;
        s.puts += static_cast<uint64_t>(r.puts);
        for (size_t b = 0; b < r.linesPerPut.size(); ++b) s.linesPerPut[b] += static_cast<uint64_t>(r.linesPerPut[b]);
        s.linesCleared += static_cast<uint64_t>(r.linesCleared);
        // A level outside the range is left out of the buckets, though the game still counts in
        // games; the buckets may therefore add up to less.
        if (r.difficultyLevel >= 1 && r.difficultyLevel <= SimRecord::LEVELS) {
            s.difficultyReached[static_cast<size_t>(r.difficultyLevel - 1)] += 1;
        }
        // A negative level counts as 0, as the cast would otherwise turn it into a huge unsigned
        // number.
        s.playerLevelSum += static_cast<uint64_t>(std::max(0, r.playerLevel));
        s.trays += static_cast<uint64_t>(r.trays);
        s.forcedRotateTrays += static_cast<uint64_t>(r.forcedRotateTrays);
        s.rotatedPuts += static_cast<uint64_t>(r.rotatedPuts);
        s.spareMoves += static_cast<uint64_t>(r.spareMoves);
        s.continuesUsed += static_cast<uint64_t>(r.continuesUsed);
        s.endedWithFit += r.endedWithFit ? 1 : 0;
        s.stalled += r.stalled ? 1 : 0;
        s.frames += static_cast<uint64_t>(r.frames);
        // Each game is rounded to whole microseconds before summing, 1.2345678 s to 1234568.
        // Integer sums come out the same however the games are split into shards, which sums of
        // doubles do not promise.
        s.gameMicroseconds += static_cast<uint64_t>(std::llround(std::max(0.0, r.gameSeconds) * 1e6));
        for (size_t l = 0; l < rows.size(); ++l) {
            for (size_t z = 0; z < rows[l].count.size(); ++z) {
                rows[l].count[z] += r.sizesDealt[l][z];
                rows[l].dealt += r.sizesDealt[l][z];
            }
        }
    }
    for (size_t l = 0; l < rows.size(); ++l) {
        if (rows[l].dealt == 0) continue;
        rows[l].level = static_cast<int>(l) + 1;
        s.sizes.push_back(rows[l]);
    }
    s.Finish();
    return s;
}

// The seed and settings of this side are kept and those of the other are not compared, so both
// must already describe the same run. Finish reads settings.blockLevel5 for the weights.
void SimStats::Add(const SimStats& o) {
    // Must run before games is increased, since it asks whether this side held any games. An empty
    // side has no meaningful start, so it takes the other's, and an empty other side does not pull
    // the start down.
    if (games == 0) {
        first = o.first;
    } else if (o.games > 0) {
        first = std::min(first, o.first);
    }
    games += o.games;
    runGames = std::max(runGames, o.runGames);
    shardIndex = 0;
    shardCount = 0;
    jobs += o.jobs;
    wallSeconds = std::max(wallSeconds, o.wallSeconds);
    // Summed separately because it cannot be rebuilt from the merged wall time and jobs: 10 s on 4
    // jobs and 8 s on 4 jobs make 40 + 32 = 72 core seconds, while the longer time times all jobs
    // would give 80.
    coreSeconds += o.coreSeconds;
    for (const auto& [score, count] : o.scoreCounts) scoreCounts[score] += count;
    scoreSum += o.scoreSum;
    playerLevelSum += o.playerLevelSum;
    gameMicroseconds += o.gameMicroseconds;
    puts += o.puts;
    for (size_t b = 0; b < linesPerPut.size(); ++b) linesPerPut[b] += o.linesPerPut[b];
    linesCleared += o.linesCleared;
    for (size_t l = 0; l < difficultyReached.size(); ++l) difficultyReached[l] += o.difficultyReached[l];
    trays += o.trays;
    forcedRotateTrays += o.forcedRotateTrays;
    rotatedPuts += o.rotatedPuts;
    spareMoves += o.spareMoves;
    continuesUsed += o.continuesUsed;
    endedWithFit += o.endedWithFit;
    stalled += o.stalled;
    frames += o.frames;
    for (const SizeRow& row : o.sizes) {
        // Rows are matched by level, not by position, because each side lists only the levels at
        // which it dealt pieces.
        auto at = std::find_if(sizes.begin(), sizes.end(), [&row](const SizeRow& r) { return r.level == row.level; });
        if (at == sizes.end()) {
            sizes.push_back(row);
            continue;
        }
        at->dealt += row.dealt;
        for (size_t z = 0; z < row.count.size(); ++z) at->count[z] += row.count[z];
    }
    // A level new to this side was appended at the end, so the ascending order is restored here.
    std::sort(sizes.begin(), sizes.end(), [](const SizeRow& a, const SizeRow& b) { return a.level < b.level; });
    Finish();
}

// Reads totals and overwrites figures without adding to them, so calling it repeatedly is harmless
// to the result.
void SimStats::Finish() {
    // The score at rank i (0-based) in ascending order.
    const auto scoreAt = [this](uint64_t i) {
        // Walks the histogram, taking each score's count off the rank. With two games at 10 and
        // one at 30, rank 2 passes the first entry as 2 - 2 = 0 and lands on 30. A rank past the
        // end gives the highest score.
        for (const auto& [score, count] : scoreCounts) {
            if (i < count) return score;
            i -= count;
        }
        return scoreCounts.empty() ? uint64_t{0} : scoreCounts.rbegin()->first;
    };
    // Follows the same rank rule as Percentile, but on the histogram. It is called only when games
    // is above 0, otherwise games - 1 would wrap.
    const auto percentile = [&](double p) {
        const double rank = std::ceil(p / 100.0 * static_cast<double>(games));
        return scoreAt(rank < 1.0 ? 0 : std::min(games - 1, static_cast<uint64_t>(rank) - 1));
    };
    // Cleared first so that statistics without games show zeros and not figures from an earlier
    // call.
    scoreMean = scoreMedian = putsPerGame = playerLevelMean = 0.0;
    scoreP10 = scoreP90 = scoreMax = 0;
    if (games > 0) {
        const double n = static_cast<double>(games);
        scoreMean = static_cast<double>(scoreSum) / n;
        // An odd count takes the middle rank, an even one the mean of the two middle ranks: scores
        // 10, 10, 30, 50 give (10 + 30) / 2 = 20.
        scoreMedian = games % 2 ? static_cast<double>(scoreAt(games / 2))
                                : (static_cast<double>(scoreAt(games / 2 - 1)) + static_cast<double>(scoreAt(games / 2))) / 2.0;
        scoreP10 = percentile(10);
        scoreP90 = percentile(90);
        scoreMax = scoreCounts.empty() ? 0 : scoreCounts.rbegin()->first;
        putsPerGame = static_cast<double>(puts) / n;
        playerLevelMean = static_cast<double>(playerLevelSum) / n;
    }
    forcedRotateShare = Share(forcedRotateTrays, trays);
    // The weights follow from the level and settings alone, so they are looked up anew here;
    // FromJson does not read them, and rows merged by Add need no special care.
    for (SizeRow& row : sizes) row.weight = WeightsBySize(row.level, settings.blockLevel5);
    gameSeconds = static_cast<double>(gameMicroseconds) / 1e6;
    gamesPerSecond = wallSeconds > 0.0 ? static_cast<double>(games) / wallSeconds : 0.0;
    gamesPerSecondPerCore = coreSeconds > 0.0 ? static_cast<double>(games) / coreSeconds : 0.0;
}

// Writes both the raw totals and the figures derived from them. FromJson reads back the totals and
// recomputes the rest, so a total added to the struct needs an entry here and there, while a
// derived figure needs one only here.
nlohmann::json SimStats::ToJson() const {
    nlohmann::json sizeRows = nlohmann::json::array();
    for (const SizeRow& row : sizes) {
        nlohmann::json share = nlohmann::json::object();
        nlohmann::json weight = nlohmann::json::object();
        for (size_t z = 0; z < row.count.size(); ++z) {
            // A size is left out only if it was neither dealt nor weighted; one with a weight that
            // never came up still appears, with a share of 0.
            if (row.count[z] == 0 && row.weight[z] == 0) continue;
            const std::string size = std::to_string(z + 1);
            share[size] = Share(static_cast<uint64_t>(row.count[z]), static_cast<uint64_t>(row.dealt));
            // Divided by 100 to be on the same scale as share: a weight of 25 is written as 0.25.
            weight[size] = row.weight[z] / 100.0;
        }
        nlohmann::json count = nlohmann::json::object();
        for (size_t z = 0; z < row.count.size(); ++z) {
            // Zero counts are omitted; FromJson leaves a missing size at 0.
            if (row.count[z] != 0) count[std::to_string(z + 1)] = row.count[z];
        }
        sizeRows.push_back({{"level", row.level}, {"dealt", row.dealt}, {"count", count}, {"share", share}, {"weight", weight}});
    }
    nlohmann::json scores = nlohmann::json::array();
    // Each entry is a [score, count] pair, in ascending score order as the map yields them.
    for (const auto& [score, count] : scoreCounts) scores.push_back({score, count});
    nlohmann::json slice = {{"first", first}, {"runGames", runGames}};
    if (shardCount > 0) slice["shard"] = std::to_string(shardIndex) + "/" + std::to_string(shardCount);
    return {{"games", games},
            {"seed", seed},
            {"jobs", jobs},
            {"slice", slice},
            {"totals",
             {{"scoreCounts", scores},
              {"scoreSum", scoreSum},
              {"playerLevelSum", playerLevelSum},
              {"gameMicroseconds", gameMicroseconds}}},
            {"bot", settings.bot},
            {"continues", settings.continues},
            {"levelType", settings.levelType},
            {"lv5", settings.blockLevel5},
            {"bonusCol", settings.bonusCol},
            {"played", settings.PlaysScene() ? "scene" : "rules"},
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
            {"coreSeconds", coreSeconds},
            {"gamesPerSecond", gamesPerSecond},
            {"gamesPerSecondPerCore", gamesPerSecondPerCore}};
}

// at() throws on a missing key, so an incomplete document is rejected instead of being read as
// zeros. The settings must be filled in before the closing Finish, which looks up the weights with
// them.
SimStats SimStats::FromJson(const nlohmann::json& j) {
    SimStats s;
    s.games = j.at("games").get<uint64_t>();
    s.seed = j.at("seed").get<uint64_t>();
    s.jobs = j.at("jobs").get<int>();
    s.settings.bot = j.at("bot").get<std::string>();
    s.settings.continues = j.at("continues").get<int>();
    s.settings.levelType = j.at("levelType").get<int>();
    s.settings.blockLevel5 = j.at("lv5").get<bool>();
    s.settings.bonusCol = j.at("bonusCol").get<bool>();
    // Statistics written before the rules could be played alone came from the scene.
    const std::string played = j.value("played", std::string("scene"));
    if (played != "scene" && played != "rules") throw std::invalid_argument("\"played\" is neither \"rules\" nor \"scene\"");
    s.settings.scene = played == "scene";
    const nlohmann::json& slice = j.at("slice");
    s.first = slice.at("first").get<uint64_t>();
    s.runGames = slice.at("runGames").get<uint64_t>();
    if (slice.contains("shard")) {
        const std::string shard = slice.at("shard").get<std::string>();
        const size_t slash = shard.find('/');
        if (slash == std::string::npos) throw std::invalid_argument("shard '" + shard + "' is not K/N");
        // "2/8" yields index 2 and count 8; std::stoi throws if either part does not start with a
        // number.
        s.shardIndex = std::stoi(shard.substr(0, slash));
        s.shardCount = std::stoi(shard.substr(slash + 1));
    }
    const nlohmann::json& totals = j.at("totals");
    uint64_t counted = 0;
    for (const nlohmann::json& pair : totals.at("scoreCounts")) {
        const uint64_t count = pair.at(1).get<uint64_t>();
        // Adds instead of assigning, so a score listed twice keeps both counts and still agrees
        // with the sum checked at the end.
        s.scoreCounts[pair.at(0).get<uint64_t>()] += count;
        counted += count;
    }
    s.scoreSum = totals.at("scoreSum").get<uint64_t>();
    s.playerLevelSum = totals.at("playerLevelSum").get<uint64_t>();
    s.gameMicroseconds = totals.at("gameMicroseconds").get<uint64_t>();
    s.coreSeconds = j.at("coreSeconds").get<double>();
    s.puts = j.at("puts").get<uint64_t>();
    // These must stay the same as the linesPerPut keys in ToJson, in bucket order.
    const char* labels[] = {"0", "1", "2", "3", "4+"};
    for (size_t b = 0; b < s.linesPerPut.size(); ++b) s.linesPerPut[b] = j.at("linesPerPut").at(labels[b]).get<uint64_t>();
    s.linesCleared = j.at("linesCleared").get<uint64_t>();
    const nlohmann::json& reached = j.at("difficultyLevelReached");
    // A list shorter than the number of levels throws here; further entries are ignored.
    for (size_t l = 0; l < s.difficultyReached.size(); ++l) s.difficultyReached[l] = reached.at(l).get<uint64_t>();
    s.trays = j.at("trays").get<uint64_t>();
    s.forcedRotateTrays = j.at("forcedRotateTrays").get<uint64_t>();
    s.rotatedPuts = j.at("rotatedPuts").get<uint64_t>();
    s.spareMoves = j.at("spareMoves").get<uint64_t>();
    s.continuesUsed = j.at("continuesUsed").get<uint64_t>();
    s.endedWithFit = j.at("endedWithFit").get<uint64_t>();
    s.stalled = j.at("stalled").get<uint64_t>();
    for (const nlohmann::json& rowJson : j.at("pieceSizes")) {
        SizeRow row;
        row.level = rowJson.at("level").get<int>();
        row.dealt = rowJson.at("dealt").get<int>();
        int sum = 0;
        for (const auto& [size, n] : rowJson.at("count").items()) {
            const int z = std::stoi(size);
            // Checked before the size is used as an array index below.
            if (z < 1 || z > SimRecord::MAX_PIECE_SIZE) throw std::invalid_argument("piece size " + size + " is out of range");
            row.count[static_cast<size_t>(z - 1)] = n.get<int>();
            sum += row.count[static_cast<size_t>(z - 1)];
        }
        if (row.level < 1 || row.level > SimRecord::LEVELS) throw std::invalid_argument("difficulty level out of range");
        // dealt is the divisor of each share, so counts that disagree with it would give shares
        // that do not add up to 1.
        if (sum != row.dealt) throw std::invalid_argument("piece counts of level " + std::to_string(row.level) + " do not add up");
        s.sizes.push_back(row);
    }
    s.frames = j.at("frames").get<uint64_t>();
    s.wallSeconds = j.at("wallSeconds").get<double>();
    // Finish ranks scores by games but walks scoreCounts, so the two must agree for the median and
    // percentiles to be right.
    if (counted != s.games) throw std::invalid_argument("the score counts hold " + std::to_string(counted) + " games, not " + std::to_string(s.games));
    // For example, 50 games from 100 on need a run of at least 150.
    if (s.first + s.games > s.runGames) throw std::invalid_argument("games past the end of the run");
    s.Finish();
    return s;
}

std::string SimStats::ToText() const {
    std::ostringstream t;
    t << "games            " << games << " (bot " << settings.bot << ", seed " << seed << ", continues "
      << settings.continues << ", level type " << settings.levelType << ", lv5 " << (settings.blockLevel5 ? "on" : "off")
      << ", bonus col " << (settings.bonusCol ? "on" : "off") << (settings.PlaysScene() ? ", through the scene" : "") << ")\n";
    if (games != runGames) {
        // The last index is inclusive: first 100 with 50 games prints "100 to 149". With no games
        // nothing is subtracted, so the unsigned value cannot wrap below 0.
        t << "slice            games " << first << " to " << first + games - (games ? 1 : 0) << " of " << runGames;
        if (shardCount > 0) t << " (shard " << shardIndex << "/" << shardCount << ")";
        t << "\n";
    }
    t << "score            mean " << Fixed(scoreMean, 1) << "  median " << Fixed(scoreMedian, 1) << "  p10 " << scoreP10
      << "  p90 " << scoreP90 << "  max " << scoreMax << "\n";
    t << "puts per game    " << Fixed(putsPerGame, 1) << " (" << puts << " puts)\n";
    t << "lines per put   ";
    const char* labels[] = {"0", "1", "2", "3", "4+"};
    for (size_t b = 0; b < linesPerPut.size(); ++b) {
        // Shares are of all puts, so the buckets together make up about 100%, apart from rounding.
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
            // The same filter as in ToJson, so both outputs list the same sizes.
            if (row.count[z] == 0 && row.weight[z] == 0) continue;
            // The weight is printed as stored, already in percent, while the share is a fraction
            // that Percent scales; a size might read "3: 24.8%/25%".
            t << "  " << (z + 1) << ": " << Percent(Share(static_cast<uint64_t>(row.count[z]), static_cast<uint64_t>(row.dealt)))
              << "/" << row.weight[z] << "%";
        }
        t << "\n";
    }
    // Left out when both counts are 0, so the line's presence alone shows that some game ended in
    // one of these ways.
    if (endedWithFit || stalled) t << "faults           " << endedWithFit << " blocked with a move left, " << stalled << " stalled\n";
    // After a merge the first rate divides by the longest wall time and the second by the summed
    // core seconds, so the second need not equal the first divided by the jobs.
    t << "speed            " << Fixed(gamesPerSecond, 1) << " games/s on " << jobs << " job" << (jobs == 1 ? "" : "s") << " ("
      << Fixed(gamesPerSecondPerCore, 1) << " per core), " << Fixed(wallSeconds, 2) << " s\n";
    return t.str();
}

}  // namespace tenfold::cli
