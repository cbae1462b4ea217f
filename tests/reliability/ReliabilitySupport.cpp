/*
 * Replays a fixed course of turns over a store and works out which contents the store can show at
 * each write. Progress drives the game objects, TakeSnapshot reads back each key in ProgressKeys,
 * and StatesAfterTurn replays turns over an ObservedStore, taking a snapshot after each recorded
 * write. Its list can be compared with another store only because Progress draws from a generator
 * with a fixed seed.
 */
#include "reliability/ReliabilitySupport.h"

#include <random>
#include <sstream>

#include "data/UserCollect.h"

namespace tenfold::reliability {

std::vector<std::string> ProgressKeys() {
    std::vector<std::string> keys = {User::KEY_ROTATE,     User::KEY_REGEN,
                                     User::KEY_SPARE,      User::KEY_EXP,
                                     User::KEY_LEVEL,      User::KEY_BEST_SCORE,
                                     User::KEY_CUMULATIVE_SCORE, User::KEY_VIEW_AD,
                                     GameItemProvide::KEY_LEVEL, GameItemProvide::KEY_JSON};
    // Features count from 1 up to and including the count, while box kinds start at 0. A key that
    // the turns write but this list lacks would drop out of every comparison.
    for (int f = 1; f <= COLLECT_FEATURE_COUNT; ++f) keys.push_back(UserCollect::Key(static_cast<CollectFeatureType>(f)));
    for (int k = 0; k < ITEM_BOX_KIND_COUNT; ++k) {
        keys.push_back(GameItemProvide::ProvidedKey(static_cast<GameItemProvide::ItemType>(k)));
    }
    return keys;
}

Snapshot TakeSnapshot(const eng::PreferenceStore& store) {
    Snapshot snapshot;
    for (const auto& key : ProgressKeys()) snapshot[key] = {store.FindInt(key), store.FindString(key)};
    return snapshot;
}

std::string Describe(const Snapshot& snapshot) {
    std::ostringstream out;
    for (const auto& [key, value] : snapshot) {
        // A key with neither an integer nor a string is left out, and strings are cut to 40
        // characters, so two different snapshots can print the same text.
        if (!value.first && !value.second) continue;
        out << key << '=';
        if (value.first) out << *value.first;
        if (value.second) out << '"' << value.second->substr(0, 40) << '"';
        out << ' ';
    }
    return out.str();
}

// Both random hooks are set before Get, so that a draw made there already comes from draws_. They
// capture this, so a Progress has to stay where it was built.
Progress::Progress(eng::PreferenceStore& store) : user(store), provide(user.collect, store) {
    provide.bonusColBlock = [] { return true; };
    provide.random.range = [this](float min, float max) {
        return std::uniform_real_distribution<float>(min, max)(draws_);
    };
    provide.random.rangeInt = [this](int min, int max) {
        // The upper bound is exclusive but the distribution includes both ends, hence max - 1:
        // rangeInt(0, 3) gives 0, 1 or 2.
        return std::uniform_int_distribution<int>(min, max - 1)(draws_);
    };
    provide.Get(user.level());
}

void Progress::Turn(int index) {
    const uint64_t points = 40 + static_cast<uint64_t>(index % 9) * 25;
    {
        // A put: its progress in one transaction, as the game session writes it.
        eng::PreferenceTransaction put(user.store());
        user.AddCumulativeScore(points);
        // The level is read before AddExp to notice a level-up; Get then runs for the new level
        // before the bar's new fraction is passed on.
        const int32_t levelBefore = user.level();
        user.AddExp(350);
        if (user.level() != levelBefore) provide.Get(user.level());
        provide.UpdateProgressValue(static_cast<float>(user.exp()) / static_cast<float>(user.GetMaxExp()));
        put.Commit();
    }
    // The put's transaction is closed by now, so the steps below are no longer grouped with it.
    // Turn 5 has 165 points and a game score of 5 * 300 + 165 = 1665.
    const uint64_t gameScore = static_cast<uint64_t>(index % 6) * 300 + points;
    if (gameScore > user.bestScore()) user.SetBestScore(gameScore);
    user.AddGameItem(static_cast<ItemType>(index % 3), 1);
    // On turns 3, 7, 11 and so on, this takes back the item just added: turn 7 adds one of type 7
    // % 3 = 1 and removes one of type (7 / 4) % 3 = 1.
    if (index % 4 == 3) user.AddGameItem(static_cast<ItemType>((index / 4) % 3), -1);
    if (index % 5 == 2) user.collect.Add(static_cast<CollectFeatureType>(1 + (index / 5) % COLLECT_FEATURE_COUNT));
    if (index % 6 == 5) user.SetViewAd(user.viewAd() + 1);
}

void ObservedStore::SetInt(const std::string& key, int32_t value) {
    MemoryPreferenceStore::SetInt(key, value);
    Notify();
}

void ObservedStore::SetString(const std::string& key, const std::string& value) {
    MemoryPreferenceStore::SetString(key, value);
    Notify();
}

void ObservedStore::DeleteKey(const std::string& key) {
    MemoryPreferenceStore::DeleteKey(key);
    Notify();
}

void ObservedStore::CommitTransaction() {
    MemoryPreferenceStore::CommitTransaction();
    Notify();
}

std::vector<Snapshot> StatesAfterTurn(int confirmed) {
    ObservedStore store;
    std::vector<Snapshot> states;
    // With no confirmed turn, the writes of Progress's constructor are possible states too, so
    // recording starts on the empty store. Otherwise it starts once the confirmed turns are
    // replayed, which makes the first entry the oldest state allowed.
    const bool recordSetUp = confirmed < 0;
    if (recordSetUp) {
        states.push_back(TakeSnapshot(store));
        store.afterWrite = [&] { states.push_back(TakeSnapshot(store)); };
    }
    Progress progress(store);
    for (int i = 0; i <= confirmed; ++i) progress.Turn(i);
    if (!recordSetUp) {
        states.push_back(TakeSnapshot(store));
        store.afterWrite = [&] { states.push_back(TakeSnapshot(store)); };
    }
    progress.Turn(confirmed + 1);
    return states;
}

}  // namespace tenfold::reliability
