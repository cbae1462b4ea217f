#include "cli/SimCommand.h"

#include <chrono>
#include <iostream>
#include <random>
#include <thread>

#include "cli/Cli.h"
#include "cli/Options.h"
#include "cli/SimStats.h"
#include "engine/Log.h"

namespace tenfold::cli {

namespace {

constexpr uint64_t MAX_GAMES = 100'000'000;
constexpr int MAX_JOBS = 256;

std::optional<bool> ParseSwitch(const std::string& text) {
    if (text == "on") return true;
    if (text == "off") return false;
    return std::nullopt;
}

std::optional<int> ParseInt(const std::string& text, int min, int max) {
    const std::optional<uint64_t> value = ParseSeed(text);
    if (!value || *value < static_cast<uint64_t>(min) || *value > static_cast<uint64_t>(max)) return std::nullopt;
    return static_cast<int>(*value);
}

int DefaultJobs() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : static_cast<int>(std::min<unsigned>(cores, MAX_JOBS));
}

}  // namespace

std::optional<SimCommandLine> ParseSimArgs(const std::vector<std::string>& args, uint64_t seed, std::string* error) {
    SimCommandLine line;
    line.run.seed = seed;
    line.run.jobs = DefaultJobs();
    auto fail = [error](const std::string& message) {
        if (error) *error = message;
        return std::nullopt;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--json") {
            line.json = true;
            continue;
        }
        if (i + 1 >= args.size()) return fail(arg.rfind("--", 0) == 0 ? arg + " needs a value" : "unknown argument '" + arg + "'");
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
        } else {
            return fail("unknown argument '" + arg + "'");
        }
    }
    return line;
}

int RunSim(const Options& options, std::ostream& out, std::ostream& err) {
    // Unseeded runs draw a seed and print it, so that any run can be repeated.
    const uint64_t seed = options.seed ? *options.seed : (static_cast<uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}();
    std::string error;
    std::optional<SimCommandLine> line = ParseSimArgs(options.commandArgs, seed, &error);
    if (line) line->run.settings.record = options.record;
    if (!line) {
        err << "tenfold: sim: " << error << "\nRun 'tenfold sim --help' for usage.\n";
        return kExitUsage;
    }
    // The games' own log lines would drown the statistics; faults are in the statistics.
    eng::log::SetQuiet(true);
    const auto start = std::chrono::steady_clock::now();
    std::vector<SimRecord> records;
    try {
        records = SimRunner::Run(line->run, &err);
    } catch (const std::exception& e) {
        eng::log::SetQuiet(false);
        err << "tenfold: sim: " << e.what() << "\n";
        return kExitFailure;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    eng::log::SetQuiet(false);
    const int jobs = static_cast<int>(std::min<uint64_t>(static_cast<uint64_t>(line->run.jobs), line->run.games));
    const SimStats stats = SimStats::From(records, seed, jobs, line->run.settings, seconds);
    if (line->json) {
        out << stats.ToJson().dump() << "\n";
    } else {
        out << stats.ToText();
    }
    return kExitOk;
}

void RegisterSimCommand(CommandRegistry& registry) {
    registry.RegisterCommand(
        "sim", "play bot games without a window and print statistics",
        [](const Options& options) { return RunSim(options, std::cout, std::cerr); },
        {.synopsis = "",
         .details = "Plays complete games headless through the game session and prints their statistics.\n"
                    "  --games N             games to play (default 100)\n"
                    "  --bot greedy|random   who plays (default greedy)\n"
                    "  --continues K         continue offers accepted per game, 0 to 2 (default 0)\n"
                    "  --level-type T        the \"game_level_type\" value (default 10)\n"
                    "  --lv5 on|off          the \"block_lv5\" switch (default on)\n"
                    "  --bonus-col on|off    the \"bonus_col_block\" switch (default on)\n"
                    "  --json                print one JSON object instead of the table\n"
                    "  --jobs J              worker processes (default: one per core)\n"
                    "  --record FILE         write each game as a replay record (see below)\n"
                    "With --seed S the run repeats exactly, whatever --jobs is; without it a seed is drawn\n"
                    "and printed. --record FILE writes the first game's record to FILE and game N's to FILE with\n"
                    "-N before its extension; 'tenfold replay FILE' plays one back. See docs/sim.md and\n"
                    "docs/replay.md.\n",
         .hidden = false});
}

}  // namespace tenfold::cli
