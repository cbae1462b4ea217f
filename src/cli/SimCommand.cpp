/*
 * Turns the command line into one run of bot games, or joins the printed statistics of several
 * such runs. Arguments are parsed into a SimCommandLine, a shard is cut down to its contiguous
 * slice of the games, SimRunner plays that slice, and SimStats turns the records into text or
 * JSON. The merge path goes the other way: it reads those JSON objects back, orders them by first
 * game and adds them up once they prove to be adjacent slices of one run. The seed, the run's full
 * size and the first game travel with the statistics, because merging relies on them.
 */
#include "cli/SimCommand.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <random>
#include <thread>

#include "cli/Cli.h"
#include "cli/GameRecorder.h"
#include "cli/Options.h"
#include "cli/SimStats.h"
#include "engine/Log.h"

namespace tenfold::cli {

namespace {

// Together with MAX_SHARDS this bounds the product in ShardSlice to 1e14, far inside uint64_t, so
// raising either limit means checking that product again.
constexpr uint64_t MAX_GAMES = 100'000'000;
constexpr int MAX_JOBS = 256;
constexpr int MAX_SHARDS = 1'000'000;

std::optional<bool> ParseSwitch(const std::string& text) {
    if (text == "on") return true;
    if (text == "off") return false;
    return std::nullopt;
}

// Callers must pass a `min` that is not negative, since a negative one would become a huge number
// in the unsigned comparison. The range is tested before narrowing to int, so 4294967297 is
// refused instead of wrapping to 1.
std::optional<int> ParseInt(const std::string& text, int min, int max) {
    const std::optional<uint64_t> value = ParseSeed(text);
    if (!value || *value < static_cast<uint64_t>(min) || *value > static_cast<uint64_t>(max)) return std::nullopt;
    return static_cast<int>(*value);
}

int DefaultJobs() {
    // The standard library returns 0 when it cannot tell the number of cores; one job is used
    // then.
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : static_cast<int>(std::min<unsigned>(cores, MAX_JOBS));
}

// "K/N" with 1 <= K <= N <= MAX_SHARDS.
std::optional<std::pair<int, int>> ParseShard(const std::string& text) {
    const size_t slash = text.find('/');
    if (slash == std::string::npos) return std::nullopt;
    const auto k = ParseInt(text.substr(0, slash), 1, MAX_SHARDS);
    const auto n = ParseInt(text.substr(slash + 1), 1, MAX_SHARDS);
    if (!k || !n || *k > *n) return std::nullopt;
    return std::pair{*k, *n};
}

}  // namespace

SimSlice ShardSlice(uint64_t games, int index, int count) {
    // games * k / count; at most 1e8 games and 1e6 slices, so the product fits.
    const auto boundary = [games, count](int k) { return games * static_cast<uint64_t>(k) / static_cast<uint64_t>(count); };
    // Must come before the first call of `boundary`, which divides by `count`.
    if (count <= 0 || index < 1 || index > count) return {};
    // Each slice ends exactly where the next begins, because both use the same rounded-down
    // boundary. Ten games in three shards have the boundaries 0, 3, 6 and 10, so the slices are
    // {0, 3}, {3, 3} and {6, 4}.
    const uint64_t first = boundary(index - 1);
    return {first, boundary(index) - first};
}

// Flags without a value are handled first, then every other argument takes the word after it as
// its value. The shard is applied only after the loop, so --games and --shard may come in either
// order. If an option is repeated, the last one wins.
std::optional<SimCommandLine> ParseSimArgs(const std::vector<std::string>& args, uint64_t seed, std::string* error) {
    SimCommandLine line;
    line.run.seed = seed;
    line.run.jobs = DefaultJobs();
    // Returns nullopt so that a caller can write `return fail(...)`; `error` may be null.
    auto fail = [error](const std::string& message) {
        if (error) *error = message;
        return std::nullopt;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--scene") {
            line.run.settings.scene = true;
            continue;
        }
        if (arg == "--json") {
            line.json = true;
            continue;
        }
        // Tested before the name is looked at, so a last word without leading dashes is reported
        // as unknown and not as lacking a value.
        if (i + 1 >= args.size()) return fail(arg.rfind("--", 0) == 0 ? arg + " needs a value" : "unknown argument '" + arg + "'");
        // Steps `i` past the value, so that the loop does not read it as an option.
        const std::string& value = args[++i];
        if (arg == "--games") {
            const std::optional<uint64_t> games = ParseSeed(value);
            if (!games || *games == 0 || *games > MAX_GAMES) return fail("--games takes a whole number from 1 to 100000000");
            line.run.games = *games;
        } else if (arg == "--bot") {
            if (value != "greedy" && value != "random") return fail("--bot takes greedy or random");
            line.run.settings.bot = value;
        } else if (arg == "--continues") {
            const auto k = ParseInt(value, 0, 2);
            if (!k) return fail("--continues takes 0, 1 or 2 (a game offers two)");
            line.run.settings.continues = *k;
        } else if (arg == "--level-type") {
            const auto t = ParseInt(value, 0, 1'000'000);
            if (!t) return fail("--level-type takes a whole number");
            line.run.settings.levelType = *t;
        } else if (arg == "--lv5" || arg == "--bonus-col") {
            const std::optional<bool> on = ParseSwitch(value);
            if (!on) return fail(arg + " takes on or off");
            (arg == "--lv5" ? line.run.settings.blockLevel5 : line.run.settings.bonusCol) = *on;
        } else if (arg == "--jobs") {
            const auto j = ParseInt(value, 1, MAX_JOBS);
            if (!j) return fail("--jobs takes a whole number from 1 to 256");
            line.run.jobs = *j;
        } else if (arg == "--shard") {
            const auto shard = ParseShard(value);
            if (!shard) return fail("--shard takes K/N, the K-th of N slices (1 <= K <= N <= 1000000), not '" + value + "'");
            line.shardIndex = shard->first;
            line.shardCount = shard->second;
        } else {
            return fail("unknown argument '" + arg + "'");
        }
    }
    // The whole run's size has to be saved before the slice overwrites run.games. With --games 10
    // --shard 3/3, runGames stays 10 while run.first becomes 6 and run.games 4.
    line.runGames = line.run.games;
    if (line.shardCount > 0) {
        // With no more shards than games, each slice holds at least one game.
        if (static_cast<uint64_t>(line.shardCount) > line.runGames) {
            return fail("--shard: " + std::to_string(line.shardCount) + " slices of " + std::to_string(line.runGames) +
                        " games would leave some empty");
        }
        const SimSlice slice = ShardSlice(line.runGames, line.shardIndex, line.shardCount);
        line.run.first = slice.first;
        line.run.games = slice.games;
    }
    return line;
}

int RunSim(const Options& options, std::ostream& out, std::ostream& err) {
    // "merge" counts only as the first argument; anywhere else it goes to ParseSimArgs as an
    // ordinary word.
    if (!options.commandArgs.empty() && options.commandArgs.front() == "merge") {
        return RunSimMerge({options.commandArgs.begin() + 1, options.commandArgs.end()}, out, err);
    }
    // Unseeded runs draw a seed and print it, so that any run can be repeated.
    const uint64_t seed = options.seed ? *options.seed : (static_cast<uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}();
    std::string error;
    std::optional<SimCommandLine> line = ParseSimArgs(options.commandArgs, seed, &error);
    // A record path also makes PlaysScene() true, so it has to be in the settings before the run
    // starts.
    if (line) line->run.settings.record = options.record;
    // Without a given seed each slice would draw its own, and the merge refuses slices whose seeds
    // differ.
    if (line && line->shardCount > 0 && !options.seed) error = "--shard needs --seed S, the same for every slice";
    // `error` is tested as well because the shard check above can set it on a line that parsed.
    if (!line || !error.empty()) {
        err << "tenfold: sim: " << error << "\nRun 'tenfold sim --help' for usage.\n";
        return kExitUsage;
    }
    // A record that cannot be written is refused before any game is played, as play and drive do.
    if (!options.record.empty() && GameRecorder::Refuses(options.record, err)) return kExitUsage;
    // The games' own log lines would drown the statistics; faults are in the statistics.
    eng::log::SetQuiet(true);
    const auto start = std::chrono::steady_clock::now();
    std::vector<SimRecord> records;
    try {
        records = SimRunner::Run(line->run, &err);
    } catch (const std::exception& e) {
        // Quiet is process-wide, so it is lifted on this path as well as after a normal run.
        eng::log::SetQuiet(false);
        err << "tenfold: sim: " << e.what() << "\n";
        return kExitFailure;
    }
    // Taken before the statistics are built, so only the playing is timed.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    eng::log::SetQuiet(false);
    // No more jobs than games can be busy: --jobs 8 with 3 games is reported as 3.
    const int jobs = static_cast<int>(std::min<uint64_t>(static_cast<uint64_t>(line->run.jobs), line->run.games));
    SimStats stats = SimStats::From(records, seed, jobs, line->run.settings, seconds, line->run.first, line->runGames);
    stats.shardIndex = line->shardIndex;
    stats.shardCount = line->shardCount;
    // dump() without an indent writes a single line, which is the form the merge reads.
    if (line->json) {
        out << stats.ToJson().dump() << "\n";
    } else {
        out << stats.ToText();
    }
    return kExitOk;
}

// Wrong arguments end with the usage code, while unreadable, malformed or mismatched input ends
// with the failure code. Nothing is printed to `out` unless all the slices fit together.
int RunSimMerge(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const auto usage = [&err](const std::string& message) {
        err << "tenfold: sim merge: " << message << "\nRun 'tenfold sim --help' for usage.\n";
        return kExitUsage;
    };
    const auto failure = [&err](const std::string& message) {
        err << "tenfold: sim merge: " << message << "\n";
        return kExitFailure;
    };
    bool json = false;
    std::vector<std::string> files;
    for (const std::string& arg : args) {
        if (arg == "--json") {
            json = true;
        } else if (arg.rfind("--", 0) == 0) {
            return usage("unknown argument '" + arg + "'");
        } else {
            files.push_back(arg);
        }
    }
    if (files.empty()) return usage("name the files to merge (the --json output of each slice)");

    struct Part {
        SimStats stats;
        std::string where;  // file:line
    };
    std::vector<Part> parts;
    for (const std::string& file : files) {
        std::ifstream in(file);
        if (!in) return failure("cannot read '" + file + "'");
        std::string text;
        // The count advances on blank lines too, so `where` gives the true line in the file.
        for (int lineNo = 1; std::getline(in, text); ++lineNo) {
            if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
            const std::string where = file + ":" + std::to_string(lineNo);
            // Catches both text that is not JSON and JSON that FromJson rejects by throwing.
            try {
                parts.push_back({SimStats::FromJson(nlohmann::json::parse(text)), where});
            } catch (const std::exception& e) {
                return failure(where + " is not the statistics of a run: " + e.what());
            }
        }
    }
    if (parts.empty()) return failure("the files hold no statistics");

    // One run: the same seed, settings and size; slices that neither overlap nor leave a gap.
    std::sort(parts.begin(), parts.end(), [](const Part& a, const Part& b) { return a.stats.first < b.stats.first; });
    // A reference into `parts`, valid because the vector is neither sorted nor grown after this
    // point.
    const SimStats& head = parts.front().stats;
    // Compares PlaysScene() and not the `scene` flag, so a run that used the scene only for its
    // records matches one that asked for it.
    const auto sameRun = [&head](const SimStats& s) {
        return s.seed == head.seed && s.runGames == head.runGames && s.settings.bot == head.settings.bot &&
               s.settings.continues == head.settings.continues && s.settings.levelType == head.settings.levelType &&
               s.settings.blockLevel5 == head.settings.blockLevel5 && s.settings.bonusCol == head.settings.bonusCol &&
               s.settings.PlaysScene() == head.settings.PlaysScene();
    };
    // A copy, so that `head` stays unchanged for the comparisons in the loop.
    SimStats merged = head;
    for (size_t i = 1; i < parts.size(); ++i) {
        const Part& part = parts[i];
        if (!sameRun(part.stats)) {
            return failure(part.where + " is from another run than " + parts.front().where +
                           " (seed, bot, continues, level type, switches, --scene and --games must agree)");
        }
        // One past the last game merged so far. The next slice must start exactly here: lower is
        // an overlap, such as the same slice given twice, and higher is a gap.
        const uint64_t end = merged.first + merged.games;
        if (part.stats.first < end) {
            return failure(part.where + " repeats games " + std::to_string(part.stats.first) + " to " +
                           std::to_string(std::min(end, part.stats.first + part.stats.games) - 1));
        }
        if (part.stats.first > end) {
            return failure("games " + std::to_string(end) + " to " + std::to_string(part.stats.first - 1) +
                           " are in none of the files");
        }
        merged.Add(part.stats);
    }
    // The loop sees gaps between slices but not games lacking at either end of the run. Shards 1/3
    // and 2/3 of ten games give a note about games 0 to 5, and the partial statistics are still
    // printed with a success code.
    if (merged.games != merged.runGames) {
        err << "tenfold: sim merge: the files hold games " << merged.first << " to " << merged.first + merged.games - 1
            << " of a run of " << merged.runGames << "\n";
    }
    // Cleared because the result no longer stands for the one shard it was copied from.
    merged.shardIndex = 0;
    merged.shardCount = 0;
    if (json) {
        out << merged.ToJson().dump() << "\n";
    } else {
        out << merged.ToText();
    }
    return kExitOk;
}

// The handler binds the standard streams here, since RunSim itself writes to whichever streams it
// is given.
void RegisterSimCommand(CommandRegistry& registry) {
    registry.RegisterCommand(
        "sim", "play bot games without a window and print statistics",
        [](const Options& options) { return RunSim(options, std::cout, std::cerr); },
        {.synopsis = "",
         .details = "Plays complete games headless on the game's rules and prints their statistics.\n"
                    "  --games N             games to play (default 100)\n"
                    "  --bot greedy|random   who plays (default greedy)\n"
                    "  --continues K         continue offers accepted per game, 0 to 2 (default 0)\n"
                    "  --level-type T        the \"game_level_type\" value (default 10)\n"
                    "  --lv5 on|off          the \"block_lv5\" switch (default on)\n"
                    "  --bonus-col on|off    the \"bonus_col_block\" switch (default on)\n"
                    "  --json                print one JSON object instead of the table\n"
                    "  --jobs J              jobs playing at once (default: one per core)\n"
                    "  --scene               play through the whole game scene (slower; the figures agree)\n"
                    "  --record FILE         write each game as a replay record (see below; plays the scene)\n"
                    "  --shard K/N           play only the K-th of N slices of the --games games\n"
                    "With --seed S the run repeats exactly, whatever --jobs is; without it a seed is drawn\n"
                    "and printed. --record FILE writes the first game's record to FILE and game N's to FILE with\n"
                    "-N before its extension; 'tenfold replay FILE' plays one back. See docs/sim.md and\n"
                    "docs/replay.md.\n"
                    "\n"
                    "tenfold sim merge [--json] FILES...\n"
                    "  combines the --json output of the slices of one run (one object per line) into the\n"
                    "  statistics the whole run would print. See docs/sim.md.\n",
         .hidden = false});
}

}  // namespace tenfold::cli
