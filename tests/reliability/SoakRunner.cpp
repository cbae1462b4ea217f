/*
 * Hands a run to a worker pool through three callbacks: one readies a worker, one plays a game and
 * dumps its result as JSON, one parses that line and files it by game index. Afterwards the pool's
 * own error, worker deaths and unreported games are looked at in that order, and the first found
 * is thrown instead of returning results.
 */
#include "reliability/SoakRunner.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "cli/Bot.h"
#include "cli/WorkerPool.h"
#include "engine/Log.h"

namespace tenfold::reliability {

namespace {

std::unique_ptr<cli::Bot> MakeBot(const std::string& name) {
    std::unique_ptr<cli::Bot> bot = cli::Bot::Create(name);
    if (!bot) throw std::runtime_error("unknown bot '" + name + "'");
    return bot;
}

}  // namespace

std::vector<SoakResult> SoakRunner::Run(const SoakRun& run) {
    // The bot is dropped at once; making it lets an unknown name throw before the pool runs.
    MakeBot(run.bot);
    SoakRun capped = run;
    capped.jobs = std::max(1, capped.jobs);
    // Eight jobs for two games become two, while a run of no games keeps one job.
    if (static_cast<uint64_t>(capped.jobs) > capped.games) capped.jobs = static_cast<int>(std::max<uint64_t>(1, capped.games));

    // Null until prepare fills it, and play dereferences it, so prepare has to come first.
    std::unique_ptr<cli::Bot> bot;
    std::vector<SoakResult> results(static_cast<size_t>(capped.games));
    cli::WorkerPool pool;
    pool.prepare = [&] {
        // Thousands of game lines per worker would bury the report; the faults say what went wrong.
        eng::log::SetQuiet(true);
        cli::SimGame::PrepareProcess(capped.settings.sim);
        bot = MakeBot(capped.bot);
    };
    pool.play = [&](uint64_t index) { return ToJson(SoakGame::Play(capped.settings, *bot, capped.seed, index)).dump(); };
    pool.receive = [&](const std::string& line) {
        SoakResult result = SoakResultFromJson(nlohmann::json::parse(line));
        const uint64_t index = result.index;
        // An index past the end would write outside the vector, so that result is dropped.
        if (index < capped.games) results[static_cast<size_t>(index)] = std::move(result);
        return index;
    };
    const cli::WorkerPool::Outcome outcome = pool.Run(capped.jobs, capped.games);

    std::string error = outcome.error;
    std::string died;
    for (const cli::WorkerPool::Death& death : outcome.deaths) {
        // The first game a worker did not report is the one it was playing.
        if (death.index >= capped.games) continue;
        // The seed is derived again from the run's seed and the index, as no result arrived to
        // read it from.
        died += " game " + std::to_string(death.index) + " (seed " +
                std::to_string(cli::SimGame::GameSeed(capped.seed, death.index)) + ", " + death.how + ")";
    }
    if (error.empty() && !died.empty()) error = "a worker died during" + died;
    if (error.empty()) {
        for (size_t i = 0; i < outcome.reported.size(); ++i) {
            if (!outcome.reported[i]) {
                error = "game " + std::to_string(i) + " was never reported";
                break;
            }
        }
    }
    if (!error.empty()) throw std::runtime_error(error);
    return results;
}

}  // namespace tenfold::reliability
