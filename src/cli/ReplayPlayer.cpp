/*
 * Replays a recorded game and checks that it ends as the record says, and supplies the helpers
 * that turn profile values, remote values and game state into record form and back. Play restores
 * the remote settings, the seed, the stored profile and any saved game, starts a SimHost, and
 * applies each command at its recorded time. It then lets the game settle, captures the state and
 * compares it with the recorded end. The first thing that goes wrong is put into the outcome's
 * fault, and later stages run only as far as that allows.
 */
#include "cli/ReplayPlayer.h"

#include <cstdio>

#include "services/AppRemoteConfig.h"
#include "board/Board.h"
#include "board/BoardCell.h"
#include "cli/Bot.h"
#include "cli/DriveState.h"
#include "cli/SimGame.h"
#include "cli/SimHost.h"
#include "data/User.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "features/GameItemProvide.h"
#include "data/UserCollect.h"
#include "game/GameManager.h"
#include "game/GameSave.h"
#include "game/GameState.h"
#include "pieces/GameInput.h"

namespace tenfold::cli {

using nlohmann::json;

namespace {

// The keys a game reads from the store as it starts and plays, in the order a record lists them.
std::vector<std::string> ProfileKeys() {
    // A key the game reads but that is missing here is not recorded, and the replay would then
    // start from a different profile.
    std::vector<std::string> keys = {User::KEY_ROTATE,     User::KEY_REGEN,      User::KEY_SPARE,
                                     User::KEY_EXP,        User::KEY_LEVEL,      User::KEY_BEST_SCORE,
                                     User::KEY_CUMULATIVE_SCORE, User::KEY_VIEW_AD};
    // Feature types are counted from 1 up to and including the count, while the item box kinds
    // below are counted from 0.
    for (int i = 1; i <= COLLECT_FEATURE_COUNT; ++i) keys.push_back(UserCollect::Key(static_cast<CollectFeatureType>(i)));
    keys.push_back(GameItemProvide::KEY_LEVEL);
    keys.push_back(GameItemProvide::KEY_JSON);
    for (int k = 0; k < ITEM_BOX_KIND_COUNT; ++k) keys.push_back(GameItemProvide::ProvidedKey(static_cast<ItemBoxKind>(k)));
    keys.push_back(GameManager::FIRST_PLAY_KEY);
    keys.push_back(GameManagerImpl::FIRST_BLOCK_CLEAR_KEY);
    return keys;
}

// A replay's player makes no moves of its own: the record makes them.
class RecordedMoves : public Bot {
public:
    std::string name() const override { return "replay"; }
    // The host is given a Bot, but the moves come from the record through SimHost::Apply, so both
    // overloads return an empty move.
    BotMove Choose(GameManager&) override { return {}; }
    BotMove Choose(const GameRules&) override { return {}; }
};

}  // namespace

// Keys absent from the store are left out, so a value never set stays distinct from a stored 0. A
// stored number 3 becomes an entry with isText false and number 3.
std::vector<ReplayPref> ReplayProfilePrefs(const eng::PreferenceStore& store) {
    std::vector<ReplayPref> prefs;
    for (const std::string& key : ProfileKeys()) {
        if (const std::optional<int32_t> number = store.FindInt(key)) prefs.push_back({key, false, *number, ""});
        if (const std::optional<std::string> text = store.FindString(key)) prefs.push_back({key, true, 0, *text});
    }
    return prefs;
}

// Writes only the keys listed and clears no others, so values already in the store under other
// keys stay.
void WriteReplayPrefs(const std::vector<ReplayPref>& prefs, eng::PreferenceStore& store) {
    for (const ReplayPref& pref : prefs) {
        if (pref.isText) {
            store.SetString(pref.key, pref.text);
        } else {
            store.SetInt(pref.key, pref.number);
        }
    }
}

// Counterpart of ApplyReplayRemote: switches are written as 1 or 0, the only values it accepts for
// them.
std::vector<ReplayRemote> ReplayRemoteValues(const SimSettings& settings) {
    return {{AppRemoteConfig::KEY_GAME_LEVEL_TYPE, settings.levelType},
            {AppRemoteConfig::KEY_BLOCK_LEVEL_5, settings.blockLevel5 ? 1 : 0},
            {AppRemoteConfig::KEY_BONUS_COL_BLOCK, settings.bonusCol ? 1 : 0}};
}

// Keys not mentioned leave their setting as it was. An unknown key or a value out of range returns
// false, but entries before it have already been applied, so the settings should not be used then.
// `fault` may be null.
bool ApplyReplayRemote(const std::vector<ReplayRemote>& remote, SimSettings& settings, std::string* fault) {
    for (const ReplayRemote& r : remote) {
        // The range is checked before the cast, so a value too large for 32 bits is refused and
        // not cut short.
        if (r.key == AppRemoteConfig::KEY_GAME_LEVEL_TYPE && r.value >= INT32_MIN && r.value <= INT32_MAX) {
            settings.levelType = static_cast<int>(r.value);
        } else if (r.key == AppRemoteConfig::KEY_BLOCK_LEVEL_5 && (r.value == 0 || r.value == 1)) {
            settings.blockLevel5 = r.value == 1;
        } else if (r.key == AppRemoteConfig::KEY_BONUS_COL_BLOCK && (r.value == 0 || r.value == 1)) {
            settings.bonusCol = r.value == 1;
        } else {
            if (fault) *fault = "remote '" + r.key + "' " + std::to_string(r.value) + " is not a value the game's rules read";
            return false;
        }
    }
    return true;
}

std::filesystem::path NumberedRecordPath(const std::filesystem::path& base, uint64_t number) {
    // Numbers 0 and 1 keep the plain name. For games/run.json, number 3 gives games/run-3.json;
    // only the last extension is kept behind the number.
    if (number <= 1) return base;
    std::filesystem::path numbered = base;
    numbered.replace_filename(base.stem().string() + "-" + std::to_string(number) + base.extension().string());
    return numbered;
}

// The digest is taken over this object, so adding, renaming or removing a field makes digests in
// existing records differ.
json ReplayGameState(const GameManager& game, const User& user) {
    json features = json::array();
    if (game.board) {
        for (const auto& row : game.board->GetBoardCells()) {
            for (const BoardCell* cell : row) {
                // Only cells that carry a special feature are listed; null cells are skipped.
                if (!cell || !cell->isFeatured() || cell->specialFeature() == CollectFeatureType::None) continue;
                // Each entry is an array of column, row and feature number, such as [4, 7, 2].
                features.push_back({cell->x, cell->y, static_cast<int>(cell->specialFeature())});
            }
        }
    }
    json tray = json::array();
    // Keeps the order of generateBlocks, which ReplayText relies on when it takes the fourth entry
    // as the spare.
    for (BlockSet* piece : game.generateBlocks) tray.push_back(DriveState::Piece(game, piece));
    json collected = json::array();
    for (int i = 1; i <= COLLECT_FEATURE_COUNT; ++i) {
        if (user.collect.Has(static_cast<CollectFeatureType>(i))) collected.push_back(i);
    }
    return json{{"score", game.score},
                {"gameOver", game.gameOver()},
                {"board", DriveState::Board(&game)},
                {"features", features},
                {"tray", tray},
                {"allCombo", game.allCombo},
                {"remainBlock", game.remainBlock},
                {"tryContinueCount", game.tryContinueCount},
                {"continueCount", game.continueCount},
                {"forceRotateCount", game.forceRotateCount},
                {"helpCount", game.helpCount},
                {"profile",
                 {{"rotate", user.rotate()},
                  {"regen", user.regen()},
                  {"spare", user.spare()},
                  {"level", user.level()},
                  {"exp", user.exp()},
                  {"bestScore", user.bestScore()},
                  {"cumulativeScore", user.cumulativeScore()},
                  {"collected", collected}}}};
}

// json keeps its object keys sorted, so the order in which ReplayGameState writes its fields does
// not affect the digest. The order of array elements does.
uint64_t ReplayStateDigest(const json& state) { return ReplayRecord::StateDigest(state.dump()); }

ReplayOutcome ReplayPlayer::Play(const ReplayRecord& record) {
    ReplayOutcome outcome;
    SimSettings settings;
    if (!ApplyReplayRemote(record.remote, settings, &outcome.fault)) return outcome;
    settings.frame = static_cast<float>(record.frame);
    if (!record.startState.empty()) {
        // A game that went on from a saved one: it waits in the store and the session continues it.
        try {
            // Parsed only to find out whether it can be read, and the result is dropped. The
            // host's store later gets the original text.
            GameState::FromText(record.startState);
        } catch (const GameStateError& e) {
            outcome.fault = std::string("the saved game the record starts from cannot be read: ") + e.what();
            return outcome;
        }
        settings.keepGame = true;
    }

    SimGame::PrepareProcess(settings);
    // Seeded before the host exists, so that what is drawn from eng::Random while the game starts
    // already follows the record.
    eng::Random::Seed(record.seed);
    RecordedMoves moves;
    SimRecord simRecord;
    simRecord.seed = record.seed;
    // The profile is written first, then the saved game if there is one. `moves` and `simRecord`
    // are declared before the host and so outlive it.
    SimHost host(settings, moves, simRecord, [&record](eng::PreferenceStore& store) {
        WriteReplayPrefs(record.prefs, store);
        if (!record.startState.empty()) GameSave::Write(store, record.startState);
    });
    if (!host.Start()) {
        outcome.fault = "the recorded game did not start";
        return outcome;
    }
    // A record of the window counts from its own first deal (the player pressed Play at some
    // moment): its moves are laid on this clock from this replay's first deal.
    const double shift = record.dealt ? host.engine().time().time - *record.dealt : 0.0;
    const size_t total = record.commands.size();
    for (const ReplayCommand& command : record.commands) {
        // If the record's first deal was at 12.25 s and this one at 0.5 s, the shift is -11.75 and
        // a move recorded at 14.0 s is applied at 2.25 s.
        host.StepTo(command.time + shift);
        const std::string refused = host.Apply(command);
        // An empty string means that the move was taken. A refusal leaves the loop without
        // returning, so the outcome still shows the state in which the games parted. The message
        // counts from 1, hence movesPlayed + 1.
        if (!refused.empty()) {
            outcome.fault = "move " + std::to_string(outcome.movesPlayed + 1) + " of " + std::to_string(total) + " ('" +
                            FormatReplayCommand(command) + "') was not taken: " + refused +
                            " (the replay has left the recorded game)";
            break;
        }
        ++outcome.movesPlayed;
    }

    GameManager& game = host.game();
    const auto now = [&] { return host.engine().time().time; };
    // After a refused move there is no sense in playing on to the recorded end, so the state is
    // captured as it stands.
    if (outcome.ok()) {
        if (record.end) {
            host.StepTo(record.end->time + shift);
            // A recorded game over has begun by the end's time; allow it a little longer.
            const double limit = now() + SETTLE_SECONDS;
            while (record.end->gameOver && !game.gameOver() && now() < limit) host.StepTo(now() + record.frame);
        } else {
            // The recording stopped during the game: follow it until what the last move started has settled.
            const double limit = now() + SETTLE_SECONDS;
            // Ends as soon as input is unlocked, the game is over or there is no input object, and
            // at the latest after SETTLE_SECONDS.
            while (now() < limit && game.gameInput() && game.gameInput()->isInputLock() && !game.gameOver()) {
                host.StepTo(now() + record.frame);
            }
        }
    }
    // Takes the shift off again, so the time is on the record's clock: 2.25 s with a shift of
    // -11.75 is reported as 14.0 s.
    outcome.time = now() - shift;
    outcome.gameOver = game.gameOver();
    outcome.score = game.score;
    outcome.state = ReplayGameState(game, host.user());
    // The comparison needs a recorded end, and an earlier fault must not be overwritten by a later
    // one.
    if (!outcome.ok() || !record.end) return outcome;

    const ReplayEnd& end = *record.end;
    // Compared from coarse to fine, and only the first difference is reported: whether the game
    // ended, then the score, then the whole state. A record without a digest passes on the first
    // two.
    if (end.gameOver != outcome.gameOver) {
        outcome.fault = end.gameOver ? "the recorded game ended at " + FormatReplayTime(end.time) + " s, the replayed one goes on"
                                     : "the replayed game ended, the recorded one went on";
    } else if (end.score != outcome.score) {
        outcome.fault = "the replay ends with a score of " + std::to_string(outcome.score) + ", the recorded game with " +
                        std::to_string(end.score);
    } else if (end.digest && *end.digest != ReplayStateDigest(outcome.state)) {
        // Two digests of 16 digits and the 22 characters between them take 54, plus the
        // terminator, so 64 is enough.
        char digests[64];
        std::snprintf(digests, sizeof digests, "%016llx, the recorded game's %016llx",
                      static_cast<unsigned long long>(ReplayStateDigest(outcome.state)),
                      static_cast<unsigned long long>(*end.digest));
        outcome.fault = std::string("the replay ends in another state than the recorded game (digest ") + digests + ")";
    }
    return outcome;
}

}  // namespace tenfold::cli
