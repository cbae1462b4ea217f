// Helpers of the reliability tests: the player's progress as the game writes it (profile,
// collection, item boxes) over any store, and the shared scratch folder and log recorder.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "data/User.h"
#include "engine/PreferenceStore.h"
#include "features/GameItemProvide.h"
#include "support/FileBytes.h"
#include "support/LogRecorder.h"
#include "support/ScratchDir.h"

namespace tenfold::reliability {

// The scratch folder, the log recorder and the file helpers are the shared ones.
using testing::DamagedCopies;
using testing::LogRecorder;
using testing::ReadBytes;
using testing::ScratchDir;
using testing::WriteBytes;

// Every key the progress below writes, with what the store holds for it.
using Snapshot = std::map<std::string, std::pair<std::optional<int32_t>, std::optional<std::string>>>;
std::vector<std::string> ProgressKeys();
Snapshot TakeSnapshot(const eng::PreferenceStore& store);
std::string Describe(const Snapshot& snapshot);

// The player's progress through the real game objects: each turn scores, gains experience
// (levelling up now and then), changes item stocks, sometimes collects a feature, and lets
// the item boxes of the level hand out what the bar passed. Deterministic: the same turns
// over any store write the same values in the same order.
class Progress {
public:
    explicit Progress(eng::PreferenceStore& store);
    void Turn(int index);

    User user;
    GameItemProvide provide;

private:
    std::minstd_rand draws_{20240611};  // the same draws in every run
};

// A memory store that reports every write that reaches storage (after it is applied): a
// write on its own, or a whole transaction when the outermost one commits.
class ObservedStore : public eng::MemoryPreferenceStore {
public:
    std::function<void()> afterWrite;
    void SetInt(const std::string& key, int32_t value) override;
    void SetString(const std::string& key, const std::string& value) override;
    void DeleteKey(const std::string& key) override;
    void CommitTransaction() override;

private:
    void Notify() {
        if (afterWrite && transactionDepth() == 0) afterWrite();
    }
};

// Every state a store may be left in when the process dies after `confirmed` whole turns
// (-1: none) and before the next one ends: the state after the last confirmed turn, and the
// state after each write of the next turn.
std::vector<Snapshot> StatesAfterTurn(int confirmed);

}  // namespace tenfold::reliability
